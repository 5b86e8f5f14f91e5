// Number texts of the message window and their drawing.
#include "quote/QPVCMsgWnd.h"

#include "base/QPVCDisStyleObj.h"
#include "base/QPVCVraCDC.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// Appends one printf conversion of the system's own constant formats; texts
// longer than the stack buffer (huge widths or decimals) are printed again
// into the string itself.
template <class... A> void appendFormat(std::string& s, const char* fmt, A... a) {
    char tmp[64];
    const int n = std::snprintf(tmp, sizeof tmp, fmt, a...);
    if (n <= 0)
        return;
    // snprintf returns the full length without the terminator, so 63 characters still fit the 64
    // bytes, while 64 would have been cut and go the long way below.
    if (static_cast<std::size_t>(n) < sizeof tmp) {
        s.append(tmp, static_cast<std::size_t>(n));
        return;
    }
    const std::size_t at = s.size();
    // One byte more than the text is reserved for the terminator that snprintf writes; the last
    // resize takes it off again. Writing starts at the old end, so what s already held stays.
    s.resize(at + static_cast<std::size_t>(n) + 1);
    std::snprintf(s.data() + at, static_cast<std::size_t>(n) + 1, fmt, a...);
    s.resize(at + static_cast<std::size_t>(n));
}

// A non-negative integer quotient as the decimals ask for it: zero-padded to
// -d places for d < 0, plain for d 0 (what "%0*lld" and "%lld" print).
void appendInteger(std::string& s, long long q, int d) {
    char digits[24];
    const auto res = std::to_chars(digits, digits + sizeof digits, q);
    const auto len = static_cast<std::size_t>(res.ptr - digits);
    // The width is a minimum: with d = -3, 7 becomes 007, while 1234 stays whole.
    const std::size_t width = d < 0 ? static_cast<std::size_t>(-d) : 0;
    if (width > len)
        s.append(width - len, '0');
    s.append(digits, len);
}

// The text of a zero value by the mask's zero bits.
const char* zeroText(int32_t lMask, int d) {
    // The equality wants all bits of the constant; a mask with only part of them goes on to the
    // tests below, where the first match wins.
    if ((lMask & QPV_MASK_ZERO_BY_DECIMALS) == QPV_MASK_ZERO_BY_DECIMALS) {
        switch (d) {
        case 0:
            return " 0";
        case 1:
            return " 0.0";
        case 2:
            return " 0.00";
        case 3:
            return " 0.000";
        case 4:
            return " 0.0000";
        default:
            return "  ";
        }
    }
    if (lMask & QPV_MASK_ZERO_BLANK)
        return "  ";
    if (lMask & QPV_MASK_ZERO_0)
        return " 0";
    if (lMask & QPV_MASK_ZERO_1)
        return " 0.0";
    if (lMask & QPV_MASK_ZERO_2)
        return " 0.00";
    if (lMask & QPV_MASK_ZERO_3)
        return " 0.000";
    if (lMask & QPV_MASK_ZERO_4)
        return " 0.0000";
    return szEmptyText;
}

// A double quotient as an integer, truncated toward zero; values outside 64
// bits are held at the edge and NaN counts as 0.
long long truncToInt64(double q) {
    // Casting NaN to an integer is undefined, and NaN would pass both edge tests unnoticed, so it
    // has to be caught first.
    if (std::isnan(q))
        return 0;
    // Slightly below 2^63 (about 9.223e18), so the edge itself still converts.
    constexpr double kEdge = 9.2e18;
    if (q >= kEdge)
        return static_cast<long long>(kEdge);
    if (q <= -kEdge)
        return -static_cast<long long>(kEdge);
    return static_cast<long long>(q);
}

// Last step of the number texts: shortens to 8 characters, copies into the caller's buffer and
// returns a pointer to the buffer's own storage. The pointer is good only as long as that buffer
// lives and is not changed; without a buffer the result is an empty text.
const char* store(QPVCHqDataBuffer* buffer, std::string& text) {
    QPVCMsgWnd::CheckDataLen(text, 8);
    if (!buffer)
        return "";
    buffer->CopyStr(text.c_str());
    const char* sz = buffer->m_lpszBuffer();
    return sz ? sz : "";
}

// Gives exactly one character in every case, a space for a hidden sign or for equality, so that
// callers can drop the sign by stepping one character on.
char signOf(bool bAbove, bool bBelow, int32_t lMask) {
    if (bAbove)
        return (lMask & QPV_MASK_NO_PLUS) ? ' ' : '+';
    if (bBelow)
        return (lMask & QPV_MASK_NO_MINUS) ? ' ' : '-';
    return ' ';
}

// The style's colours, with the built-in ones while no style exists.
COLORREF upColor() {
    return g_pDefStyle ? g_pDefStyle->m_UpColor : 0xFF0000;
}
COLORREF downColor() {
    return g_pDefStyle ? g_pDefStyle->m_DownColor : 0x00FF00;
}
COLORREF whiteColor() {
    return g_pDefStyle ? g_pDefStyle->m_clWhite : 0xFFFFFF;
}
COLORREF reportBack() {
    return g_pDefStyle ? static_cast<COLORREF>(g_pDefStyle->m_nReportRealBack) : 0;
}

enum class Dir { Up, Down, Flat };

Dir dirOfText(const char* sz) {
    return sz[0] == '+' ? Dir::Up : sz[0] == '-' ? Dir::Down : Dir::Flat;
}

COLORREF colorOf(Dir d) {
    return d == Dir::Up ? upColor() : d == Dir::Down ? downColor() : whiteColor();
}

} // namespace

// ---------------------------------------------------------------- number to text

const char* QPVCMsgWnd::LongToString(int32_t value, int32_t lClose, int32_t lUnit, int16_t nDecimal,
                                     QPVCHqDataBuffer* buffer, int32_t lMask) {
    std::string text;
    if (value == 0 || lUnit <= 0) {
        text = zeroText(lMask, nDecimal);
        return store(buffer, text);
    }
    // The sign tells how value stands to lClose, not whether it is negative; the digits are the
    // magnitude. For 1234 against 1200 with unit 100 and 2 decimals the text is "+12.34"; a change
    // such as -50 is passed with lClose 0 and gives "-0.50".
    text += signOf(value > lClose, value < lClose, lMask);
    // |INT_MIN| does not fit 32 bits.
    const long long mag = std::llabs(static_cast<long long>(value));
    // With decimals printf rounds; without them the integer division truncates, so 199 with unit
    // 100 gives 1.
    if (nDecimal > 0)
        appendFormat(text, "%.*f", static_cast<int>(nDecimal), static_cast<double>(mag) / lUnit);
    else
        appendInteger(text, mag / lUnit, nDecimal);
    if (lMask & QPV_MASK_PERCENT)
        text += '%';
    return store(buffer, text);
}

const char* QPVCMsgWnd::LongToString(int32_t value, int32_t lClose, int32_t lUnit, int16_t nDecimal,
                                     QPVCHqDataBuffer* buffer) {
    return LongToString(value, lClose, lUnit, nDecimal, buffer, 0);
}

const char* QPVCMsgWnd::LongToString2(uint32_t value, int32_t lClose, int32_t lUnit, int16_t nDecimal,
                                      QPVCHqDataBuffer* buffer) {
    std::string text;
    if (value == 0 || lUnit <= 0) {
        text = " 0.00";
        return store(buffer, text);
    }
    const auto ref = static_cast<uint32_t>(lClose);
    text += value > ref ? '+' : value < ref ? '-' : ' ';
    const auto unit = static_cast<uint32_t>(lUnit);
    if (nDecimal > 0)
        appendFormat(text, "%.*f", static_cast<int>(nDecimal), static_cast<double>(value) / unit);
    else
        appendInteger(text, static_cast<long long>(value / unit), nDecimal);
    return store(buffer, text);
}

const char* QPVCMsgWnd::LongToString3(double value, int32_t lClose, int32_t lUnit, int16_t nDecimal,
                                      QPVCHqDataBuffer* buffer, int32_t lMask) {
    if (lUnit == 0)
        lUnit = 1;
    std::string text;
    if (value == 0 || lUnit < 0) {
        text = zeroText(lMask, nDecimal);
        return store(buffer, text);
    }
    const double q = std::fabs(value) / lUnit;
    // An amount that would print as a bare 0 after its sign is replaced by a blank: 50 with unit
    // 100 gives q = 0.5, truncated to 0. Padded numbers (negative nDecimal) are not caught by
    // this.
    if (nDecimal == 0 && truncToInt64(q) == 0) {
        text = (lMask & QPV_MASK_ZERO_BLANK) ? " " : szEmptyText;
        return store(buffer, text);
    }
    text += signOf(value > lClose, value < lClose, lMask);
    if (nDecimal > 0)
        appendFormat(text, "%.*f", static_cast<int>(nDecimal), q);
    else
        appendInteger(text, truncToInt64(q), nDecimal);
    if (lMask & QPV_MASK_PERCENT)
        text += '%';
    return store(buffer, text);
}

void QPVCMsgWnd::CheckDataLen(std::string& text, int32_t nLen) {
    const std::size_t w = nLen < 0 ? 8 : static_cast<std::size_t>(nLen);
    if (text.empty() || text.size() <= w)
        return;
    // Only a text with a point after at least one character is shortened; a long integer keeps all
    // its digits, since cutting them would change its value.
    const std::size_t point = text.find('.');
    if (point == std::string::npos || point == 0)
        return;
    // Cuts without rounding and keeps either at least one decimal or neither decimals nor point.
    // At width 8, "+1234.567" becomes "+1234.56"; in "+123456.78" the point stands at index 7 with
    // no room behind it, so "+123456" remains.
    if (point + 1 < w)
        text.resize(w);
    else
        text.resize(point);
}

void QPVCMsgWnd::CheckDataLen(QPVCHqDataBuffer* buffer, int32_t nLen) {
    if (!buffer || buffer->IsEmpty())
        return;
    std::string text(buffer->m_lpszBuffer());
    const std::size_t before = text.size();
    CheckDataLen(text, nLen);
    // Shortening never lengthens the text, so writing a terminator at the new end of the same
    // storage is enough.
    if (text.size() != before)
        buffer->m_lpszBuffer()[text.size()] = '\0';
}

// ---------------------------------------------------------------- drawing

int QPVCMsgWnd::DrawText(QPVCVraCDC* pDC, int32_t value, int32_t lClose, int32_t lUnit, int16_t nDecimal,
                         int32_t x, int32_t y, int32_t cl, bool bArrow, bool bShowText, bool bDispAddSub,
                         bool bPre, int32_t nFlag, int32_t lMask, ClickMaiMaiPrice* pRect) {
    if (!pDC)
        return 0;
    QPVCHqDataBuffer buffer;
    const char* text = LongToString(value, lClose, lUnit, nDecimal, &buffer, lMask);
    // An empty text draws nothing and leaves pRect untouched.
    if (!text[0])
        return 0;

    COLORREF colour;
    Dir dir;
    // -1 asks for the colour of the direction; a given colour overrides it and makes an arrow
    // point up.
    if (cl != -1) {
        colour = static_cast<COLORREF>(cl);
        dir = Dir::Up;
    } else {
        // With a sign hidden the text may begin with a space even for a rise or fall, so the
        // numbers decide the direction.
        if (lMask & (QPV_MASK_NO_PLUS | QPV_MASK_NO_MINUS))
            dir = value > lClose ? Dir::Up : value < lClose ? Dir::Down : Dir::Flat;
        else
            dir = dirOfText(text);
        colour = colorOf(dir);
    }

    const char* shown = bDispAddSub ? text : text + 1;
    const float fontSize = static_cast<float>(pDC->GetFontSize().cx);
    const char* font = m_ChartFont.IsEmpty() ? nullptr : m_ChartFont.m_lpszBuffer();
    const QPVCVraSize ext = pDC->GetChineseTextExtent(shown, font, fontSize);
    // x is then the right edge: with x 100 and a width of 30 the text begins at 69, one pixel
    // short of it. Arrow, background and pRect below use the moved x.
    if (bPre)
        x -= ext.cx + 1;

    if (bArrow) {
        const QPVCVraSize fs = pDC->GetFontSize();
        const int s = fs.cx;
        const int t = fs.cy;
        if (dir == Dir::Flat)
            pDC->FillRect({x - 4 * s / 5, y + s / 5, x - s / 5, y + 4 * s / 5}, colour);
        else
            pDC->DrawTriangle(x - s / 2, y + t / 2, s / 2, colour, dir == Dir::Up);
    }
    if (bShowText) {
        if (nFlag == 1)
            pDC->FillRect({x, y, x + ext.cx, y + ext.cy}, reportBack());
        pDC->TextChinese(x, y, shown, colour, fontSize, 0, font);
    }
    // The cell is filled even when the text itself is not shown. Its price is read back from the
    // text behind the sign, so it is the figure as rounded and cut for display: "+12.34" gives
    // 12.34.
    if (pRect) {
        pRect->m_rect = {x, y, x + ext.cx, y + ext.cy};
        pRect->m_dPrice = text[0] ? std::strtod(text + 1, nullptr) : 0.0;
    }
    return ext.cx;
}

int QPVCMsgWnd::DrawText(QPVCVraCDC* pDC, int32_t value, int32_t lClose, int32_t lUnit, int16_t nDecimal,
                         int32_t x, int32_t y, int32_t cl, bool bArrow, bool bShowText, bool bDispAddSub,
                         bool bPre, int32_t nFlag, int32_t lMask) {
    return DrawText(pDC, value, lClose, lUnit, nDecimal, x, y, cl, bArrow, bShowText, bDispAddSub, bPre, nFlag,
                    lMask, nullptr);
}

int QPVCMsgWnd::DrawText(QPVCVraCDC* pDC, int32_t value, int32_t lClose, int32_t lUnit, int16_t nDecimal,
                         int32_t x, int32_t y, int32_t cl, bool bArrow, bool bShowText, bool bDispAddSub,
                         bool bPre, int32_t nFlag) {
    return DrawText(pDC, value, lClose, lUnit, nDecimal, x, y, cl, bArrow, bShowText, bDispAddSub, bPre, nFlag, 0,
                    nullptr);
}

int QPVCMsgWnd::DrawText3(QPVCVraCDC* pDC, const char* szValue, int32_t x, int32_t y, int32_t /*cl*/, bool bArrow,
                          bool bShowText, bool bDispAddSub, bool bPre, int32_t nFlag) {
    if (!pDC || !szValue || !szValue[0])
        return 0;
    // The text must bring its own leading sign or space: that character sets colour and arrow, and
    // it is dropped when bDispAddSub is false, whatever it is. The cl argument has no effect here.
    const Dir dir = dirOfText(szValue);
    const COLORREF colour = colorOf(dir);
    const char* shown = bDispAddSub ? szValue : szValue + 1;
    const QPVCVraSize ext = pDC->GetTextExtent(shown);
    if (bPre)
        x -= ext.cx;
    if (bArrow) {
        const QPVCVraSize fs = pDC->GetFontSize();
        const int s = fs.cx;
        const int t = fs.cy;
        if (dir == Dir::Flat)
            pDC->FillRect({x - s, y, x, y + s}, colour);
        else
            pDC->DrawTriangle(x - s / 2, y + t, s / 2, colour, dir == Dir::Up);
    }
    if (bShowText) {
        if (nFlag == 1)
            pDC->FillRect({x, y, x + ext.cx, y + ext.cy}, reportBack());
        pDC->TextOut(x, y, shown, colour, 0);
    }
    return ext.cx;
}

int QPVCMsgWnd::DrawText2(QPVCVraCDC* pDC, const QPVCHqDataBuffer* strValue, int32_t x, int32_t y, int32_t cl,
                          bool bArrow, bool bShowText, bool bDispAddSub, bool bPre, int32_t nFlag) {
    if (!strValue)
        return 0;
    return DrawText3(pDC, strValue->m_lpszBuffer(), x, y, cl, bArrow, bShowText, bDispAddSub, bPre, nFlag);
}
