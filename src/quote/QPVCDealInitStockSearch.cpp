// Stock search and the downloaded-codes table of the start-up data object.
#include "base/QPVCMacFilePath.h"
#include "base/QPVVraFunc.h"
#include "platform/core/Codec.h"
#include "quote/QPVCDealInitStock.h"

#include <cstring>

namespace {

std::string NetInitInfoPath() { return QPVCMacFilePath::GetFilePath(QPV_FILE_NETINITINFO, QPV_PATH_DATA); }

// The name text of a record: its first 12 bytes from GBK, else the bytes when
// they are UTF-8; false when neither gives a text.
bool NameText(const StockInitInfo& info, std::string& out) {
    // Only 12 bytes are the name. The four behind them are the initials that IsFind compares, and
    // must not run into the text.
    out = ChangeGBKToUTF8Ex(info.m_cStockName, 12);
    if (!out.empty())
        return true;
    std::string_view bytes(info.m_cStockName, strnlen(info.m_cStockName, 12));
    if (bytes.empty() || !core::isValidUtf8(bytes))
        return false;
    out.assign(bytes);
    return true;
}

void AppendHit(const StockInitInfo& info, const std::string& strName, QPVCDealInitStock::QueriedData& queriedData,
               QPVCDealInitStock::QueriedStocks& queriedDataStock) {
    // Both vectors grow together, so a row and its record share an index. The record is kept as a
    // pointer into the table, not as a copy.
    queriedData.emplace_back(QPVCodeInfoText(info.m_ciStockCode), strName);
    queriedDataStock.push_back(&info);
}

constexpr std::size_t kMaxHits = 10; // the tables stop once more than this many are held

} // namespace

int QPVCDealInitStock::IsFind(const StockInitInfo* pStock, const std::string& strKey, int nMask) {
    if (!pStock)
        return -1;
    // Mask 1 selects the four bytes behind the 12-byte name; any other mask selects the six-byte
    // code.
    const char* pField = nMask == 1 ? pStock->m_cStockName + 12 : pStock->m_ciStockCode.m_cCode;
    const std::size_t nField = nMask == 1 ? 4 : 6;
    // The length test keeps memcmp inside the field: a seven-character key cannot match a code.
    // "12" matches 123456, and an empty key would match every record, which is why Search turns it
    // away.
    if (strKey.size() > nField || std::memcmp(pField, strKey.data(), strKey.size()) != 0)
        return -1;
    return 0;
}

int QPVCDealInitStock::SearchGroup(const StockInitInfo* pStock, int16_t nSize, QueriedData& queriedData,
                                   QueriedStocks& queriedDataStock, const std::string& strText, int nMask) {
    // The limit counts the hits of earlier groups too, as all groups append to the same vectors.
    if (!pStock || queriedData.size() > kMaxHits)
        return 0;
    int nAdded = 0;
    std::string strName;
    for (int i = 0; i < nSize; ++i) {
        // A record whose name gives no text is not a hit and takes no place in the limit.
        if (IsFind(&pStock[i], strText, nMask) != 0 || !NameText(pStock[i], strName))
            continue;
        AppendHit(pStock[i], strName, queriedData, queriedDataStock);
        ++nAdded;
        if (queriedData.size() > kMaxHits)
            break;
    }
    return nAdded;
}

int QPVCDealInitStock::SearchNetStock(QueriedData& queriedData, QueriedStocks& queriedDataStock,
                                      const std::string& strText, int nMask) const {
    // The limit is tested on entry only: with 11 hits held nothing is added, with 10 every further
    // match is.
    if (queriedData.size() > kMaxHits)
        return 0;
    int nAdded = 0;
    std::string strName;
    for (const auto& p : m_pNetStockList) {
        if (IsFind(p.get(), strText, nMask) != 0)
            continue;
        // Compares with all hits so far, including those added by this loop, so a code that is in
        // a market table and also downloaded is listed once.
        bool bHeld = false;
        for (const StockInitInfo* q : queriedDataStock)
            bHeld = bHeld || QPVComCodeInfo(&q->m_ciStockCode, &p->m_ciStockCode) == 0;
        if (bHeld || !NameText(*p, strName))
            continue;
        AppendHit(*p, strName, queriedData, queriedDataStock);
        ++nAdded;
    }
    return nAdded;
}

int QPVCDealInitStock::Search(QueriedData& queriedData, QueriedStocks& queriedDataStock, const std::string& strText,
                              int /*nMask*/) const {
    if (strText.empty())
        return 0;
    int16_t n = 0;
    // The 0x1200 table is required: without it the search ends with no hits, before the other
    // tables are looked at.
    const StockInitInfo* pSz = GetStockArray(0x1200, &n);
    if (!pSz)
        return 0;
    // IsFind compares raw bytes, so the typed letters are brought to upper case first.
    std::string strKey = strText;
    for (char& c : strKey)
        c = QPVAsciiUpper(c);
    // The first character alone decides: "1a" is searched as a code, "a1" as initials. The empty
    // text was refused above, so there is a first character.
    const int nMask = (strKey[0] >= '0' && strKey[0] <= '9') ? 0 : 1;
    // The order matters when there are many hits: 0x1200 is searched first, and if it yields 11
    // the later groups add nothing.
    int nHits = SearchGroup(pSz, n, queriedData, queriedDataStock, strKey, nMask);
    // A market the server does not serve (no fund block, say) is skipped: the
    // downloaded codes must still be searched, since the search screen shows a
    // server hit only when it is not in the tables yet.
    for (uint16_t nMarket : {uint16_t{0x1100}, uint16_t{0x4600}}) {
        if (const StockInitInfo* p = GetStockArray(nMarket, &n))
            nHits += SearchGroup(p, n, queriedData, queriedDataStock, strKey, nMask);
    }
    return nHits + SearchNetStock(queriedData, queriedDataStock, strKey, nMask);
}

std::vector<StockUserInfo> QPVCDealInitStock::GetStockUserInfo(const std::string& strText, uint16_t nMarket,
                                                               int16_t* pnCount) const {
    QueriedData data;
    QueriedStocks stocks;
    std::vector<StockUserInfo> ay;
    if (Search(data, stocks, strText, 0) > 0) {
        for (const StockInitInfo* p : stocks) {
            // The filter runs after Search has applied its limit, so hits of other kinds have used
            // up places. Only the top digit counts: asking with 0x1101 also keeps 0x1201 stocks.
            if ((p->m_ciStockCode.m_cCodeType & 0xF000) != (nMarket & 0xF000))
                continue;
            ay.emplace_back();
            MakeStockUserInfo(*p, ay.back());
        }
    }
    if (pnCount)
        *pnCount = static_cast<int16_t>(ay.size());
    return ay;
}

void QPVCDealInitStock::NetSearchCode(const char* szText, const QPVNetSearchAsker* pAsker) {
    if (!szText)
        return;
    // The frame ends with the text: 22 + 6 = 28, so a six-character text fills it without a
    // terminator, and longer text is cut.
    std::vector<char> ay(28, 0);
    QPVPut<uint16_t>(ay.data(), RT_SEARCH_CODE);
    // NetSearchResult compares the key in the answer with the asker's, so the frame has to carry
    // it.
    QPVPut<int32_t>(ay.data() + 4, pAsker ? pAsker->GetRequestKey() : 0);
    QPVPut<int16_t>(ay.data() + 16, 1);
    QPVPut<uint16_t>(ay.data() + 20, 0x1000);
    std::memcpy(ay.data() + 22, szText, strnlen(szText, 6));
    // Kept for the next login only while it is the current asker's.
    if (pAsker && pAsker == m_pUITableView.lock().get())
        SendOrKeep("search", std::move(ay));
    else
        SendData(ay.data(), static_cast<int32_t>(ay.size()));
}

int QPVCDealInitStock::NetSearchResult(const char* pAnswer, int32_t nLen) {
    std::shared_ptr<QPVNetSearchAsker> pAsker = m_pUITableView.lock();
    // An answer is passed on only while an asker lives and its key matches, so a late answer to an
    // earlier screen's search is dropped.
    DataHead head;
    if (!pAsker || !QPVReadDataHead(pAnswer, static_cast<std::size_t>(std::max(nLen, 0)), head) ||
        head.m_lKey != pAsker->GetRequestKey())
        return 0;
    m_pStockBuffer.CopyData(pAnswer, nLen);
    // A size that differs from nLen means the copy did not succeed, and the asker is not called.
    if (m_pStockBuffer.m_cbBuffer() != nLen)
        return 0;
    // The asker gets a pointer to the member buffer, which the next accepted answer overwrites.
    pAsker->NetSearchResult(&m_pStockBuffer);
    return 1;
}

int32_t QPVCDealInitStock::GetSearchAnswerCount(const QPVCHqDataBuffer* pBuffer) {
    if (!pBuffer || pBuffer->m_cbBuffer() < 20)
        return 0;
    const std::size_t nLen = static_cast<std::size_t>(pBuffer->m_cbBuffer());
    // With 32-byte records, an answer of 116 bytes that claims 5 holds (116 - 20) / 32 = 3.
    return QPVBoundedCount(nLen, 20, QPVGetI16(pBuffer->m_lpszBuffer() + 16), sizeof(StockInitInfo));
}

int QPVCDealInitStock::SearchStock(const StockInitInfo* pStock, bool bWrite) {
    if (!pStock)
        return 0;
    // The last hex digit is masked off here and in the block's code, so the board a stock belongs
    // to plays no part in finding its block.
    const uint16_t nMarket = pStock->m_ciStockCode.m_cCodeType & 0xFFF0;
    for (QPVCHqDataBuffer& b : m_pObjList) {
        char* p = b.m_lpszBuffer();
        if ((QPVMarketBlockCode(p, static_cast<std::size_t>(b.m_cbBuffer())) & 0xFFF0) != nMarket)
            continue;
        // Behind the head come the 80-byte boards, counted at offset 22, then the stock count with
        // 4 bytes of its own, then 32-byte records. With 3 boards the stock count lies 240 bytes
        // behind the head. No bounds are tested here, so this relies on held blocks being well
        // formed.
        const std::size_t nStockAt = QPV_BOURSE_HEAD_SIZE + 80 * static_cast<std::size_t>(QPVGetI16(p + 22));
        const int16_t n = QPVGetI16(p + nStockAt);
        for (int i = 0; i < n; ++i) {
            char* pRec = p + nStockAt + 4 + 32 * static_cast<std::size_t>(i);
            StockInitInfo rec;
            // The record lies in a byte buffer with no promised alignment, so it is copied out
            // before its fields are compared.
            std::memcpy(&rec, pRec, sizeof rec);
            if (QPVComCodeInfo(&rec.m_ciStockCode, &pStock->m_ciStockCode) == 0) {
                std::memcpy(pRec, pStock, sizeof(StockInitInfo));
                // Only the table that changed is saved: the market blocks here, the downloaded
                // codes below.
                SaveAndLoadMarketInfo_New(1, 0);
                return 1;
            }
        }
    }
    for (auto& p : m_pNetStockList) {
        if (QPVComCodeInfo(&p->m_ciStockCode, &pStock->m_ciStockCode) == 0) {
            *p = *pStock;
            SaveAndLoadStockInfo_NET(1);
            return 1;
        }
    }
    // A newly added code still returns 0, so the caller learns that it was not held before.
    if (bWrite) {
        m_pNetStockList.push_back(std::make_unique<StockInitInfo>(*pStock));
        SaveAndLoadStockInfo_NET(1);
    }
    return 0;
}

void QPVCDealInitStock::SaveAndLoadStockInfo_NET(int bSave) {
    const std::string path = NetInitInfoPath();
    if (bSave) {
        std::string bytes;
        // The file is the bare records one after another, with no head or count. It ties the
        // format to the memory layout of StockInitInfo.
        bytes.reserve(m_pNetStockList.size() * sizeof(StockInitInfo));
        for (const auto& p : m_pNetStockList)
            bytes.append(reinterpret_cast<const char*>(p.get()), sizeof(StockInitInfo));
        QPVCMacFilePath::OpenWriteFileData(bytes.data(), static_cast<int32_t>(bytes.size()), path.c_str());
        return;
    }
    // Loading fills only an empty list, so a repeated load neither doubles entries nor discards
    // codes added since.
    if (!m_pNetStockList.empty())
        return;
    std::string bytes;
    // The size is the only check the format allows: with 32-byte records, 64 bytes give two, while
    // 70 bytes are refused as a whole.
    if (!QPVReadStoredFile(path, bytes) || bytes.empty() || bytes.size() % sizeof(StockInitInfo) != 0)
        return;
    for (std::size_t at = 0; at < bytes.size(); at += sizeof(StockInitInfo)) {
        auto p = std::make_unique<StockInitInfo>();
        std::memcpy(p.get(), bytes.data() + at, sizeof(StockInitInfo));
        m_pNetStockList.push_back(std::move(p));
    }
}
