/*
 * Lays out an HTML string as one tall page and shows it as the content of a scroll view. Loading a
 * page hands the text to a QTextDocument, returns to the top and runs relayout(), which measures
 * the height at the current width and sizes both the page view and the scrollable area from it.
 * Changes of width come back to relayout() through setFrame() or layoutSubviews(), so page width
 * and bounds width stay equal.
 */
#include "platform/ui/WebView.h"

#include "platform/gfx/Font.h"
#include "platform/gfx/Recorder.h"
#include "platform/gfx/detail/Qt.h"
#include "platform/ui/UiDraw_p.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace ui {

namespace {
constexpr float kMargin = 8;

// A document that loads nothing: every image, style sheet or other resource
// the page names stays empty.
class SealedDocument : public QTextDocument {
protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};
} // namespace

// The laid-out page, drawn as the scroll view's content.
class WebView::Page : public View {
public:
    Page() {
        setOpaque(false);
        // Hit-testing skips the page, so touches land on the web view itself, which does the
        // scrolling.
        setUserInteractionEnabled(false);
        m_doc.setDefaultFont(gfx::detail::toQFont(gfx::Font::systemFont(16)));
        m_doc.setDocumentMargin(kMargin);
        m_doc.setUndoRedoEnabled(false);
    }

    void setHtml(const std::string& html) {
        m_doc.setHtml(QString::fromUtf8(html.data(), qsizetype(html.size())));
        setNeedsDisplay();
    }

    float layoutFor(float width) {
        // A negative text width would switch wrapping off in Qt, and an empty frame has no width,
        // so anything below 1 is raised to 1. The margin counts inside the width: at 320 points
        // the text wraps at 320 - 2 * 8 = 304.
        m_doc.setTextWidth(std::max(1.0, double(width)));
        return float(m_doc.size().height());
    }

    std::string text() const { return m_doc.toPlainText().toStdString(); }

    void drawRect(const Rect& rect) override {
        gfx::Context* g = draw::ctx();
        if (!g)
            return;
        // Only the part in view: a long page is drawn a screen at a time.
        Rect shown = rect;
        if (const View* sv = superview())
            shown = rect.intersection(convertRectFromView(sv->bounds(), sv));
        QPainter& p = gfx::detail::painterOf(*g);
        p.save();
        m_doc.drawContents(&p, QRectF(shown.x(), shown.y(), shown.width(), shown.height()));
        p.restore();
        record(*g, shown);
    }

private:
    // Tests read the screen through the recorder: report every line of text.
    void record(gfx::Context& g, const Rect& shown) {
        gfx::Recorder* rec = gfx::Recorder::active();
        if (!rec)
            return;
        Transform toBase = g.ctm();
        for (QTextBlock b = m_doc.begin(); b.isValid(); b = b.next()) {
            QTextLayout* layout = b.layout();
            if (!layout)
                continue;
            // Line rectangles are relative to their block, so the block's corner is added first: a
            // line at (0, 20) in a block at (8, 40) lies at (8, 60) on the page. toBase then maps
            // that to the base coordinates of the context.
            QPointF origin = m_doc.documentLayout()->blockBoundingRect(b).topLeft();
            QColor colour = b.charFormat().foreground().color();
            for (int i = 0; i < layout->lineCount(); ++i) {
                QTextLine line = layout->lineAt(i);
                QString s = b.text().mid(line.textStart(), line.textLength()).trimmed();
                if (s.isEmpty())
                    continue;
                QRectF r = line.naturalTextRect().translated(origin);
                Rect rect(float(r.x()), float(r.y()), float(r.width()), float(r.height()));
                if (!rect.intersects(shown))
                    continue;
                gfx::RecordedText t;
                t.text = s.toStdString();
                t.rect = toBase.apply(rect);
                t.color = gfx::detail::fromQColor(colour.isValid() ? colour : QColor(Qt::black));
                t.fontSize = float(m_doc.defaultFont().pixelSize());
                rec->addText(std::move(t));
            }
        }
    }

    SealedDocument m_doc;
};

WebView::WebView(const Rect& frame) : ScrollView(frame), m_page(std::make_shared<Page>()) {
    setBackgroundColor(gfx::Color::white());
    addSubview(m_page);
    relayout();
}

WebView::~WebView() = default;

void WebView::loadHTMLString(const std::string& html, const std::string&) {
    m_page->setHtml(html);
    setContentOffset(Point(0, 0));
    relayout();
}

std::string WebView::plainText() const { return m_page->text(); }

float WebView::contentHeight() const { return contentSize().height; }

// The content is exactly as wide as the bounds, so only the height can exceed them and the page
// scrolls vertically.
void WebView::relayout() {
    float w = bounds().size.width;
    float h = m_page->layoutFor(w);
    m_page->setFrame(Rect(0, 0, w, h));
    setContentSize(Size(w, h));
    m_page->setNeedsDisplay();
}

void WebView::setFrame(const Rect& frame) {
    ScrollView::setFrame(frame);
    if (m_page)
        relayout();
}

void WebView::layoutSubviews() {
    ScrollView::layoutSubviews();
    // Catches a width that changed without setFrame(), for example through setBounds(). A change
    // of height alone does not alter the wrapping and is ignored.
    if (m_page->frame().size.width != bounds().size.width)
        relayout();
}

} // namespace ui
