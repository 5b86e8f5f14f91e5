/*
 * Breaks UTF-8 text into measured lines with Qt's text layout and font metrics. layoutText()
 * normalises the line breaks, then lets Qt wrap at words or has layoutByCharacters() fill the
 * lines itself. Both ways append lines and widen block.width as they go; alignLines() comes last,
 * since without a wrap width it aligns against the widest line. truncateTail() and measureLine()
 * deal with a single line and build no block.
 */
#include "platform/gfx/TextLayout.h"

#include "platform/gfx/detail/FontData.h"
#include "platform/gfx/detail/Qt.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

namespace gfx {

namespace {

QString toQ(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

void alignLines(TextBlock& block, float width, TextAlignment align) {
    float frame = width > 0 ? width : block.width;
    for (auto& l : block.lines) {
        if (align == TextAlignment::Center)
            l.x = (frame - l.width) / 2;
        else if (align == TextAlignment::Right)
            l.x = frame - l.width;
    }
}

// Lines filled character by character (whole graphemes) up to the width;
// each line takes at least one character. Blanks that end a line are not
// part of it; paragraphs are separated by line separators.
void layoutByCharacters(TextBlock& block, const QString& text, const QFont& font, float width) {
    const QStringList paragraphs = text.split(QChar::LineSeparator);
    for (const QString& para : paragraphs) {
        QTextLayout layout(para, font);
        QTextOption opt;
        opt.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(opt);
        layout.beginLayout();
        // The paragraph is laid out once as a single unwrapped line that serves only as a ruler:
        // breaks are found by comparing its cursor positions.
        QTextLine line = layout.createLine();
        layout.endLayout();
        auto addLine = [&](const QString& part) {
            QString t = part;
            while (!t.isEmpty() && t.back().isSpace())
                t.chop(1);
            TextLine tl;
            tl.text = t.toStdString();
            // Measured after the blanks are cut, so centred and right-aligned lines are placed by
            // their visible text.
            tl.width = static_cast<float>(QFontMetricsF(font).horizontalAdvance(t));
            tl.y = block.lineHeight * static_cast<float>(block.lines.size());
            block.width = std::max(block.width, tl.width);
            block.lines.push_back(std::move(tl));
        };
        // An empty paragraph still adds a line, so "a", an empty line and "b" take three line
        // heights.
        if (para.isEmpty() || !line.isValid()) {
            addLine({});
            continue;
        }
        int start = 0;
        while (start < para.size()) {
            const double x0 = line.cursorToX(start);
            // The first character is taken without measuring, so start moves on even when the
            // width is smaller than one character.
            int end = layout.nextCursorPosition(start);
            for (int next = end; next < para.size();) {
                next = layout.nextCursorPosition(next);
                // With characters 30 wide and a width of 100, the cursor stands at 30, 60, 90,
                // 120: the fourth character goes too far, so the line ends after three and the
                // next one measures from x0 = 90.
                if (line.cursorToX(next) - x0 > double(width))
                    break;
                end = next;
            }
            addLine(para.mid(start, end - start));
            start = end;
        }
    }
}

} // namespace

std::string truncateTail(std::string_view utf8, const Font& font, float width) {
    if (font.advance(utf8) <= width)
        return std::string(utf8);
    const std::string_view ellipsis = "\xE2\x80\xA6";
    // Where each character starts (a continuation byte never does).
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < utf8.size(); ++i)
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80)
            starts.push_back(i);
    // The end of the text closes the list, so starts[n] is the byte length of the first n
    // characters. "aé" gives 0, 1, 3, and head(1) is "a" with the ellipsis.
    starts.push_back(utf8.size());
    auto head = [&](std::size_t chars) {
        std::string t(utf8.substr(0, starts[chars]));
        t += ellipsis;
        return t;
    };
    // The most characters that fit with the ellipsis (widths grow with the head).
    std::size_t lo = 0, hi = starts.size() - 1;
    while (lo < hi) {
        // Rounded up so the search ends: with lo = 2 and hi = 3, rounding down would give mid = 2,
        // and lo = mid would change nothing.
        std::size_t mid = (lo + hi + 1) / 2;
        if (font.advance(head(mid)) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    // When no head fits, lo is still 0 and the ellipsis alone is returned, without having been
    // measured.
    return head(lo);
}

Size measureLine(std::string_view utf8, const Font& font, float characterSpacing) {
    if (font.isNull())
        return {};
    if (utf8.empty())
        return {0, font.lineHeight()};
    QFontMetricsF m(detail::spacedFont(font, characterSpacing));
    return {static_cast<float>(m.horizontalAdvance(toQ(utf8))), font.lineHeight()};
}

TextBlock layoutText(std::string_view utf8, const Font& font, float width, TextAlignment align,
                     float characterSpacing, TextWrap wrap) {
    TextBlock block;
    if (font.isNull())
        return block;
    block.lineHeight = font.lineHeight();
    QString text = toQ(utf8);
    // A line break inside a paragraph, so one layout handles every line.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Runs after the "\r\n" replacement, which would find no match once the "\n" was gone and
    // would leave the "\r" in the text.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, detail::spacedFont(font, characterSpacing));
    QTextOption opt;
    // Filling by characters needs a width; without one, TextWrap::Character takes the path below
    // and breaks only at line separators.
    if (width > 0 && wrap == TextWrap::Character) {
        layoutByCharacters(block, text, detail::spacedFont(font, characterSpacing), width);
        alignLines(block, width, align);
        return block;
    }
    opt.setWrapMode(width > 0 ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(opt);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    // A bounded loop: every line consumes at least one character.
    for (int guard = 0; guard <= text.size() + 1; ++guard) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // Without a wrap width the line is made so wide that the text's own breaks end it.
        line.setLineWidth(width > 0 ? width : 1e9);
        QString part = text.mid(line.textStart(), line.textLength());
        while (!part.isEmpty() && (part.back().isSpace() || part.back() == QChar::LineSeparator))
            part.chop(1);
        TextLine tl;
        tl.text = part.toStdString();
        tl.width = static_cast<float>(line.naturalTextWidth());
        tl.y = block.lineHeight * static_cast<float>(block.lines.size());
        block.width = std::max(block.width, tl.width);
        block.lines.push_back(std::move(tl));
    }
    layout.endLayout();
    alignLines(block, width, align);
    return block;
}

} // namespace gfx
