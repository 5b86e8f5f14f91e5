// Page dots as the list page's price strip uses them.
#include "platform/testing/UiTest.h"
#include "platform/ui/PageControl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace ui;

namespace {

// Taps to either side of the dots and sets pages from code, counting ValueChanged events to show
// that taps which move the page are reported and changes made in code are not.
class PageControlTest : public qpvtest::UiTest {};

TEST_F(PageControlTest, PageDotsStepOnePageTowardTheTapAndClamp) {
    auto dots = std::make_shared<PageControl>(Rect(0, 156, 320, 20));
    dots->setNumberOfPages(4);
    window().addSubview(dots);
    int changes = 0;
    dots->addTarget(ControlEventValueChanged, [&](Control&, const Event*) { ++changes; });

    tap(Point(300, 166));
    EXPECT_EQ(dots->currentPage(), 1);
    tap(Point(300, 166));
    tap(Point(300, 166));
    tap(Point(300, 166)); // already on the last page
    EXPECT_EQ(dots->currentPage(), 3);
    // Four taps from page 0 give 1, 2, 3 and 3: the last moves nothing, so it sends no event.
    EXPECT_EQ(changes, 2 + 1);
    tap(Point(10, 166));
    EXPECT_EQ(dots->currentPage(), 2);

    dots->setCurrentPage(9);
    EXPECT_EQ(dots->currentPage(), 3);
    dots->setNumberOfPages(1);
    EXPECT_EQ(dots->currentPage(), 0);
    tap(Point(300, 166));
    EXPECT_EQ(changes, 4) << "one page: nothing to step to";
}

} // namespace
