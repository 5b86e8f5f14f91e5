/*
 * Passes calls made on a plain page base to the chart class that can answer them, finding that
 * class by dynamic_cast. Setters fall through silently on another kind of page, and queries return
 * false, 0 or an empty string. Callers go through Get, which prefers an installed maker over the
 * built-in one.
 */
#include "quote/QPVChartPageMaker.h"

#include "chart/QPVCFenshiAnalysis.h"
#include "chart/QPVCPriceAVG.h"
#include "chart/QPVCTechAnalysis.h"

namespace {

// Returns a reference to a function-local static, so the slot is built on first use and Install
// can assign to it.
std::shared_ptr<QPVChartPageMaker>& installedMaker() {
    static std::shared_ptr<QPVChartPageMaker> p;
    return p;
}

QPVCFenshiAnalysis* Fenshi(QPVCBase& page) {
    return dynamic_cast<QPVCFenshiAnalysis*>(&page);
}
const QPVCFenshiAnalysis* Fenshi(const QPVCBase& page) {
    return dynamic_cast<const QPVCFenshiAnalysis*>(&page);
}
QPVCTechAnalysis* Tech(QPVCBase& page) {
    return dynamic_cast<QPVCTechAnalysis*>(&page);
}
// Null both when the page is of another kind and when an intraday page has no price pane, so
// callers need a single test.
QPVCPriceAVG* Price(QPVCBase& page) {
    QPVCFenshiAnalysis* f = Fenshi(page);
    return f ? f->m_pPrice.get() : nullptr;
}

} // namespace

std::shared_ptr<QPVCBase> QPVChartPageMaker::MakeFenshiPage(const QPVCVraRect& rect, QPVCMsgWnd* pMsgWnd) {
    return std::make_shared<QPVCFenshiAnalysis>(rect, pMsgWnd);
}

std::shared_ptr<QPVCBase> QPVChartPageMaker::MakeTechPage(const QPVCVraRect& rect, QPVCMsgWnd* pMsgWnd) {
    return std::make_shared<QPVCTechAnalysis>(rect, pMsgWnd);
}

void QPVChartPageMaker::SetSplPos(QPVCBase& page, int16_t n) {
    if (QPVCFenshiAnalysis* f = Fenshi(page))
        f->SetSplPos(n);
}

void QPVChartPageMaker::SetData(QPVCBase& page) {
    if (QPVCFenshiAnalysis* f = Fenshi(page))
        f->SetData();
}

void QPVChartPageMaker::SetTechAnaObj(QPVCBase& tech, uint32_t nID) {
    if (QPVCTechAnalysis* t = Tech(tech))
        t->SetTechAnaObj(static_cast<int32_t>(nID));
}

// The period is narrowed to 16 bits for the page.
void QPVChartPageMaker::OnF8(QPVCBase& tech, int32_t nPeriod) {
    if (QPVCTechAnalysis* t = Tech(tech))
        t->OnF8(static_cast<int16_t>(nPeriod));
}

void QPVChartPageMaker::SetStockType(QPVCBase& fenshi, int32_t nKind) {
    if (QPVCPriceAVG* p = Price(fenshi))
        p->SetStockType(nKind);
}

void QPVChartPageMaker::SetLiangBi(QPVCBase& fenshi, int16_t nKind) {
    if (QPVCPriceAVG* p = Price(fenshi))
        p->SetLiangBi(nKind);
}

// A false result can also mean another page kind or no price pane, not just a different chart
// kind.
bool QPVChartPageMaker::IsStockType(const QPVCBase& fenshi, int32_t nKind) const {
    const QPVCFenshiAnalysis* f = Fenshi(fenshi);
    return f && f->m_pPrice && f->m_pPrice->IsStockType(nKind);
}

void QPVChartPageMaker::RequestTrace(QPVCBase& fenshi, const StockUserInfo* pStock, int32_t nDirection,
                                     int32_t nCount) {
    if (QPVCFenshiAnalysis* f = Fenshi(fenshi))
        f->RequestTrace(pStock, nDirection, nCount);
}

int32_t QPVChartPageMaker::GetTraceCount(const QPVCBase& fenshi) const {
    const QPVCFenshiAnalysis* f = Fenshi(fenshi);
    return f ? f->GetTraceCount() : 0;
}

std::string QPVChartPageMaker::GetNewTime(const QPVCBase& fenshi) const {
    const QPVCFenshiAnalysis* f = Fenshi(fenshi);
    return f ? f->GetNewTime() : std::string();
}

// The choice is made on each call. A kept reference to an installed maker may dangle after the
// next Install, so fetch it again instead of storing it.
QPVChartPageMaker& QPVChartPageMaker::Get() {
    static QPVChartPageMaker real;
    return installedMaker() ? *installedMaker() : real;
}

// Replacing the maker releases this slot's share of the old one.
void QPVChartPageMaker::Install(std::shared_ptr<QPVChartPageMaker> pMaker) {
    installedMaker() = std::move(pMaker);
}
