// Real-time answers list records whose sizes depend on each record's market
// code: any answer bytes and any count must be walked without reading a
// record that did not arrive whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "protocol/QPVhqstruct.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::vector<char> answer(data, data + size);
    DataHead head;
    if (!QPVReadDataHead(answer.data(), answer.size(), head))
        return 0;
    int32_t count = 0;
    if (!QPVReadRecord(answer.data(), answer.size(), 16, count))
        return 0;

    // By code, and with the fixed size some readers pass.
    for (int32_t fix : {0, static_cast<int32_t>(head.m_cSrv) - 64}) {
        QPVCommRealReader reader(answer.data(), answer.size(), 20, count, fix);
        QPVCommRealRecord rec;
        std::size_t last = 0;
        while (reader.Next(rec)) {
            if (rec.m_nShareSize <= 0 || rec.m_nOffset < 20 || rec.m_nOffset < last ||
                rec.m_nOffset + 32 + static_cast<std::size_t>(rec.m_nShareSize) > answer.size())
                std::abort();
            if (QPVCCommRealUnPack::GetStructSize(&rec.m_ciStockCode, 0) < 0)
                std::abort();
            last = rec.m_nOffset + 1;
        }
        if (reader.Read() > (count > 0 ? count : 0))
            std::abort();
    }
    const int32_t n = QPVBoundedCount(answer.size(), 20, count, sizeof(StockTick));
    for (int32_t i = 0; i < n; ++i) {
        StockTick tick;
        if (!QPVReadRecord(answer.data(), answer.size(), 20 + static_cast<std::size_t>(i) * sizeof(tick),
                           tick))
            std::abort();
    }
    return 0;
}
