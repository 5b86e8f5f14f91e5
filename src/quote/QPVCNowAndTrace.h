#pragma once
// The detail box of a quote view: the current quote of the shown code
// (latest, change, open, high, low, volumes, amounts), the five-level book
// and, in the tick modes, the latest ticks. One layout per market kind; the
// price cells of the last drawing can be tapped to open an order.
#include <array>
#include <cstdint>
#include <string>

#include "protocol/QPVhqstruct.h"
#include "quote/QPVCBase.h"

class QPVCFenshiAnalysis;

class QPVCNowAndTrace : public QPVCBase {
public:
    static constexpr int kPriceCells = 11; // 0 latest, 1-5 bids, 6-10 asks

    QPVCNowAndTrace(const QPVCVraRect& rect, QPVCMsgWnd* pMsgWnd);

    void SetSize(const QPVCVraRect& rect) override;
    void Draw(QPVCVraCDC* pDC) override;
    int OnLButtonDblClk(uint32_t nFlags, QPVCVraPoint point) override;
    // The position + 1 of the tapped price cell (page event 3813 sent), 0 for none.
    int IsClickPrice(uint32_t nFlags, QPVCVraPoint point) override;
    void TurnUp();
    void TurnDown();
    bool IsPanauision() const { return m_bIsPanauision; }
    void SetPanauision(bool b) { m_bIsPanauision = b; }
    void SetFBCount(uint32_t n) { m_uFBCount = n; }
    QPVCFenshiAnalysis* GetSmallObj() const { return m_pSmallFenObj; }
    void Delete() override {}
    void SplitterUp(void*) override {}

    // The box type of the current page: 1 K-line, 0 a stock chart, else 2.
    int BoxType() const;
    void DrawGridNowData(QPVCVraCDC* pDC, int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t LineCol,
                         int nType);
    void DrawGridMaimaiData(QPVCVraCDC* pDC, const QPVCVraRect& rect, uint32_t LineCol, int nType);
    void DrawGridNowDataStock(QPVCVraCDC* pDC, int32_t left, int32_t top, int32_t right, int32_t bottom,
                              uint32_t LineCol, int nType);
    void DrawGridNowDataIndex(QPVCVraCDC* pDC, int32_t left, int32_t top, int32_t right, int32_t bottom,
                              uint32_t LineCol, int nType);
    void DrawGridNowDataFutures(QPVCVraCDC* pDC, int32_t left, int32_t top, int32_t right, int32_t bottom,
                                uint32_t LineCol, int nType);
    void DrawGridNowDataWP(QPVCVraCDC* pDC, int32_t left, int32_t top, int32_t right, int32_t bottom,
                           uint32_t LineCol, int nType);
    void DrawGridNowDataForeign(QPVCVraCDC* pDC, int32_t left, int32_t top, int32_t right, int32_t bottom,
                                uint32_t LineCol, int nType);
    // Hong Kong codes get no box.
    void DrawGridNowDataHK(QPVCVraCDC*, int32_t, int32_t, int32_t, int32_t, uint32_t, int) {}
    void DrawGridMaimaiStock(QPVCVraCDC* pDC, const QPVCVraRect& rect, uint32_t LineCol, int nType);
    using QPVCBase::DrawTrace;
    // One tick row: tick nPos + 1 of the window's ticks.
    void DrawTrace(QPVCVraCDC* pDC, int32_t left, int32_t right, int32_t top, int nPos, uint16_t cCodeType,
                   int32_t lPreClose, int32_t iUnit, int16_t sDecimal, int32_t nHand, int cTraceLine);

    // Label tables of the layouts (row by row, texts as drawn).
    static const char* const kStockLabels[14][3];
    static const char* const kIndexLabels[10][2];
    static const char* const kForexLabels[10][2];
    static const char* const kFuturesLabels[13][3];
    static const char* const kTraceHead[4];

    QPVCFenshiAnalysis* m_pSmallFenObj = nullptr;
    QPVCVraRect m_rcUp{0, 0, 0, 0};
    QPVCVraRect m_rcDown{0, 0, 0, 0};
    int8_t m_cPos = 0;
    int8_t m_cRow = 11;
    int8_t m_cCount = 32;
    int8_t m_cPage = 2;
    uint32_t m_uFBCount = 0;
    bool m_bIsPanauision = true;
    std::array<ClickMaiMaiPrice, kPriceCells> m_MaiMaiPrice{};
    int32_t m_nMaiMaiRang = kPriceCells;

private:
    struct Grid;
    void ResetPriceCells();
    void DrawLabels(QPVCVraCDC* pDC, const Grid& g, const char* const* labels, int nCols, int nRows);
    int32_t Price(QPVCVraCDC* pDC, const Grid& g, int row, int col, int32_t value, int32_t close, int32_t unit,
                  int16_t dec, int entry = -1, char kind = 0, int cellNo = 0);
    void Value(QPVCVraCDC* pDC, const Grid& g, int row, int col, int32_t value, int32_t close, int32_t unit,
               int16_t dec, int32_t mask, int32_t cl = -1, bool bSign = true);
    void Text(QPVCVraCDC* pDC, const Grid& g, int row, int col, const std::string& text, uint32_t cl);
    std::string Volume(uint64_t v, int32_t hand) const;
    int32_t Hand(const CodeInfo& code, int32_t nHand) const;
};
