/*
 * Shows a query answer as two views side by side, a fixed first column and a scrolling part, that
 * share one selected row. FillGridRows takes the rows in, GetArrayDataFromReceivedData splits
 * them, and CreateTitleAndScrollerView hands each half to its view. A tap in the scrolling part
 * goes to the fixed column, which passes it on to the screen; a tap in the fixed column is pushed
 * back with DoselectRow. The views count rows from 1 because element 0 holds the titles, while
 * m_nSelectRow counts from 0.
 */
#include "screens/trade/QPVNewSearchGird.h"

#include <cmath>
#include <cstdlib>

#include "comm/QPVCJyDataParse.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Touch.h"
#include "screens/trade/QPVGridLayout.h"
#include "shell/QPVShellGlobals.h"

namespace {

using namespace searchgrid;

// Splits 0xRRGGBB into its bytes: 0xFF8000 gives 255, 128, 0.
gfx::Color rgb(uint32_t c) {
    return gfx::Color::fromRGB255(static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                                  static_cast<int>(c & 0xFF));
}

bool blackSkin() { return g_nQPVBlackTitle == 1; }

// Fills are painted before the texts, since later drawing covers earlier drawing. Outside a
// drawing pass there is no current context and nothing happens.
void paint(const PartLayout& layout) {
    gfx::Context* ctx = gfx::Context::current();
    if (!ctx)
        return;
    for (const auto& f : layout.fills) {
        ctx->setFillColor(rgb(f.color));
        ctx->fillRect(f.rect);
    }
    const gfx::Font font = gfx::Font::boldSystemFont(16);
    for (const auto& c : layout.cells) {
        ctx->setFillColor(rgb(c.color));
        const gfx::Size sz = ctx->measureText(c.text, font);
        const float h = std::min(sz.height, c.rect.height());
        // Centres the text vertically on a whole pixel: a 30 high cell with 19 high text gives
        // floor(5.5 + 0.5) = 6. Text taller than the cell has h cut to the cell height, so dy is 0
        // and it starts at the top edge.
        const float dy = std::floor((c.rect.height() - h) / 2 + 0.5f);
        ctx->drawText(c.text, ui::Rect(c.rect.x(), c.rect.y() + dy, c.rect.width(), c.rect.height() - dy), font,
                      gfx::TextAlignment::Center);
    }
}

// Without a touch the result is -1, a position above the view's top edge.
float touchY(const ui::TouchSet& touches, const ui::View* v) {
    const ui::Touch* t = touches.anyObject();
    return t ? t->locationInView(v).y : -1;
}

} // namespace

// ---- scrolling part

QPVINscrollview::QPVINscrollview(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::clear());
    // Only sets capacity aside; the list stays empty until ClearSubViewArray, a tap or DoselectRow
    // fills it.
    storeTaps.reserve(11);
}

int32_t QPVINscrollview::GetMaxWidth(int32_t nCols) { return searchgrid::GetMaxWidth(nCols); }

void QPVINscrollview::drawRect(const ui::Rect&) {
    paint(LayoutScrollPart(stringArray, storeTaps, blackSkin()));
}

// A touch that hits no data row keeps the old selection, but the delegate is still told, with the
// unchanged storeTaps.
void QPVINscrollview::touchesEnded(const ui::TouchSet& touches, const ui::Event*) {
    preIndexRow = indexRow;
    if (const int32_t k = HitRow(touchY(touches, this), static_cast<int32_t>(stringArray.size())); k > 0) {
        indexRow = k;
        storeTaps = {k};
    }
    if (delegate)
        delegate->tapOnviewSelectRow(this, storeTaps);
    setNeedsDisplay();
}

// Takes over a selection made in the fixed column. It does not call the delegate, otherwise the
// two views would keep notifying each other. An empty list removes the marked rows but leaves
// indexRow alone.
void QPVINscrollview::DoselectRow(const std::vector<int32_t>& rows) {
    if (!rows.empty())
        indexRow = rows.front();
    storeTaps = rows;
    setNeedsDisplay();
}

// ---- fixed column

QPVdrawTestView::QPVdrawTestView(const ui::Rect& frame) : ui::View(frame) { setBackgroundColor(gfx::Color::clear()); }

void QPVdrawTestView::drawRect(const ui::Rect&) {
    // An empty selection falls back to the first data row, so a row is marked at every draw.
    if (selectRow.empty())
        selectRow = {1};
    paint(LayoutFirstColumn(testStringArray, selectRow, blackSkin()));
}

void QPVdrawTestView::touchesEnded(const ui::TouchSet& touches, const ui::Event*) {
    if (testStringArray.empty())
        return;
    const int32_t k = HitRow(touchY(touches, this), static_cast<int32_t>(testStringArray.size()));
    if (k <= 0)
        return;
    preIndexRow = lableIndex;
    lableIndex = k;
    selectRow = {k};
    // preIndexRow now holds the row selected before this tap, so tapping the same row again skips
    // the redraw and the update of the scrolling part. The delegate below is told either way.
    if (k != preIndexRow) {
        if (inscrollview)
            inscrollview->DoselectRow({k});
        setNeedsDisplay();
    }
    if (delegate)
        delegate->OnSelectLine(this, k);
}

void QPVdrawTestView::tapOnviewSelectRow(void*, int32_t nRow) {
    lableIndex = nRow;
    setNeedsDisplay();
    if (delegate)
        delegate->OnSelectLine(this, nRow);
}

// Receives taps from the scrolling part. An empty list or a negative row counts as row 1. A tap on
// row 3 sets selectRow to {3} and reports 3, which the screen stores as index 2.
void QPVdrawTestView::tapOnviewSelectRow(void*, const std::vector<int32_t>& rows) {
    const int32_t k = rows.empty() || rows.front() < 0 ? 1 : rows.front();
    selectRow = {k};
    preIndexRow = lableIndex;
    if (k != lableIndex) {
        lableIndex = k;
        setNeedsDisplay();
    }
    if (delegate)
        delegate->OnSelectLine(this, k);
}

// ---- the screen

QPVNewSearchGird::QPVNewSearchGird(std::string nibName) : QPVCSearchGrid(std::move(nibName)) {}

QPVNewSearchGird::~QPVNewSearchGird() {
    // The scroll view is shared and may outlive this screen, so its raw pointer back to the screen
    // is cleared first.
    if (m_scror)
        m_scror->setDelegate(nullptr);
}

void QPVNewSearchGird::viewDidLoad() {
    QPVCSearchGrid::viewDidLoad();
    m_FirstColData.clear();
    CreateTitleAndScrollerView();
}

void QPVNewSearchGird::FillGridRows(QPVCJyDataParse& parse) {
    FillRows(parse, " ");
    // What is drawn is what the operators and the detail page act on.
    if (!m_titlearray.empty())
        NormalizeRows(m_myarray, m_titlearray.size());
    // Only the first page sets this value; later pages keep it. A missing or empty field gives 0.
    if (m_StartPos == 0) {
        QPVCHqDataBuffer* f = parse.GetByName("DrawFirstCol");
        m_nDrawInFirstCol = f && !f->IsEmpty() ? static_cast<int32_t>(std::strtol(f->m_lpszBuffer(), nullptr, 10)) : 0;
    }
}

// The argument of LockInterface means enabled, so true ends the lock, and it comes last, once the
// new rows are in the views.
void QPVNewSearchGird::ShowRows() {
    GetArrayDataFromReceivedData();
    LockInterface(true);
}

// The two steps are separate so that a derived screen can change cells between them, as
// QPVSearchDRWT does.
void QPVNewSearchGird::CreateGridData(QPVCJyDataParse& parse) {
    FillGridRows(parse);
    ShowRows();
}

void QPVNewSearchGird::GetArrayDataFromReceivedData() {
    auto split = SplitRows(m_titlearray, m_myarray, m_nDrawInFirstCol, m_nNotDrawIndex);
    if (!split) {
        // An empty page still shows its titles over empty rows.
        if (m_titlearray.empty())
            return;
        // Splitting one blank row yields the titles plus that row in both halves; dropping the
        // last entry of each leaves just the titles.
        split = SplitRows(m_titlearray, {{}}, m_nDrawInFirstCol, m_nNotDrawIndex);
        split->firstCol.pop_back();
        split->scrollRows.pop_back();
    }
    m_FirstColData = std::move(split->firstCol);
    m_scrollerData = std::move(split->scrollRows);
    CreateTitleAndScrollerView();
}

// The views are built on the first call with a loaded view; later calls refill and resize them and
// put the selection back to the first data row.
void QPVNewSearchGird::CreateTitleAndScrollerView() {
    if (!isViewLoaded())
        return;
    ClearSubViewArray();
    if (!m_TitleView) {
        m_TitleView = std::make_shared<QPVdrawTestView>(ui::Rect(0, 0, kFirstColWidth, kPartHeight));
        m_TitleView->setTag(998);
        m_TitleView->delegate = this;
        m_TitleView->lableIndex = 1;
        m_TitleView->m_nDrawFormat = m_nDrawFormat;
        view()->addSubview(m_TitleView);
    }
    m_TitleView->testStringArray = m_FirstColData;
    if (!m_scror) {
        m_scror = std::make_shared<ui::ScrollView>(ui::Rect(kFirstColWidth, 0, kScrollWidth, kPartHeight));
        m_scror->setBackgroundColor(gfx::Color::clear());
        m_scror->setDelegate(this);
        m_scror->setContentSize({252, 194});
    }
    if (!m_scrollerView) {
        m_scrollerView = std::make_shared<QPVINscrollview>(ui::Rect(0, 0, 924, kPartHeight));
        m_scrollerView->setTag(999);
        // The fixed column listens to the scrolling part, so it has to be created first. Both
        // links between the views are raw pointers, and the screen's shared pointers keep the two
        // alive.
        m_scrollerView->delegate = m_TitleView.get();
        m_scrollerView->m_nDrawFormat = m_nDrawFormat;
        m_scror->addSubview(m_scrollerView);
        view()->addSubview(m_scror);
        m_TitleView->inscrollview = m_scrollerView.get();
        // Newly added subviews lie on top, so the toolbar is raised again or they could cover it.
        if (toolBar)
            view()->bringSubviewToFront(toolBar.get());
    }
    if (!m_titlearray.empty()) {
        // One title belongs to the fixed column, so five titles give the width of four columns
        // plus 1. The content size and the view's frame must get the same width, or columns would
        // be cut off or blank space could be scrolled in.
        const auto w = static_cast<float>(GetMaxWidth(static_cast<int32_t>(m_titlearray.size()) - 1) + 1);
        m_scror->setContentSize({w, 194});
        m_scrollerView->setFrame(ui::Rect(0, 0, w, kPartHeight));
    }
    m_scrollerView->stringArray = m_scrollerData;
    m_scrollerView->setNeedsDisplay();
    m_TitleView->setNeedsDisplay();
}

void QPVNewSearchGird::ClearSubViewArray() {
    if (m_TitleView) {
        m_TitleView->selectRow = {1};
        m_TitleView->lableIndex = 1;
    }
    if (m_scrollerView) {
        m_scrollerView->storeTaps = {1};
        m_scrollerView->indexRow = 1;
    }
}

// Turns the views' row number into an index into m_myarray: row 1 becomes 0.
void QPVNewSearchGird::OnSelectLine(void*, int32_t nRow) { m_nSelectRow = nRow - 1; }
