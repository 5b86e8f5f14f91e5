// Information menus and texts, and the wealth-product list and value series.
// None of them needs a trading login.
#include "Brokerage.h"

#include "TextCodec.h"

#include <algorithm>
#include <cstdint>

namespace tradesim {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
long long daysFromCivil(int y, int m, int d) {
    // The year is counted from March, so January and February belong to the year before and a leap
    // day falls at the very end of its year. 2024-02-29 is handled as a day of year 2023.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    // Day of that March-based year, from 0: 1 March gives (0 + 2) / 5 + 1 - 1 = 0, and 29 February
    // gives 1685 / 5 + 28 = 365.
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 Gregorian years have 146097 days; subtracting 719468 moves day 0 to 1970-01-01.
    return era * 146097 + doe - 719468;
}

// Undoes daysFromCivil but packs the result as yyyymmdd. Day 0 becomes 719468, era 4, year 369 of
// the era, day 306 of the March-based year, and comes out as 19700101.
int civilFromDays(long long z) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long y = yoe + era * 400;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const long long d = doy - (153 * mp + 2) / 5 + 1;
    const long long m = mp + (mp < 10 ? 3 : -9);
    y += m <= 2;
    return static_cast<int>(y * 10000 + m * 100 + d);
}

// The SplitMix64 step: a fixed function of its input, so feeding each result back in gives a
// repeatable pseudo-random chain.
std::uint64_t mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Appends four bytes, lowest first: 258 becomes 02 01 00 00. The unsigned copy keeps a negative
// value's two's-complement bits through the shifts.
void putI32(std::string& out, std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    for (int k = 0; k < 4; ++k)
        out.push_back(static_cast<char>((u >> (8 * k)) & 0xFF));
}

// The GB18030 form of a text cut, at a character boundary, to `width` bytes
// and padded with NUL bytes.
std::string fixedGb(const std::string& utf8, std::size_t width) {
    std::string cut = utf8;
    std::string gb;
    while (true) {
        // A text that can't be converted counts as empty; it then passes the width test at once
        // and the field becomes all NUL bytes.
        if (!TextCodec::toGb(cut, gb))
            gb.clear();
        if (gb.size() <= width || cut.empty())
            break;
        // Drop the last UTF-8 character.
        std::size_t n = cut.size() - 1;
        // UTF-8 continuation bytes look like 10xxxxxx. Stepping back over them lands on the
        // character's lead byte, so the cut removes the whole character. Each round shortens the
        // text, which ends the loop.
        while (n > 0 && (static_cast<unsigned char>(cut[n]) & 0xC0) == 0x80)
            --n;
        cut.resize(n);
    }
    gb.resize(width, '\0');
    return gb;
}

// Lists count StartPos from 0, and a negative value reads as 0. Articles count it from 1 and don't
// use this function.
long long pageStart(const Request& q) {
    return std::max(0LL, q.number("StartPos", 0));
}

// Rows per page: Volume if positive, else MaxCount if positive, else 19, and at most 100. Volume 0
// with MaxCount 250 gives 100.
long long pageCount(const Request& q) {
    long long n = q.number("Volume", 0);
    if (n <= 0)
        n = q.number("MaxCount", 19);
    if (n <= 0)
        n = 19;
    return std::min(n, 100LL);
}

} // namespace

// The first entry with the id wins. The result points into m_info, so it must not be kept across a
// change to that container.
const Brokerage::InfoNode* Brokerage::infoNode(const std::string& id) const {
    for (const auto& n : m_info)
        if (n.id == id)
            return &n;
    return nullptr;
}

// Direct children, in m_info order. An empty id yields the top-level entries, whose parent is
// empty.
std::vector<const Brokerage::InfoNode*> Brokerage::childrenOf(const std::string& id) const {
    std::vector<const InfoNode*> out;
    for (const auto& n : m_info)
        if (n.parent == id)
            out.push_back(&n);
    return out;
}

std::vector<Reply::Row> Brokerage::infoRows(const std::vector<const InfoNode*>& nodes) const {
    // Information grids have no title row: every row is an entry. A menu
    // row carries its entry count as a sixth cell.
    std::vector<Reply::Row> rows;
    for (const auto* n : nodes) {
        Reply::Row row{n->id, n->title, n->date.empty() ? " " : n->date, n->source.empty() ? " " : n->source,
                       n->menu ? "1" : "0"};
        // The count takes in direct children, submenus as well as articles, but nothing deeper.
        if (n->menu)
            row.push_back("(" + std::to_string(childrenOf(n->id).size()) + ")");
        rows.push_back(std::move(row));
    }
    return rows;
}

// Builds the entries afresh from the m_f10 templates, numbered from 1 in their stored order: the
// third for 600000 is "F10.600000.3". The list is empty when the code has no quote, which
// onInformation reports as a failure.
std::vector<Brokerage::InfoNode> Brokerage::f10Items(const std::string& code) {
    std::vector<InfoNode> items;
    auto quote = quoteOf(code);
    if (!quote)
        return items;
    int k = 0;
    for (const auto& [title, text] : m_f10) {
        InfoNode n;
        n.id = "F10." + code + "." + std::to_string(++k);
        n.parent = "F10." + code;
        n.title = title;
        n.text = text;
        // The search goes on behind the inserted value, so a name that itself contains "{name}"
        // can't make the loop run forever.
        for (const auto& [key, value] : {std::pair<std::string, std::string>{"{code}", code}, {"{name}", quote->name}})
            for (std::size_t at = n.text.find(key); at != std::string::npos; at = n.text.find(key, at + value.size()))
                n.text.replace(at, key.size(), value);
        n.date = std::to_string(today());
        n.source = "F10";
        items.push_back(std::move(n));
    }
    return items;
}

void Brokerage::onInformation(const Request& q, Reply& r) {
    std::string action = q.action();
    std::vector<std::string> hs = q.all("HsString");
    if (action == "80") {
        // The first matching HsString decides. Matching ignores case, but the product code is cut
        // from the original spelling: "wylc.Ab1" asks for "Ab1".
        for (const auto& h : hs) {
            std::string u = Request::upper(h);
            if (u == "WYLC") {
                wealthList(q, r);
                return;
            }
            if (u.rfind("WYLC.", 0) == 0) {
                wealthSeries(h.substr(5), r);
                return;
            }
        }
    }
    std::string id = hs.empty() ? std::string() : hs.front();
    std::string code = q.get("StockCode");

    // The entries of one menu level, and the article of the request.
    std::vector<InfoNode> f10;
    // These pointers may refer to elements of f10, which is why f10 lives at function scope and
    // isn't changed once they are taken.
    std::vector<const InfoNode*> level;
    const InfoNode* article = nullptr;
    // With a stock code, action 81 lists that stock's entries whatever the id. Other actions get
    // here with no id or an "F10." id; any other id is looked up in the stored menus below.
    if (action != "80" && !code.empty() && (action == "81" || id.empty() || id.rfind("F10.", 0) == 0)) {
        f10 = f10Items(code);
        if (f10.empty()) {
            r.fail(kErrRefused, "没有该证券的资讯");
            return;
        }
        for (const auto& n : f10) {
            level.push_back(&n);
            if (action == "82" && n.id == id)
                article = &n;
        }
        // Action 82 without an id isn't an error: article stays null and the list is sent.
        if (action == "82" && article == nullptr && !id.empty()) {
            r.fail(kErrRefused, "没有找到相关资讯");
            return;
        }
    } else if (id.empty()) {
        level = childrenOf("");
    } else {
        const InfoNode* n = infoNode(id);
        if (n == nullptr) {
            r.fail(kErrRefused, "没有找到相关资讯");
            return;
        }
        // A menu opens into its children. An article keeps its siblings as the level, so that
        // later positions can move on to the next ones.
        if (n->menu)
            level = childrenOf(n->id);
        else {
            article = n;
            level = childrenOf(n->parent);
        }
    }

    if (article == nullptr) {
        auto rows = infoRows(level);
        // The total number of entries, not the size of this page, so the client can tell whether
        // more pages follow.
        r.set("MaxCount", static_cast<long long>(rows.size()));
        // A start beyond the last row adds no rows; the grid tags are still sent.
        r.emptyGrid();
        long long start = pageStart(q);
        long long count = pageCount(q);
        for (long long k = start; k < static_cast<long long>(rows.size()) && k < start + count; ++k)
            r.addRow(std::move(rows[static_cast<std::size_t>(k)]));
        return;
    }

    // An article is read at a position: 1 is the article asked for, 2 the
    // next article of its menu, and so on.
    std::vector<const InfoNode*> articles;
    bool seen = false;
    // Collects from the requested article to the end of its level, leaving submenus out. With the
    // level A, menu M, B, C and B requested, position 1 is B and position 2 is C.
    for (const auto* n : level) {
        if (n == article)
            seen = true;
        if (seen && !n->menu)
            articles.push_back(n);
    }
    long long position = std::max(1LL, q.number("StartPos", 1));
    if (position > static_cast<long long>(articles.size())) {
        r.fail(kErrRefused, "没有更多资讯");
        return;
    }
    const InfoNode* shown = articles[static_cast<std::size_t>(position - 1)];
    // Counts the articles from the requested one onwards, which is also the highest position that
    // can be read.
    r.set("MaxCount", static_cast<long long>(articles.size()));
    r.set("Title", shown->title);
    r.set("InfoID", shown->id);
    r.setGridText(shown->text);
}

void Brokerage::wealthList(const Request& q, Reply& r) {
    r.set("Direction", "2");
    // Yesterday by the calendar, weekends and holidays included. Going through day numbers carries
    // over month and year ends: 20240301 gives 20240229.
    int navDate = civilFromDays(daysFromCivil(today() / 10000, today() / 100 % 100, today() % 100) - 1);
    std::vector<Reply::Row> rows;
    for (const auto& p : m_products)
        rows.push_back({p.name, p.kind, price(p.nav, 4), price(p.accumulated, 4), p.code, std::to_string(navDate),
                        p.state});
    paged(r, q, {"产品名称", "产品类型", "最新净值", "累计净值", "产品代码", "净值日期", "产品状态"},
          std::move(rows));
}

void Brokerage::wealthSeries(const std::string& code, Reply& r) {
    const Product* p = product(code);
    if (p == nullptr) {
        r.fail(kErrRefused, "理财产品不存在");
        return;
    }
    // Trading days before today, oldest first, ending at the product's
    // current value.
    int t = today();
    long long day = daysFromCivil(t / 10000, t / 100 % 100, t % 100);
    std::vector<int> dates;
    // Walks back from yesterday until p->days trading dates are found. The search covers at most
    // 3999 calendar days, so the series can come out shorter than p->days.
    for (long long d = day - 1; static_cast<int>(dates.size()) < p->days && d > day - 4000; --d) {
        int date = civilFromDays(d);
        if (!isTradingDate(date))
            continue;
        dates.push_back(date);
    }
    std::reverse(dates.begin(), dates.end());
    std::vector<long long> unit(dates.size());
    long long v = p->nav;
    // FNV-1a of the code: the same series on every machine, unlike std::hash.
    std::uint64_t codeHash = 1469598103934665603ull;
    // The cast to an unsigned byte keeps the hash the same whether char is signed or not.
    for (char ch : p->code)
        codeHash = (codeHash ^ static_cast<std::uint8_t>(ch)) * 1099511628211ull;
    std::uint64_t h = mix(m_options.seed ^ codeHash);
    // Filled from newest to oldest, so the last date has exactly p->nav and each earlier value is
    // the later one with a daily change divided out: 10000 with permille 4 gives 10000000 / 1004 =
    // 9960. Testing before the decrement keeps the unsigned index from wrapping, also for an empty
    // series.
    for (std::size_t k = dates.size(); k-- > 0;) {
        unit[k] = v;
        h = mix(h);
        long long permille = static_cast<long long>(h % 9) - 4; // -0.4 % .. +0.4 %
        v = std::max(1LL, v * 1000 / (1000 + permille));
    }
    // Byte layout: a 36-byte head (code 6, name 30), then 12 bytes for each date holding date,
    // unit value and accumulated value. Five dates make 96 bytes.
    std::string bytes = fixedGb(p->code, 6) + fixedGb(p->name, 30);
    for (std::size_t k = 0; k < dates.size(); ++k) {
        putI32(bytes, dates[k]);
        putI32(bytes, static_cast<std::int32_t>(unit[k]));
        // The accumulated value keeps today's distance from the unit value on every date, so the
        // last record ends at p->accumulated.
        putI32(bytes, static_cast<std::int32_t>(unit[k] + (p->accumulated - p->nav)));
    }
    r.set("Direction", "1");
    r.set("ProductCode", p->code);
    r.setBinaryGrid(std::move(bytes));
}

} // namespace tradesim
