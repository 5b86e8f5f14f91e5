// Block files come from the data directory and from server downloads: the
// binary and text readers must take any bytes, and what the text writer makes
// of a record read back must read back as the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/QPVUserDefineBlock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);

    std::vector<StockUserInfo> stocks;
    const int32_t n = QPVUserDefineBlock::ParseStockUserInfo(in, &stocks);
    if (n < 0 || static_cast<std::size_t>(n) * sizeof(StockUserInfo) > size)
        std::abort();
    for (const StockUserInfo& s : stocks)
        if (s.m_ciStockCode.m_cCodeType < 0x1000)
            std::abort();

    std::vector<StockUserInfo> users;
    QPVUserDefineBlock::ParseBlockStockUserInfo(in, &users);
    std::vector<StockInitInfo> simple;
    QPVUserDefineBlock::ParseBlockStockInfoSimple(in, &simple);
    if (users.size() != simple.size())
        std::abort();

    for (const StockInitInfo& rec : simple) {
        if (rec.m_lPrevClose == 0)
            continue; // the writer leaves these out
        std::string line;
        StockInfoSimpleToString(rec, line);
        std::vector<StockInitInfo> back;
        if (QPVUserDefineBlock::ParseBlockStockInfoSimple(line + "\r\n", &back) != 1 ||
            std::memcmp(&back[0], &rec, sizeof rec) != 0)
            std::abort();
    }

    std::vector<const StockUserInfo*> hits;
    QPVUserDefineBlock::SearchStock(std::string(in.substr(0, 3)).c_str(), &users, &hits);
    return 0;
}
