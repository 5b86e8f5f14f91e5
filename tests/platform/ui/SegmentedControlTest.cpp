// Segments as the funds screen uses them.
#include "platform/testing/UiTest.h"
#include "platform/ui/SegmentedControl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace ui;

namespace {

// Checks that a segmented control reports a choice made by a tap but not one made in code, and
// that repeated taps, disabled segments and an index out of range change nothing or clear the
// choice.
class SegmentedControlTest : public qpvtest::UiTest {};

TEST_F(SegmentedControlTest, SegmentsAnswerTheUserNotTheCode) {
    auto seg = std::make_shared<SegmentedControl>(std::vector<std::string>{"人民币", "美元", "港币", "返回"},
                                                  Rect(0, 400, 320, 38));
    seg->setSegmentedControlStyle(SegmentedControlStyle::Bar);
    seg->setTintColor(gfx::Color(0.3f, 0.3f, 0.3f));
    window().addSubview(seg);
    std::vector<int> changes;
    seg->addTarget(ControlEventValueChanged,
                   [&](Control& c, const Event*) { changes.push_back(static_cast<SegmentedControl&>(c).selectedSegmentIndex()); });

    seg->setSelectedSegmentIndex(0);
    seg->setSelectedSegmentIndex(1); // the screen picks the first currency with money
    EXPECT_TRUE(changes.empty()) << "a choice made in code is not reported";
    EXPECT_EQ(seg->selectedSegmentIndex(), 1);
    for (const char* t : {"人民币", "美元", "港币", "返回"})
        EXPECT_TRUE(findText(t)) << t;

    // Four segments share 320 points, 80 each, so x 280 is the middle of index 3, and y 419 is the
    // middle of the control's height.
    tap(Point(280, 419)); // "返回"
    tap(Point(280, 419)); // the selected one again: no change
    EXPECT_EQ(changes, std::vector<int>{3});
    seg->setEnabled(false, 0);
    // x 40 is the middle of index 0, which was disabled just above.
    tap(Point(40, 419));
    EXPECT_EQ(seg->selectedSegmentIndex(), 3) << "a disabled segment cannot be chosen";

    // Valid indices run from 0 to 3, so 4 clears the selection.
    seg->setSelectedSegmentIndex(4);
    EXPECT_EQ(seg->selectedSegmentIndex(), SegmentedControl::kNoSegment);
    EXPECT_EQ(seg->rectForSegmentAtIndex(2), Rect(160, 0, 80, 38));
}

} // namespace
