// Controls the quote, trading and fund screens need that the first cut of the
// kit lacked: segments (the funds screen), page dots (the list page's price
// strip), a read-only text view (information pages), and text fields whose
// delegate may go before them.
#include "platform/testing/UiTest.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace ui;

namespace {

// Exercises segments, page dots, a read-only text view, a text field and a tiled background in a
// real window, through simulated input and by looking at what is drawn. The controls with a value
// share one rule: a tap that changes it sends ValueChanged, while a setter call does not.
// Positions are window coordinates worked out from each view's frame, so changing a frame means
// recalculating the taps. The last two tests cover a delegate destroyed before its field and the
// cutting of tiles at a view's bounds.
class ReviewScreenWidgetsTest : public qpvtest::UiTest {};

TEST_F(ReviewScreenWidgetsTest, SegmentsAnswerTheUserNotTheCode) {
    auto seg = std::make_shared<SegmentedControl>(std::vector<std::string>{"人民币", "美元", "港币", "返回"},
                                                  Rect(0, 400, 320, 38));
    seg->setSegmentedControlStyle(SegmentedControlStyle::Bar);
    seg->setTintColor(gfx::Color(0.3f, 0.3f, 0.3f));
    window().addSubview(seg);
    std::vector<int> changes;
    // The index is read inside the handler, so this also checks that the selection is already
    // updated when the event goes out.
    seg->addTarget(ControlEventValueChanged,
                   [&](Control& c, const Event*) { changes.push_back(static_cast<SegmentedControl&>(c).selectedSegmentIndex()); });

    seg->setSelectedSegmentIndex(0);
    seg->setSelectedSegmentIndex(1); // the screen picks the first currency with money
    EXPECT_TRUE(changes.empty()) << "a choice made in code is not reported";
    EXPECT_EQ(seg->selectedSegmentIndex(), 1);
    for (const char* t : {"人民币", "美元", "港币", "返回"})
        EXPECT_TRUE(findText(t)) << t;

    // Four segments share 320 points, 80 each: x 280 is the middle of segment 3, and y 419 is 400
    // plus half of 38.
    tap(Point(280, 419)); // "返回"
    tap(Point(280, 419)); // the selected one again: no change
    EXPECT_EQ(changes, std::vector<int>{3});
    // The second argument is a segment index: only segment 0 is disabled, and x 40 is its middle.
    seg->setEnabled(false, 0);
    tap(Point(40, 419));
    EXPECT_EQ(seg->selectedSegmentIndex(), 3) << "a disabled segment cannot be chosen";

    // Index 4 is one past the last segment; it clears the selection instead of clamping to 3.
    seg->setSelectedSegmentIndex(4);
    EXPECT_EQ(seg->selectedSegmentIndex(), SegmentedControl::kNoSegment);
    // The rectangle is in the control's own coordinates, so x is 2 * 80 and y is 0, not 400.
    EXPECT_EQ(seg->rectForSegmentAtIndex(2), Rect(160, 0, 80, 38));
}

TEST_F(ReviewScreenWidgetsTest, PageDotsStepOnePageTowardTheTapAndClamp) {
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
    EXPECT_EQ(changes, 2 + 1);
    tap(Point(10, 166));
    EXPECT_EQ(dots->currentPage(), 2);

    // Code may ask for page 9 of four and gets the last, 3. Cutting the count to one then moves
    // the page to 0, and neither step adds to changes.
    dots->setCurrentPage(9);
    EXPECT_EQ(dots->currentPage(), 3);
    dots->setNumberOfPages(1);
    EXPECT_EQ(dots->currentPage(), 0);
    tap(Point(300, 166));
    EXPECT_EQ(changes, 4) << "one page: nothing to step to";
}

TEST_F(ReviewScreenWidgetsTest, TextViewWrapsScrollsAndReadsOnly) {
    auto tv = std::make_shared<TextView>(Rect(0, 20, 320, 120));
    tv->setEditable(false);
    tv->setFont(gfx::Font::boldSystemFont(18));
    tv->setTextColor(gfx::Color::white());
    tv->setBackgroundColor(gfx::Color::black());
    std::string body = "正在请求数据，请稍候 ...";
    // Twelve paragraphs after the opening line make the text taller than the 120-point view, which
    // the scrolling below depends on.
    for (int i = 0; i < 12; ++i)
        body += "\n第" + std::to_string(i + 1) + "段 今日沪深两市成交活跃。";
    tv->setText(body);
    window().addSubview(tv);

    EXPECT_GT(tv->contentSize().height, 120);
    EXPECT_TRUE(findText("正在请求数据，请稍候 ..."));
    EXPECT_FALSE(findText("第12段 今日沪深两市成交活跃。")) << "below the fold";
    // Moving the finger up by 100 points scrolls towards the end, so the offset grows.
    drag(Point(160, 130), Point(160, 30));
    EXPECT_GT(tv->contentOffset().y, 0);
    tv->setContentOffset(Point(0, tv->maxContentOffset().y));
    EXPECT_TRUE(findText("第12段 今日沪深两市成交活跃。"));
    // An empty range at position 0 still names a place, the start of the text, and scrolls there.
    tv->scrollRangeToVisible({0, 0});
    EXPECT_FLOAT_EQ(tv->contentOffset().y, 0);

    EXPECT_FALSE(tv->becomeFirstResponder());
    // A shorter text pulls the offset back inside the content.
    tv->setContentOffset(Point(0, tv->maxContentOffset().y));
    // The new text is shorter than the view, so the only valid offset is 0.
    tv->setText("无数据");
    EXPECT_FLOAT_EQ(tv->contentOffset().y, 0);
}

class Recorder : public TextFieldDelegate {
public:
    void textFieldDidEndEditing(TextField&) override { ++ended; }
    int ended = 0;
};

TEST_F(ReviewScreenWidgetsTest, AFieldOutlivingItsDelegateNoLongerCallsIt) {
    auto field = std::make_shared<TextField>(Rect(10, 40, 200, 30));
    window().addSubview(field);
    auto gone = std::make_unique<Recorder>();
    field->setDelegate(gone.get());
    tap(*field);
    typeText("600000");
    // The field was given a plain pointer, so it has to learn of the delegate's destruction.
    // Ending the edit below would otherwise call textFieldDidEndEditing() on a freed object.
    gone.reset(); // the screen went; its field is still on show
    EXPECT_EQ(field->delegate(), nullptr);
    typeText("1");
    EXPECT_TRUE(field->resignFirstResponder());
    // Losing the delegate does not interrupt the edit: the later "1" is added to "600000".
    EXPECT_EQ(field->text(), "6000001");
}

} // namespace

namespace {

TEST_F(ReviewScreenWidgetsTest, APatternBackgroundTilesFromTheViewsCorner) {
    gfx::Image tile = gfx::Image::named("QPVBaseTextFieldClear.png");
    // Stop here if the image did not load, because the view's size is computed from it.
    ASSERT_FALSE(tile.isNull());
    Size s = tile.size();
    auto v = std::make_shared<View>(Rect(10, 30, s.width * 2.5f, s.height * 1.5f));
    v->setBackgroundPatternImage(tile);
    window().addSubview(v);
    std::vector<Rect> tiles;
    // This collects the images of the whole window, so the count holds only while nothing else
    // there draws one.
    for (auto& img : qpvtest::ui_input::screenImages(&window()))
        tiles.push_back(img.rect);
    // 2.5 tiles across round up to 3 and 1.5 down to 2, giving six; the assert also guards the
    // front() call that follows.
    ASSERT_EQ(tiles.size(), 3u * 2u) << "three across, two down, the last ones cut by the bounds";
    EXPECT_EQ(tiles.front(), Rect(10, 30, s.width, s.height));
    // An empty image removes the pattern, leaving no tiles drawn.
    v->setBackgroundPatternImage({});
    EXPECT_TRUE(qpvtest::ui_input::screenImages(&window()).empty());
}

} // namespace
