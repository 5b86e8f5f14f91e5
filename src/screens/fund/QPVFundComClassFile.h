#pragma once
// The server's fund company file ("Fund_Com_Class.ini", GBK):
//   [company]               a company (text after the first "]" is ignored)
//   CODE=TYPE|NAME          a fund: code, decimal market type, name
//   ; text                  a comment
// Lines before the first company are ignored; malformed lines are skipped.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/QPVhqstruct.h"

struct QPVFundCompany {
    std::string m_strName; // UTF-8
    // Fund records by value, in file order: GBK name (at most 16 bytes, never
    // half a character), code and market type; the price words stay 0.
    std::vector<StockInitInfo> m_ayFund;
};

// Companies in file order. A company whose name does not convert from GBK is
// skipped with its lines; a name listed twice keeps two entries with their own
// funds. A market type beyond 16 bits skips the line.
std::vector<QPVFundCompany> QPVParseFundComClass(std::string_view data);

// The code (at most 6 bytes) and the name of a record, as UTF-8.
std::string QPVFundCode(const StockInitInfo& info);
std::string QPVFundName(const StockInitInfo& info);
