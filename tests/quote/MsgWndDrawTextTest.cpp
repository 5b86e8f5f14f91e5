// Drawing numbers through the message window on a 1x offscreen canvas: the
// colour rule, the sign, right alignment, the arrow, the background and the
// price cell.
#include <gtest/gtest.h>

#include "base/QPVCVraCDC.h"
#include "platform/gfx/Canvas.h"
#include "platform/testing/HeadlessApp.h"
#include "quote/QPVCMsgWnd.h"

#include <cstring>
#include <functional>

namespace {

// Without a display style the rule colours are red (up), green (down), white.
enum class Ink { Red, Green, White, Blue, None };

Ink inkOf(const gfx::Color& c) {
    if (c.a < 0.5f)
        return Ink::None;
    if (c.r > 0.6f && c.g < 0.3f && c.b < 0.3f)
        return Ink::Red;
    if (c.g > 0.6f && c.r < 0.3f && c.b < 0.3f)
        return Ink::Green;
    if (c.b > 0.6f && c.r < 0.3f && c.g < 0.3f)
        return Ink::Blue;
    if (c.r > 0.6f && c.g > 0.6f && c.b > 0.6f)
        return Ink::White;
    return Ink::None;
}

class MsgWndDrawTextTest : public qpvtest::HeadlessApp {
protected:
    MsgWndDrawTextTest() : canvas(200, 60) { dc.InitDC(&canvas.context()); }

    // Pixels of a colour in columns [x0, x1) of the whole height.
    int Count(Ink ink, int x0, int x1) {
        int n = 0;
        for (int x = std::max(0, x0); x < std::min(200, x1); ++x)
            for (int y = 0; y < 60; ++y)
                n += inkOf(canvas.pixel(x, y)) == ink;
        return n;
    }
    // The first and last column holding any ink.
    std::pair<int, int> InkColumns() {
        int lo = -1, hi = -1;
        for (int x = 0; x < 200; ++x)
            for (int y = 0; y < 60; ++y)
                if (canvas.pixel(x, y).a > 0.5f) {
                    if (lo < 0)
                        lo = x;
                    hi = x;
                    break;
                }
        return {lo, hi};
    }

    gfx::Canvas canvas;
    QPVCVraCDC dc;
    QPVCMsgWnd wnd;
};

TEST_F(MsgWndDrawTextTest, ColourByTextOrByComparison) {
    // By the text's sign.
    const int w = wnd.DrawText(&dc, 12346, 12000, 1000, 2, 10, 10, -1, false, true, false, false, 0);
    EXPECT_GT(w, 0);
    EXPECT_GT(Count(Ink::Red, 0, 200), 0);
    EXPECT_EQ(Count(Ink::Green, 0, 200), 0);

    // Mask 0x002 blanks the minus, yet the comparison still colours it down.
    gfx::Canvas c2(200, 60);
    dc.InitDC(&c2.context());
    wnd.DrawText(&dc, 500, 1000, 1000, 2, 10, 10, -1, false, true, true, false, 0, 0x002);
    int green = 0, white = 0;
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 60; ++y) {
            green += inkOf(c2.pixel(x, y)) == Ink::Green;
            white += inkOf(c2.pixel(x, y)) == Ink::White;
        }
    EXPECT_GT(green, 0);
    EXPECT_EQ(white, 0);
}

TEST_F(MsgWndDrawTextTest, SignRightAlignmentAndGivenColour) {
    QPVCHqDataBuffer b;
    const int withSign = wnd.DrawText(&dc, 12346, 12000, 1000, 2, 10, 10, -1, false, false, true, false, 0);
    const int without = wnd.DrawText(&dc, 12346, 12000, 1000, 2, 10, 10, -1, false, false, false, false, 0);
    EXPECT_GT(withSign, without); // the sign is left out unless shown
    EXPECT_EQ(InkColumns().first, -1); // show text off: nothing drawn

    // Right-aligned: the text ends left of x - 1, and a given colour is used.
    const int x = 150;
    const int w = wnd.DrawText(&dc, 12346, 12000, 1000, 2, x, 10, 0x0000FF, false, true, false, true, 0);
    const auto [lo, hi] = InkColumns();
    EXPECT_GE(lo, x - w - 1);
    EXPECT_LT(hi, x - 1);
    EXPECT_GT(Count(Ink::Blue, 0, 200), 0);
    EXPECT_EQ(Count(Ink::Red, 0, 200), 0);
}

TEST_F(MsgWndDrawTextTest, ArrowBackgroundAndPriceCell) {
    // A given colour draws an up arrow left of x; the text stays right of it.
    const int s = dc.GetFontSize().cx;
    wnd.DrawText(&dc, -500, 0, 1000, 2, 60, 10, 0x0000FF, true, false, false, false, 0);
    EXPECT_GT(Count(Ink::Blue, 60 - s, 60), 0);
    EXPECT_EQ(Count(Ink::Blue, 60, 200), 0);

    // An equal value draws the white square.
    gfx::Canvas c2(200, 60);
    dc.InitDC(&c2.context());
    wnd.DrawText(&dc, 500, 500, 1000, 2, 60, 10, -1, true, false, false, false, 0);
    int white = 0;
    for (int x2 = 60 - s; x2 < 60; ++x2)
        for (int y = 0; y < 60; ++y)
            white += inkOf(c2.pixel(x2, y)) == Ink::White;
    EXPECT_GT(white, 0);

    // Flag 1 fills the text's rectangle with the report background (0 = black) first.
    gfx::Canvas c3(200, 60, 1, gfx::Color::white());
    dc.InitDC(&c3.context());
    ClickMaiMaiPrice cell;
    std::memset(&cell, 0, sizeof cell);
    const int w = wnd.DrawText(&dc, 12346, 12000, 1000, 2, 20, 10, -1, false, true, false, false, 1, 0, &cell);
    EXPECT_EQ(int32_t(cell.m_rect.left), 20);
    EXPECT_EQ(int32_t(cell.m_rect.top), 10);
    EXPECT_EQ(int32_t(cell.m_rect.right), 20 + w);
    EXPECT_GT(int32_t(cell.m_rect.bottom), 10);
    EXPECT_DOUBLE_EQ(double(cell.m_dPrice), 12.35); // copied: the record is packed
    const gfx::Color inside = c3.pixel(20, cell.m_rect.bottom - 1);
    EXPECT_LT(inside.r + inside.g + inside.b, 0.3f);
    EXPECT_GT(c3.pixel(20 + w + 2, 11).r, 0.9f);

    // The empty text's cell price is 0, a percent text still reads its number.
    wnd.DrawText(&dc, 0, 0, 1000, 2, 20, 10, -1, false, false, false, false, 0, 0, &cell);
    EXPECT_EQ(double(cell.m_dPrice), 0.0);
    wnd.DrawText(&dc, -2500, 0, 1000, 2, 20, 10, -1, false, false, false, false, 0, 0x004, &cell);
    EXPECT_DOUBLE_EQ(double(cell.m_dPrice), 2.5);
}

TEST_F(MsgWndDrawTextTest, ReadyTextForms) {
    EXPECT_EQ(QPVCMsgWnd::DrawText3(&dc, nullptr, 10, 10, -1, true, true, true, false, 0), 0);
    EXPECT_EQ(QPVCMsgWnd::DrawText3(&dc, "", 10, 10, -1, true, true, true, false, 0), 0);
    EXPECT_EQ(QPVCMsgWnd::DrawText2(&dc, nullptr, 10, 10, -1, true, true, true, false, 0), 0);
    EXPECT_EQ(InkColumns().first, -1);

    // Coloured by the first character; right alignment moves by the width exactly.
    const int x = 150;
    const int w = QPVCMsgWnd::DrawText3(&dc, "-1.23", x, 10, 0x0000FF, false, true, true, true, 0);
    EXPECT_EQ(w, dc.GetTextExtent("-1.23").cx);
    EXPECT_GT(Count(Ink::Green, 0, 200), 0);
    EXPECT_EQ(Count(Ink::Blue, 0, 200), 0);
    EXPECT_LT(InkColumns().second, x);

    QPVCHqDataBuffer text("+4.5");
    gfx::Canvas c2(200, 60);
    dc.InitDC(&c2.context());
    EXPECT_EQ(QPVCMsgWnd::DrawText2(&dc, &text, 10, 10, -1, false, true, false, false, 0), dc.GetTextExtent("4.5").cx);
}

} // namespace
