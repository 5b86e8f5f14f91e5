#pragma once
// What an information screen keeps to ask the trading server for menu trees
// of information texts (general ones, or those about one stock) and to page
// through them. The answers go to the screen that registered with the
// trading hub; this object only builds and sends the requests.
#include <cstdint>
#include <string>

class QPVCHqDataBuffer;

class QPVCInfoBase {
public:
    // Paging. A page moves by m_nMaxLine - 1 entries, so pages overlap by one.
    bool HaveBackPage() const { return m_nStartPos > 0; }
    bool HaveNextPage() const { return m_nHaveCur < m_nHaveMax; }
    bool HaveBackContent() const { return m_nStartPos > 1; }
    bool HaveNextContent() const { return m_nStartPos < m_nHaveMax; }
    // 1 when moved, else 0. Going back before the first entry starts over
    // with nothing known.
    int BackPage();
    int NextPage();
    int BackContent();
    int NextContent();

    // Builds the request text into pRetStr (appended) and, when the trading
    // hub exists, sends it. pMenuID null means m_sMenuID. The text length, or
    // 0 (nothing appended, nothing sent) when the code, the menu id or a path
    // segment holds CR, LF or NUL, which would end its line early.
    int32_t GetMenu(const std::string* pMenuID, QPVCHqDataBuffer* pRetStr, int32_t nKey);

    int32_t m_nStartPos = 0;
    int32_t m_nMaxCount = 1;
    int32_t m_nMaxLine = 20;
    int32_t m_nHaveMax = 0;
    int32_t m_nHaveCur = 0;
    // The first level's menu path: segments separated by the two characters
    // backslash and lower-case r.
    std::string m_sFirstHsString;
    std::string m_sStockCode;
    std::string m_sStockName;
    std::string m_sMenuID;
};
