/*
 * Turns the GBK text of the fund company file into companies with their fund records, in one pass
 * over its lines. A "[" line opens a company or, when its name is unusable, closes the current
 * one; the lines after it go through parseFund into the last company opened. Names of companies
 * are converted to UTF-8 at once, but fund records keep their raw bytes until QPVFundCode or
 * QPVFundName converts them.
 */
#include "screens/fund/QPVFundComClassFile.h"

#include <cstring>

#include "base/QPVVraFunc.h"
#include "screens/fund/QPVFundTextLines.h"

namespace {

bool parseFund(std::string_view line, StockInitInfo* pInfo) {
    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos || eq < 2) {
        return false;
    }
    // For "000001=12|ABC" eq is 6 and bar is 9, giving type 12 and name "ABC". The checks demand a
    // code of two bytes or more, something between "=" and "|", and a name that is not empty.
    std::size_t bar = line.find('|', eq + 1);
    if (bar == std::string_view::npos || bar < eq + 2 || bar + 1 >= line.size()) {
        return false;
    }
    uint32_t type = 0;
    for (std::size_t i = eq + 1; i < bar && line[i] >= '0' && line[i] <= '9'; ++i) {
        type = type * 10 + static_cast<uint32_t>(line[i] - '0');
        // Testing after each digit keeps the sum far below the 32-bit limit: 65535 passes, 65536
        // is rejected.
        if (type > 0xFFFF) {
            return false;
        }
    }
    // Clearing comes after the last check, so a rejected line leaves *pInfo untouched. The zeros
    // also pad a short code or name.
    std::memset(pInfo, 0, sizeof(*pInfo));
    std::string_view code = line.substr(0, std::min<std::size_t>(eq, sizeof(pInfo->m_ciStockCode.m_cCode)));
    std::memcpy(pInfo->m_ciStockCode.m_cCode, code.data(), code.size());
    pInfo->m_ciStockCode.m_cCodeType = static_cast<uint16_t>(type);
    std::string_view name = QPVGbkCut(line.substr(bar + 1), sizeof(pInfo->m_cStockName));
    std::memcpy(pInfo->m_cStockName, name.data(), name.size());
    return true;
}

} // namespace

std::vector<QPVFundCompany> QPVParseFundComClass(std::string_view data) {
    std::vector<QPVFundCompany> out;
    bool inCompany = false;
    for (std::string_view line : QPVFundSplitLines(data)) {
        // front() needs a line with at least one byte, so this relies on QPVFundSplitLines giving
        // no empty ones.
        if (line.front() == '[') {
            std::size_t close = line.find(']');
            // Reset first, so that funds under an unusable heading are dropped and not added to
            // the company before it. "[]" has close at 1 and is such a heading.
            inCompany = false;
            if (close != std::string_view::npos && close >= 2) {
                std::string name = ChangeGBKToUTF8Ex(line.data() + 1, static_cast<int32_t>(close - 1));
                // " " is the converter's answer for a name that starts with a NUL.
                if (!name.empty() && name != " ") {
                    out.push_back({std::move(name), {}});
                    inCompany = true;
                }
            }
            continue;
        }
        if (!inCompany || line.front() == ';') {
            continue;
        }
        StockInitInfo info{};
        if (parseFund(line, &info)) {
            out.back().m_ayFund.push_back(info);
        }
    }
    return out;
}

std::string QPVFundCode(const StockInitInfo& info) {
    // A code that fills its array has no NUL after it, so the length is bounded by the array size.
    std::size_t n = strnlen(info.m_ciStockCode.m_cCode, sizeof(info.m_ciStockCode.m_cCode));
    if (n == 0) {
        return {};
    }
    return ChangeGBKToUTF8Ex(info.m_ciStockCode.m_cCode, static_cast<int32_t>(n));
}

std::string QPVFundName(const StockInitInfo& info) {
    std::size_t n = strnlen(info.m_cStockName, sizeof(info.m_cStockName));
    if (n == 0) {
        return {};
    }
    return ChangeGBKToUTF8Ex(info.m_cStockName, static_cast<int32_t>(n));
}
