#pragma once
#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quotesim {

struct MarketOptions {
    std::uint64_t seed = 1;
    int date = 0;        // yyyymmdd at the start; 0: today (local time)
    int time = -1;       // seconds after midnight at the start; -1: now (local time)
    double speed = 1.0;  // market seconds per second of the one clock
    int historyYears = 5;  // years of history before the start (at least 60 month bars)
    std::string dataDir;  // "block.def" and "Fund_Com_Class.ini" found here replace the built-in ones
};

enum class Kind : std::uint8_t { Index, Stock, Bond, Fund, HK, Futures, OpenFund, Outer, Forex };

struct TimeRange {
    int open = 0, close = 0;  // minutes after midnight; a close of 1440 is midnight
};

// One board (a StockType of the start-up block).
struct Board {
    std::uint16_t type = 0;
    std::string name;  // UTF-8
    int first = 0, count = 0;  // its run in the market's table
};

// One market: a start-up block with its boards, sessions and stock table.
struct Exchange {
    std::uint16_t code = 0;
    std::string groupName;
    std::vector<TimeRange> sessions;
    int totalMinutes = 0;
    std::vector<Board> boards;
    std::vector<int> members;  // security indexes in table order
};

struct ExRight {
    int day = 0;          // trading-day number of the ex-date
    double factor = 1.0;  // new reference / old close
};

struct Security {
    int index = 0;
    std::uint16_t type = 0;
    std::string code;  // ASCII, at most 6
    std::string name, nameGb, pinyin;
    Kind kind = Kind::Stock;
    int exchange = 0;
    std::int32_t basePrice = 0;  // reference close of the first simulated day
    std::int32_t tick = 10;
    std::int32_t priceUnit = 1000;
    std::int16_t hand = 100;
    double sigma = 0.02;
    double dailyLots = 1e5;  // average daily volume in hands (contracts, lots)
    double capital = 0;      // circulating shares
    double pe = 0;
    double limit = 0.10;  // daily price limit (special treatment 5 %, growth board 20 %)
    int listedDay = INT_MIN;  // its first trading day when listed within the history
    std::uint64_t key = 0;
    std::vector<ExRight> exRights;
    bool moneyFund() const { return (type & 0xFFF0) == 0x4600 && (type & 0xF) == 4; }
};

struct Trade {
    std::int32_t sec = 0;  // trading seconds after the first opening (0: the opening trade)
    std::int32_t price = 0;
    std::uint32_t volume = 0;
    std::uint8_t side = 0;  // 0 bought at the ask, 1 sold at the bid
};

// One trading day of one security.
struct DayData {
    int day = 0;
    std::int32_t ref = 0;  // reference (previous) close
    bool suspended = false;
    std::vector<Trade> trades;
    std::vector<std::uint64_t> cumVol, cumOut;
    std::vector<double> cumAmt;
    std::vector<std::int32_t> runHigh, runLow;
    std::int32_t open = 0, high = 0, low = 0, close = 0;
    std::uint64_t volume = 0;
    double amount = 0;
};

struct Snapshot {
    bool traded = false;
    std::int32_t open = 0, high = 0, low = 0, last = 0, prevClose = 0;
    std::uint64_t volume = 0, outside = 0, inside = 0;
    double amount = 0;
    std::uint32_t lastVolume = 0;
    int minute = 0, second = 0;
    std::int32_t bid[5] = {}, ask[5] = {};
    std::uint32_t bidVol[5] = {}, askVol[5] = {};
    std::uint32_t openInterest = 0;
    std::int32_t upper = 0, lower = 0;
};

struct Point {
    std::int32_t price = 0, high = 0, low = 0;
    std::uint64_t cumVol = 0, buy = 0, sell = 0;  // buy/sell: volume of the minute by side
    double cumAmt = 0;
};

struct Bar {
    int date = 0;  // yyyymmdd; minute bars: a year prefix, then mmddhhmm
    std::int32_t open = 0, high = 0, low = 0, close = 0;
    std::uint64_t volume = 0;
    double amount = 0;
    std::int32_t extra1 = 0, extra2 = 0;  // fund bars: month and week change (sign-magnitude)
};

// The market clock of one exchange.
struct MarketTime {
    int day = 0;       // trading-day number
    int date = 0;      // its yyyymmdd
    int elapsed = 0;   // trading seconds after the first opening, 0 .. total
    bool open = false; // inside a session now
};

// A deterministic market from a seed: its securities, sessions, a random
// walk for every trading day, and histories back several years.
class Market {
public:
    explicit Market(MarketOptions options);
    ~Market();

    const MarketOptions& options() const { return m_opt; }
    const std::vector<Security>& securities() const { return m_secs; }
    const std::vector<Exchange>& exchanges() const { return m_exch; }
    const Exchange& exchangeOf(const Security& s) const { return m_exch[static_cast<std::size_t>(s.exchange)]; }

    // Exact lookup (code type and the 6 code bytes, NUL padded).
    const Security* find(std::uint16_t type, std::string_view code) const;
    // By code alone (first match in table order).
    const Security* findCode(std::string_view code) const;

    MarketTime now(const Exchange& e) const;
    // The one clock's civil date (yyyymmdd) and seconds after midnight.
    void clock(int& date, int& seconds) const;
    MarketTime now(const Security& s) const { return now(exchangeOf(s)); }
    // The trading day of yyyymmdd, or INT32_MIN when it is no trading day.
    static int dayOfDate(int date);
    static int dateOfDay(int day);
    int firstHistoryDay() const { return m_backDays.empty() ? m_anchor : m_backDays.back(); }
    // The first day with data of a security: the history's, or its listing day.
    int firstDayOf(const Security& s) const { return std::max(firstHistoryDay(), s.listedDay); }
    // Whether a security traded on a day: listed by then and not suspended.
    bool tradedOn(const Security& s, int day);
    // Day numbers of the trading calendar: weekdays that are no holidays.
    static bool isTradingDay(int day);
    static int nextDay(int day);
    static int previousDay(int day);
    // The trading days from the first history day to `day` (exclusive), and back.
    int tradingDaysFromFirst(int day) const;
    int dayAtIndex(int index) const;

    const DayData& day(const Security& s, int day);
    Snapshot snapshot(const Security& s);
    Snapshot snapshotAt(const Security& s, int day, int elapsed);
    // Minute points 0 .. n-1 of a day up to `elapsed` (n = elapsed minutes + 1).
    std::vector<Point> minutes(const Security& s, int day, int elapsed);
    // Day bars from the first history day up to now, ascending; adjusted:
    // prices before each ex-date scaled to the later reference.
    std::vector<Bar> dayBars(const Security& s, bool adjusted);
    // Bars of 5-minute multiples over the whole history: [from, from+count) of
    // `total()` in ascending order.
    int minuteBarCount(const Security& s, int fiveMinutesPerBar);
    std::vector<Bar> minuteBars(const Security& s, int fiveMinutesPerBar, int from, int count, bool adjusted);

    // The mean daily volume, in lots, of the last five trading days before
    // today on which the security traded.
    std::uint32_t fiveDayLots(const Security& s);
    std::int32_t prevClose(const Security& s);

    // Index figures of a trading day: per minute point, the rising and falling
    // members of the exchange and the lead value (equal-weight change x 10000).
    struct Breadth {
        std::vector<std::int16_t> rise, fall, lead;
        int members = 0;
    };
    const Breadth& breadth(const Exchange& e, int day);

    // Blocks (sectors): name -> member indexes, and the file texts (GB18030).
    const std::vector<std::pair<std::string, std::vector<std::string>>>& blockSections() const { return m_blockSections; }
    const std::vector<int>* blockMembers(const std::string& nameUtf8) const;
    std::string blockDefFile() const;
    std::string fundComClassFile() const;
    std::uint32_t fileCrc(const std::string& bytes) const;

    // F10 item titles and texts of a security (UTF-8).
    std::vector<std::string> f10Titles(const Security& s) const;
    std::string f10Text(const Security& s, int item);

private:
    void build();
    void addExchange(std::uint16_t code, const char* group, std::vector<TimeRange> sessions);
    Security& addSecurity(int exch, std::uint16_t type, const std::string& code, const std::string& name,
                          const std::string& pinyin, Kind kind);
    DayData generate(const Security& s, int day, std::int32_t anchorPrice, bool forward);
    void chainBack(const Security& s, int toDay);
    double exFactor(const Security& s, int day) const;
    double clockNow() const;

    MarketOptions m_opt;
    std::vector<Security> m_secs;
    std::vector<Exchange> m_exch;
    int m_anchor = 0;  // trading day of the start
    int m_historyDays = 0;
    std::vector<int> m_backDays;  // the history's trading days, the latest first
    int historyIndex(int day) const;
    double m_startInstant = 0;  // local seconds since 1970-01-01 at the start
    double m_clockOrigin = 0;
    std::vector<std::pair<std::string, std::vector<std::string>>> m_blockSections;  // section -> block names
    std::map<std::string, std::vector<int>> m_blocks;
    std::string m_fundFileText;

    struct Cache;
    std::unique_ptr<Cache> m_cache;
};

} // namespace quotesim
