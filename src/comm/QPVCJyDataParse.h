#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/QPVCHqDataBuffer.h"
#include "base/QPVCNIRecord.h"
#include "base/QPVCVraMapPtrToPtr.h"

// Offset of the first occurrence of the pattern in the bytes, or -1. Raw
// bytes: NULs in the data do not stop the search.
int32_t Type_KMP_Find(const char* pData, int32_t nLen, const char* pPattern, int32_t nPatternLen);

// One trading reply, parsed once: KEY=VALUE lines into a map with upper-case
// keys, and the optional grid between "<GRID...>" and "</GRID...>" into rows
// of fields. A grid whose bytes hold NULs (the wealth-product value series)
// also comes as its raw bytes.
//
// The wire text is GB18030. Values, grid text and cells are handed out as
// UTF-8 (a line that does not convert is kept as it came); the raw grid
// bytes are never converted.
//
// Everything is read only inside the reply's received length; a malformed
// grid (no end tag, end tag first) leaves the whole text to the map and no
// rows.
class QPVCJyDataParse {
public:
    using Row = std::vector<QPVCHqDataBuffer>;

    QPVCJyDataParse() = default;
    ~QPVCJyDataParse() = default;
    QPVCJyDataParse(const QPVCJyDataParse&) = delete;
    QPVCJyDataParse& operator=(const QPVCJyDataParse&) = delete;

    // Parses the complete reply of the receive record (its data and the
    // bytes that arrived). Answers 0; a record without data parses as an
    // empty reply.
    int Execute(const CNI_ReceiveData* pInfo);
    int Execute(const char* pData, int32_t nTotal);

    // The value of the key upper-cased; NULL when the map is empty or the
    // key is absent. Valid while this parser lives and is not executed again.
    QPVCHqDataBuffer* GetByName(const char* szKey) const;
    // The value of the key exactly as given.
    QPVCHqDataBuffer* GetByNSName(const std::string& strKey) const;
    int GetCount() const { return m_ayMap.GetCount(); }

    // "ErrorNo" as a decimal number (clamped to 32 bits), 0 when absent or empty.
    int32_t GetErrorNo() const;
    // "ErrorMessage" (UTF-8), NULL when absent or empty.
    const char* GetErrorMessage() const;
    // "Token", NULL when absent or empty.
    const char* GetToken() const;
    // The "Action" value equals the text, ASCII case ignored; false when absent or empty.
    bool IsAction(const char* szAction) const;
    // The "IphoneKey" value read as a decimal number equals the key; false
    // when absent or empty.
    bool IsIphoneKey(int32_t nKey) const;

    // Offset just after the ">" that follows the first occurrence of the
    // prefix in the buffer's text (which ends at its first NUL), with
    // *pLen = strlen(prefix) + 1; -1 when the buffer is not valid, the
    // prefix is absent or no ">" follows it.
    static int32_t FindGrid(const QPVCHqDataBuffer* pBuffer, const char* szPrefix, int32_t* pLen);

    // Splits the C string at every character of the delimiter set (no empty
    // tokens) and stores each token holding "=" as upper-cased key -> value,
    // a later key replacing an earlier one. Clears the map first when asked.
    // The map's count afterwards (0 for a NULL string or map).
    static int AnalyzeStrToMap(const char* szText, const char* szDelimit, QPVCVraMapPtrToPtr<>* pMap,
                               bool bFree);

    // Releases the rows and the raw grid bytes.
    void FreeGrid();

    // Action predicates.
    bool IsJYLogin() const { return IsAction("100"); }
    bool IsBankExchangeEx() const { return IsAction("126"); }
    bool IsBankBalanceEx() const { return IsAction("128"); }
    bool IsGetZQGS() const { return IsAction("200"); }
    bool IsGetYYB() const { return IsAction("201"); }
    bool IsGetAccount() const { return IsAction("207"); }
    bool IsAddAccount() const { return IsAction("208"); }
    bool IsDelAccount() const { return IsAction("209"); }
    bool IsJJGetAccountInfo() const { return IsAction("187"); }
    bool IsJJInquireFundBuy() const { return IsAction("150"); }
    bool IsJJInquireFundSale() const { return IsAction("151"); }
    bool IsJJInquireGSEx() const { return IsAction("154"); }
    bool IsJJInquireMoney() const { return IsAction("132"); }
    bool IsJJInquireFundYuE() const { return IsAction("137"); }
    bool IsJJApply() const { return IsAction("139"); }
    bool IsJJRedeem() const { return IsAction("140"); }
    bool IsJJWithdraw() const { return IsAction("141"); }
    bool IsJJRG() const { return IsAction("144"); }
    bool IsJJInquireFundEx() const { return IsAction("145"); }
    bool IsJJRGEx() const { return IsAction("146"); }
    bool IsJJApplyEx() const { return IsAction("147"); }
    bool IsJJRedeemEx() const { return IsAction("148"); }
    bool IsJJInZhuCeAccount() const { return IsAction("153"); }
    bool IsJJInDelAccount() const { return IsAction("155"); }
    bool IsZiXun() const { return IsAction("81") || IsAction("82") || IsAction("80"); }

    QPVCVraMapPtrToPtr<> m_ayMap;
    std::vector<Row> m_ayRetGrid;
    QPVCHqDataBuffer m_strGridData;
    QPVCHqDataBuffer m_pGridDataEx;
    bool m_bZlib = false;

private:
    void AddTextToMap(std::string_view text);
    void AddGrid(std::string_view grid);
    const char* GetText(const char* szKey) const;
};
