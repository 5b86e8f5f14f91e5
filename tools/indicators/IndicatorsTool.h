#pragma once
// qpv-indicators: runs the client's indicator objects over a CSV of bars.
//
//   qpv-indicators [--only N,...] [--params N=p1,p2] [--div D] [FILE|-]
//
// Input: "date,open,high,low,close,amount,volume", then one bar per line,
// oldest first, as the K-line record's integers. Output: "date", then one
// column "<NAME>.<k>" per curve of every indicator in table order; an empty
// cell is a bar without a value. Errors go to err as "line N: ..."; the
// result is then 2.

#include <iosfwd>
#include <string>
#include <vector>

namespace qpvtool {

int RunIndicatorsTool(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                      std::ostream& err);

} // namespace qpvtool
