#pragma once
// The bundle's province and city list ("ProvinceCity_cn.ini", UTF-8):
//   [province]      a province; the name is everything between "[" and the
//                   line's last character
//   city            each following line up to the next "[" line
//   ; text          a comment
// Lines before the first province are ignored.
#include <string>
#include <string_view>
#include <vector>

struct QPVProvinceCity {
    std::string m_strName;
    std::vector<std::string> m_ayCity;
};

// Provinces in file order, each with its own cities: a name listed twice
// keeps two entries with their own lists.
std::vector<QPVProvinceCity> QPVParseProvinceCity(std::string_view data);

// Index of the first province or city of that name; -1 when absent.
int QPVFindName(const std::vector<std::string>& ay, std::string_view name);
