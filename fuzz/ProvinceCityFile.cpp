// The province file ships with the client but may be replaced in the bundle:
// any bytes must parse, and every name kept is one whole trimmed line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "screens/fund/QPVProvinceCityFile.h"

namespace {

bool wholeLine(const std::string& s) {
    return !s.empty() && s.find('\n') == std::string::npos && s.front() != ' ' && s.back() != ' ';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    for (const QPVProvinceCity& p : QPVParseProvinceCity(in)) {
        if (p.m_strName.empty() || p.m_strName.find('\n') != std::string::npos)
            std::abort();
        for (const std::string& c : p.m_ayCity) {
            if (!wholeLine(c) || c.front() == '[' || c.front() == ';')
                std::abort();
        }
    }
    return 0;
}
