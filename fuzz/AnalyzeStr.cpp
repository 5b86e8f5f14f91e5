// Texts split into fields come from server answers, profile values and block
// files: any separator over any text must split without reading past either,
// and the fields must join back into the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/QPVVraFunc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::size_t sepLen = data[0] % 4;
    if (size < 1 + sepLen)
        return 0;
    const std::string sep(reinterpret_cast<const char*>(data + 1), sepLen);
    const std::string raw(reinterpret_cast<const char*>(data + 1 + sepLen), size - 1 - sepLen);
    const std::string text(raw.c_str()); // as a C string: up to the first NUL
    const std::string cSep(sep.c_str());

    std::vector<QPVCHqDataBuffer> list;
    const int n = QPVAnalyzeStr(raw.c_str(), sep.c_str(), &list, true);
    if (n != static_cast<int>(list.size()))
        std::abort();
    std::string joined;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i)
            joined += cSep;
        if (list[i].IsValid())
            joined += list[i].m_lpszBuffer();
    }
    if (text.empty()) {
        if (n != 0)
            std::abort();
    } else if (cSep.empty()) {
        if (n != 1 || joined != text)
            std::abort();
    } else if (joined != text && joined + cSep != text) {
        std::abort();
    }

    // The buffer form over the same text, appended behind the first split.
    QPVCHqDataBuffer buf(raw.c_str());
    const int n2 = QPVAnalyzeStr2(&buf, sep.c_str(), &list, false);
    if (n2 != 2 * n)
        std::abort();

    // The in-place edits that run on such texts.
    buf.Replace(sep.c_str(), "<>");
    buf.RemoveChar(data[0] & 1 ? ',' : ' ');
    buf.Trim();
    buf.CopyRightAndMove(static_cast<int32_t>(data[0] % 8),
                         (data[0] & 2) ? -1 : static_cast<int32_t>(data[0]));
    if (buf.IsValid() && buf.m_lpszBuffer()[buf.m_cbBuffer()] != 0)
        std::abort();
    return 0;
}
