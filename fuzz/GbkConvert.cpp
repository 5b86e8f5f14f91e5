// Stock names and downloaded texts are GB18030 from the network: any bytes
// must convert wholly or not at all, and the name fields must stay in bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/QPVVraFunc.h"
#include "base/ReportContent.h"
#include "platform/core/Codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    const std::string heap(bytes, size);

    QPVCHqDataBuffer utf8;
    const bool ok = ChangeGBKToUTF8(heap.data(), static_cast<int32_t>(heap.size()), &utf8);
    if (ok && !core::isValidUtf8(utf8.m_lpszBuffer()))
        std::abort();
    const std::string text = ChangeGBKToUTF8Ex(heap.data(), static_cast<int32_t>(heap.size()));
    if (!core::isValidUtf8(text))
        std::abort();

    // Back again through the name fields.
    StockUserInfo info{};
    std::memcpy(info.m_cStockName, heap.data(), size < 16 ? size : 16);
    QPVCHqDataBuffer name = GetStockInfoName(info);
    if (name.IsValid() && !core::isValidUtf8(name.m_lpszBuffer()))
        std::abort();
    SetStockInfoName(heap.c_str(), &info);
    QPVCHqDataBuffer gbk;
    ChangeUTF8ToGBK(heap.c_str(), 1, &gbk);

    // The same bytes as a UTF-8 cell text.
    ReportContent cell;
    ReportContentEmpty(&cell);
    ReportContentSetAndCmpChar(&cell, heap.c_str());
    if (cell.m_szText[31] != 0)
        std::abort();
    return 0;
}
