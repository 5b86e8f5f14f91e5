/*
 * Makes up a market from a seed: exchanges, securities, their trades for any day, and the quotes,
 * bars, block lists and info texts that go with them. The constructor fixes the start of the
 * clock, builds the tables, then picks an anchor day and lists the history days before it. Days
 * from the anchor on are generated forward from the previous close; history days are generated
 * backwards from the price they must close at. day caches the result for snapshots, minute points
 * and bars. Draws are keyed by seed, security and day, so a dropped day comes back the same.
 */
#include "Market.h"

#include "Calendar.h"
#include "Random.h"
#include "Text.h"

#include "platform/core/Clock.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <set>
#include <sstream>

namespace quotesim {

namespace {

// Rounds towards minus infinity where plain division rounds towards zero: floorDiv(-3, 5) is -1,
// not 0. Dates before the first Monday need this.
long floorDiv(long a, long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days are numbered by the weekdays from Monday 1970-01-05; the holidays
// among them keep their numbers but do not trade.
long civilOfDay(int day) {
    // Five numbers to a week of seven days: day 7 is week 1, weekday 2, so civil day 4 + 7 + 2 =
    // 13, Wednesday 1970-01-14.
    long w = floorDiv(day, 5);
    long r = day - w * 5;
    return 4 + 7 * w + r;
}
int weekdayNumber(long civil) {
    long w = floorDiv(civil - 4, 7);
    long r = civil - 4 - w * 7;
    // Saturday and Sunday share Friday's number, as the remainder is capped at 4.
    return static_cast<int>(w * 5 + std::min<long>(r, 4));
}
// The trading day of a civil day, or of the last trading day before it.
int dayOfCivil(long civil, bool& trading) {
    // trading tells about the given day itself, not the one returned; a caller needs it to tell a
    // Friday from the weekend after it.
    trading = calendar::isTradingCivil(civil);
    long c = civil;
    for (int i = 0; i < 40 && !calendar::isTradingCivil(c); ++i)
        --c;
    return weekdayNumber(c);
}
int dateOfCivil(long c) { return calendar::dateOf(c); }

std::int32_t roundTick(double v, std::int32_t tick) {
    // Halves round away from zero: 12345 with a tick of 10 gives 12350. The result is at least one
    // tick, so a price made here is never 0, and at most 2.0e9, which still fits 32 bits.
    double t = std::round(v / tick) * tick;
    if (t < tick)
        t = tick;
    if (t > 2.0e9)
        t = 2.0e9;
    return static_cast<std::int32_t>(t);
}

struct Word {
    const char* text;
    const char* initials;
};

// Each text must stay two characters, six bytes of UTF-8: later code cuts the prefix back out of a
// name with substr(0, 6).
const Word kPrefix[] = {
    {"华夏", "HX"}, {"东方", "DF"}, {"中信", "ZX"}, {"长江", "CJ"}, {"南方", "NF"}, {"金山", "JS"}, {"海通", "HT"},
    {"天龙", "TL"}, {"新华", "XH"}, {"宏达", "HD"}, {"永安", "YA"}, {"国泰", "GT"}, {"光明", "GM"}, {"安信", "AX"},
    {"大华", "DH"}, {"恒生", "HS"}, {"锦江", "JJ"}, {"鲁泰", "LT"}, {"川投", "CT"}, {"粤海", "YH"}, {"浙江", "ZJ"},
    {"江南", "JN"}, {"北方", "BF"}, {"西部", "XB"}, {"振华", "ZH"}, {"明珠", "MZ"}, {"远洋", "YY"}, {"星河", "XH"},
    {"银河", "YH"}, {"泰山", "TS"}, {"黄河", "HH"}, {"汇通", "HT"}, {"正泰", "ZT"}, {"合力", "HL"}, {"云海", "YH"},
    {"凯达", "KD"},
};
const Word kSuffix[] = {
    {"科技", "KJ"}, {"股份", "GF"}, {"实业", "SY"}, {"电子", "DZ"}, {"医药", "YY"}, {"能源", "NY"}, {"地产", "DC"},
    {"控股", "KG"}, {"机械", "JX"}, {"化工", "HG"}, {"钢铁", "GT"}, {"银行", "YH"}, {"证券", "ZQ"}, {"汽车", "QC"},
    {"电力", "DL"}, {"食品", "SP"}, {"传媒", "CM"}, {"物流", "WL"}, {"通信", "TX"}, {"材料", "CL"}, {"环保", "HB"},
    {"建设", "JS"}, {"航空", "HK"}, {"重工", "ZG"},
};
constexpr int kPrefixCount = sizeof kPrefix / sizeof kPrefix[0];
constexpr int kSuffixCount = sizeof kSuffix / sizeof kSuffix[0];

// The industry block of each name suffix.
const char* industryOf(int suffix) {
    // Runs parallel to kSuffix, entry by entry, so a suffix added or moved there needs the same
    // change here.
    static const char* kIndustry[] = {"信息技术", "综合行业", "综合行业", "电子元件", "医药生物", "能源电力", "房地产",
                                      "综合行业", "机械设备", "化工行业", "钢铁行业", "金融行业", "金融行业", "汽车制造",
                                      "能源电力", "食品饮料", "文化传媒", "交通运输", "信息技术", "有色材料", "环保行业",
                                      "建筑建材", "交通运输", "机械设备"};
    return kIndustry[suffix % kSuffixCount];
}

// FNV-1a: the same on every machine, unlike std::hash.
std::uint64_t fnv(std::string_view s) {
    std::uint64_t h = 1469598103934665603ull;
    for (char c : s) {
        h ^= static_cast<std::uint8_t>(c);
        h *= 1099511628211ull;
    }
    return h;
}

// Cuts or pads to six bytes with NULs, so a short code such as 2A01 compares equal whether or not
// it arrives padded.
std::string code6(std::string_view code) {
    std::string c(code.substr(0, 6));
    c.resize(6, '\0');
    return c;
}

} // namespace

// What has been generated so far. Forward days stay for good, since each one starts from the close
// before it; history days are dropped in bulk and made again when needed. The summaries in back
// hold the prices that the history is chained by, without the trades.
struct Market::Cache {
    struct Summary {
        std::int32_t ref = 0, open = 0, high = 0, low = 0, close = 0;
        std::uint64_t volume = 0;
        double amount = 0;
    };
    struct PerSecurity {
        std::map<int, DayData> days;  // forward days and recently used history days
        std::vector<Summary> back;    // back[k]: the k-th trading day before the anchor, k from 0
        int historyInCache = 0;
        int fiveDayOf = INT_MIN;  // the day fiveDay was figured for
        std::uint32_t fiveDay = 0;
    };
    std::vector<PerSecurity> per;
    std::map<std::pair<int, int>, Breadth> breadth;  // (exchange, day)
};

Market::Market(MarketOptions options) : m_opt(std::move(options)), m_cache(std::make_unique<Cache>()) {
    std::time_t t = std::time(nullptr);
    std::tm lt{};
    localtime_r(&t, &lt);
    int date = m_opt.date > 0 ? m_opt.date : (lt.tm_year + 1900) * 10000 + (lt.tm_mon + 1) * 100 + lt.tm_mday;
    int secs = m_opt.time >= 0 ? m_opt.time : lt.tm_hour * 3600 + lt.tm_min * 60 + lt.tm_sec;
    m_opt.date = date;
    m_opt.time = secs;
    // Local wall time counted as if in seconds since 1970, with no time zone applied; clock() and
    // now() split it back by 86400.
    m_startInstant = static_cast<double>(calendar::civilOf(date)) * 86400.0 + secs;
    m_clockOrigin = core::Clock::now();
    // 261 is about the number of weekdays in a year. The list below counts trading days, so it
    // reaches somewhat further back than the years asked for.
    m_historyDays = std::clamp(m_opt.historyYears, 1, 30) * 261;
    build();
    // The exchanges must exist before now can be asked, hence build first. The first exchange sets
    // the anchor for all of them.
    m_anchor = now(m_exch[0]).day;
    m_backDays.reserve(static_cast<std::size_t>(m_historyDays));
    for (int d = m_anchor; static_cast<int>(m_backDays.size()) < m_historyDays;)
        m_backDays.push_back(d = previousDay(d));
    // Ex-rights events lie in the history; they need the anchor.
    for (Security& s : m_secs) {
        if (s.kind != Kind::Stock)
            continue;
        // build leaves a negative count of trading days here. -5 becomes m_backDays[4], the fifth
        // trading day before the anchor; INT_MIN stays as it is and lies before every day.
        if (s.listedDay < 0 && s.listedDay != INT_MIN)
            s.listedDay = m_backDays[static_cast<std::size_t>(std::min<int>(-s.listedDay, m_historyDays) - 1)];
        Rng r(mix(m_opt.seed, s.key, 77));
        int n = 1 + static_cast<int>(r.below(2));
        static const double kFactors[] = {0.5, 0.77, 0.98, 0.95, 0.91};
        // The event days keep clear of both ends of the history: the index starts at 4 and stops
        // short of the last sixteen entries. The braces make the day draw come before the factor
        // draw.
        for (int i = 0; i < n; ++i)
            s.exRights.push_back(
                {m_backDays[4 + r.below(static_cast<std::uint32_t>(m_historyDays - 20))], kFactors[r.below(5)]});
        std::erase_if(s.exRights, [&](const ExRight& e) { return e.day <= s.listedDay; });
        std::sort(s.exRights.begin(), s.exRights.end(), [](const ExRight& a, const ExRight& b) { return a.day < b.day; });
    }
    // Sized last, once the table is complete: day and chainBack index per by security and hold
    // references into it.
    m_cache->per.resize(m_secs.size());
}

Market::~Market() = default;

// speed scales elapsed time only: at speed 60 one minute of the core clock moves the market on by
// an hour from the set start.
double Market::clockNow() const { return m_startInstant + (core::Clock::now() - m_clockOrigin) * m_opt.speed; }

void Market::clock(int& date, int& seconds) const {
    double instant = clockNow();
    long civil = static_cast<long>(std::floor(instant / 86400.0));
    date = calendar::dateOf(civil);
    seconds = std::clamp(static_cast<int>(instant - static_cast<double>(civil) * 86400.0), 0, 86399);
}

int Market::dayOfDate(int date) {
    bool trading = false;
    int d = dayOfCivil(calendar::civilOf(date), trading);
    return trading ? d : INT_MIN;
}

bool Market::isTradingDay(int day) { return calendar::isTradingCivil(civilOfDay(day)); }

int Market::nextDay(int day) {
    do
        ++day;
    while (!isTradingDay(day));
    return day;
}

int Market::previousDay(int day) {
    do
        --day;
    while (!isTradingDay(day));
    return day;
}

int Market::historyIndex(int day) const {
    // m_backDays descends.
    auto it = std::lower_bound(m_backDays.begin(), m_backDays.end(), day, std::greater<int>());
    return it != m_backDays.end() && *it == day ? static_cast<int>(it - m_backDays.begin()) : -1;
}

// The inverse of dayAtIndex. With 261 history days the oldest is 0, the day before the anchor 260,
// the anchor 261 and the next trading day 262. Minute bars are numbered by this count.
int Market::tradingDaysFromFirst(int day) const {
    if (day <= firstHistoryDay())
        return 0;
    if (day <= m_anchor) {
        int k = day == m_anchor ? -1 : historyIndex(day);
        return static_cast<int>(m_backDays.size()) - 1 - k;
    }
    int n = static_cast<int>(m_backDays.size());
    for (int d = m_anchor; d < day; d = nextDay(d))
        ++n;
    return n;
}

int Market::dayAtIndex(int index) const {
    int n = static_cast<int>(m_backDays.size());
    if (index < n)
        return m_backDays[static_cast<std::size_t>(n - 1 - std::max(0, index))];
    int d = m_anchor;
    for (int i = n; i < index; ++i)
        d = nextDay(d);
    return d;
}

int Market::dateOfDay(int day) { return dateOfCivil(civilOfDay(day)); }

// Trading time of an exchange at this moment. elapsed counts only seconds inside sessions, and
// open is set only within one.
MarketTime Market::now(const Exchange& e) const {
    MarketTime mt;
    double instant = clockNow();
    int firstOpen = e.sessions.front().open;
    // The market day starts at the first session's open, not at midnight. At 08:00 with a 09:30
    // open the shifted time falls in yesterday, 81000 seconds in, so yesterday's finished day is
    // still the current one.
    double t = instant - firstOpen * 60.0;
    long civil = static_cast<long>(std::floor(t / 86400.0));
    double offset = t - static_cast<double>(civil) * 86400.0;
    bool trading = false;
    mt.day = dayOfCivil(civil, trading);
    mt.date = dateOfDay(mt.day);
    int total = e.totalMinutes * 60;
    if (!trading) {
        mt.elapsed = total;
        return mt;
    }
    int start = 0, before = 0, prevClose = firstOpen;
    for (const TimeRange& r : e.sessions) {
        // Offset of the session from the first open. A range that starts earlier on the clock than
        // the first one belongs to the next morning: {0, 480} after {480, 1440} starts at 0 - 480
        // + 1440 = 960.
        int so = r.open - firstOpen + (r.open < prevClose && r.open < firstOpen ? 1440 : 0);
        if (so < start)
            so += 1440;
        int len = r.close - r.open;
        // In a break elapsed stands still at the end of the session before. For stock hours 12:00
        // is 150 minutes in, before the second session's 210, so elapsed is 120 minutes; 14:00 is
        // 270 minutes in and gives 120 + 60 = 180.
        if (offset < so * 60.0) {
            mt.elapsed = before * 60;
            return mt;
        }
        if (offset < (so + len) * 60.0) {
            mt.elapsed = before * 60 + static_cast<int>(offset - so * 60.0);
            mt.open = true;
            return mt;
        }
        before += len;
        start = so + len;
        prevClose = r.close;
    }
    mt.elapsed = total;
    return mt;
}

void Market::addExchange(std::uint16_t code, const char* group, std::vector<TimeRange> sessions) {
    Exchange e;
    e.code = code;
    e.groupName = group;
    e.sessions = std::move(sessions);
    for (auto& r : e.sessions)
        e.totalMinutes += r.close - r.open;
    m_exch.push_back(std::move(e));
}

// Boards are runs of members with one type, so all securities of a type must be added one after
// another; a type that came back later would open a second board. The reference returned is to the
// newest entry, and build finishes with it before adding the next.
Security& Market::addSecurity(int exch, std::uint16_t type, const std::string& code, const std::string& name,
                              const std::string& pinyin, Kind kind) {
    Security s;
    s.index = static_cast<int>(m_secs.size());
    s.type = type;
    s.code = code;
    s.name = name;
    s.nameGb = utf8ToGb(name);
    s.pinyin = pinyin.substr(0, 4);
    s.kind = kind;
    s.exchange = exch;
    // The key depends on seed, type and code, not on position, so a security keeps its own random
    // streams when others are added around it.
    s.key = mix(m_opt.seed, static_cast<std::uint64_t>(type) << 48 ^ fnv(code));
    Exchange& e = m_exch[static_cast<std::size_t>(exch)];
    if (e.boards.empty() || e.boards.back().type != type) {
        Board b;
        b.type = type;
        b.first = static_cast<int>(e.members.size());
        e.boards.push_back(b);
    }
    e.boards.back().count++;
    e.members.push_back(s.index);
    m_secs.push_back(std::move(s));
    return m_secs.back();
}

void Market::build() {
    // The codes and names of the main boards are drawn from this one generator in turn, so an
    // extra draw in the middle would change what follows.
    Rng r(mix(m_opt.seed, 1));
    // Minutes after midnight: 570 to 690 is 09:30 to 11:30, 780 to 900 is 13:00 to 15:00.
    const std::vector<TimeRange> stockHours = {{570, 690}, {780, 900}};
    // Group names travel in 20 bytes of UTF-8: six characters at most.
    addExchange(0x1101, "上海证券", stockHours);
    // The order of these calls gives the exchange numbers 0 to 7 that addSecurity takes below.
    addExchange(0x1201, "深圳证券", stockHours);
    addExchange(0x2100, "香港股市", {{570, 720}, {780, 960}});
    addExchange(0x4100, "商品期货", {{540, 690}, {810, 900}});
    addExchange(0x4500, "股指期货", {{555, 690}, {780, 900}});
    addExchange(0x4600, "开放式基金", stockHours);
    // Around the clock in two ranges, from 08:00 to midnight and on to 08:00; as the first opens
    // at 480, the trading day changes at 08:00.
    addExchange(0x5500, "国际市场", {{480, 1440}, {0, 480}});
    addExchange(0x8100, "外汇市场", {{480, 1440}, {0, 480}});

    // Distinct stock names: a seeded walk over prefix x suffix.
    std::vector<int> combos;
    for (int i = 0; i < kPrefixCount * kSuffixCount; ++i)
        combos.push_back(i);
    for (std::size_t i = combos.size() - 1; i > 0; --i)
        std::swap(combos[i], combos[r.below(static_cast<std::uint32_t>(i + 1))]);
    std::size_t nextName = 0;
    // One number holds both parts: 50 is prefix 50 / 24 = 2 and suffix 50 % 24 = 2, so 中信实业 with
    // ZXSY. There are 36 x 24 = 864 of them, more than the stocks built here, so the walk does not
    // wrap.
    auto stockName = [&](std::string& name, std::string& py, int& suffix) {
        int c = combos[nextName++ % combos.size()];
        int p = c / kSuffixCount;
        suffix = c % kSuffixCount;
        name = std::string(kPrefix[p].text) + kSuffix[suffix].text;
        py = std::string(kPrefix[p].initials) + kSuffix[suffix].initials;
    };
    // The set drops duplicates and returns the codes in rising order. count must not exceed span,
    // or the loop would never fill the set.
    auto uniqueCodes = [&](int base, int span, int count, bool firstIsBase) {
        std::set<int> got;
        if (firstIsBase)
            got.insert(base);
        while (static_cast<int>(got.size()) < count)
            got.insert(base + static_cast<int>(r.below(static_cast<std::uint32_t>(span))));
        return std::vector<int>(got.begin(), got.end());
    };
    auto digits = [](int v, int width) {
        char b[16];
        std::snprintf(b, sizeof b, "%0*d", width, v);
        return std::string(b);
    };
    std::map<int, int> suffixOf;  // security -> name suffix (industry)

    // Draws from a generator of the security's own, leaving r untouched. Price, volume and share
    // capital are spread evenly on a log scale, so the low end of a range is not crowded out by
    // the high end. Callers that want another sigma or volume set it after this call, which would
    // overwrite it.
    auto stockParams = [&](Security& s, double lo, double hi, std::int32_t tick) {
        Rng q(mix(s.key, 5));
        double price = std::exp(q.range(std::log(lo), std::log(hi)));
        s.tick = tick;
        s.basePrice = roundTick(price * s.priceUnit, tick);
        s.sigma = q.range(0.015, 0.035);
        s.dailyLots = std::exp(q.range(std::log(2e4), std::log(6e5)));
        s.capital = std::exp(q.range(std::log(2e8), std::log(8e9)));
        s.pe = q.range(8.0, 80.0);
    };

    // Shanghai: indexes, A shares, B shares, funds, bonds.
    const Word shIndex[] = {{"上证指数", "SZZS"}, {"A股指数", "AGZS"}, {"B股指数", "BGZS"}, {"上证180", "SZ18"}, {"沪深300", "HS30"}};
    const char* shIndexCode[] = {"1A0001", "1A0002", "1A0003", "1B0007", "1A0300"};
    const double shIndexLevel[] = {3100, 3250, 260, 7600, 3600};
    for (int i = 0; i < 5; ++i) {
        Security& s = addSecurity(0, 0x1100, shIndexCode[i], shIndex[i].text, shIndex[i].initials, Kind::Index);
        s.tick = 1;
        s.hand = 1;
        s.basePrice = static_cast<std::int32_t>(shIndexLevel[i] * 1000 * r.range(0.9, 1.1));
        s.sigma = 0.011;
        s.dailyLots = 1.2e8;
    }
    for (int v : uniqueCodes(600000, 4000, 120, true)) {
        std::string n, py;
        int suf;
        stockName(n, py, suf);
        Security& s = addSecurity(0, 0x1101, digits(v, 6), n, py, Kind::Stock);
        stockParams(s, 3, 60, 10);
        suffixOf[s.index] = suf;
    }
    for (int v : uniqueCodes(900901, 60, 12, false)) {
        std::string n, py;
        int suf;
        stockName(n, py, suf);
        n = n.substr(0, 6) + "B股";
        py = py.substr(0, 2) + "BG";
        Security& s = addSecurity(0, 0x1102, digits(v, 6), n, py, Kind::Stock);
        stockParams(s, 0.3, 2.0, 1);
        s.dailyLots /= 10;
    }
    for (int v : uniqueCodes(500001, 40, 8, false)) {
        int p = static_cast<int>(r.below(kPrefixCount));
        Security& s = addSecurity(0, 0x1104, digits(v, 6), std::string("基金") + kPrefix[p].text,
                                  std::string("JJ") + kPrefix[p].initials, Kind::Fund);
        stockParams(s, 0.6, 3.0, 1);
        s.sigma = 0.012;
    }
    for (int v : uniqueCodes(19601, 400, 5, false)) {
        Security& s = addSecurity(0, 0x1111, digits(v, 6), "国债" + digits(v % 10000, 4), "GZ" + digits(v % 100, 2), Kind::Bond);
        stockParams(s, 96, 108, 10);
        s.hand = 10;
        s.sigma = 0.002;
        s.dailyLots /= 20;
    }
    for (int v : uniqueCodes(122001, 900, 4, false)) {
        int p = static_cast<int>(r.below(kPrefixCount));
        Security& s = addSecurity(0, 0x1111, digits(v, 6), std::string(kPrefix[p].text) + "转债",
                                  std::string(kPrefix[p].initials) + "ZZ", Kind::Bond);
        stockParams(s, 98, 130, 10);
        s.hand = 10;
        s.sigma = 0.008;
        s.dailyLots /= 20;
    }

    // Shenzhen: indexes, A shares, SME board, ChiNext, B shares, funds, bonds.
    const Word szIndex[] = {{"深证成指", "SZCZ"}, {"成分A指", "CFAZ"}, {"成分B指", "CFBZ"}, {"深证综指", "SZZZ"}};
    const char* szIndexCode[] = {"2A01", "2A02", "2A03", "2C01"};
    const double szIndexLevel[] = {10500, 11000, 6200, 1850};
    for (int i = 0; i < 4; ++i) {
        Security& s = addSecurity(1, 0x1200, szIndexCode[i], szIndex[i].text, szIndex[i].initials, Kind::Index);
        s.tick = 1;
        s.hand = 1;
        s.basePrice = static_cast<std::int32_t>(szIndexLevel[i] * 1000 * r.range(0.9, 1.1));
        s.sigma = 0.013;
        s.dailyLots = 1.5e8;
    }
    struct Run {
        std::uint16_t type;
        int base, span, count;
        bool first;
    };
    for (Run run : {Run{0x1201, 1, 999, 90, true}, Run{0x1206, 2001, 998, 20, false}, Run{0x120B, 300001, 399, 16, false}}) {
        for (int v : uniqueCodes(run.base, run.span, run.count, run.first)) {
            std::string n, py;
            int suf;
            stockName(n, py, suf);
            Security& s = addSecurity(1, run.type, digits(v, 6), n, py, Kind::Stock);
            stockParams(s, run.type == 0x120B ? 8 : 3, run.type == 0x120B ? 90 : 50, 10);
            suffixOf[s.index] = suf;
        }
    }
    for (int v : uniqueCodes(200002, 990, 10, false)) {
        std::string n, py;
        int suf;
        stockName(n, py, suf);
        n = n.substr(0, 6) + "B股";
        py = py.substr(0, 2) + "BG";
        Security& s = addSecurity(1, 0x1202, digits(v, 6), n, py, Kind::Stock);
        stockParams(s, 2, 15, 10);
        s.dailyLots /= 10;
    }
    for (int v : uniqueCodes(184688, 100, 6, false)) {
        int p = static_cast<int>(r.below(kPrefixCount));
        Security& s = addSecurity(1, 0x1204, digits(v, 6), std::string("基金") + kPrefix[p].text,
                                  std::string("JJ") + kPrefix[p].initials, Kind::Fund);
        stockParams(s, 0.6, 3.0, 1);
        s.sigma = 0.012;
    }
    for (int v : uniqueCodes(112001, 900, 6, false)) {
        int p = static_cast<int>(r.below(kPrefixCount));
        Security& s = addSecurity(1, 0x1211, digits(v, 6), std::string(kPrefix[p].text) + "债券",
                                  std::string(kPrefix[p].initials) + "ZQ", Kind::Bond);
        stockParams(s, 95, 110, 10);
        s.hand = 10;
        s.sigma = 0.003;
        s.dailyLots /= 20;
    }

    // Hong Kong.
    const std::int16_t lots[] = {500, 1000, 2000, 100, 400};
    for (int v : uniqueCodes(1, 3000, 24, true)) {
        std::string n, py;
        int suf;
        stockName(n, py, suf);
        Security& s = addSecurity(2, 0x2101, digits(v, 5), n, py, Kind::HK);
        s.priceUnit = 10000;
        Rng q(mix(s.key, 5));
        double price = std::exp(q.range(std::log(1.0), std::log(300.0)));
        s.tick = price < 10 ? 100 : price < 100 ? 500 : 2000;
        s.basePrice = roundTick(price * 10000, s.tick);
        s.hand = lots[q.below(5)];
        s.sigma = q.range(0.012, 0.03);
        s.dailyLots = std::exp(q.range(std::log(1e3), std::log(5e4)));
        s.capital = std::exp(q.range(std::log(5e8), std::log(2e10)));
        s.pe = q.range(5.0, 40.0);
    }

    // Futures: contract months from the start date.
    int ym = m_opt.date / 100;
    // m counts from 0 so that the carry into the year is a plain division: 202411 plus 3 gives m =
    // 13, hence year 2025, month 2, "2502".
    auto month = [](int yyyymm, int add) {
        int y = yyyymm / 100, m = yyyymm % 100 - 1 + add;
        y += m / 12;
        m %= 12;
        char b[8];
        std::snprintf(b, sizeof b, "%02d%02d", y % 100, m + 1);
        return std::string(b);
    };
    struct Fut {
        const char* sym;
        const char* name;
        const char* py;
        double price;
        std::int32_t tick;
    };
    const Fut futs[] = {{"CU", "沪铜", "HT", 68000, 10000}, {"AL", "沪铝", "HL", 19000, 5000}, {"ZN", "沪锌", "HX", 21000, 5000},
                        {"RU", "橡胶", "XJ", 14000, 5000}, {"RB", "螺纹", "LW", 3800, 1000}, {"AU", "沪金", "HJ", 460, 20}};
    for (const Fut& f : futs) {
        for (int k : {1, 3}) {
            std::string mm = month(ym, k);
            Security& s = addSecurity(3, 0x4101, std::string(f.sym) + mm, std::string(f.name) + mm, f.py + mm.substr(0, 2),
                                      Kind::Futures);
            s.tick = f.tick;
            s.hand = 1;
            s.basePrice = roundTick(f.price * 1000 * r.range(0.95, 1.05), f.tick);
            s.sigma = 0.012;
            s.dailyLots = r.range(5e4, 3e5);
        }
    }
    for (int k : {1, 2, 3, 6}) {
        std::string mm = month(ym, k);
        Security& s = addSecurity(4, 0x4501, "IF" + mm, "股指" + mm, "GZ" + mm.substr(0, 2), Kind::Futures);
        s.tick = 200;
        s.hand = 1;
        s.basePrice = roundTick(3600 * 1000 * r.range(0.95, 1.05), 200);
        s.sigma = 0.014;
        s.dailyLots = r.range(2e4, 1.5e5);
    }

    // Open-end funds: net values with four decimals.
    struct FundRun {
        std::uint16_t type;
        const char* word;
        const char* py;
        int base, count;
    };
    for (FundRun fr : {FundRun{0x4601, "成长", "CZ", 160001, 8}, FundRun{0x4602, "债券", "ZQ", 20001, 5},
                       FundRun{0x4603, "配置", "PZ", 40001, 6}, FundRun{0x4604, "货币", "HB", 202301, 5}}) {
        for (int v : uniqueCodes(fr.base, 300, fr.count, false)) {
            int p = static_cast<int>(r.below(kPrefixCount));
            Security& s = addSecurity(5, fr.type, digits(v, 6), std::string(kPrefix[p].text) + fr.word,
                                      std::string(kPrefix[p].initials) + fr.py, Kind::OpenFund);
            s.priceUnit = 10000;
            s.tick = 1;
            s.hand = 1;
            Rng q(mix(s.key, 5));
            s.basePrice = fr.type == 0x4604 ? static_cast<std::int32_t>(q.range(9000, 15000))
                                            : static_cast<std::int32_t>(q.range(8000, 35000));
            s.sigma = fr.type == 0x4601 ? 0.015 : fr.type == 0x4603 ? 0.01 : fr.type == 0x4602 ? 0.002 : 0.02;
            s.dailyLots = 0;
            s.pe = q.range(0.05, 1.5);  // accumulated dividends per unit
        }
    }

    // Global markets and foreign exchange: around the clock.
    const Fut outer[] = {{"NYMCL", "原油连续", "YYLX", 78, 10}, {"COMGC", "黄金连续", "HJLX", 1980, 100},
                         {"COMSI", "白银连续", "BYLX", 24, 5}, {"LMECU", "伦铜", "LT", 8400, 500},
                         {"CBTZS", "美豆", "MD", 1250, 250}, {"CBTZC", "美玉米", "MYM", 480, 250}};
    for (const Fut& f : outer) {
        Security& s = addSecurity(6, 0x5501, f.sym, f.name, f.py, Kind::Outer);
        s.tick = f.tick;
        s.hand = 1;
        s.basePrice = roundTick(f.price * 1000 * r.range(0.95, 1.05), f.tick);
        s.sigma = 0.015;
        s.dailyLots = r.range(1e5, 5e5);
    }
    const Fut fx[] = {{"USDJPY", "美元日元", "MYRY", 148.5, 100}, {"EURUSD", "欧元美元", "OYMY", 1.085, 1},
                      {"GBPUSD", "英镑美元", "YBMY", 1.265, 1},   {"USDCHF", "美元瑞郎", "MYRL", 0.885, 1},
                      {"AUDUSD", "澳元美元", "AYMY", 0.655, 1},   {"USDCAD", "美元加元", "MYJY", 1.355, 1},
                      {"USDCNY", "美元人民币", "MYRM", 7.18, 1}};
    for (const Fut& f : fx) {
        Security& s = addSecurity(7, 0x8101, f.sym, f.name, f.py, Kind::Forex);
        s.priceUnit = 10000;
        s.tick = f.tick;
        s.hand = 1;
        s.basePrice = roundTick(f.price * 10000 * r.range(0.98, 1.02), f.tick);
        s.sigma = 0.005;
        s.dailyLots = 0;
    }

    // Boards added later draw from a generator of their own, so that the
    // codes and names above stay what they were.
    Rng later(mix(m_opt.seed, 2));
    // Warrants on both exchanges and the third board, a few codes each.
    struct Extra {
        int exch;
        std::uint16_t type;
        int base, span, count;
        const char* word;
        const char* py;
        double lo, hi;
    };
    for (Extra x : {Extra{0, 0x110A, 580000, 60, 4, "认购", "RG", 0.3, 3.0}, Extra{1, 0x120A, 31001, 40, 3, "认沽", "RG", 0.2, 2.0},
                    Extra{1, 0x1205, 400001, 120, 5, "三板", "SB", 0.8, 6.0}}) {
        std::set<int> got;
        while (static_cast<int>(got.size()) < x.count)
            got.insert(x.base + static_cast<int>(later.below(static_cast<std::uint32_t>(x.span))));
        for (int v : got) {
            int p = static_cast<int>(later.below(kPrefixCount));
            Security& s = addSecurity(x.exch, x.type, digits(v, 6), std::string(kPrefix[p].text) + x.word,
                                      std::string(kPrefix[p].initials) + x.py, Kind::Stock);
            stockParams(s, x.lo, x.hi, x.type == 0x1205 ? 10 : 1);
            s.dailyLots /= x.type == 0x1205 ? 50 : 4;
            s.capital /= 10;
        }
    }
    // Special treatment (a tighter limit) for a few A shares; the growth
    // board's limit is wider; some shares were listed within the history.
    for (Security& s : m_secs) {
        if (s.type == 0x120B)
            s.limit = 0.20;
        if (s.kind == Kind::Futures)
            s.limit = 0.05;
        if (s.type != 0x1101 && s.type != 0x1201 && s.type != 0x1206 && s.type != 0x120B)
            continue;
        std::uint64_t h = mix(s.key, 31);
        // Fixed by the key, so the same shares are picked in each run with this seed: about one in
        // 23 gets the ST mark and the 5 percent limit. The GB name has to be made again, since
        // addSecurity converted the old one.
        if (h % 23 == 5 && s.type != 0x120B) {
            s.limit = 0.05;
            s.name = "ST" + s.name;
            s.nameGb = utf8ToGb(s.name);
            s.pinyin = ("ST" + s.pinyin).substr(0, 4);
        } else if (h % 17 == 3) {
            // 5 to 60 trading days. Negative as a mark that the constructor still has to turn it
            // into a day number, because m_backDays is not filled yet.
            s.listedDay = -static_cast<int>(5 + (h >> 20) % 56);  // trading days ago, resolved with the history
        }
    }

    // Board names.
    static const std::map<std::uint16_t, const char*> kBoardName = {
        {0x110A, "上证权证"}, {0x120A, "深证权证"}, {0x1205, "三板行情"},
        {0x1100, "上证指数"}, {0x1101, "上证A股"}, {0x1102, "上证B股"}, {0x1104, "上证基金"}, {0x1111, "上证债券"},
        {0x1200, "深证指数"}, {0x1201, "深证A股"}, {0x1202, "深证B股"}, {0x1204, "深证基金"}, {0x1206, "中小板"},
        {0x120B, "创业板"},   {0x1211, "深证债券"}, {0x2101, "港股主板"}, {0x4101, "商品期货"}, {0x4501, "股指期货"},
        {0x4601, "股票型基金"}, {0x4602, "债券型基金"}, {0x4603, "混合型基金"}, {0x4604, "货币型基金"},
        {0x5501, "国际期货"}, {0x8101, "外汇"}};
    // at throws for a type missing from the table, so a new board needs a name above.
    for (Exchange& e : m_exch)
        for (Board& b : e.boards)
            b.name = kBoardName.at(b.type);

    // Blocks: by industry (the name suffix), by region (the name prefix) and a few concepts.
    std::map<std::string, std::vector<int>> industry, region;
    for (auto [idx, suf] : suffixOf)
        industry[industryOf(suf)].push_back(idx);
    for (const Security& s : m_secs) {
        if (s.kind != Kind::Stock || (s.type & 0xF) == 2)
            continue;
        std::string pre = s.name.substr(0, 6);
        // Named prefixes come first; stocks with another prefix fall to the block of their
        // exchange, 0x11xx being Shanghai.
        if (pre == "浙江" || pre == "江南")
            region["浙江板块"].push_back(s.index);
        else if (pre == "粤海" || pre == "南方")
            region["广东板块"].push_back(s.index);
        else if (pre == "川投" || pre == "西部")
            region["四川板块"].push_back(s.index);
        else if ((s.type & 0x0F00) == 0x100)
            region["上海板块"].push_back(s.index);
        else
            region["深圳板块"].push_back(s.index);
    }
    std::map<std::string, std::vector<int>> themes;
    const char* concepts[] = {"新能源", "物联网", "军工", "高送转"};
    for (const Security& s : m_secs) {
        if (s.kind != Kind::Stock)
            continue;
        std::uint64_t h = mix(s.key, 99);
        if (h % 5 == 0)
            themes[concepts[(h >> 8) % 4]].push_back(s.index);
    }
    // Files each block twice: its members under the name in m_blocks, and the name under its title
    // for blockDefFile. The maps are sorted, so names come in byte order.
    auto section = [&](const char* title, std::map<std::string, std::vector<int>>& blocks) {
        std::vector<std::string> names;
        for (auto& [name, members] : blocks) {
            names.push_back(name);
            m_blocks[name] = members;
        }
        m_blockSections.emplace_back(title, names);
    };
    section("行业板块", industry);
    section("地区板块", region);
    section("概念板块", themes);
}

// Compares six bytes of the code, so anything longer is cut first. The pointer is into m_secs;
// null means no such security.
const Security* Market::find(std::uint16_t type, std::string_view code) const {
    std::string c = code6(code);
    for (const Security& s : m_secs)
        if (s.type == type && code6(s.code) == c)
            return &s;
    return nullptr;
}

// When several types share a code, the first in table order wins.
const Security* Market::findCode(std::string_view code) const {
    std::string c = code6(code);
    for (const Security& s : m_secs)
        if (code6(s.code) == c)
            return &s;
    return nullptr;
}

// Reference price on the ex-rights day over the close before it; 1.0 on other days.
double Market::exFactor(const Security& s, int d) const {
    for (const ExRight& e : s.exRights)
        if (e.day == d)
            return e.factor;
    return 1.0;
}

// Makes one day's trades from the seed, the security and the day, so the same arguments give the
// same day again. Forward, anchorPrice is the reference price and the close is whatever the walk
// reaches. Backward, anchorPrice is the close, and the open and the reference are worked out from
// it. chainBack relies on both: it keeps only the summary and lets day generate the trades again
// later.
DayData Market::generate(const Security& s, int d, std::int32_t anchorPrice, bool forward) {
    const Exchange& e = exchangeOf(s);
    Rng r(mix(m_opt.seed, s.key, static_cast<std::uint64_t>(d) + 0x100000000ull));
    DayData dd;
    dd.day = d;
    // Fills the running totals, one entry per trade: entry i holds the sums and extremes after
    // trade i, which lets a snapshot read any moment without adding up.
    auto finish = [&]() {
        std::uint64_t v = 0, out = 0;
        double amt = 0;
        std::int32_t hi = 0, lo = INT32_MAX;
        for (const Trade& t : dd.trades) {
            v += t.volume;
            if (t.side == 0)
                out += t.volume;
            // For an index the price cancels out: 1000 x priceUnit / price x 10 times price /
            // priceUnit leaves 10000 per unit of volume. Futures count ten times the price,
            // currencies and open-end funds nothing.
            double mult = s.kind == Kind::Index ? 1000.0 * s.priceUnit / t.price * 10.0 : s.kind == Kind::Futures ? 10.0 : 1.0;
            if (s.kind == Kind::Forex || s.kind == Kind::OpenFund)
                mult = 0;
            amt += static_cast<double>(t.volume) * t.price / s.priceUnit * mult;
            hi = std::max(hi, t.price);
            lo = std::min(lo, t.price);
            dd.cumVol.push_back(v);
            dd.cumOut.push_back(out);
            dd.cumAmt.push_back(amt);
            dd.runHigh.push_back(hi);
            dd.runLow.push_back(lo);
        }
        if (!dd.trades.empty()) {
            dd.open = dd.trades.front().price;
            dd.close = dd.trades.back().price;
            dd.high = hi;
            dd.low = lo;
        } else {
            dd.close = dd.ref;
        }
        dd.volume = v;
        dd.amount = amt;
    };

    // One value a day, entered as a single trade of volume 0 at second 0, so the readers of trades
    // find it like any other. Forward the new value is ref x (1 + ret); backward ref is the value
    // divided by the same factor.
    if (s.kind == Kind::OpenFund) {
        double ret = r.normal() * s.sigma * 0.5 + (s.moneyFund() ? 0 : 0.0002);
        std::int32_t nav;
        if (forward) {
            dd.ref = anchorPrice;
            nav = std::max<std::int32_t>(1, static_cast<std::int32_t>(std::lround(anchorPrice * (1 + ret))));
        } else {
            nav = anchorPrice;
            dd.ref = std::max<std::int32_t>(1, static_cast<std::int32_t>(std::lround(nav / (1 + ret))));
        }
        dd.trades.push_back({0, nav, 0, 0});
        finish();
        return dd;
    }

    // Only days from the anchor on can be suspended, about 15 in 1000; tradedOn and fiveDayLots
    // count on that.
    if (forward && s.kind == Kind::Stock && r.unit() < 0.015) {
        dd.ref = anchorPrice;
        dd.suspended = true;
        finish();
        return dd;
    }

    const int total = e.totalMinutes;
    const bool allDay = total >= 1000;
    const double perMinute = allDay ? 1.0 : s.kind == Kind::Index ? 2.0 : 2.5;
    const double expected = 1 + total * perMinute;
    // Independent steps add up by the square root of their number, so this keeps the day's spread
    // near sigma.
    const double stepSd = s.sigma / std::sqrt(expected);
    const double lotsMean = std::max(1.0, s.dailyLots / expected);
    double gap = r.normal() * s.sigma * 0.3;
    gap = std::clamp(gap, -0.04, 0.04);

    struct Raw {
        std::int32_t sec;
        double lm;  // log multiplier against the open
        std::uint32_t lots;
    };
    std::vector<Raw> raw;
    raw.reserve(static_cast<std::size_t>(expected * 1.3));
    double lm = 0;
    auto lotsAt = [&](int minute) {
        // Busier at the open and the close.
        double x = static_cast<double>(minute) / std::max(1, total);
        // x runs from 0 at the open to 1 at the close: the factor is 2.2 at both ends and 0.6 in
        // the middle.
        double shape = 0.6 + 1.6 * (x - 0.5) * (x - 0.5) * 4;
        // 0.245 is 0.7 squared over 2, which brings the mean of the log-normal factor to 1.
        double l = lotsMean * shape * std::exp(r.normal() * 0.7 - 0.245);
        return static_cast<std::uint32_t>(std::max(1.0, std::round(l)));
    };
    // The opening deal at second 0 makes sure raw is never empty, which raw.back() below needs,
    // and that a day that is not suspended has a price from the start.
    raw.push_back({0, 0.0, lotsAt(0) * 5});
    for (int m = 1; m <= total; ++m) {
        int k = allDay ? 1 : static_cast<int>(r.below(static_cast<std::uint32_t>(perMinute * 2))) + 1;
        int secs[6];
        k = std::min(k, 6); // at most 5 deals a minute; the bound keeps the array provably safe
        // Minute m covers seconds (m - 1) x 60 + 1 to m x 60, the same split that minutes() uses.
        for (int i = 0; i < k; ++i)
            secs[i] = (m - 1) * 60 + 1 + static_cast<int>(r.below(60));
        // A hand insertion sort: g++ 12 misreads std::sort on a small array as out of bounds.
        for (int i = 1; i < k; ++i)
            for (int j = i; j > 0 && secs[j - 1] > secs[j]; --j)
                std::swap(secs[j - 1], secs[j]);
        // The seconds must rise here: snapshotAt searches the trades by second and minutes() scans
        // them in one pass.
        for (int i = 0; i < k; ++i) {
            lm += r.normal() * stepSd;
            if (s.kind == Kind::Stock || s.kind == Kind::Fund || s.kind == Kind::Bond)
                lm = std::clamp(lm, -0.085, 0.085);
            raw.push_back({secs[i], lm, lotsAt(m)});
        }
    }
    const bool limits = s.kind == Kind::Stock || s.kind == Kind::Fund;
    double open;
    if (forward) {
        dd.ref = anchorPrice;
        open = anchorPrice * (1 + gap);
    } else {
        // Chosen so that the last step of the walk lands on anchorPrice.
        open = anchorPrice / std::exp(raw.back().lm);
        dd.ref = roundTick(open / (1 + gap), s.tick);
        // A history day closes inside its own band: the reference may not
        // lie further from the close than the limit allows.
        if (limits) {
            // With a close of 11000, a limit of 0.05 and a tick of 10 the reference stays within
            // 10480 and 11570. Outside that, the clamp to the limits further down would move the
            // last trade off the required close. The nested max keeps the lower bound at or below
            // the upper, as std::clamp demands.
            std::int32_t lo = static_cast<std::int32_t>(std::ceil(anchorPrice / (1 + s.limit) / s.tick)) * s.tick;
            std::int32_t hi = static_cast<std::int32_t>(std::floor(anchorPrice / (1 - s.limit) / s.tick)) * s.tick;
            dd.ref = std::clamp(dd.ref, std::max(lo, s.tick), std::max(hi, std::max(lo, s.tick)));
        }
    }
    std::int32_t upper = roundTick(dd.ref * (1 + s.limit), s.tick), lower = roundTick(dd.ref * (1 - s.limit), s.tick);
    // An index follows its members: today's and later days move with the
    // members' mean change (one pass over them per day).
    const Breadth* members = forward && s.kind == Kind::Index ? &breadth(e, d) : nullptr;
    const double beta = 0.8 + 0.4 * static_cast<double>(mix(s.key, 41) % 1000) / 1000.0;
    std::int32_t prev = 0;
    dd.trades.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        std::int32_t p = roundTick(open * std::exp(raw[i].lm), s.tick);
        if (members && members->members > 0) {
            // Deal time rounded up to its minute. lead is in ten-thousandths: 100 at beta 1 lifts
            // a reference of 3100000 to 3131000, and the index's own walk adds only a tenth of its
            // size.
            std::size_t point = std::min<std::size_t>(static_cast<std::size_t>((raw[i].sec + 59) / 60), members->lead.size() - 1);
            p = roundTick(dd.ref * (1 + beta * members->lead[point] / 10000.0) * std::exp(raw[i].lm * 0.1), s.tick);
        }
        // Rounding could miss the close by a tick, and the chain of history days needs it exact.
        if (!forward && i + 1 == raw.size())
            p = anchorPrice;
        if (limits)
            p = std::clamp(p, lower, upper);
        // 0 is a buy, 1 a sell: a rising price counts as a buy, a falling one as a sell, an
        // unchanged one is drawn. prev starts at 0, so the first deal is a buy.
        std::uint8_t side = p > prev ? 0 : p < prev ? 1 : static_cast<std::uint8_t>(r.below(2));
        std::uint32_t mult = s.kind == Kind::Index || s.kind == Kind::Futures || s.kind == Kind::Outer ? 1u
                             : s.kind == Kind::Forex                                                     ? 0u
                                                                                                         : static_cast<std::uint32_t>(s.hand);
        dd.trades.push_back({raw[i].sec, p, raw[i].lots * mult, side});
        prev = p;
    }
    finish();
    return dd;
}

// Extends the summaries back to toDay, newest first, because each day's close comes from the
// reference of the day after it. Days already there are kept, and toDay is held to the oldest
// history day, so a very early value just asks for the whole history.
void Market::chainBack(const Security& s, int toDay) {
    auto& pc = m_cache->per[static_cast<std::size_t>(s.index)];
    int floorDay = firstHistoryDay();
    if (toDay < floorDay)
        toDay = floorDay;
    while (pc.back.size() < m_backDays.size() && m_backDays[pc.back.size()] >= toDay) {
        int d = m_backDays[pc.back.size()];
        std::int32_t nextRef = pc.back.empty() ? s.basePrice : pc.back.back().ref;
        // f belongs to the later day. If that day opened ex-rights with a reference of 10000 and a
        // factor of 0.5, this day must close at 20000.
        double f = exFactor(s, pc.back.empty() ? m_anchor : m_backDays[pc.back.size() - 1]);
        std::int32_t close = s.kind == Kind::OpenFund ? nextRef : roundTick(nextRef / f, s.tick);
        DayData dd = generate(s, d, close, false);
        Cache::Summary sm{dd.ref, dd.open, dd.high, dd.low, dd.close, dd.volume, dd.amount};
        pc.back.push_back(sm);
    }
}

// Finds or generates a day's trades. The reference stays good for days from the anchor on, as
// those entries are not erased and a map does not move its entries; one to a history day lasts
// only until a later call for this security clears them.
const DayData& Market::day(const Security& s, int d) {
    auto& pc = m_cache->per[static_cast<std::size_t>(s.index)];
    auto it = pc.days.find(d);
    if (it != pc.days.end())
        return it->second;
    if (d >= m_anchor) {
        std::int32_t ref = s.basePrice;
        // Calls itself back to the anchor, so every trading day between is generated and cached on
        // the way.
        if (d > m_anchor) {
            const DayData& before = day(s, previousDay(d));
            ref = before.close;
        }
        return pc.days.emplace(d, generate(s, d, ref, true)).first->second;
    }
    // History days: keep a handful of them.
    if (++pc.historyInCache > 12) {
        for (auto i = pc.days.begin(); i != pc.days.end();)
            i = i->first < m_anchor ? pc.days.erase(i) : std::next(i);
        pc.historyInCache = 1;
    }
    // The chain must reach d before its close can be read. With that close generate repeats the
    // day that was summarised.
    chainBack(s, d);
    int k = historyIndex(d);
    std::int32_t close = k >= 0 && static_cast<std::size_t>(k) < pc.back.size() ? pc.back[static_cast<std::size_t>(k)].close
                                                                              : s.basePrice;
    return pc.days.emplace(d, generate(s, d, close, false)).first->second;
}

std::int32_t Market::prevClose(const Security& s) { return day(s, now(s).day).ref; }

bool Market::tradedOn(const Security& s, int d) {
    if (d < firstDayOf(s))
        return false;
    if (d >= m_anchor)
        return !day(s, d).suspended;
    return true;  // history days are never suspended
}

// Mean volume of up to five earlier days that traded, in lots, kept until the day changes.
// Suspended days are stepped over, with 15 tries at most, and a share listed three trading days
// ago is averaged over three.
std::uint32_t Market::fiveDayLots(const Security& s) {
    auto& pc = m_cache->per[static_cast<std::size_t>(s.index)];
    int today = now(s).day;
    if (pc.fiveDayOf == today)
        return pc.fiveDay;
    double sum = 0;
    int n = 0;
    for (int d = previousDay(today), tries = 0; n < 5 && tries < 15 && d >= firstDayOf(s); d = previousDay(d), ++tries) {
        std::uint64_t v = 0;
        if (d >= m_anchor) {
            const DayData& dd = day(s, d);
            if (dd.suspended)
                continue;
            v = dd.volume;
        } else {
            chainBack(s, d);
            int k = historyIndex(d);
            if (k < 0 || static_cast<std::size_t>(k) >= pc.back.size())
                continue;
            v = pc.back[static_cast<std::size_t>(k)].volume;
        }
        sum += static_cast<double>(v);
        ++n;
    }
    double hand = s.kind == Kind::Index || s.hand <= 0 ? 1.0 : s.hand;
    double lots = n > 0 ? sum / n / hand : 0.0;
    if (s.kind == Kind::Forex || s.kind == Kind::OpenFund)
        lots = 0;
    pc.fiveDayOf = today;
    pc.fiveDay = static_cast<std::uint32_t>(std::min(std::round(lots), 4.0e9));
    return pc.fiveDay;
}

Snapshot Market::snapshot(const Security& s) {
    MarketTime t = now(s);
    return snapshotAt(s, t.day, t.elapsed);
}

Snapshot Market::snapshotAt(const Security& s, int d, int elapsed) {
    const DayData& dd = day(s, d);
    Snapshot sn;
    sn.prevClose = dd.ref;
    // Rounded up: at 10850 seconds the running minute is 181 and the second 50.
    sn.minute = (elapsed + 59) / 60;
    sn.second = elapsed % 60;
    sn.upper = roundTick(dd.ref * (1 + s.limit), s.tick);
    sn.lower = roundTick(dd.ref * (1 - s.limit), s.tick);
    // n is the number of trades at or before elapsed, so the state sits at n - 1 in the running
    // arrays. A suspended day has none and returns with only the reference, time and limits filled
    // in.
    auto end = std::upper_bound(dd.trades.begin(), dd.trades.end(), elapsed,
                                [](int e, const Trade& t) { return e < t.sec; });
    std::size_t n = static_cast<std::size_t>(end - dd.trades.begin());
    if (n == 0)
        return sn;
    const Trade& last = dd.trades[n - 1];
    sn.traded = true;
    sn.open = dd.trades.front().price;
    sn.high = dd.runHigh[n - 1];
    sn.low = dd.runLow[n - 1];
    sn.last = last.price;
    sn.volume = dd.cumVol[n - 1];
    sn.outside = dd.cumOut[n - 1];
    sn.inside = sn.volume - sn.outside;
    sn.amount = dd.cumAmt[n - 1];
    sn.lastVolume = last.volume;
    if (s.kind == Kind::Futures || s.kind == Kind::Outer)
        sn.openInterest = static_cast<std::uint32_t>(s.dailyLots * 2.5 + static_cast<double>(sn.volume) * 0.08);
    // The book: five levels a tick apart around the last trade.
    Rng r(mix(s.key, static_cast<std::uint64_t>(d), n));
    // A buy trades at the ask, a sell at the bid: a buy at 12340 with a tick of 10 puts bid1 at
    // 12330 and ask1 at 12340. The volumes are seeded with n, so within a day the book changes
    // only with the next trade.
    std::int32_t bid1 = last.side == 0 ? last.price - s.tick : last.price;
    std::int32_t ask1 = last.side == 0 ? last.price : last.price + s.tick;
    double lots = std::max(1.0, s.dailyLots / 600.0);
    std::uint32_t mult = s.kind == Kind::Stock || s.kind == Kind::Fund || s.kind == Kind::Bond || s.kind == Kind::HK
                             ? static_cast<std::uint32_t>(s.hand)
                             : 1u;
    bool limits = s.kind == Kind::Stock || s.kind == Kind::Fund;
    for (int i = 0; i < 5; ++i) {
        std::int32_t b = bid1 - i * s.tick, a = ask1 + i * s.tick;
        // Levels beyond the price limits stay empty, as do bids at or below 0.
        if (b > 0 && (!limits || b >= sn.lower)) {
            sn.bid[i] = b;
            sn.bidVol[i] = static_cast<std::uint32_t>(std::max(1.0, std::round(lots * r.range(0.1, 2.0)))) * mult;
        }
        if (!limits || a <= sn.upper) {
            sn.ask[i] = a;
            sn.askVol[i] = static_cast<std::uint32_t>(std::max(1.0, std::round(lots * r.range(0.1, 2.0)))) * mult;
        }
    }
    if (s.kind == Kind::Forex || s.kind == Kind::OpenFund) {
        sn.volume = sn.outside = sn.inside = 0;
        sn.lastVolume = 0;
        for (auto& v : sn.bidVol)
            v = 0;
        for (auto& v : sn.askVol)
            v = 0;
    }
    return sn;
}

// One point per trading minute, with point 0 for the opening deal and point i for deals up to
// second i x 60. At 90 seconds elapsed there are three points, and the last ends at second 90, not
// 120.
std::vector<Point> Market::minutes(const Security& s, int d, int elapsed) {
    const DayData& dd = day(s, d);
    int total = exchangeOf(s).totalMinutes;
    int n = std::min(total, (elapsed + 59) / 60) + 1;
    std::vector<Point> pts(static_cast<std::size_t>(n));
    std::size_t t = 0;
    std::int32_t price = dd.ref;
    std::uint64_t cv = 0;
    double ca = 0;
    for (int i = 0; i < n; ++i) {
        int endSec = std::min(i * 60, elapsed);
        Point& p = pts[static_cast<std::size_t>(i)];
        p.high = 0;
        p.low = 0;
        while (t < dd.trades.size() && dd.trades[t].sec <= endSec) {
            const Trade& tr = dd.trades[t];
            price = tr.price;
            p.high = p.high ? std::max(p.high, price) : price;
            p.low = p.low ? std::min(p.low, price) : price;
            (tr.side == 0 ? p.buy : p.sell) += tr.volume;
            cv = dd.cumVol[t];
            ca = dd.cumAmt[t];
            ++t;
        }
        p.price = price;
        if (!p.high)
            p.high = p.low = price;
        p.cumVol = cv;
        p.cumAmt = ca;
    }
    return pts;
}

// Daily bars, oldest first: history from the summaries, then the days from the anchor on from day,
// with today cut at the present moment. days runs parallel to bars and tells the adjustment which
// events lie after each bar.
std::vector<Bar> Market::dayBars(const Security& s, bool adjusted) {
    MarketTime t = now(s);
    chainBack(s, firstDayOf(s));
    const auto& pc = m_cache->per[static_cast<std::size_t>(s.index)];
    std::vector<Bar> bars;
    std::vector<int> days;
    for (std::size_t k = pc.back.size(); k-- > 0;) {
        int d = m_backDays[k];
        if (d < s.listedDay)
            continue;
        const Cache::Summary& sm = pc.back[k];
        Bar b{dateOfDay(d), sm.open, sm.high, sm.low, sm.close, sm.volume, sm.amount, 0, 0};
        bars.push_back(b);
        days.push_back(d);
    }
    for (int d = m_anchor; d <= t.day; d = nextDay(d)) {
        const DayData& dd = day(s, d);
        if (dd.suspended || d < s.listedDay)
            continue;
        if (d == t.day) {
            Snapshot sn = snapshotAt(s, d, t.elapsed);
            if (!sn.traded)
                continue;
            bars.push_back({dateOfDay(d), sn.open, sn.high, sn.low, sn.last, sn.volume, sn.amount, 0, 0});
        } else {
            bars.push_back({dateOfDay(d), dd.open, dd.high, dd.low, dd.close, dd.volume, dd.amount, 0, 0});
        }
        days.push_back(d);
    }
    if (adjusted) {
        for (std::size_t i = 0; i < bars.size(); ++i) {
            double f = 1;
            // Events after the bar apply, the event day itself not, as it already trades at the
            // new level: 20000 before an event of 0.5 becomes 10000. The tick is 1 because
            // adjusted prices need not lie on the security's own tick; volume and amount stay as
            // they are.
            for (const ExRight& e : s.exRights)
                if (e.day > days[i])
                    f *= e.factor;
            if (f != 1.0) {
                bars[i].open = roundTick(bars[i].open * f, 1);
                bars[i].high = roundTick(bars[i].high * f, 1);
                bars[i].low = roundTick(bars[i].low * f, 1);
                bars[i].close = roundTick(bars[i].close * f, 1);
            }
        }
    }
    return bars;
}

// The number of bar slots from the oldest history day to now, in the numbering that minuteBars
// uses. Days before a listing and suspended days count too, so fewer bars may come back than the
// count suggests.
int Market::minuteBarCount(const Security& s, int fivesPerBar) {
    const Exchange& e = exchangeOf(s);
    // Rounded up, as the last bar of a day may be short: 330 minutes are 66 fives and make 6 bars
    // of 12 fives.
    int perDay = (e.totalMinutes / 5 + fivesPerBar - 1) / fivesPerBar;
    MarketTime t = now(s);
    int histDays = tradingDaysFromFirst(t.day);
    int today = (std::min(e.totalMinutes, (t.elapsed + 299) / 300 * 5) / 5 + fivesPerBar - 1) / fivesPerBar;
    if (t.elapsed == 0)
        today = 0;
    return histDays * perDay + today;
}

// Bars from to from + count - 1, numbered from the oldest history day. i / perDay picks the
// trading day and i % perDay the bar in it: with 8 bars a day, 19 is the fourth bar of day 2, days
// counting from 0.
std::vector<Bar> Market::minuteBars(const Security& s, int fivesPerBar, int from, int count, bool adjusted) {
    const Exchange& e = exchangeOf(s);
    int perDay = (e.totalMinutes / 5 + fivesPerBar - 1) / fivesPerBar;
    MarketTime t = now(s);
    int firstDay = firstHistoryDay();
    int prefixBase = dateOfDay(firstDay) / 10000 - 1;
    std::vector<Bar> out;
    int dayIndex = -1, d = firstDay;
    for (int i = from; i < from + count; ++i) {
        if (i / perDay != dayIndex) {
            dayIndex = i / perDay;
            d = dayAtIndex(dayIndex);
        }
        int g = i % perDay;
        if (d > t.day)
            break;
        if (d < s.listedDay)
            continue;
        const DayData& dd = day(s, d);
        if (dd.suspended)
            continue;
        int elapsed = d == t.day ? t.elapsed : e.totalMinutes * 60;
        // With one five per bar, bar 0 has points 1 to 5 and bar 1 points 6 to 10. Point 0, the
        // opening deal, is added to bar 0 below.
        int firstPoint = g * fivesPerBar * 5 + 1, lastPoint = std::min(e.totalMinutes, (g + 1) * fivesPerBar * 5);
        std::vector<Point> pts = minutes(s, d, elapsed);
        // Only today's points can run out: the bar has not begun yet.
        if (firstPoint >= static_cast<int>(pts.size()))
            break;
        Bar b;
        // Volume and amount are differences of running totals, taken from the point just before
        // the bar; the open is the price at that same point.
        std::uint64_t volBefore = g == 0 ? 0 : pts[static_cast<std::size_t>(firstPoint - 1)].cumVol;
        double amtBefore = g == 0 ? 0 : pts[static_cast<std::size_t>(firstPoint - 1)].cumAmt;
        int from0 = g == 0 ? 0 : firstPoint;
        b.open = g == 0 ? pts[0].price : pts[static_cast<std::size_t>(firstPoint - 1)].price;
        b.high = b.open;
        b.low = b.open;
        int lp = std::min(lastPoint, static_cast<int>(pts.size()) - 1);
        for (int p = from0; p <= lp; ++p) {
            b.high = std::max(b.high, pts[static_cast<std::size_t>(p)].high);
            b.low = std::min(b.low, pts[static_cast<std::size_t>(p)].low);
        }
        b.close = pts[static_cast<std::size_t>(lp)].price;
        b.volume = pts[static_cast<std::size_t>(lp)].cumVol - volBefore;
        b.amount = pts[static_cast<std::size_t>(lp)].cumAmt - amtBefore;
        // Clock time of the bar's last minute. A day that runs past midnight
        // stamps its later bars with the next calendar date, so that the
        // stamps keep rising through the night.
        int minute = 0, cum = 0;
        const int firstOpen = e.sessions.front().open;
        for (const TimeRange& r : e.sessions) {
            int len = r.close - r.open;
            // The <= puts a bar that ends with a session at that session's close: for stock hours
            // minute 120 is 11:30, not 13:00, and minute 125 is 780 + 5, 13:05.
            if (lastPoint <= cum + len) {
                minute = r.open + (r.open < firstOpen ? 1440 : 0) + (lastPoint - cum);
                break;
            }
            cum += len;
        }
        int date = dateOfCivil(civilOfDay(d) + minute / 1440);
        minute %= 1440;
        // Packed as year, month, day, hour, minute: with history from 2021, 13:05 on 20240315
        // gives 4 x 100000000 + 315 x 10000 + 1305 = 403151305.
        b.date = (date / 10000 - prefixBase) * 100000000 + (date % 10000) * 10000 + (minute / 60) * 100 + minute % 60;
        if (adjusted) {
            double f = 1;
            for (const ExRight& x : s.exRights)
                if (x.day > d)
                    f *= x.factor;
            if (f != 1.0) {
                b.open = roundTick(b.open * f, 1);
                b.high = roundTick(b.high * f, 1);
                b.low = roundTick(b.low * f, 1);
                b.close = roundTick(b.close * f, 1);
            }
        }
        out.push_back(b);
    }
    return out;
}

// How the stocks of an exchange stand at each minute of a day: how many are above and below their
// reference, and the mean change in ten-thousandths. The whole day is figured at once, also the
// minutes still to come, so a reader has to stop at the present minute itself. e has to be an
// element of m_exch, as its address gives the key.
const Market::Breadth& Market::breadth(const Exchange& e, int d) {
    auto key = std::make_pair(static_cast<int>(&e - m_exch.data()), d);
    auto it = m_cache->breadth.find(key);
    if (it != m_cache->breadth.end())
        return it->second;
    Breadth b;
    int n = e.totalMinutes + 1;
    b.rise.assign(static_cast<std::size_t>(n), 0);
    b.fall.assign(static_cast<std::size_t>(n), 0);
    b.lead.assign(static_cast<std::size_t>(n), 0);
    std::vector<double> sum(static_cast<std::size_t>(n), 0.0);
    for (int idx : e.members) {
        const Security& s = m_secs[static_cast<std::size_t>(idx)];
        // Skipping indexes matters: generate asks for breadth when it makes a forward index day,
        // so including them would recurse.
        if (s.kind != Kind::Stock)
            continue;
        ++b.members;
        const DayData& dd = day(s, d);
        std::vector<Point> pts = minutes(s, d, e.totalMinutes * 60);
        for (int i = 0; i < n && i < static_cast<int>(pts.size()); ++i) {
            std::int32_t p = dd.suspended ? dd.ref : pts[static_cast<std::size_t>(i)].price;
            if (p > dd.ref)
                ++b.rise[static_cast<std::size_t>(i)];
            else if (p < dd.ref)
                ++b.fall[static_cast<std::size_t>(i)];
            sum[static_cast<std::size_t>(i)] += (static_cast<double>(p) / dd.ref - 1.0) * 10000.0;
        }
    }
    // Without stocks the mean is 0, and generate leaves the index to its own walk as members is 0.
    // The clamp fits the mean into 16 bits.
    for (int i = 0; i < n; ++i)
        b.lead[static_cast<std::size_t>(i)] =
            static_cast<std::int16_t>(std::clamp(b.members ? sum[static_cast<std::size_t>(i)] / b.members : 0.0, -32000.0, 32000.0));
    return m_cache->breadth.emplace(key, std::move(b)).first->second;
}

const std::vector<int>* Market::blockMembers(const std::string& nameUtf8) const {
    auto it = m_blocks.find(nameUtf8);
    return it == m_blocks.end() ? nullptr : &it->second;
}

namespace {
// A missing and an empty file look the same here; the callers then write a text of their own.
std::string readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f)
        return {};
    std::ostringstream ss;
    ss << f.rdbuf();
    return ss.str();
}
} // namespace

std::string Market::blockDefFile() const {
    if (!m_opt.dataDir.empty()) {
        // A file in dataDir goes out byte for byte, with no conversion; the made-up one is turned
        // into GB at the end.
        std::string b = readFile(m_opt.dataDir + "/block.def");
        if (!b.empty())
            return b;
    }
    std::string t;
    for (const auto& [title, names] : m_blockSections) {
        t += "[" + title + "]\r\n";
        t += ";" + title + "\r\n";
        int i = 1;
        for (const std::string& n : names)
            t += std::to_string(i++) + "=" + n + "\r\n";
    }
    return utf8ToGb(t);
}

std::string Market::fundComClassFile() const {
    if (!m_opt.dataDir.empty()) {
        std::string b = readFile(m_opt.dataDir + "/Fund_Com_Class.ini");
        if (!b.empty())
            return b;
    }
    // Companies by the fund's name prefix, in table order.
    std::vector<std::pair<std::string, std::vector<const Security*>>> companies;
    for (const Security& s : m_secs) {
        if (s.kind != Kind::OpenFund)
            continue;
        // The company is the six-byte name prefix plus a fixed word, so funds with the same prefix
        // share one.
        std::string company = s.name.substr(0, 6) + "基金";
        auto it = std::find_if(companies.begin(), companies.end(), [&](auto& c) { return c.first == company; });
        if (it == companies.end()) {
            companies.emplace_back(company, std::vector<const Security*>{});
            it = companies.end() - 1;
        }
        it->second.push_back(&s);
    }
    std::string t = ";开放式基金公司列表\r\n";
    for (auto& [company, funds] : companies) {
        t += "[" + company + "]\r\n";
        for (const Security* f : funds)
            t += f->code + "=" + std::to_string(f->type) + "|" + f->name + "\r\n";
    }
    return utf8ToGb(t);
}

std::uint32_t Market::fileCrc(const std::string& bytes) const {
    return static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// The place in the list is the item number f10Text takes, so a title moved here changes which text
// it gets. Kinds without a case have no titles, and f10Text then answers every item with an empty
// text.
std::vector<std::string> Market::f10Titles(const Security& s) const {
    switch (s.kind) {
    case Kind::Stock:
    case Kind::Bond:
        return {"公司概况", "财务分析", "股本结构", "股东研究", "分红融资", "经营分析", "行业分析", "公司公告"};
    case Kind::Fund:
    case Kind::OpenFund:
        return {"基金概况", "基金经理", "净值表现", "投资组合", "分红记录", "基金公告"};
    case Kind::Index:
        return {"指数简介", "编制方法", "成份股", "指数表现"};
    default:
        return {};
    }
}

std::string Market::f10Text(const Security& s, int item) {
    std::vector<std::string> titles = f10Titles(s);
    if (item < 0 || item >= static_cast<int>(titles.size()))
        return {};
    // Seeded by security and item, so the same page reads the same each time.
    Rng r(mix(s.key, 10, static_cast<std::uint64_t>(item)));
    char b[512];
    std::string t = "【" + titles[static_cast<std::size_t>(item)] + "】" + s.name + "(" + s.code + ")\r\n";
    if (s.kind == Kind::Fund || s.kind == Kind::OpenFund || s.kind == Kind::Index) {
        const bool fund = s.kind != Kind::Index;
        switch (item) {
        case 0:
            if (fund)
                std::snprintf(b, sizeof b, "基金管理人：%s基金\r\n成立日期：%d年%d月\r\n基金规模：%.2f亿份\r\n",
                              s.name.substr(0, 6).c_str(), 2003 + static_cast<int>(r.below(18)), 1 + static_cast<int>(r.below(12)),
                              r.range(2, 300));
            else
                std::snprintf(b, sizeof b, "基日：%d年12月31日\r\n基点：%d点\r\n样本数量：%d只\r\n", 1990 + static_cast<int>(r.below(15)),
                              r.below(2) ? 100 : 1000, static_cast<int>(exchangeOf(s).members.size()));
            break;
        case 1:
            if (fund)
                std::snprintf(b, sizeof b, "基金经理：%s\r\n任职时间：%d年起\r\n", r.below(2) ? "王立新" : "陈思远",
                              2010 + static_cast<int>(r.below(14)));
            else
                std::snprintf(b, sizeof b, "以样本股的流通股本加权，每半年调整一次样本。\r\n");
            break;
        case 2:
            if (fund)
                std::snprintf(b, sizeof b, "最近一年净值增长率：%.2f%%\r\n成立以来净值增长率：%.2f%%\r\n", r.range(-15, 30), r.range(-10, 150));
            else
                std::snprintf(b, sizeof b, "样本股为本市场全部上市A股、B股。\r\n");
            break;
        default:
            std::snprintf(b, sizeof b, "本栏目资料由模拟行情服务器生成，仅供测试。\r\n编号：%u\r\n", static_cast<unsigned>(r.below(100000)));
            break;
        }
        return t + b;
    }
    switch (item) {
    case 0:
        std::snprintf(b, sizeof b, "公司成立于%d年，%d年上市。\r\n主营业务收入%.2f亿元，员工%d人。\r\n", 1985 + static_cast<int>(r.below(20)),
                      1993 + static_cast<int>(r.below(20)), r.range(5, 500), 800 + static_cast<int>(r.below(30000)));
        break;
    case 1:
        std::snprintf(b, sizeof b, "每股收益：%.3f元\r\n每股净资产：%.2f元\r\n净资产收益率：%.2f%%\r\n市盈率：%.1f\r\n",
                      r.range(-0.2, 2.5), r.range(1, 12), r.range(-5, 25), s.pe);
        break;
    case 2:
        // Capital is held in single shares and shown in units of ten thousand; the total is 1 to
        // 2.5 times the tradable part.
        std::snprintf(b, sizeof b, "流通股本：%.2f万股\r\n总股本：%.2f万股\r\n", s.capital / 10000.0, s.capital * r.range(1.0, 2.5) / 10000.0);
        break;
    default:
        std::snprintf(b, sizeof b, "本栏目资料由模拟行情服务器生成，仅供测试。\r\n编号：%u\r\n", static_cast<unsigned>(r.below(100000)));
        break;
    }
    return t + b;
}

} // namespace quotesim
