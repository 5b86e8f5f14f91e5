// The trading reply parser on arbitrary bytes: every accessor the screens
// use, over every row and cell, must stay inside the reply.
#include "comm/QPVCJyDataParse.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20))
        return 0;
    // Exactly the reply's bytes on the heap, so any read past them is caught.
    std::vector<char> reply(data, data + size);
    const char* p = reply.empty() ? nullptr : reply.data();

    QPVCJyDataParse parse;
    CNI_ReceiveData r;
    r.m_nType = CNI_TYPE_RECEIVE;
    r.m_nStatus = CNI_STATUS_COMPLETE;
    r.m_pData = p;
    r.m_nTotal = r.m_nDone = static_cast<int32_t>(size);
    parse.Execute(&r);

    volatile std::size_t sink = 0;
    for (const char* key : {"Action", "IphoneKey", "ErrorNo", "ErrorMessage", "Token", "MaxCount"})
        if (const QPVCHqDataBuffer* v = parse.GetByName(key))
            sink = sink + static_cast<std::size_t>(v->GetLength());
    sink = sink + static_cast<std::size_t>(parse.GetErrorNo() & 0xFF);
    if (const char* m = parse.GetErrorMessage())
        sink = sink + std::strlen(m);
    if (const char* t = parse.GetToken())
        sink = sink + std::strlen(t);
    sink = sink + (parse.IsIphoneKey(5) ? 1 : 0) + (parse.IsJYLogin() ? 1 : 0) + (parse.IsZiXun() ? 1 : 0);
    for (const auto& row : parse.m_ayRetGrid)
        for (const auto& cell : row)
            sink = sink + static_cast<std::size_t>(cell.GetLength());
    sink = sink + static_cast<std::size_t>(parse.m_strGridData.GetLength());
    sink = sink + static_cast<std::size_t>(parse.m_pGridDataEx.m_cbBuffer());

    // The same bytes as a C string through the map splitter and the tag search.
    std::string text(reply.begin(), reply.end());
    QPVCVraMapPtrToPtr<> map;
    sink =
        sink + static_cast<std::size_t>(QPVCJyDataParse::AnalyzeStrToMap(text.c_str(), "\r\n", &map, true));
    QPVCHqDataBuffer buffer;
    buffer.CopyData(text.data(), static_cast<int32_t>(text.size()));
    int32_t len = 0;
    sink = sink + static_cast<std::size_t>(QPVCJyDataParse::FindGrid(&buffer, "<GRID", &len) + 1);
    sink = sink + static_cast<std::size_t>(Type_KMP_Find(p, static_cast<int32_t>(size), "</GRID", 6) + 1);
    (void)sink;
    return 0;
}
