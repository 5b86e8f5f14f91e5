/*
 * Draws columns of rows as wheels and turns touches into row selections. The data source's counts
 * are cached in m_columns on first use, through ensureLoaded(), while titles, heights and widths
 * are asked of the delegate whenever they are needed. Each column holds a selected row and a
 * position, the row at the middle of the view, which is fractional during a drag. A touch moves
 * only the position until it ends; settle() then makes it a whole row again and tells the delegate
 * if the selection changed.
 */
#include "platform/ui/PickerView.h"

#include "platform/gfx/Font.h"
#include "platform/ui/Touch.h"
#include "platform/ui/UiDraw_p.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
constexpr float kMargin = 10; // between the frame and the first and last column
constexpr float kGap = 4;     // between columns
constexpr float kTapSlop = 6;
gfx::Font rowFont() { return gfx::Font::boldSystemFont(20); }
} // namespace

PickerView::PickerView(const Rect& frame) : View(frame) {
    setBackgroundColor(gfx::Color(0.17f, 0.18f, 0.22f));
    setClipsToBounds(true);
}

void PickerView::setDataSource(PickerViewDataSource* ds) {
    m_dataSource = ds;
    // Only marks the columns stale; the next query or drawing reloads them, and columns that still
    // exist keep their selection.
    m_loaded = false;
    setNeedsDisplay();
}

void PickerView::setDelegate(PickerViewDelegate* d) {
    // A redraw is enough here, since nothing the delegate answers is cached.
    m_delegate = d;
    setNeedsDisplay();
}

void PickerView::setShowsSelectionIndicator(bool s) {
    m_indicator = s;
    setNeedsDisplay();
}

void PickerView::ensureLoaded() const {
    if (!m_loaded)
        const_cast<PickerView*>(this)->reloadAllComponents();
}

void PickerView::reloadAllComponents() {
    // Set before the data source is asked, so that a query it makes on this picker does not start
    // another reload through ensureLoaded().
    m_loaded = true;
    int n = 0;
    if (auto ds = m_dataSource.lock())
        n = std::max(0, ds->numberOfComponentsInPickerView(*this));
    m_columns.resize(std::size_t(n));
    for (int c = 0; c < n; ++c)
        loadColumn(c);
    setNeedsDisplay();
}

void PickerView::reloadComponent(int component) {
    ensureLoaded();
    if (component < 0 || component >= numberOfComponents())
        return;
    loadColumn(component);
    setNeedsDisplay();
}

void PickerView::loadColumn(int c) {
    Column& col = m_columns[std::size_t(c)];
    col.rows = 0;
    if (auto ds = m_dataSource.lock())
        col.rows = std::max(0, ds->numberOfRowsInComponent(*this, c));
    // A column keeps its row while it still exists; a column with rows always has one.
    if (col.rows == 0)
        col.selected = -1;
    else
        col.selected = std::clamp(col.selected, 0, col.rows - 1);
    col.position = float(std::max(col.selected, 0));
}

int PickerView::numberOfComponents() const {
    ensureLoaded();
    return static_cast<int>(m_columns.size());
}

int PickerView::numberOfRowsInComponent(int component) const {
    ensureLoaded();
    if (component < 0 || component >= numberOfComponents())
        return 0;
    return m_columns[std::size_t(component)].rows;
}

// A selection made in code jumps straight to the row and does not call didSelectRow(); a row or
// column out of range is ignored.
void PickerView::selectRow(int row, int component, bool) {
    ensureLoaded();
    if (component < 0 || component >= numberOfComponents())
        return;
    Column& col = m_columns[std::size_t(component)];
    if (row < 0 || row >= col.rows)
        return;
    col.selected = row;
    col.position = float(row);
    setNeedsDisplay();
}

int PickerView::selectedRowInComponent(int component) const {
    ensureLoaded();
    if (component < 0 || component >= numberOfComponents())
        return -1;
    return m_columns[std::size_t(component)].selected;
}

float PickerView::rowHeightForComponent(int component) const {
    if (auto d = m_delegate.lock()) {
        float h = d->rowHeightForComponent(*const_cast<PickerView*>(this), component);
        // A height of zero or less means the default, which also keeps the divisions by the row
        // height in the touch code valid.
        if (h > 0)
            return h;
    }
    return kDefaultRowHeight;
}

Rect PickerView::rectForComponent(int component) const {
    int n = numberOfComponents();
    if (component < 0 || component >= n)
        return {};
    Rect b = bounds();
    // With width 320 and three columns, avail is 320 - 20 - 8 = 292. If the first asks for 100,
    // the others share (292 - 100) / 2 = 96 each, and the columns start at x 10, 114 and 214.
    float avail = b.size.width - 2 * kMargin - kGap * float(n - 1);
    // Columns with a width of their own take it; the others share the rest.
    std::vector<float> widths(std::size_t(n), 0);
    float fixed = 0;
    int shared = 0;
    for (int c = 0; c < n; ++c) {
        float w = 0;
        if (auto d = m_delegate.lock())
            w = d->widthForComponent(*const_cast<PickerView*>(this), c);
        widths[std::size_t(c)] = w;
        if (w > 0)
            fixed += w;
        else
            ++shared;
    }
    // When fixed widths use up all the room, the sharing columns get width 0 instead of a negative
    // one.
    float share = shared ? std::max(0.0f, (avail - fixed) / float(shared)) : 0;
    float x = b.origin.x + kMargin;
    for (int c = 0; c < component; ++c)
        x += (widths[std::size_t(c)] > 0 ? widths[std::size_t(c)] : share) + kGap;
    float w = widths[std::size_t(component)] > 0 ? widths[std::size_t(component)] : share;
    return Rect(x, b.origin.y, w, b.size.height);
}

Rect PickerView::rowFrameInWindow(int row, int component) const {
    Rect col = rectForComponent(component);
    // Also covers a component out of range, which must not reach the index below.
    if (col.isEmpty())
        return {};
    const Column& c = m_columns[std::size_t(component)];
    float h = rowHeightForComponent(component);
    // With position 3 and rows 40 high, row 5 is centred 80 points below the middle; during a drag
    // the result moves with the wheel.
    float cy = col.midY() + (float(row) - c.position) * h;
    return convertRectToView(Rect(col.origin.x, cy - h / 2, col.size.width, h), nullptr);
}

// ---------------------------------------------------------------- drawing

void PickerView::drawRect(const Rect&) {
    gfx::Context* g = draw::ctx();
    if (!g)
        return;
    ensureLoaded();
    Rect b = bounds();
    for (int c = 0; c < numberOfComponents(); ++c) {
        Rect col = rectForComponent(c).insetBy(0, 4);
        // The wheel: light in the middle, shaded towards the edges.
        g->saveGState();
        g->beginPath();
        draw::addRoundedRect(*g, col, 4);
        g->clip();
        g->drawLinearGradient({{{0, gfx::Color(0.62f, 0.62f, 0.66f)},
                                {0.3f, gfx::Color(0.97f, 0.97f, 0.97f)},
                                {0.7f, gfx::Color(0.97f, 0.97f, 0.97f)},
                                {1, gfx::Color(0.62f, 0.62f, 0.66f)}}},
                              Point(0, col.minY()), Point(0, col.maxY()));
        const Column& column = m_columns[std::size_t(c)];
        float h = rowHeightForComponent(c);
        auto d = m_delegate.lock();
        for (int r = 0; d && r < column.rows; ++r) {
            float cy = b.midY() + (float(r) - column.position) * h;
            // Rows wholly outside the column are skipped before the delegate is asked for their
            // titles.
            if (cy + h / 2 < col.minY() || cy - h / 2 > col.maxY())
                continue;
            std::string t = d->titleForRow(*this, r, c);
            if (t.empty())
                continue;
            // Narrow columns shrink the text before they cut it.
            gfx::Font f = rowFont();
            // Tries 19 down to 11 points until the text fits with 4 points free on each side;
            // truncateTail() then deals with what is still too wide.
            for (float size = 19; size >= 11 && f.advance(t) > col.size.width - 8; size -= 1)
                f = gfx::Font::boldSystemFont(size);
            t = gfx::truncateTail(t, f, col.size.width - 8);
            Size s = g->measureText(t, f);
            g->setFillColor(gfx::Color(0.1f, 0.1f, 0.1f));
            g->drawText(t, Point(col.midX() - s.width / 2, cy - s.height / 2), f);
        }
        g->restoreGState();
        draw::strokeRoundedRect(col, 4, gfx::Color(0, 0, 0, 0.6f), 1);
    }
    if (m_indicator && numberOfComponents() > 0) {
        float h = kDefaultRowHeight;
        // Drawn after the columns and translucent, so the selected titles show through. At width
        // 320 it runs from x 6 to 314, 4 points past the columns on each side, and its height is
        // the default one even if a column has its own.
        Rect band(b.origin.x + kMargin - 4, b.midY() - h / 2, b.size.width - 2 * kMargin + 8, h);
        draw::fillVerticalGradient(band, 3, gfx::Color(0.55f, 0.62f, 0.85f, 0.35f),
                                   gfx::Color(0.30f, 0.38f, 0.70f, 0.35f));
        draw::strokeRoundedRect(band, 3, gfx::Color(0.25f, 0.30f, 0.45f, 0.9f), 1);
    }
}

// ---------------------------------------------------------------- touches

int PickerView::componentAt(Point p) const {
    for (int c = 0; c < numberOfComponents(); ++c) {
        Rect r = rectForComponent(c);
        // Each column also takes half the gap on either side, so no touch falls between two
        // columns. The right edge is exclusive, so neighbours do not both claim the border. The y
        // is not looked at.
        if (p.x >= r.minX() - kGap / 2 && p.x < r.maxX() + kGap / 2)
            return c;
    }
    return -1;
}

void PickerView::touchesBegan(const TouchSet& touches, const Event*) {
    // One touch is followed at a time; further fingers are ignored until it ends or is cancelled.
    if (m_touch)
        return;
    const Touch* t = touches.anyObject();
    ensureLoaded();
    int c = componentAt(t->locationInView(this));
    if (c < 0 || m_columns[std::size_t(c)].rows == 0)
        return;
    m_touch = t;
    m_dragComponent = c;
    m_start = t->locationInView(this);
    m_startPosition = m_columns[std::size_t(c)].position;
    m_moved = false;
}

void PickerView::touchesMoved(const TouchSet& touches, const Event*) {
    if (!m_touch || !touches.contains(m_touch))
        return;
    Point p = m_touch->locationInView(this);
    float dy = p.y - m_start.y;
    // Once past the slop the touch stays a drag, even if the finger returns to where it started.
    if (std::fabs(dy) > kTapSlop)
        m_moved = true;
    if (!m_moved)
        return;
    Column& col = m_columns[std::size_t(m_dragComponent)];
    float h = rowHeightForComponent(m_dragComponent);
    // Content follows the finger: a drag upwards brings later rows into the band.
    col.position = std::clamp(m_startPosition - dy / h, 0.0f, float(col.rows - 1));
    setNeedsDisplay();
}

void PickerView::touchesEnded(const TouchSet& touches, const Event*) {
    if (!m_touch || !touches.contains(m_touch))
        return;
    int c = m_dragComponent;
    Point p = m_touch->locationInView(this);
    m_touch = nullptr;
    m_dragComponent = -1;
    // The columns may have been reloaded during the touch, so the index and the row count are
    // checked again.
    if (c >= numberOfComponents())
        return;
    Column& col = m_columns[std::size_t(c)];
    if (col.rows == 0)
        return;
    float h = rowHeightForComponent(c);
    int row;
    if (m_moved)
        row = int(std::lround(col.position));
    else // a tap: the row under the finger comes into the band
        row = int(std::lround(col.position + (p.y - bounds().midY()) / h));
    settle(c, std::clamp(row, 0, col.rows - 1), true);
}

void PickerView::touchesCancelled(const TouchSet& touches, const Event*) {
    if (!m_touch || !touches.contains(m_touch))
        return;
    int c = m_dragComponent;
    m_touch = nullptr;
    m_dragComponent = -1;
    if (c >= 0 && c < numberOfComponents()) {
        Column& col = m_columns[std::size_t(c)];
        // Returns the wheel to the row selected before the drag; the selection never changed, so
        // the delegate is not called.
        col.position = float(std::max(col.selected, 0));
        setNeedsDisplay();
    }
}

void PickerView::settle(int component, int row, bool byUser) {
    Column& col = m_columns[std::size_t(component)];
    bool changed = row != col.selected;
    col.selected = row;
    col.position = float(row);
    setNeedsDisplay();
    // The delegate comes last: it then reads the new selection, and a reload it starts may resize
    // m_columns, after which col must not be used.
    if (changed && byUser)
        if (auto d = m_delegate.lock())
            d->didSelectRow(*this, row, component);
}

} // namespace ui
