/*
 * Measures a market block by the two record counts stored inside it, so callers learn its extent
 * before reading its records, and loads stored files whole.
 */
#include "quote/QPVInitRecords.h"

#include "platform/core/File.h"

int32_t QPVMarketBlockSize(const char* p, std::size_t nAvail) {
    if (!p || nAvail < static_cast<std::size_t>(QPV_MARKET_BLOCK_MIN))
        return -1;
    const int64_t t = QPVGetI16(p + 22);
    if (t < 0)
        return -1;
    // t = 2 puts the stock count at 32 + 160 = 192, and s = 3 then gives 192 + 4 + 96 = 292 bytes.
    // Each count is read only once its own bytes are known to lie inside nAvail.
    const int64_t nStockAt = QPV_BOURSE_HEAD_SIZE + 80 * t;
    if (static_cast<std::size_t>(nStockAt + 4) > nAvail)
        return -1;
    const int64_t s = QPVGetI16(p + nStockAt);
    if (s < 0)
        return -1;
    const int64_t nSize = nStockAt + 4 + 32 * s;
    if (static_cast<std::size_t>(nSize) > nAvail)
        return -1;
    return static_cast<int32_t>(nSize);
}

uint16_t QPVMarketBlockCode(const char* p, std::size_t nLen) {
    return p && nLen >= static_cast<std::size_t>(QPV_BOURSE_HEAD_SIZE) ? QPVGetU16(p + 20) : 0;
}

bool QPVReadStoredFile(const std::string& path, std::string& out) {
    out.clear();
    return !path.empty() && core::isRegularFile(path) &&
           core::readFile(path, out, static_cast<std::size_t>(QPV_MAX_STORED_FILE));
}
