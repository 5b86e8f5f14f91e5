/*
 * Sizes and walks lists of real-time records whose tail length depends on the market code.
 * GetStructSize maps a code to its tail size; GetNext uses it to step a raw pointer, while
 * QPVCommRealReader checks each record against the received length before copying it. The reader
 * holds its position between calls to Next, and once truncated it stays so.
 */
#include "protocol/QPVhqstruct.h"

int32_t QPVCCommRealUnPack::GetStructSize(const CodeInfo* pCode, int32_t nAdd) {
    if (!pCode)
        return 0;
    const uint16_t t = pCode->m_cCodeType;
    const unsigned high = t >> 8;
    int32_t size = 0;
    if ((t & QuoteMarketCode::KindMask) == QuoteMarketCode::Futures) {
        size = static_cast<int32_t>(sizeof(HqQHRealTime));
    } else if (high >= 0x50) {
        if ((t & QuoteMarketCode::KindMask) == QuoteMarketCode::OuterMarket)
            size = static_cast<int32_t>(sizeof(HqQHRealTime));
        else if (high >= 0x80 && high <= 0x8F)
            size = static_cast<int32_t>(sizeof(HqWHRealTime));
    } else if ((t & QuoteMarketCode::KindMask) == QuoteMarketCode::Stock) {
        size = MakeIndexMarket(t) ? static_cast<int32_t>(sizeof(HqIndexRealTime))
                                  : static_cast<int32_t>(sizeof(HqStockRealTime));
    } else if ((t & QuoteMarketCode::KindMask) == QuoteMarketCode::HongKong) {
        size = static_cast<int32_t>(sizeof(HqHKStockRealTime));
    }
    return size ? size + nAdd : 0;
}

const char* QPVCCommRealUnPack::GetNext(const char* pCur, const CodeInfo* pCode, int32_t* nNowSize,
                                        int32_t* pTotal, int32_t nFixSize) {
    if (!pCode)
        return pCur;
    const int32_t size = nFixSize != 0 ? nFixSize : GetStructSize(pCode, 0);
    if (nNowSize)
        *nNowSize = size;
    // By now nNowSize is written, so a caller can tell from a size of 0 or less that the pointer
    // stayed put.
    if (size <= 0)
        return pCur;
    const int32_t step = size + GetAddSize();
    if (pTotal)
        *pTotal += step;
    return pCur ? pCur + step : nullptr;
}

// Null data becomes length 0, so Next fails on it before any pointer arithmetic.
QPVCommRealReader::QPVCommRealReader(const void* pData, std::size_t nLen, std::size_t nOffset, int64_t nCount,
                                     int32_t nFixSize)
    : m_pData(static_cast<const char*>(pData)), m_nLen(pData ? nLen : 0), m_nPos(nOffset),
      m_nCount(nCount > 0 ? nCount : 0), m_nFixSize(nFixSize) {}

bool QPVCommRealReader::Next(QPVCommRealRecord& out) {
    if (m_bTruncated || m_nRead >= m_nCount)
        return false;
    CommRealTimeData prefix;
    if (!QPVReadRecord(m_pData, m_nLen, m_nPos, prefix)) {
        m_bTruncated = true;
        return false;
    }
    const int32_t size =
        m_nFixSize != 0 ? m_nFixSize : QPVCCommRealUnPack::GetStructSize(&prefix.m_ciStockCode, 0);
    const std::size_t tailAt = m_nPos + sizeof(CommRealTimeData);
    // The prefix read succeeded, so tailAt is at most m_nLen and the subtraction cannot wrap.
    if (size <= 0 || static_cast<std::size_t>(size) > m_nLen - tailAt) {
        m_bTruncated = true;
        return false;
    }
    out.m_ciStockCode = prefix.m_ciStockCode;
    out.m_othData = prefix.m_othData;
    std::memset(&out.m_share, 0, sizeof(out.m_share));
    // A fixed size may exceed the 112-byte union; the copy is cut there, but the position still
    // moves by the whole tail.
    const std::size_t copy = static_cast<std::size_t>(size) < sizeof(out.m_share)
                                 ? static_cast<std::size_t>(size)
                                 : sizeof(out.m_share);
    std::memcpy(&out.m_share, m_pData + tailAt, copy);
    out.m_nShareSize = size;
    out.m_nOffset = m_nPos;
    // A stock record at 20 puts the next one at 20 + 32 + 112 = 164.
    m_nPos = tailAt + static_cast<std::size_t>(size);
    ++m_nRead;
    return true;
}
