/*
 * Keeps the request sequence byte, along with stateless helpers that classify market codes,
 * convert code text and limit record counts to what arrived.
 */
#include "protocol/QPVhqstruct.h"

int8_t g_cPacketIndex = 0;

int8_t QPVPacketIndex(int nAdvance) {
    // Adding as unsigned keeps the wrap defined: 127 steps to -128, and -1 to 0.
    if (nAdvance == 1)
        g_cPacketIndex = static_cast<int8_t>(static_cast<uint8_t>(static_cast<uint8_t>(g_cPacketIndex) + 1u));
    return g_cPacketIndex;
}

void QPVResetPacketIndex() {
    g_cPacketIndex = 0;
}

int MakeIndexMarket(uint16_t nCodeType) {
    if ((nCodeType & QuoteMarketCode::KindMask) != QuoteMarketCode::Stock)
        return 0;
    if ((nCodeType & QuoteMarketCode::ExchangeMask) == 0)
        return 0;
    // 0x1100 and 0x110E count as indexes, 0x1101 does not.
    const int sub = MakeSubMarketPos(nCodeType);
    return (sub == QuoteMarketCode::SubIndex || sub == QuoteMarketCode::SubIndex2) ? 1 : 0;
}

std::string QPVCodeInfoText(const CodeInfo& code) {
    std::size_t n = 0;
    while (n < sizeof(code.m_cCode) && code.m_cCode[n] != '\0')
        ++n;
    return std::string(code.m_cCode, n);
}

CodeInfo QPVMakeCodeInfo(uint16_t nCodeType, const char* szCode) {
    CodeInfo ci{};
    ci.m_cCodeType = nCodeType;
    if (szCode) {
        for (std::size_t i = 0; i < sizeof(ci.m_cCode) && szCode[i] != '\0'; ++i)
            ci.m_cCode[i] = szCode[i];
    }
    return ci;
}

int32_t QPVBoundedCount(std::size_t nLen, std::size_t nOffset, int64_t nCount, std::size_t nRecordSize) {
    if (nCount <= 0 || nRecordSize == 0 || nOffset > nLen)
        return 0;
    // Dividing avoids the overflow of count times size: 100 bytes from offset 20 hold two 32-byte
    // records, so a count of 5 gives 2.
    const std::size_t fit = (nLen - nOffset) / nRecordSize;
    const std::size_t want = static_cast<std::size_t>(nCount);
    const std::size_t n = want < fit ? want : fit;
    return n > static_cast<std::size_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(n);
}
