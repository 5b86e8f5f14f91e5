/*
 * Reads sectioned text into provinces with their cities in one pass, and looks names up by exact
 * match. QPVFundSplitLines delivers trimmed, non-empty lines, which is what makes the front() and
 * back() calls valid.
 */
#include "screens/fund/QPVProvinceCityFile.h"

#include "screens/fund/QPVFundTextLines.h"

std::vector<QPVProvinceCity> QPVParseProvinceCity(std::string_view data) {
    std::vector<QPVProvinceCity> out;
    bool inProvince = false;
    for (std::string_view line : QPVFundSplitLines(data)) {
        if (line.front() == '[') {
            // The closing bracket is the line's last character, at the third or later.
            inProvince = line.size() >= 3 && line.back() == ']';
            if (inProvince) {
                out.push_back({std::string(line.substr(1, line.size() - 2)), {}});
            }
            // A malformed header such as "[]" also ends the previous province, so the lines after
            // it are skipped and not added to the wrong one.
            continue;
        }
        if (!inProvince || line.front() == ';') {
            continue;
        }
        out.back().m_ayCity.emplace_back(line);
    }
    return out;
}

int QPVFindName(const std::vector<std::string>& ay, std::string_view name) {
    for (std::size_t i = 0; i < ay.size(); ++i) {
        if (ay[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}
