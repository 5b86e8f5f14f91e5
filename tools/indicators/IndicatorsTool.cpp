/*
 * Turns a CSV of daily bars into a CSV of indicator curve values. RunIndicatorsTool parses the
 * options, reads every bar into memory, runs one QPVCTechMasterObj per selected indicator over
 * them, then prints one row per bar. The position in kIndicators is the shared key: it also
 * indexes the selection and parameter lists in Options and sets the column order. Options and
 * input are checked in full before the first byte goes to the output stream, so a fault there
 * leaves it empty and returns 2.
 */
#include "indicators/IndicatorsTool.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <istream>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <span>

#include "chart/QPVCTechMasterObj.h"

namespace qpvtool {
namespace {

// Both spellings must be stored in upper case, because FindIndicator compares them with
// upper-cased input.
struct ToolIndicator {
    int32_t nCode;
    const char* szColumn; // the column name; also accepted as input
    const char* szAlias;  // another accepted spelling, or null
};

// Table order.
constexpr ToolIndicator kIndicators[] = {
    {21, "MA", "KLINE"},      {22, "VOL", "VOLUME"},   {1677, "MACD", nullptr}, {1678, "DMI", nullptr},
    {1679, "DMA", nullptr},   {1680, "TRIX", nullptr}, {1681, "BRAR", nullptr}, {1682, "VR", nullptr},
    {1683, "OBV", nullptr},   {1684, "ASI", nullptr},  {1685, "EMV", nullptr},  {1686, "WVAD", nullptr},
    {1687, "RSI", nullptr},   {1688, "W%R", "WR"},     {1689, "KDJ", nullptr},  {1690, "CCI", nullptr},
    {1691, "ROC", nullptr},   {1692, "MIKE", nullptr}, {1693, "SAR", nullptr},  {1694, "CR", nullptr},
    {1695, "EXPMA", nullptr}, {1696, "BOLL", nullptr},
};
constexpr std::size_t kCount = std::size(kIndicators);

constexpr const char* kUsage = "usage: qpv-indicators [--only N,...] [--params N=p1,p2] [--div D] [FILE|-]";

// Changes ASCII letters only, whatever the locale; other bytes, such as the % in W%R, pass
// through.
std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Carriage returns count as blanks, so the last field of a line ending in CR LF still matches or
// parses.
std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Keeps empty parts and returns at least one: "5,,7" gives three parts, "5," gives two and an
// empty string gives one. Field counts and number parsing rely on this to notice missing values.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const auto at = s.find(sep, from);
        parts.push_back(s.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            return parts;
        from = at + 1;
    }
}

// Yields the position in kIndicators, not nCode; case and outer blanks are ignored, so " kline "
// gives 0.
std::optional<std::size_t> FindIndicator(const std::string& name) {
    const std::string u = Upper(Trim(name));
    for (std::size_t i = 0; i < kCount; ++i)
        if (u == kIndicators[i].szColumn || (kIndicators[i].szAlias && u == kIndicators[i].szAlias))
            return i;
    return std::nullopt;
}

// A whole decimal number within [lo, hi].
template <class T>
std::optional<T> ParseNumber(const std::string& text, int64_t lo, int64_t hi, bool& bRange) {
    // bRange tells the two failures apart: true for a number outside the bounds, false for text
    // that is no number. The bounds must themselves fit T, since the final cast does not check.
    const std::string s = Trim(text);
    bRange = false;
    int64_t v = 0;
    const char* first = s.data();
    const char* last = s.data() + s.size();
    // from_chars accepts a minus sign but no plus, so a leading plus is stepped over first.
    if (first != last && *first == '+')
        ++first;
    const auto [ptr, ec] = std::from_chars(first, last, v);
    // "12x" stops before the x, so ptr differs from last. A digit string too long for 64 bits is
    // consumed whole and goes on to the range branch instead of being called no number.
    if (s.empty() || ptr != last || (ec != std::errc() && ec != std::errc::result_out_of_range))
        return std::nullopt;
    if (ec == std::errc::result_out_of_range || v < lo || v > hi) {
        bRange = true;
        return std::nullopt;
    }
    return static_cast<T>(v);
}

std::optional<int32_t> ParseInt(const std::string& text) {
    bool bRange;
    return ParseNumber<int32_t>(text, std::numeric_limits<int32_t>::min(),
                                std::numeric_limits<int32_t>::max(), bRange);
}

// Both vectors run parallel to kIndicators. An empty params entry leaves the indicator object's
// own parameters in place, and the file name "-" means the caller's input stream.
struct Options {
    std::vector<bool> selected = std::vector<bool>(kCount, true);
    std::vector<std::vector<int32_t>> params = std::vector<std::vector<int32_t>>(kCount);
    int32_t nDiv = 1;
    std::string file = "-";
};

// Reads the options; on a fault writes the reason and returns false.
bool ParseOptions(const std::vector<std::string>& args, Options& opt, std::ostream& err) {
    bool bFile = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i on to the value it returns, so each option may call it just once. The value is
        // taken even if it starts with a dash, which lets "--div -5" reach the number parser.
        auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
        if (a == "--only") {
            const std::string* v = value();
            if (!v) {
                err << kUsage << "\n";
                return false;
            }
            // Starts from nothing selected, so a repeated --only replaces the earlier list rather
            // than adding to it.
            std::fill(opt.selected.begin(), opt.selected.end(), false);
            for (const std::string& name : Split(*v, ',')) {
                const auto k = FindIndicator(name);
                if (!k) {
                    err << "unknown indicator: " << name << "\n";
                    return false;
                }
                opt.selected[*k] = true;
            }
        } else if (a == "--params") {
            const std::string* v = value();
            // A missing value and a value without "=" both end up as npos and share the usage
            // message.
            const auto eq = v ? v->find('=') : std::string::npos;
            if (eq == std::string::npos) {
                err << kUsage << "\n";
                return false;
            }
            const std::string name = v->substr(0, eq);
            const auto k = FindIndicator(name);
            if (!k) {
                err << "unknown indicator: " << name << "\n";
                return false;
            }
            std::vector<int32_t> values;
            // "MA=" splits into one empty part, which fails to parse, so an empty list is an
            // error.
            for (const std::string& p : Split(v->substr(eq + 1), ',')) {
                const auto n = ParseInt(p);
                if (!n) {
                    err << "bad parameter for " << name << ": " << p << "\n";
                    return false;
                }
                values.push_back(*n);
            }
            // A temporary object tells how many parameters this code has. The limit matters
            // because RunIndicatorsTool later copies the values into m_pParamValue without a
            // bounds check; giving fewer is allowed.
            const std::size_t nHas = QPVCTechMasterObj(nullptr, kIndicators[*k].nCode).m_pParamValue.size();
            if (values.size() > nHas) {
                err << kIndicators[*k].szColumn << " takes " << nHas << " parameter" << (nHas == 1 ? "" : "s")
                    << ", not " << values.size() << "\n";
                return false;
            }
            opt.params[*k] = std::move(values);
        } else if (a == "--div") {
            const std::string* v = value();
            const auto n = v ? ParseInt(*v) : std::nullopt;
            if (!n) {
                err << (v ? "bad divisor: " + *v : std::string(kUsage)) << "\n";
                return false;
            }
            opt.nDiv = *n;
        } else if ((a.size() > 1 && a[0] == '-') || bFile) {
            err << kUsage << "\n";
            return false;
        } else {
            // A lone "-" also lands here, as the option test wants more than one character. bFile
            // makes a second name a usage error.
            opt.file = a;
            bFile = true;
        }
    }
    return true;
}

// Reads the bars; on a fault writes "line N: ..." and returns false.
bool ReadBars(std::istream& in, std::vector<StockCompDayDataEx>& bars, std::ostream& err) {
    std::string line;
    int64_t nLine = 0;
    if (!std::getline(in, line)) {
        err << "line 1: missing header\n";
        return false;
    }
    ++nLine;
    // A UTF-8 byte order mark would otherwise stick to "date" and fail the header check, as Trim
    // does not remove it.
    if (!line.empty() && static_cast<unsigned char>(line[0]) == 0xEF && line.rfind("\xEF\xBB\xBF", 0) == 0)
        line.erase(0, 3);
    {
        const auto names = Split(line, ',');
        static const char* const kHeader[] = {"date", "open", "high", "low", "close", "amount", "volume"};
        bool bOk = names.size() == std::size(kHeader);
        // bOk guards the loop, so a header with extra columns never indexes past kHeader.
        for (std::size_t i = 0; bOk && i < names.size(); ++i)
            bOk = Upper(Trim(names[i])) == Upper(kHeader[i]);
        if (!bOk) {
            err << "line 1: bad header, expected date,open,high,low,close,amount,volume\n";
            return false;
        }
    }
    static const char* const kField[] = {"date", "open", "high", "low", "close", "amount", "volume"};
    while (std::getline(in, line)) {
        ++nLine;
        // Blank lines are skipped after being counted, so reported line numbers match the file.
        if (Trim(line).empty())
            continue;
        const auto f = Split(line, ',');
        if (f.size() != 7) {
            err << "line " << nLine << ": " << f.size() << " fields, expected 7\n";
            return false;
        }
        int64_t v[7];
        for (std::size_t i = 0; i < 7; ++i) {
            bool bRange = false;
            // Volume, field 6, is unsigned 32-bit and the rest are signed: 4294967295 passes as a
            // volume but is out of range as an amount. Parsing in 64 bits holds both ranges, and
            // the narrowing casts below lose nothing.
            const int64_t lo = i == 6 ? 0 : std::numeric_limits<int32_t>::min();
            const int64_t hi =
                i == 6 ? std::numeric_limits<uint32_t>::max() : std::numeric_limits<int32_t>::max();
            const auto n = ParseNumber<int64_t>(f[i], lo, hi, bRange);
            if (!n) {
                err << "line " << nLine << ": " << kField[i]
                    << (bRange ? " out of range: " : " is not a number: ") << Trim(f[i]) << "\n";
                return false;
            }
            v[i] = *n;
        }
        // Dates must strictly increase, so a repeated date is rejected too.
        if (!bars.empty() && v[0] <= bars.back().m_lDate) {
            err << "line " << nLine << ": date " << v[0] << " does not follow " << bars.back().m_lDate
                << "\n";
            return false;
        }
        StockCompDayDataEx b;
        b.m_lDate = static_cast<int32_t>(v[0]);
        b.m_lOpenPrice = static_cast<int32_t>(v[1]);
        b.m_lMaxPrice = static_cast<int32_t>(v[2]);
        b.m_lMinPrice = static_cast<int32_t>(v[3]);
        b.m_lClosePrice = static_cast<int32_t>(v[4]);
        b.m_lMoney = static_cast<int32_t>(v[5]);
        b.m_lTotal = static_cast<uint32_t>(v[6]);
        bars.push_back(b);
    }
    return true;
}

} // namespace

int RunIndicatorsTool(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                      std::ostream& err) {
    Options opt;
    if (!ParseOptions(args, opt, err))
        return 2;
    std::ifstream file;
    std::istream* src = &in;
    if (opt.file != "-") {
        file.open(opt.file, std::ios::binary);
        if (!file) {
            err << "cannot read " << opt.file << "\n";
            return 2;
        }
        src = &file;
    }
    std::vector<StockCompDayDataEx> bars;
    if (!ReadBars(*src, bars, err))
        return 2;

    // The indicator calls take a 32-bit count. With a header but no bars n is 0, and only the
    // header row is printed.
    const auto n =
        static_cast<int32_t>(std::min<std::size_t>(bars.size(), std::numeric_limits<int32_t>::max()));
    std::vector<std::unique_ptr<QPVCTechMasterObj>> objs;
    std::string header = "date";
    for (std::size_t k = 0; k < kCount; ++k) {
        if (!opt.selected[k])
            continue;
        auto obj = std::make_unique<QPVCTechMasterObj>(nullptr, kIndicators[k].nCode);
        // Overwrites just the leading parameters: two given values for an indicator with three
        // leave the third as the object set it. Parameters, divisor and value count are all set
        // before CalculateValue runs.
        std::copy(opt.params[k].begin(), opt.params[k].end(), obj->m_pParamValue.begin());
        obj->m_iDiv = opt.nDiv;
        obj->SetValueNumber(n);
        obj->CalculateValue(std::span<const StockCompDayDataEx>(bars.data(), static_cast<std::size_t>(n)), 0,
                            n);
        // Uses the column name even when the alias was typed, so KLINE gives MA.0, MA.1 and so on.
        for (std::size_t c = 0; c < obj->m_ppCurveValue.size(); ++c)
            header += "," + std::string(kIndicators[k].szColumn) + "." + std::to_string(c);
        objs.push_back(std::move(obj));
    }
    out << header << "\n";
    std::string row;
    for (int32_t i = 0; i < n; ++i) {
        row = std::to_string(bars[static_cast<std::size_t>(i)].m_lDate);
        for (const auto& obj : objs)
            for (const auto& curve : obj->m_ppCurveValue) {
                row += ',';
                const int32_t v = curve[static_cast<std::size_t>(i)];
                // 0x7FFFFFFF marks a bar without a value. The comma is already written, so the
                // cell stays empty and later columns keep their place: 5, no value, 7 gives
                // ",5,,7" after the date.
                if (v != 0x7FFFFFFF)
                    row += std::to_string(v);
            }
        row += '\n';
        out << row;
    }
    // Flushing first lets a failed write show in the stream state, which then returns 1 rather
    // than the 2 used for bad options or input.
    out.flush();
    return out ? 0 : 1;
}

} // namespace qpvtool
