// The read-only text view of the information pages.
#include "platform/testing/UiTest.h"
#include "platform/ui/TextView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace ui;

namespace {

// Fills a read-only TextView with more lines than fit, then scrolls it by dragging, by offset and
// by range, using findText to tell which lines are on show.
class TextViewTest : public qpvtest::UiTest {};

TEST_F(TextViewTest, TextViewWrapsScrollsAndReadsOnly) {
    auto tv = std::make_shared<TextView>(Rect(0, 20, 320, 120));
    tv->setEditable(false);
    tv->setFont(gfx::Font::boldSystemFont(18));
    tv->setTextColor(gfx::Color::white());
    tv->setBackgroundColor(gfx::Color::black());
    std::string body = "正在请求数据，请稍候 ...";
    // Thirteen lines of 18-point text need well over the view's 120 points, so the last one starts
    // out of sight.
    for (int i = 0; i < 12; ++i)
        body += "\n第" + std::to_string(i + 1) + "段 今日沪深两市成交活跃。";
    tv->setText(body);
    window().addSubview(tv);

    EXPECT_GT(tv->contentSize().height, 120);
    EXPECT_TRUE(findText("正在请求数据，请稍候 ..."));
    EXPECT_FALSE(findText("第12段 今日沪深两市成交活跃。")) << "below the fold";
    // The finger moves up 100 points, so the content follows and the offset grows.
    drag(Point(160, 130), Point(160, 30));
    EXPECT_GT(tv->contentOffset().y, 0);
    tv->setContentOffset(Point(0, tv->maxContentOffset().y));
    EXPECT_TRUE(findText("第12段 今日沪深两市成交活跃。"));
    tv->scrollRangeToVisible({0, 0});
    EXPECT_FLOAT_EQ(tv->contentOffset().y, 0);

    // A view that is not editable must not take the keys.
    EXPECT_FALSE(tv->becomeFirstResponder());
    // A shorter text pulls the offset back inside the content.
    tv->setContentOffset(Point(0, tv->maxContentOffset().y));
    tv->setText("无数据");
    EXPECT_FLOAT_EQ(tv->contentOffset().y, 0);
}

} // namespace
