#pragma once
// The view of the real-time information screen: its window's page object
// asks for a stock's information titles, or for the text of one of them.
#include <cstdint>

#include "screens/quote/QPVUIQuoteView.h"

class QPVRealInfoF10;

class QPVUIRealInfoView : public QPVUIQuoteView {
public:
    static constexpr uint32_t kMenuID = 2679;

    void NewDispObject(const QPVCVraRect& rc, int nRefresh) override;
    void drawRect(const ui::Rect& rect) override { (void)rect; }
    // A new stock is asked for its titles.
    void SetStock(const StockUserInfo* pStock) override;
    void RequestList(const StockUserInfo* pStock);
    void RequestInfoContent(int32_t nIndex);
    QPVRealInfoF10* RealInfo() const;
};
