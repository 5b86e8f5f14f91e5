#pragma once
// The F10 page of the page container: asks the quote server for the list of
// company-information items of a stock and for the text of one item, and
// hands both to the screen as page events (3450 the list, 3451 the text).
// It draws nothing itself.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/IdRegistry.h"
#include "quote/QPVCBase.h"

class QPVRealInfoF10 : public QPVCBase {
public:
    // Page events of this pane (wParam types: 3450 a const
    // std::vector<std::string>* of labels, 3451 a const std::string*; both
    // valid during the call only).
    static constexpr uint16_t kBackList = 3450;
    static constexpr uint16_t kBackContent = 3451;
    static constexpr int32_t kItemSize = 256;

    QPVRealInfoF10(const QPVCVraRect& rect, QPVCMsgWnd* pMsgWnd);
    ~QPVRealInfoF10() override;

    // With a stock: the list and the text are emptied, and the stock is taken
    // when its code differs from the current one.
    void SetStock(const StockUserInfo* pStock) override;
    void SetStock(const StockUserInfo* pStock, int32_t) override { SetStock(pStock); }
    void SetCurrentStock(const StockUserInfo* pStock) override;
    StockUserInfo* GetCurrentStock() override { return &m_pStock; }

    // The item text in text mode (a negative index asks for item 0), else the list.
    int RequestData(const StockUserInfo* pStock) override;
    void RequestRealInfoListData(const StockUserInfo* pStock);
    void RequestInfoContentData(int32_t nIndex, const StockUserInfo* pStock);
    // Takes only answers carrying this pane's key, "no data" included.
    int OnUpdateData(const char* pData, int32_t nLen) override;
    void SetSize(const QPVCVraRect&) override {}
    void Delete() override;

    void SetContentIndex(int32_t n) { m_nContentIndex = n; }
    void SetRequestContent(int32_t b) { m_bRequestContent = b; }
    int32_t GetContentIndex() const { return m_nContentIndex; }
    int32_t GetRequestContent() const { return m_bRequestContent; }
    const std::vector<std::string>& GetRealInfoList() const { return m_ayRealInfoList; }
    const std::string& GetRealInfoContent() const { return m_strRealInfoContent; }
    int32_t GetKey() const { return static_cast<int32_t>(m_idKey.id()); }

    // The 28-byte ask (0x050A without an index, 0x050B with one).
    std::vector<char> BuildAsk(uint16_t nType, int32_t nIndex, const StockUserInfo& stock) const;

private:
    void Send(const std::vector<char>& ask);

    StockUserInfo m_pStock{};
    std::vector<std::string> m_ayRealInfoList;
    std::string m_strRealInfoContent;
    int32_t m_nContentIndex = -1;
    int32_t m_bRequestContent = 0;
    core::RegisteredId m_idKey{this};
};
