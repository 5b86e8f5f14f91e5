/*
 * Builds, lays out and paints one table row. The four rect functions work out from the bounds and
 * the state flags where the controls lie: layoutSubviews fits the content view between them, and
 * drawRect paints inside them. hitTest claims touches for all but the accessory. An empty rect
 * means the part is not showing. Setters store their value, then ask for layout, a redraw or both,
 * so a new flag that moves anything needs both. setup runs from the constructors and needs m_style
 * in place, because the style decides whether a detail label exists.
 */
#include "platform/ui/TableViewCell.h"

#include "platform/gfx/Font.h"
#include "platform/ui/UiDraw_p.h"

#include <algorithm>

namespace ui {

namespace {
constexpr float kControlWidth = 32;   // delete / insert control and reorder grip
constexpr float kAccessoryWidth = 20; // disclosure, check mark
constexpr float kDetailButton = 29;
constexpr float kConfirmWidth = 64;
constexpr float kGroupRadius = 9;
const gfx::Color kSelectionBlueTop(0.02f, 0.55f, 0.96f);
const gfx::Color kSelectionBlueBottom(0.00f, 0.37f, 0.90f);
const gfx::Color kSelectionGray(0.75f, 0.75f, 0.75f);
} // namespace

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View(Rect(0, 0, 320, 44)), m_reuseIdentifier(std::move(reuseIdentifier)), m_style(style) {
    // Must stay in the body, after the initialiser list: setup picks labels and fonts by m_style.
    setup();
}

// A width or height of zero or less falls back to 320 by 44, each on its own: a frame of 0 by 60
// gives a cell of 320 by 60.
TableViewCell::TableViewCell(const Rect& frame, std::string reuseIdentifier)
    : View(Rect(frame.origin.x, frame.origin.y, frame.size.width > 0 ? frame.size.width : 320,
                frame.size.height > 0 ? frame.size.height : 44)),
      m_reuseIdentifier(std::move(reuseIdentifier)), m_style(TableViewCellStyle::Default) {
    setup();
}

TableViewCell::~TableViewCell() = default;

void TableViewCell::setup() {
    setOpaque(false);
    // Keeps subviews taller than the row from drawing over its neighbours.
    setClipsToBounds(true);
    m_contentView = std::make_shared<View>(bounds());
    m_contentView->setOpaque(false);
    addSubview(m_contentView);
    m_imageView = std::make_shared<ImageView>(Rect());
    m_contentView->addSubview(m_imageView);
    m_textLabel = std::make_shared<Label>();
    m_textLabel->setFont(gfx::Font::boldSystemFont(20));
    m_textLabel->setTextColor(gfx::Color::black());
    m_textLabel->setHighlightedTextColor(gfx::Color::white());
    m_contentView->addSubview(m_textLabel);
    // Default leaves m_detailLabel null. updateHighlightColors tests for that, while
    // layoutSubviews uses the label unchecked in the other three styles, so a new style must
    // either create it here or not touch it there.
    if (m_style != TableViewCellStyle::Default) {
        m_detailLabel = std::make_shared<Label>();
        m_detailLabel->setFont(gfx::Font::systemFont(m_style == TableViewCellStyle::Subtitle ? 14 : 17));
        m_detailLabel->setTextColor(m_style == TableViewCellStyle::Value1 ? gfx::Color(0.22f, 0.33f, 0.53f)
                                                                           : gfx::Color::gray(0.5f));
        m_detailLabel->setHighlightedTextColor(gfx::Color::white());
        if (m_style == TableViewCellStyle::Value1)
            m_detailLabel->setTextAlignment(TextAlignment::Right);
        m_contentView->addSubview(m_detailLabel);
        // Overrides the font, colour and alignment given to the text label above, so it has to
        // come after them. The label becomes a small right-aligned caption for the narrow column
        // layoutSubviews gives it.
        if (m_style == TableViewCellStyle::Value2) {
            m_textLabel->setFont(gfx::Font::boldSystemFont(12));
            m_textLabel->setTextColor(gfx::Color(0.32f, 0.40f, 0.57f));
            m_textLabel->setTextAlignment(TextAlignment::Right);
        }
    }
    setNeedsLayout();
}

// Clears only the passing state. Text, image, accessory and the editing flag stay as the last row
// left them, so whoever fills the cell again has to set them. The calls to setSelected and
// setHighlighted are virtual, so a subclass's overrides run too.
void TableViewCell::prepareForReuse() {
    setSelected(false, false);
    setHighlighted(false, false);
    setDeleteConfirmation(false);
}

void TableViewCell::setBackgroundView(const std::shared_ptr<View>& v) {
    // The superview test leaves the old view alone if it has since been moved to another parent.
    if (m_backgroundView && m_backgroundView->superview() == this)
        m_backgroundView->removeFromSuperview();
    m_backgroundView = v;
    if (v) {
        // Index 0 puts it behind everything, the selected background included.
        insertSubview(v, 0);
        v->setFrame(bounds());
    }
    setNeedsDisplay();
}

void TableViewCell::setSelectedBackgroundView(const std::shared_ptr<View>& v) {
    if (m_selectedBackgroundView && m_selectedBackgroundView->superview() == this)
        m_selectedBackgroundView->removeFromSuperview();
    m_selectedBackgroundView = v;
    if (v) {
        // Directly below the content view, hence above the plain background whichever of the two
        // is set first.
        insertSubviewBelow(v, m_contentView.get());
        v->setFrame(bounds());
        v->setHidden(!showsSelection());
    }
    setNeedsDisplay();
}

void TableViewCell::setSelectionStyle(TableViewCellSelectionStyle s) {
    m_selectionStyle = s;
    updateHighlightColors();
    setNeedsDisplay();
}

void TableViewCell::setAccessoryType(TableViewCellAccessoryType a) {
    m_accessory = a;
    setNeedsLayout();
    // Lays out at once instead of waiting for the next pass, so frames read straight after the
    // call are up to date. The setters for the accessory view, editing state, reorder grip and
    // confirmation do the same.
    layoutIfNeeded();
    setNeedsDisplay();
}

void TableViewCell::setAccessoryView(const std::shared_ptr<View>& v) {
    if (m_accessoryView && m_accessoryView->superview() == this)
        m_accessoryView->removeFromSuperview();
    m_accessoryView = v;
    if (v)
        addSubview(v);
    setNeedsLayout();
    layoutIfNeeded();
}

// Selected and highlighted are separate flags and either one shows the selection, so clearing one
// leaves the row lit while the other is set. The animation flag is ignored here.
void TableViewCell::setSelected(bool selected, bool) {
    m_selected = selected;
    updateHighlightColors();
    setNeedsDisplay();
}

void TableViewCell::setHighlighted(bool highlighted, bool) {
    m_highlighted = highlighted;
    updateHighlightColors();
    setNeedsDisplay();
}

// Carries the selection state over to the subviews, which drawRect does not paint. It has to run
// after any change to m_selected, m_highlighted or m_selectionStyle. With style None the labels
// keep their normal colours and the selected background stays hidden.
void TableViewCell::updateHighlightColors() {
    bool on = showsSelection() && m_selectionStyle != TableViewCellSelectionStyle::None;
    m_textLabel->setHighlighted(on);
    if (m_detailLabel)
        m_detailLabel->setHighlighted(on);
    if (m_selectedBackgroundView)
        m_selectedBackgroundView->setHidden(!on);
}

void TableViewCell::setEditing(bool editing, bool) {
    m_editing = editing;
    // Leaving editing also drops a waiting confirmation; entering it leaves the confirmation as it
    // was.
    if (!editing)
        m_confirming = false;
    setNeedsLayout();
    layoutIfNeeded();
    setNeedsDisplay();
}

void TableViewCell::setEditingStyleInternal(TableViewCellEditingStyle s) {
    m_editingStyle = s;
    setNeedsLayout();
    layoutIfNeeded();
    setNeedsDisplay();
}

void TableViewCell::setShowsReorderControl(bool s) {
    m_showsReorder = s;
    setNeedsLayout();
    layoutIfNeeded();
    setNeedsDisplay();
}

void TableViewCell::setDeleteConfirmation(bool on) {
    // Spares a forced layout when nothing changes, as for most cells passing through
    // prepareForReuse.
    if (m_confirming == on)
        return;
    m_confirming = on;
    setNeedsLayout();
    layoutIfNeeded();
    setNeedsDisplay();
}

// The position changes only what is painted (the corners of the selection and the white fill), not
// a frame, so no layout is asked for.
void TableViewCell::setGroupPosition(bool grouped, bool first, bool last) {
    m_grouped = grouped;
    m_firstInSection = first;
    m_lastInSection = last;
    setNeedsDisplay();
}

// ---------------------------------------------------------------- layout

Rect TableViewCell::editingControlRect() const {
    if (!m_editing || m_editingStyle == TableViewCellEditingStyle::None)
        return {};
    // 6 wider than the control itself. In a cell of 320 by 44 this covers x 0 to 38, and the
    // reorder grip covers 282 to 320.
    return Rect(0, 0, kControlWidth + 6, bounds().size.height);
}

Rect TableViewCell::reorderControlRect() const {
    if (!m_editing || !m_showsReorder)
        return {};
    Rect b = bounds();
    return Rect(b.size.width - kControlWidth - 6, 0, kControlWidth + 6, b.size.height);
}

// Depends on m_confirming alone, so the button can show on a cell that is not editing.
Rect TableViewCell::deleteConfirmationRect() const {
    if (!m_confirming)
        return {};
    Rect b = bounds();
    // The button ends at the grip if there is one, otherwise 8 from the edge. In a cell of 320 by
    // 44 without a grip, right is 312 and the button lies at x 248, y 7, 64 by 30; with a grip it
    // starts at 218. In a row 30 high its height shrinks to 22.
    float right = m_showsReorder && m_editing ? reorderControlRect().minX() : b.size.width - 8;
    float h = std::min(30.0f, b.size.height - 8);
    return Rect(right - kConfirmWidth, (b.size.height - h) / 2, kConfirmWidth, h);
}

Rect TableViewCell::accessoryRect() const {
    // Editing hides the accessory, which frees the right end for the reorder grip.
    if (m_editing)
        return {};
    Rect b = bounds();
    if (m_accessoryView) {
        // A custom view keeps its own size, so it must have one before it is set; with an empty
        // size no room is reserved for it.
        Size s = m_accessoryView->bounds().size;
        return Rect(b.size.width - 10 - s.width, (b.size.height - s.height) / 2, s.width, s.height);
    }
    switch (m_accessory) {
    case TableViewCellAccessoryType::None:
        return {};
    case TableViewCellAccessoryType::DetailDisclosureButton:
        return Rect(b.size.width - 10 - kDetailButton, (b.size.height - kDetailButton) / 2, kDetailButton, kDetailButton);
    default:
        return Rect(b.size.width - 10 - kAccessoryWidth, 0, kAccessoryWidth, b.size.height);
    }
}

// Starts from the full width and moves left and right inwards past each part that shows. For a
// width of 320, a disclosure mark starts at 290, so the content spans 0 to 288; with a delete
// control and a grip it spans 38 to 282.
void TableViewCell::layoutSubviews() {
    Rect b = bounds();
    if (m_backgroundView)
        m_backgroundView->setFrame(b);
    if (m_selectedBackgroundView)
        m_selectedBackgroundView->setFrame(b);
    float left = 0, right = b.size.width;
    if (Rect e = editingControlRect(); !e.isEmpty())
        left = e.maxX();
    if (Rect r = reorderControlRect(); !r.isEmpty())
        right = r.minX();
    // Cannot undo the grip's edge: accessoryRect is empty while editing and the grip shows only
    // then.
    if (Rect a = accessoryRect(); !a.isEmpty())
        right = a.minX() - 2;
    if (m_confirming)
        right = std::min(right, deleteConfirmationRect().minX());
    // The text and image frames below are computed from this view's bounds, so its frame is set
    // first. The clamp keeps the width from going negative in a very narrow cell.
    m_contentView->setFrame(Rect(left, 0, std::max(0.0f, right - left), b.size.height));
    if (m_accessoryView) {
        m_accessoryView->setHidden(m_editing);
        // While hidden the view keeps its last frame. An empty one would lose its size, which
        // accessoryRect reads back when editing ends.
        m_accessoryView->setFrame(accessoryRect().isEmpty() ? m_accessoryView->frame() : accessoryRect());
    }
    Rect c = m_contentView->bounds();
    float x = 10;
    // The image is shown at its natural size and pushes the text along: one 29 wide moves x from
    // 10 to 49.
    if (!m_imageView->image().isNull()) {
        Size s = m_imageView->image().size();
        m_imageView->setFrame(Rect(x, (c.size.height - s.height) / 2, s.width, s.height));
        x += s.width + 10;
    } else {
        m_imageView->setFrame(Rect());
    }
    float w = std::max(0.0f, c.size.width - x - 10);
    switch (m_style) {
    case TableViewCellStyle::Default:
        m_textLabel->setFrame(Rect(x, 0, w, c.size.height));
        break;
    case TableViewCellStyle::Value1:
        m_textLabel->setFrame(Rect(x, 0, w * 0.5f, c.size.height));
        m_detailLabel->setFrame(Rect(x + w * 0.5f, 0, w * 0.5f, c.size.height));
        break;
    case TableViewCellStyle::Value2:
        // A caption column 67 wide, a gap of 6, then the detail. With w at 268 the detail gets
        // 195.
        m_textLabel->setFrame(Rect(x, 0, 67, c.size.height));
        m_detailLabel->setFrame(Rect(x + 73, 0, std::max(0.0f, w - 73), c.size.height));
        break;
    case TableViewCellStyle::Subtitle:
        m_textLabel->setFrame(Rect(x, 2, w, c.size.height * 0.55f));
        m_detailLabel->setFrame(Rect(x, c.size.height * 0.55f, w, c.size.height * 0.4f));
        break;
    }
}

// Inside the controls the cell itself is returned in place of the subview found there. A miss in
// the base class stays a miss, so a hidden or disabled cell is not brought back by these rects.
View* TableViewCell::hitTest(Point p, const Event* event) {
    View* hit = View::hitTest(p, event);
    if (!hit)
        return nullptr;
    // The editing controls and the confirmation sit over the content: the table handles them.
    if (deleteConfirmationRect().contains(p) || editingControlRect().contains(p) || reorderControlRect().contains(p))
        return this;
    return hit;
}

// ---------------------------------------------------------------- drawing

void TableViewCell::addSelectionPath(gfx::Context& g, const Rect& r) const {
    // Adds to the current path without starting one; the caller calls beginPath first and then
    // clips or fills.
    if (!m_grouped) {
        g.addRect(r);
        return;
    }
    // The corners of a grouped section are rounded at its first and last rows.
    const float pi = 3.14159265f;
    // A radius of 0 gives a square corner, so a middle row comes out as a plain rectangle and a
    // section of one row is rounded at all four corners. For a first row of 320 by 44 the outline
    // runs (0, 9), (9, 0), (311, 0), (320, 9), (320, 44), (0, 44) and closes.
    float top = m_firstInSection ? kGroupRadius : 0, bottom = m_lastInSection ? kGroupRadius : 0;
    g.moveTo(r.minX(), r.minY() + top);
    if (top > 0)
        g.addArc(r.minX() + top, r.minY() + top, top, pi, 1.5f * pi, false);
    g.addLineTo(r.maxX() - top, r.minY());
    if (top > 0)
        g.addArc(r.maxX() - top, r.minY() + top, top, 1.5f * pi, 2 * pi, false);
    g.addLineTo(r.maxX(), r.maxY() - bottom);
    if (bottom > 0)
        g.addArc(r.maxX() - bottom, r.maxY() - bottom, bottom, 0, 0.5f * pi, false);
    g.addLineTo(r.minX() + bottom, r.maxY());
    if (bottom > 0)
        g.addArc(r.minX() + bottom, r.maxY() - bottom, bottom, 0.5f * pi, pi, false);
    g.closePath();
}

void TableViewCell::drawRect(const Rect&) {
    gfx::Context* g = draw::ctx();
    if (!g)
        return;
    Rect b = bounds();
    // The white base is skipped for a grouped row, for a cell with a background colour and for one
    // with a background view, since it would cover or stand in for what they show.
    if (!m_grouped && backgroundColor().isClear() && !m_backgroundView)
        draw::fillRect(b, gfx::Color::white());
    // A selected background view replaces this fill; updateHighlightColors shows and hides it.
    if (showsSelection() && !m_selectedBackgroundView && m_selectionStyle != TableViewCellSelectionStyle::None) {
        // The clip shapes the gradient or grey to the row's corners. Restoring the state
        // afterwards keeps it from cutting the marks drawn below.
        g->saveGState();
        g->beginPath();
        addSelectionPath(*g, b);
        g->clip();
        if (m_selectionStyle == TableViewCellSelectionStyle::Blue)
            g->drawLinearGradient(gfx::Gradient::twoColor(kSelectionBlueTop, kSelectionBlueBottom), Point(0, 0),
                                  Point(0, b.size.height));
        else
            draw::fillRect(b, kSelectionGray);
        g->restoreGState();
    }
    // Also true with a custom selected background, so the marks turn white on that as well.
    const bool light = showsSelection() && m_selectionStyle != TableViewCellSelectionStyle::None;
    const gfx::Color mark = light ? gfx::Color::white() : gfx::Color(0.5f, 0.5f, 0.5f);
    // Accessories.
    Rect a = accessoryRect();
    // An accessory view draws itself as a subview; accessoryRect then describes that view, not the
    // built-in mark.
    if (!a.isEmpty() && !m_accessoryView) {
        switch (m_accessory) {
        case TableViewCellAccessoryType::DisclosureIndicator: {
            float cx = a.midX(), cy = a.midY();
            g->setStrokeColor(mark);
            g->setLineWidth(3);
            g->setLineCap(gfx::LineCap::Square);
            g->setLineJoin(gfx::LineJoin::Miter);
            g->beginPath();
            g->moveTo(cx - 3, cy - 5);
            g->addLineTo(cx + 2, cy);
            g->addLineTo(cx - 3, cy + 5);
            g->strokePath();
            break;
        }
        case TableViewCellAccessoryType::Checkmark: {
            float cx = a.midX(), cy = a.midY();
            g->setStrokeColor(light ? gfx::Color::white() : gfx::Color(0.20f, 0.31f, 0.52f));
            g->setLineWidth(3);
            g->beginPath();
            g->moveTo(cx - 7, cy);
            g->addLineTo(cx - 2, cy + 6);
            g->addLineTo(cx + 7, cy - 7);
            g->strokePath();
            break;
        }
        case TableViewCellAccessoryType::DetailDisclosureButton: {
            draw::fillVerticalGradient(a, a.size.width / 2, gfx::Color(0.35f, 0.58f, 0.98f), gfx::Color(0.10f, 0.35f, 0.85f));
            draw::strokeRoundedRect(a.insetBy(1, 1), a.size.width / 2 - 1, gfx::Color::white(), 2);
            float cx = a.midX(), cy = a.midY();
            g->setStrokeColor(gfx::Color::white());
            g->setLineWidth(2.5f);
            g->beginPath();
            g->moveTo(cx - 2, cy - 5);
            g->addLineTo(cx + 3, cy);
            g->addLineTo(cx - 2, cy + 5);
            g->strokePath();
            break;
        }
        case TableViewCellAccessoryType::None:
            break;
        }
    }
    // Editing controls.
    if (Rect e = editingControlRect(); !e.isEmpty()) {
        // A dot 22 across centred in the control: x 8 to 30 in the usual 38.
        Rect dot(e.midX() - 11, e.midY() - 11, 22, 22);
        bool del = m_editingStyle == TableViewCellEditingStyle::Delete;
        draw::fillEllipse(dot, del ? gfx::Color(0.86f, 0.12f, 0.10f) : gfx::Color(0.20f, 0.70f, 0.20f));
        // The minus turns upright while its delete waits for confirmation.
        if (!(del && m_confirming))
            draw::line(Point(dot.minX() + 6, dot.midY()), Point(dot.maxX() - 6, dot.midY()), gfx::Color::white(), 3);
        // An insert control passes both tests and gets both bars, which make a plus. A delete
        // control gets just one of them.
        if (!del || m_confirming)
            draw::line(Point(dot.midX(), dot.minY() + 6), Point(dot.midX(), dot.maxY() - 6), gfx::Color::white(), 3);
    }
    if (Rect c = deleteConfirmationRect(); !c.isEmpty()) {
        draw::fillVerticalGradient(c, 5, gfx::Color(0.93f, 0.35f, 0.33f), gfx::Color(0.72f, 0.08f, 0.07f));
        draw::strokeRoundedRect(c, 5, gfx::Color(0.45f, 0.0f, 0.0f), 1);
        gfx::Font f = gfx::Font::boldSystemFont(15);
        Size s = g->measureText("删除", f);
        g->setFillColor(gfx::Color::white());
        g->drawText("删除", Point(c.midX() - s.width / 2, c.midY() - s.height / 2), f);
    }
    if (Rect r = reorderControlRect(); !r.isEmpty()) {
        // Three bars 5 apart: at y 17, 22 and 27 in a row 44 high.
        for (int i = -1; i <= 1; ++i) {
            float y = r.midY() + float(i) * 5;
            draw::line(Point(r.minX() + 8, y), Point(r.maxX() - 10, y), gfx::Color(0.6f, 0.6f, 0.6f), 2);
        }
    }
}

} // namespace ui
