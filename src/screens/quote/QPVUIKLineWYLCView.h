#pragma once
// The net-value chart of a wealth-management product. The view keeps its own
// copy of the series it hands the chart.
#include <cstdint>
#include <vector>

#include "screens/quote/QPVUIQuoteView.h"

class QPVUIKLineWYLCView : public QPVUIQuoteView {
public:
    // The series: a 36-byte head (6-byte code, 30-byte name), then 12-byte records.
    static constexpr std::size_t kHeadSize = 36, kRecordSize = 12, kNameOffset = 6, kNameSize = 30;

    void NewDispObject(const QPVCVraRect& rc, int nRefresh) override;
    void drawRect(const ui::Rect& rect) override;
    void drawTech(const ui::Rect& rect);
    // Refused without a window and for a series that is not a head and whole records.
    bool SetKLineData(const uint8_t* pData, std::size_t nSize);
    bool HasData() const { return m_pData != nullptr; }
    const std::vector<uint8_t>& Data() const { return m_data; }
    // The product's name (GBK cut back to a whole character, as UTF-8) and code.
    std::string ProductName() const;
    std::string ProductCode() const;

    const uint8_t* m_pData = nullptr;

private:
    std::vector<uint8_t> m_data;
};
