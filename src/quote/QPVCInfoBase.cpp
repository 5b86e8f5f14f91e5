/*
 * Moves a start position through a list of information entries and builds the text request for the
 * position reached. The paging methods change only the counters and return 1 when they moved; the
 * caller then uses GetMenu to ask for the new position. GetMenu checks its inputs, writes
 * "Key=value" lines in the wire encoding, adds a header and sends the buffer through the exchange
 * object if there is one.
 */
#include "quote/QPVCInfoBase.h"

#include <string_view>
#include <vector>

#include "base/QPVCHqDataBuffer.h"
#include "base/QPVVraFunc.h"
#include "comm/QPVCCommDataManager.h"
#include "comm/QPVCExchangeComm.h"
#include "comm/QPVExchangeDealRequest.h"
#include "platform/core/Codec.h"

namespace {

bool BreaksLine(std::string_view v) {
    // The length 3 is given so that the NUL counts as a character to search for; without it the
    // view would end before the NUL.
    return v.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// The wire text is GB18030: UTF-8 goes out converted, other bytes as they are.
void AppendValue(std::string& out, std::string_view v) {
    std::string gb;
    // Text that is valid UTF-8 but fails to convert also goes out as its raw bytes; gb is
    // separate, so a partial result does not reach out.
    if (core::isValidUtf8(v) && core::utf8ToGb18030(v, gb))
        out.append(gb);
    else
        out.append(v);
}

void Line(std::string& out, std::string_view key, long long n) {
    out.append(key);
    out.append(std::to_string(n));
    out.append("\r\n");
}

void Line(std::string& out, std::string_view key, std::string_view value) {
    out.append(key);
    AppendValue(out, value);
    out.append("\r\n");
}

// Splits at every two-character "\r" (an empty last part is dropped, as the
// common splitter does).
std::vector<std::string> Segments(const std::string& path) {
    // The text A\rB gives A and B, and A\r gives just A. Empty parts at the start or in the middle
    // are kept, so positions stay stable; an empty path gives no parts.
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (from < path.size()) {
        const std::size_t at = path.find("\\r", from);
        if (at == std::string::npos) {
            parts.push_back(path.substr(from));
            break;
        }
        parts.push_back(path.substr(from, at - from));
        from = at + 2;
    }
    return parts;
}

} // namespace

int QPVCInfoBase::BackPage() {
    if (!HaveBackPage())
        return 0;
    // With 20 lines, a start of 25 becomes 6. A start of 5 becomes -14, and the reset below clears
    // m_nHaveMax too, so NextPage refuses until that is set again.
    m_nStartPos = m_nHaveCur = m_nStartPos + 1 - m_nMaxLine;
    if (m_nStartPos < 0)
        m_nStartPos = m_nHaveCur = m_nHaveMax = 0;
    return 1;
}

int QPVCInfoBase::NextPage() {
    if (!HaveNextPage())
        return 0;
    m_nStartPos = m_nHaveCur = m_nStartPos + m_nMaxLine - 1;
    return 1;
}

// HaveBackContent needs a start above 1, so single steps stop at 1: 2 moves to 1, and 1 stays.
int QPVCInfoBase::BackContent() {
    if (!HaveBackContent())
        return 0;
    m_nStartPos = m_nHaveCur = m_nStartPos - 1;
    return 1;
}

int QPVCInfoBase::NextContent() {
    if (!HaveNextContent())
        return 0;
    m_nStartPos = m_nHaveCur = m_nStartPos + 1;
    return 1;
}

int32_t QPVCInfoBase::GetMenu(const std::string* pMenuID, QPVCHqDataBuffer* pRetStr, int32_t nKey) {
    if (!pRetStr)
        return 0;
    const std::string& menu = pMenuID ? *pMenuID : m_sMenuID;
    std::vector<std::string> parts = Segments(m_sFirstHsString);
    // All checks come before the first append, so a refused request leaves pRetStr untouched.
    if (BreaksLine(m_sStockCode) || BreaksLine(menu))
        return 0;
    for (const auto& p : parts)
        if (BreaksLine(p))
            return 0;

    std::string t;
    // Without a stock code the action is 80 even if a menu id is given; the menu id then shows up
    // just in HsString.
    if (m_sStockCode.empty()) {
        t.append("Action=80\r\n");
        Line(t, "MaxCount=", m_nMaxCount);
    } else if (menu.empty()) {
        t.append("Action=81\r\n");
        Line(t, "StockCode=", m_sStockCode);
        Line(t, "MaxCount=", m_nMaxCount);
    } else {
        t.append("Action=82\r\n");
        Line(t, "StockCode=", m_sStockCode);
        Line(t, "MaxCount=", static_cast<long long>(m_nMaxLine) - 1);
    }
    Line(t, "StartPos=", m_nStartPos);
    t.append(QPVExchangeDealRequest::GetReno());
    // With the path A\rB\rC and no menu id, the lines are HsString=A, B, C. With menu id M, M
    // takes the place of A and the path is cut to two parts, giving HsString=M, B.
    if (menu.empty() && !parts.empty()) {
        Line(t, "HsString=", parts[0]);
    } else {
        Line(t, "HsString=", menu);
        if (parts.size() > 2)
            parts.resize(2);
    }
    for (std::size_t i = 1; i < parts.size(); ++i) {
        AppendValue(t, parts[i]);
        t.append("\r\n");
    }
    Line(t, "Volume=", static_cast<long long>(m_nMaxLine) - 1);
    pRetStr->AddStr(t.data(), static_cast<int32_t>(t.size()));
    QPVExchangeDealRequest::AddHeaderInfo(nKey, pRetStr);
    if (g_pExchangeComm && pRetStr->IsValid())
        g_pExchangeComm->SendData(pRetStr->m_lpszBuffer(), pRetStr->GetLength());
    // Counts the whole buffer, including the header and anything the caller had in it before, and
    // does not tell whether SendData ran.
    return pRetStr->GetLength();
}
