#pragma once
// How the page container makes the two chart pages (intraday and technical
// analysis) and reaches what only they have. The default makes the real
// pages; tests install one that records.
#include <cstdint>
#include <memory>
#include <string>

#include "base/QPVCVraRect.h"
#include "protocol/QPVhqstruct.h"

class QPVCBase;
class QPVCMsgWnd;

class QPVChartPageMaker {
public:
    virtual ~QPVChartPageMaker() = default;

    virtual std::shared_ptr<QPVCBase> MakeFenshiPage(const QPVCVraRect& rect, QPVCMsgWnd* pMsgWnd);
    virtual std::shared_ptr<QPVCBase> MakeTechPage(const QPVCVraRect& rect, QPVCMsgWnd* pMsgWnd);

    // Both pages.
    // Each does nothing on a page of another kind.
    virtual void SetSplPos(QPVCBase& page, int16_t n);
    virtual void SetData(QPVCBase& page);
    // The technical page: the indicator (22, 1677-1696) and the period (index 0-6).
    virtual void SetTechAnaObj(QPVCBase& tech, uint32_t nID);
    virtual void OnF8(QPVCBase& tech, int32_t nPeriod);
    // The intraday page's price pane: its chart kind (0 stock, 1 index, 2
    // lead chart) and sub-pane kind.
    virtual void SetStockType(QPVCBase& fenshi, int32_t nKind);
    virtual void SetLiangBi(QPVCBase& fenshi, int16_t nKind);
    virtual bool IsStockType(const QPVCBase& fenshi, int32_t nKind) const;
    // The intraday page's ticks and last time.
    virtual void RequestTrace(QPVCBase& fenshi, const StockUserInfo* pStock, int32_t nDirection,
                              int32_t nCount);
    virtual int32_t GetTraceCount(const QPVCBase& fenshi) const;
    virtual std::string GetNewTime(const QPVCBase& fenshi) const;

    // The one maker of the process (the default until one is installed; null
    // puts that back).
    static QPVChartPageMaker& Get();
    static void Install(std::shared_ptr<QPVChartPageMaker> pMaker);
};
