/*
 * Holds the state of a simulated brokerage and answers its clients' requests. load() fills
 * customers, securities, funds and history from a data file, and answer() then looks up the action
 * number in the route table, resolves the session token where a login is needed and calls the
 * handler. Handlers find their customer in m_current and their client in m_client, which are valid
 * only during that call, so requests must not overlap. Amounts are integers in fen and prices
 * integers in 1/10000 yuan; the conversion and rounding helpers here keep the two scales apart.
 * Dates are YYYYMMDD integers and come from an attached clock, a fixed option or Beijing time, in
 * that order.
 */
#include "Brokerage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <ctime>

namespace tradesim {

namespace {

// The SplitMix64 step. Each operation can be undone, so different inputs never give the same
// output, and the unsigned arithmetic wraps around by design.
std::uint64_t mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Accepts the number, the ISO code or the Chinese name. Anything else, empty text included, counts
// as 0, which is yuan.
int currencyCode(const std::string& s) {
    if (s == "1" || s == "USD" || s == "美元")
        return 1;
    if (s == "2" || s == "HKD" || s == "港币")
        return 2;
    return 0;
}

// Decimal text with at most `places` decimals into an integer of that scale.
bool parseScaled(const std::string& text, int places, long long& out) {
    // The whole text must be a number apart from spaces at the ends. `out` is written only on
    // success, and load() relies on that: a field with unreadable text keeps the value it had.
    std::string s = text;
    while (!s.empty() && s.front() == ' ')
        s.erase(0, 1);
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    if (s.empty())
        return false;
    bool negative = false;
    std::size_t i = 0;
    if (s[0] == '-' || s[0] == '+') {
        negative = s[0] == '-';
        i = 1;
    }
    long long whole = 0;
    long long frac = 0;
    int fracDigits = 0;
    bool digits = false;
    bool dot = false;
    bool roundUp = false;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (c == '.') {
            if (dot)
                return false;
            dot = true;
            continue;
        }
        if (c < '0' || c > '9')
            return false;
        digits = true;
        // The limit is tested before the multiplication, so `whole` can reach 100000000009 at
        // most. Times the largest scale used here, 10000, that is about 10^15 and far from
        // overflowing a long long.
        if (!dot) {
            // Ten billion is more than any amount of this brokerage.
            if (whole > 10000000000LL)
                return false;
            whole = whole * 10 + (c - '0');
        } else if (fracDigits < places) {
            frac = frac * 10 + (c - '0');
            ++fracDigits;
        } else if (fracDigits == places) {
            // Amounts come as "%f" of a float ("12345.669922" for 12345.67):
            // the first digit beyond the scale rounds, the rest are dropped.
            roundUp = c >= '5';
            // Counting one past the scale makes later digits match neither branch, so they are
            // checked to be digits but otherwise ignored. "12345.669922" with two places gives
            // whole 12345, frac 66 and a 9 that rounds up: 1234567.
            ++fracDigits;
        }
    }
    // Refuses a lone sign or a lone dot, which would otherwise pass as zero.
    if (!digits)
        return false;
    // Pads a short fraction to the full scale: "1.5" with four places turns frac 5 into 5000, and
    // the result is 15000.
    while (fracDigits < places) {
        frac *= 10;
        ++fracDigits;
    }
    long long scale = 1;
    for (int k = 0; k < places; ++k)
        scale *= 10;
    // Rounding happens on the magnitude, before the sign is applied, so halves move away from
    // zero: "-0.005" with two places gives -1. A carry needs no special care, as "0.999" becomes
    // 99 + 1 = 100.
    out = whole * scale + frac + (roundUp ? 1 : 0);
    if (negative)
        out = -out;
    return true;
}

} // namespace

Brokerage::Brokerage(Options options) : m_options(std::move(options)) {
    // Maps an action to its handler and to whether it needs a login. Keys must be in upper case,
    // since answer() converts the action before the lookup. A handler that uses m_current has to
    // be marked true, or it would find a null pointer. Several actions may share a handler.
    m_routes = {
        {"100", {&Brokerage::onLogin, false}},
        {"207", {&Brokerage::onAccountList, false}},
        {"200", {&Brokerage::onFirms, false}},
        {"201", {&Brokerage::onBranches, false}},
        {"208", {&Brokerage::onAddAccount, false}},
        {"209", {&Brokerage::onDeleteAccount, false}},
        {"112", {&Brokerage::onTradingPassword, true}},
        {"173", {&Brokerage::onTradingPassword, true}},
        {"205", {&Brokerage::onCommPassword, true}},
        {"186", {&Brokerage::onServicePassword, true}},
        {"110", {&Brokerage::onOrder, true}},
        {"150", {&Brokerage::onQuantity, true}},
        {"151", {&Brokerage::onQuantity, true}},
        {"116", {&Brokerage::onFunds, true}},
        {"117", {&Brokerage::onHoldings, true}},
        {"113", {&Brokerage::onTodayOrders, true}},
        {"152", {&Brokerage::onCancellable, true}},
        {"BATCHWITHDRAW", {&Brokerage::onBatchWithdraw, true}},
        {"114", {&Brokerage::onTodayDeals, true}},
        {"115", {&Brokerage::onPastDeals, true}},
        {"121", {&Brokerage::onDelivery, true}},
        {"122", {&Brokerage::onShareholders, true}},
        {"123", {&Brokerage::onAllotments, true}},
        {"125", {&Brokerage::onCashFlow, true}},
        {"146", {&Brokerage::onExchangeFundOrder, true}},
        {"147", {&Brokerage::onExchangeFundOrder, true}},
        {"148", {&Brokerage::onExchangeFundOrder, true}},
        {"126", {&Brokerage::onBankTransfer, true}},
        {"127", {&Brokerage::onBankHistory, true}},
        {"128", {&Brokerage::onBankBalance, true}},
        {"145", {&Brokerage::onFundInfo, true}},
        {"132", {&Brokerage::onFundMoney, true}},
        {"137", {&Brokerage::onFundHoldings, true}},
        {"139", {&Brokerage::onFundBuy, true}},
        {"144", {&Brokerage::onFundBuy, true}},
        {"140", {&Brokerage::onFundRedeem, true}},
        {"143", {&Brokerage::onFundConvert, true}},
        {"141", {&Brokerage::onFundCancel, true}},
        {"134", {&Brokerage::onFundOrders, true}},
        {"157", {&Brokerage::onFundOrders, true}},
        {"135", {&Brokerage::onFundHistory, true}},
        {"136", {&Brokerage::onFundHistory, true}},
        {"154", {&Brokerage::onFundCompanies, true}},
        {"149", {&Brokerage::onFundAccounts, true}},
        {"153", {&Brokerage::onFundOpen, true}},
        {"155", {&Brokerage::onFundClose, true}},
        {"142", {&Brokerage::onDividendMode, true}},
        {"185", {&Brokerage::onCustomerDataWrite, true}},
        {"187", {&Brokerage::onCustomerDataRead, true}},
        {"13", {&Brokerage::onWealthCustomer, true}},
        // The wealth-product forms run without a trading login; they carry
        // the card number and query password instead.
        {"10", {&Brokerage::onWealthAccount, false}},
        {"11", {&Brokerage::onWealthService, false}},
        {"80", {&Brokerage::onInformation, false}},
        {"81", {&Brokerage::onInformation, false}},
        {"82", {&Brokerage::onInformation, false}},
    };
}

Brokerage::~Brokerage() = default;

// Counts back n days that are not Saturday or Sunday, without knowing holidays;
// tradingDaysBefore() is the variant that follows the calendar. From Monday 20240108 with n = 1 it
// passes the 7th and 6th and returns 20240105. With n = 0 the date comes back unchanged, even on a
// weekend.
int Brokerage::workingDaysBefore(int date, int n) {
    std::tm tm{};
    tm.tm_year = date / 10000 - 1900;
    tm.tm_mon = date / 100 % 100 - 1;
    tm.tm_mday = date % 100;
    // The fields are read as UTC, where steps of 86400 seconds land on noon of the neighbouring
    // day with no daylight saving shift.
    tm.tm_hour = 12;
    std::time_t t = timegm(&tm);
    while (n > 0) {
        t -= 86400;
        gmtime_r(&t, &tm);
        if (tm.tm_wday != 0 && tm.tm_wday != 6)
            --n;
    }
    gmtime_r(&t, &tm);
    return (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
}

// The exchanges' calendar and clock: Beijing time (UTC+8, no daylight
// saving), whatever the time zone of the machine the simulator runs on.
std::tm Brokerage::exchangeTime() {
    // Adding eight hours before a UTC conversion yields Beijing fields without consulting the
    // machine's time zone.
    std::time_t t = std::time(nullptr) + 8 * 3600;
    std::tm tm{};
    gmtime_r(&t, &tm);
    return tm;
}

// The attached clock wins over the fixed date of the options, and that over real time. timeOfDay()
// follows the same order, but each option is tested by itself, so a fixed date can go with a
// running time.
int Brokerage::today() const {
    if (m_clock)
        return m_clock->now().date;
    if (m_options.today > 0)
        return m_options.today;
    std::tm tm = exchangeTime();
    return (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
}

// The form is HHMMSS with leading zeros, so two times can be compared as text; latestNav() depends
// on that.
std::string Brokerage::timeOfDay() const {
    if (m_clock) {
        int t = m_clock->now().seconds;
        char buf[16];
        // 34200 seconds, for example, give 9 hours, 570 % 60 = 30 minutes and 0 seconds: "093000".
        std::snprintf(buf, sizeof buf, "%02d%02d%02d", t / 3600 % 24, t / 60 % 60, t % 60);
        return buf;
    }
    if (!m_options.timeOfDay.empty())
        return m_options.timeOfDay;
    std::tm tm = exchangeTime();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d%02d%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

// With a clock its calendar decides. Without one, each weekday counts as a trading day, public
// holidays included.
bool Brokerage::isTradingDate(int date) const {
    if (m_clock)
        return m_clock->isTradingDate(date);
    std::tm tm{};
    tm.tm_year = date / 10000 - 1900;
    tm.tm_mon = date / 100 % 100 - 1;
    tm.tm_mday = date % 100;
    tm.tm_hour = 12;
    std::time_t t = timegm(&tm);
    gmtime_r(&t, &tm);
    return tm.tm_wday != 0 && tm.tm_wday != 6;
}

// The search starts on the day after, so a trading day never returns itself. If none turns up
// within 60 days, the given date comes back, which callers cannot tell from a result except by
// comparing.
int Brokerage::nextTradingDate(int date) const {
    std::tm tm{};
    tm.tm_year = date / 10000 - 1900;
    tm.tm_mon = date / 100 % 100 - 1;
    tm.tm_mday = date % 100;
    tm.tm_hour = 12;
    std::time_t t = timegm(&tm);
    for (int i = 0; i < 60; ++i) {
        t += 86400;
        gmtime_r(&t, &tm);
        int d = (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
        if (isTradingDate(d))
            return d;
    }
    return date;
}

bool Brokerage::inTradingHours() const {
    if (!isTradingDate(today()))
        return false;
    std::string t = timeOfDay();
    int hhmm = t.size() >= 4 ? std::atoi(t.substr(0, 4).c_str()) : 0;
    // Both sessions exclude their closing minute: 1129 is inside, 1130 is not, and neither is
    // 1500. A time text shorter than four characters became 0 above and counts as closed.
    return (hhmm >= 930 && hhmm < 1130) || (hhmm >= 1300 && hhmm < 1500);
}

std::string Brokerage::money(Fen fen) {
    char buf[40];
    Fen a = fen < 0 ? -fen : fen;
    // The sign is printed separately because the division would lose it for small amounts: -5 fen
    // is 0 yuan and 5, shown as "-0.05".
    std::snprintf(buf, sizeof buf, "%s%lld.%02lld", fen < 0 ? "-" : "", a / 100, a % 100);
    return buf;
}

std::string Brokerage::price(PriceUnits p, int decimals) {
    // The clamp keeps the divisor below at 1 or more, as prices carry exactly four decimals.
    decimals = std::clamp(decimals, 0, 4);
    PriceUnits a = p < 0 ? -p : p;
    long long div = 1;
    for (int k = decimals; k < 4; ++k)
        div *= 10;
    // Rounds half up on the magnitude. For 12350 with two decimals the divisor is 100, (12350 +
    // 50) / 100 gives 124, and the text is "1.24".
    long long v = (a + div / 2) / div;
    long long scale = 1;
    for (int k = 0; k < decimals; ++k)
        scale *= 10;
    char buf[48];
    // Without decimals there must be no dot either; the general format would print a trailing
    // ".0".
    if (decimals == 0)
        std::snprintf(buf, sizeof buf, "%s%lld", p < 0 ? "-" : "", v);
    else
        std::snprintf(buf, sizeof buf, "%s%lld.%0*lld", p < 0 ? "-" : "", v / scale, decimals, v % scale);
    return buf;
}

// Fund shares are kept in hundredths, the same scale as fen, so the money format fits them.
std::string Brokerage::shares(long long hundredths) {
    return money(hundredths);
}

// Computes a * b / d with a 128-bit product, so that the intermediate value cannot overflow. The
// quotient is cut towards zero (7 * 1 / 2 gives 3), a result beyond 64 bits is held at the limit,
// and a divisor of zero or less yields 0.
long long Brokerage::mulDiv(long long a, long long b, long long d) {
    __extension__ typedef __int128 Wide;
    if (d <= 0)
        return 0;
    Wide v = static_cast<Wide>(a) * b / d;
    const Wide top = static_cast<Wide>(INT64_MAX);
    if (v > top)
        return INT64_MAX;
    if (v < -top)
        return -INT64_MAX;
    return static_cast<long long>(v);
}

// A price in 1/10000 yuan times a share count, divided by 100, is an amount in fen; the 50 rounds
// it. 10.50 yuan is 105000, times 200 shares makes 21000000, hence 210000 fen or 2100.00 yuan.
// Results beyond 64 bits are held at the limit.
Fen Brokerage::amountOf(PriceUnits p, long long volume) {
    __extension__ typedef __int128 Wide;
    Wide v = (static_cast<Wide>(p) * volume + 50) / 100;
    const Wide top = static_cast<Wide>(INT64_MAX);
    return v > top ? INT64_MAX : (v < -top ? -INT64_MAX : static_cast<long long>(v));
}

bool Brokerage::parseMoney(const std::string& text, Fen& out) {
    return parseScaled(text, 2, out);
}

bool Brokerage::parsePrice(const std::string& text, PriceUnits& out) {
    return parseScaled(text, 4, out);
}

std::string Brokerage::currencyName(int currency) {
    switch (currency) {
    case 1:
        return "美元";
    case 2:
        return "港币";
    default:
        return "人民币";
    }
}

// Decides by the first digit alone. An empty code and any other first character count as Shenzhen.
std::string Brokerage::marketOf(const std::string& code) {
    if (code.empty())
        return "SZ";
    char c = code[0];
    return (c == '6' || c == '5' || c == '9') ? "SH" : "SZ";
}

// Shanghai B shares (900...) trade in US dollars and Shenzhen B shares (200...) in Hong Kong
// dollars. The returned numbers are also the indexes into a customer's cash.
int Brokerage::currencyOf(const std::string& code) {
    if (code.rfind("900", 0) == 0)
        return 1;
    if (code.rfind("200", 0) == 0)
        return 2;
    return 0;
}

// Replaces the brokerage's data. The order of the sections matters: rates and securities come
// before the deals computed from them, customers before the records that name them, funds and fund
// accounts before fund orders. A record with an unknown customer is noted in `error` and skipped;
// only data without any customer makes the call return false.
bool Brokerage::load(const DataFile& data, std::string* error) {
    m_customers.clear();
    m_firms.clear();
    m_branches.clear();
    m_accountTypes.clear();
    m_securities.clear();
    m_fundCompanies.clear();
    m_funds.clear();
    m_products.clear();
    m_info.clear();
    m_f10.clear();
    // Sessions and client lists refer to customers that are being replaced, so they go too, and
    // serial numbers start again from 1. The token counter is left running, so tokens issued after
    // a reload continue the sequence.
    m_tokens.clear();
    m_clients.clear();
    m_serials.clear();

    if (const auto* s = data.first("server")) {
        m_cipherKey = s->get("cipherkey");
        // The current rate is passed as the default, so a file without the key leaves it as it
        // was. The minimum commission likewise changes only if its text can be parsed.
        m_commissionRate = s->decimal("commissionrate", m_commissionRate);
        Fen minFee = 0;
        if (parseMoney(s->get("mincommission"), minFee))
            m_minCommission = minFee;
        m_stampRate = s->decimal("stamptax", m_stampRate);
    }
    for (const auto* s : data.all("firm"))
        m_firms.push_back({s->get("code"), s->get("name"), s->flag("commpassword")});
    for (const auto* s : data.all("branch"))
        m_branches.push_back({s->get("firm"), s->get("code"), s->get("name")});
    for (const auto* s : data.all("accounttype"))
        m_accountTypes.emplace_back(s->get("code"), s->get("name"));
    for (const auto* s : data.all("security")) {
        SeededPrices::Security sec;
        sec.code = s->get("code");
        sec.name = s->get("name");
        sec.decimals = static_cast<int>(std::clamp<long long>(s->number("decimals", 2), 0, 4));
        sec.prevClose = s->decimal("prevclose", 10);
        // A security needs a code and a positive previous close to be taken over; others are
        // dropped without a message.
        if (!sec.code.empty() && sec.prevClose > 0)
            m_securities.push_back(sec);
    }
    for (const auto* s : data.all("fundcompany"))
        m_fundCompanies.push_back({s->get("code"), s->get("name")});
    for (const auto* s : data.all("fund")) {
        Fund f;
        f.code = s->get("code");
        f.name = s->get("name");
        f.company = s->get("company");
        f.state = s->get("state", "正常");
        parsePrice(s->get("nav", "1.0000"), f.nav);
        f.navDate = static_cast<int>(s->number("navdate", 0));
        m_funds.push_back(f);
    }
    for (const auto* s : data.all("product")) {
        Product p;
        p.code = s->get("code");
        p.name = s->get("name");
        p.company = s->get("company");
        p.kind = s->get("kind", "理财产品");
        parsePrice(s->get("nav", "1.0000"), p.nav);
        // The net value is set first, so an accumulated value with unreadable text falls back to
        // it. With the key absent, the default text is the net value at its full four decimals,
        // which parses back to the same number.
        p.accumulated = p.nav;
        parsePrice(s->get("accumulated", price(p.nav, 4)), p.accumulated);
        p.days = static_cast<int>(std::clamp<long long>(s->number("days", 60), 0, 2000));
        p.state = s->get("state", "开放");
        m_products.push_back(p);
    }
    for (const auto* s : data.all("info")) {
        InfoNode n;
        n.id = s->get("id");
        n.parent = s->get("parent");
        n.title = s->get("title");
        n.menu = s->get("kind") == "menu";
        n.date = s->get("date");
        n.source = s->get("source");
        n.text = s->get("text");
        if (!n.id.empty())
            m_info.push_back(n);
    }
    for (const auto* s : data.all("f10"))
        m_f10.emplace_back(s->get("title"), s->get("text"));

    for (const auto* s : data.all("customer")) {
        Customer c;
        c.account = s->get("account");
        // The account is the key that other records and sessions refer to, so a customer without
        // one is left out.
        if (c.account.empty())
            continue;
        c.type = s->get("type", "ZJACCOUNT");
        c.branch = s->get("branch");
        c.name = s->get("name");
        c.tradePassword = s->get("tradepassword");
        c.fundPassword = s->get("fundpassword");
        c.commPassword = s->get("commpassword");
        c.servicePassword = s->get("servicepassword");
        c.queryPassword = s->get("querypassword");
        c.idCard = s->get("idcard");
        c.listed = s->flag("listed", true);
        for (const char* key : {"mobile", "email", "state", "city", "street", "zipcode", "address", "idaddress",
                                "phone", "fax", "pager"})
            c.info[key] = s->get(key);
        // The slots follow currencyCode(): 0 yuan, 1 US dollars, 2 Hong Kong dollars.
        parseMoney(s->get("cash", "0"), c.cash[0].balance);
        parseMoney(s->get("cashusd", "0"), c.cash[1].balance);
        parseMoney(s->get("cashhkd", "0"), c.cash[2].balance);
        m_customers.push_back(std::move(c));
    }
    // A record's date: YYYYMMDD, or -N for N working days before the
    // trading day, so that the demo's history always lies in the recent past.
    // "today" is the trading day itself.
    auto dateOf = [&](const DataFile::Section* s) {
        if (s->get("date") == "today")
            return today();
        long long v = s->number("date", 0);
        // A missing date reads as 0 and stays 0. The upper limit keeps the value within eight
        // digits, and therefore within an int.
        if (v >= 0)
            return static_cast<int>(std::min<long long>(v, 99991231));
        // "-3" means three trading days back by the calendar of isTradingDate(), so an attached
        // clock has to be in place before load(). The cap of 4000 bounds the search.
        return tradingDaysBefore(today(), static_cast<int>(std::min<long long>(-v, 4000)));
    };
    // Articles dated the same way show as YYYY-MM-DD.
    for (auto& n : m_info) {
        // Dates written any other way are shown exactly as the file has them.
        if (n.date != "today" && (n.date.size() < 2 || n.date[0] != '-'))
            continue;
        long long back = 0;
        // "-5" loses its minus sign, parses as 5 and goes five trading days back. If the rest is
        // not a number, the article is dated today.
        int d = n.date == "today" ? today()
                : Request::parseInt(n.date.substr(1), back) ? tradingDaysBefore(today(), static_cast<int>(std::min(back, 4000LL)))
                                                             : today();
        char b[16];
        std::snprintf(b, sizeof b, "%04d-%02d-%02d", d / 10000, d / 100 % 100, d % 100);
        n.date = b;
    }
    // Resolves the customer a record belongs to. On null the caller skips the record, and loading
    // goes on, so one pass can report several bad lines.
    auto owner = [&](const DataFile::Section* s) -> Customer* {
        Customer* c = customer(s->get("customer"));
        if (c == nullptr && error)
            *error += "line " + std::to_string(s->line) + ": unknown customer\n";
        return c;
    };
    for (const auto* s : data.all("holder"))
        if (Customer* c = owner(s))
            c->holders.push_back({s->get("account"), s->get("type"), s->get("market", "SH"), s->flag("main", true)});
    for (const auto* s : data.all("holding")) {
        Customer* c = owner(s);
        if (!c)
            continue;
        Holding h;
        h.holder = s->get("holder");
        h.code = s->get("code");
        h.name = s->get("name");
        h.volume = std::clamp<long long>(s->number("volume", 0), 0, 1000000000000LL);
        parsePrice(s->get("cost", "0"), h.cost);
        // A holding without a name takes that of the listed security with the same code, and keeps
        // an empty one if there is none.
        if (h.name.empty())
            for (const auto& sec : m_securities)
                if (sec.code == h.code)
                    h.name = sec.name;
        c->holdings.push_back(h);
    }
    for (const auto* s : data.all("bank")) {
        Customer* c = owner(s);
        if (!c)
            continue;
        Bank b;
        b.code = s->get("code");
        b.name = s->get("name");
        b.currency = currencyCode(s->get("currency", "0"));
        b.password = s->get("password");
        b.noPassword = s->flag("nopassword");
        parseMoney(s->get("balance", "0"), b.balance);
        c->banks.push_back(b);
    }
    for (const auto* s : data.all("transfer")) {
        Customer* c = owner(s);
        if (!c)
            continue;
        Transfer t;
        t.date = dateOf(s);
        t.time = s->get("time", "100000");
        t.bank = s->get("bank");
        t.business = s->get("business", "银行转证券");
        t.currency = currencyCode(s->get("currency", "0"));
        parseMoney(s->get("amount", "0"), t.amount);
        t.status = s->get("status", "成功");
        t.serial = s->get("serial");
        c->transfers.push_back(t);
    }
    for (const auto* s : data.all("deal")) {
        Customer* c = owner(s);
        if (!c)
            continue;
        Deal d;
        d.date = dateOf(s);
        d.time = s->get("time", "100000");
        d.holder = s->get("holder");
        d.code = s->get("code");
        d.name = s->get("name");
        d.direction = s->get("direction", "B") == "S" ? 'S' : 'B';
        // Two decimals apply unless the security list knows the code and says otherwise.
        d.decimals = 2;
        for (const auto& sec : m_securities)
            if (sec.code == d.code) {
                d.decimals = sec.decimals;
                if (d.name.empty())
                    d.name = sec.name;
            }
        parsePrice(s->get("price", "0"), d.price);
        d.volume = std::clamp<long long>(s->number("volume", 0), 0, 1000000000000LL);
        // Amount, commission and tax are computed, not read, so they agree with the rates taken
        // from the server section above. Stamp tax falls on sales only.
        d.amount = amountOf(d.price, d.volume);
        d.commission = commission(d.amount);
        d.stampTax = d.direction == 'S' ? static_cast<Fen>(std::llround(static_cast<double>(d.amount) * m_stampRate)) : 0;
        d.contract = s->get("contract");
        d.dealNo = s->get("dealno");
        d.currency = currencyOf(d.code);
        c->deals.push_back(d);
    }
    // Orders of the data are finished ones (filled or cancelled, partly or
    // not): they hold nothing frozen.
    for (const auto* s : data.all("order")) {
        Customer* c = owner(s);
        if (!c)
            continue;
        Order o;
        o.contract = s->get("contract");
        o.date = dateOf(s);
        o.time = s->get("time", "100000");
        o.holder = s->get("holder");
        o.code = s->get("code");
        o.name = s->get("name");
        o.direction = s->get("direction", "B") == "S" ? 'S' : 'B';
        o.business = o.direction == 'S' ? "卖出" : "买入";
        o.decimals = 2;
        for (const auto& sec : m_securities)
            if (sec.code == o.code) {
                o.decimals = sec.decimals;
                if (o.name.empty())
                    o.name = sec.name;
            }
        parsePrice(s->get("price", "0"), o.price);
        o.volume = std::clamp<long long>(s->number("volume", 0), 0, 1000000000000LL);
        // The filled part cannot exceed the order. Status 1 marks a completely filled order and 2
        // one whose remainder was cancelled; an order of volume 0 counts as filled.
        o.filled = std::clamp<long long>(s->number("filled", 0), 0, o.volume);
        o.status = o.filled >= o.volume ? 1 : 2;
        o.currency = currencyOf(o.code);
        c->orders.push_back(o);
    }
    for (const auto* s : data.all("flow")) {
        Customer* c = owner(s);
        if (!c)
            continue;
        Flow f;
        f.date = dateOf(s);
        f.business = s->get("business");
        f.currency = currencyCode(s->get("currency", "0"));
        parseMoney(s->get("amount", "0"), f.amount);
        // The balance of a past flow is taken from the file as written and is not checked against
        // the customer's cash.
        parseMoney(s->get("balance", "0"), f.balance);
        f.code = s->get("code");
        f.name = s->get("name");
        f.note = s->get("note");
        c->flows.push_back(f);
    }
    for (const auto* s : data.all("allotment")) {
        Customer* c = owner(s);
        if (!c)
            continue;
        c->allotments.push_back({dateOf(s), s->get("holder"), s->get("code"),
                                 s->get("name"), s->get("first"), s->number("count", 0)});
    }
    for (const auto* s : data.all("fundaccount"))
        if (Customer* c = owner(s))
            c->fundAccounts.push_back({s->get("company"), s->get("account"), dateOf(s)});
    for (const auto* s : data.all("fundholding")) {
        Customer* c = owner(s);
        if (!c)
            continue;
        FundHolding h;
        h.code = s->get("code");
        parseMoney(s->get("shares", "0"), h.shares);
        // Only 0 and 1 are valid here, so any other number becomes 0.
        h.mode = static_cast<int>(s->number("mode", 0)) == 1 ? 1 : 0;
        c->fundHoldings.push_back(h);
    }
    for (const auto* s : data.all("fundorder")) {
        Customer* c = owner(s);
        if (!c)
            continue;
        FundOrder o;
        o.date = dateOf(s);
        o.time = s->get("time", "100000");
        o.code = s->get("code");
        o.business = s->get("business", "申购");
        parseMoney(s->get("amount", "0"), o.amount);
        parseMoney(s->get("shares", "0"), o.shares);
        o.status = s->get("status", "已确认");
        // The two wordings are stored as one, so a fund order from the file never carries the
        // first.
        if (o.status == "已成")
            o.status = "已确认";
        o.contract = s->get("contract");
        // The file names only the fund. The company comes from the fund and the account from the
        // customer's account at that company; a fund that is not listed leaves the company unset.
        if (const Fund* f = fund(o.code))
            o.company = f->company;
        if (const FundAccount* a = fundAccountAt(*c, o.company))
            o.account = a->account;
        // Redemptions and conversions are counted in shares, and every other business in money.
        o.byAmount = o.business != "赎回" && o.business != "转换";
        c->fundOrders.push_back(o);
    }
    for (const auto* s : data.all("wealth")) {
        Customer* c = owner(s);
        if (!c)
            continue;
        WealthHolding w;
        w.product = s->get("product");
        parseMoney(s->get("shares", "0"), w.shares);
        c->wealth.push_back(w);
    }

    // A seeded source was built from the previous security list and must be rebuilt for the new
    // one. A source of another kind, given through setPriceSource(), survives the reload.
    if (!m_prices || std::dynamic_pointer_cast<SeededPrices>(m_prices))
        m_prices = std::make_shared<SeededPrices>(m_options.seed, m_securities, m_options.priceStepSeconds);

    if (m_customers.empty()) {
        if (error)
            *error += "the data holds no customer\n";
        return false;
    }
    return true;
}

// A null source does not switch prices off: it brings back the seeded ones for the current
// securities.
void Brokerage::setPriceSource(std::shared_ptr<PriceSource> source) {
    if (source)
        m_prices = std::move(source);
    else
        m_prices = std::make_shared<SeededPrices>(m_options.seed, m_securities, m_options.priceStepSeconds);
}

// Creates the seeded source on first use, so a price can be asked for even before load() or
// setPriceSource() has run.
PriceSource& Brokerage::prices() {
    if (!m_prices)
        m_prices = std::make_shared<SeededPrices>(m_options.seed, m_securities, m_options.priceStepSeconds);
    return *m_prices;
}

// The pointer leads into m_customers and is void once load() refills that vector, so it should not
// be kept beyond a request.
const Brokerage::Customer* Brokerage::customer(const std::string& account) const {
    for (const auto& c : m_customers)
        if (c.account == account)
            return &c;
    return nullptr;
}

Brokerage::Customer* Brokerage::customer(const std::string& account) {
    for (auto& c : m_customers)
        if (c.account == account)
            return &c;
    return nullptr;
}

std::optional<std::string> Brokerage::customerOfToken(const std::string& token) const {
    auto it = m_tokens.find(token);
    if (it == m_tokens.end())
        return std::nullopt;
    return it->second;
}

// Handles one request from start to finish. An empty action is malformed, an unknown one is
// refused, and a route that needs a login stops when authorise() finds no customer. The route is
// looked up in upper case, while the reply carries the action as it was sent.
Reply Brokerage::answer(const Request& q) {
    std::string action = q.action();
    Reply r(action, q.get("IphoneKey"));
    m_client = q.get("from");
    auto it = m_routes.find(Request::upper(action));
    if (action.empty()) {
        r.fail(kErrMalformed, "请求中没有功能号");
        return r;
    }
    if (it == m_routes.end()) {
        r.fail(kErrRefused, "不支持的功能号：" + action);
        return r;
    }
    if (it->second.needsLogin) {
        Customer* c = authorise(q, r);
        if (c == nullptr)
            return r;
        // m_current has to be set before the handler runs. The two calls below bring the
        // customer's orders up to date first, so that a query or cancellation works on their
        // present state.
        m_current = c;
        matchOrders(*c);
        confirmFundOrders(*c);
    }
    (this->*(it->second.handler))(q, r);
    // Cleared so that no pointer to a customer outlives the request.
    m_current = nullptr;
    return r;
}

// Turns the request's token into its customer. answer() sends the reply unchanged when this
// returns null, so the failure has to be written into it here.
Brokerage::Customer* Brokerage::authorise(const Request& q, Reply& r) {
    std::string token = q.get("Token");
    auto it = m_tokens.find(token);
    if (token.empty() || it == m_tokens.end()) {
        if (!m_options.checkToken && !m_customers.empty()) {
            // Without the check, an unknown token speaks for the first customer.
            if (it != m_tokens.end())
                return customer(it->second);
            return &m_customers.front();
        }
        r.fail(kErrTokenInvalid, "登录已失效，请重新登录");
        return nullptr;
    }
    Customer* c = customer(it->second);
    if (c == nullptr)
        r.fail(kErrTokenInvalid, "登录已失效，请重新登录");
    return c;
}

// Sends one page of a table. StartPos counts data rows without the title, which goes out only with
// the first page. Of 25 rows, StartPos 20 with MaxCount 10 yields rows 20 to 24 and no title; a
// start beyond the end gives an empty grid.
void Brokerage::paged(Reply& r, const Request& q, Reply::Row titles, std::vector<Reply::Row> rows) {
    long long start = std::max(0LL, q.number("StartPos", 0));
    long long count = q.number("MaxCount", 10);
    // A page size of zero or less means the default of 10, and 200 rows are the most one reply
    // carries.
    if (count <= 0)
        count = 10;
    count = std::min(count, 200LL);
    // In the reply this field holds the total number of rows, not the page size it stands for in
    // the request.
    r.set("MaxCount", static_cast<long long>(rows.size()));
    r.emptyGrid();
    if (start == 0)
        r.addRow(std::move(titles));
    for (long long k = start; k < static_cast<long long>(rows.size()) && k < start + count; ++k)
        r.addRow(std::move(rows[static_cast<std::size_t>(k)]));
}

// Both limits belong to the range, and a limit that is 0 or absent leaves that side open.
bool Brokerage::inRange(int date, const Request& q, const char* beginKey, const char* endKey) {
    long long b = q.number(beginKey, 0);
    long long e = q.number(endKey, 0);
    if (b > 0 && date < b)
        return false;
    if (e > 0 && date > e)
        return false;
    return true;
}

// Each prefix has its own counter starting at 1, so the first transfer gets "Z000001". Beyond
// 999999 the number grows wider instead of wrapping.
std::string Brokerage::nextSerial(const char* prefix) {
    long long n = ++m_serials[prefix];
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%06lld", prefix, n);
    return buf;
}

// The minimum applies to any amount, even zero. With a rate of 0.0003 and a minimum of 500 fen,
// for example, 1000000 fen gives 300, so 500 is charged.
Fen Brokerage::commission(Fen amount) const {
    auto fee = static_cast<Fen>(std::llround(static_cast<double>(amount) * m_commissionRate));
    return std::max(fee, m_minCommission);
}

std::optional<PriceQuote> Brokerage::quoteOf(const std::string& code) {
    if (code.empty())
        return std::nullopt;
    return prices().quote(code);
}

void Brokerage::addFlow(Customer& c, const std::string& business, int currency, Fen amount, const std::string& code,
                        const std::string& name, const std::string& note) {
    Flow f;
    f.date = today();
    f.business = business;
    f.currency = currency;
    f.amount = amount;
    // The balance is read as it stands now, so callers must change the cash first and record the
    // flow afterwards.
    f.balance = c.cash[currency].balance;
    f.code = code;
    f.name = name;
    f.note = note;
    c.flows.push_back(f);
}

// Merges by code: a known company or fund is replaced as a whole, a new one is appended and none
// is removed. load() clears both lists, so this has to be called again after a reload.
void Brokerage::adoptFunds(const std::vector<FundCompany>& companies, const std::vector<Fund>& funds) {
    for (const auto& fc : companies) {
        auto it = std::find_if(m_fundCompanies.begin(), m_fundCompanies.end(), [&](const FundCompany& x) { return x.code == fc.code; });
        if (it == m_fundCompanies.end())
            m_fundCompanies.push_back(fc);
        else
            *it = fc;
    }
    for (const auto& f : funds) {
        auto it = std::find_if(m_funds.begin(), m_funds.end(), [&](const Fund& x) { return x.code == f.code; });
        if (it == m_funds.end())
            m_funds.push_back(f);
        else
            *it = f;
    }
}

// Prefers the price source's net value for that date, then the fund's own value whatever its date,
// then 10000, which is 1.0000. The result is therefore always positive and can be used as a
// divisor.
long long Brokerage::navOn(const Fund& f, int date) {
    if (auto v = prices().fundNav(f.code, date); v && *v > 0)
        return *v;
    return f.nav > 0 ? f.nav : 10000;
}

long long Brokerage::latestNav(const Fund& f, int* date) {
    int t = today();
    std::string now = timeOfDay();
    // A day's net value counts from 15:00 on a trading day. Before that, or on a day without
    // trading, the previous trading day's applies.
    int d = isTradingDate(t) && now >= "150000" ? t : tradingDaysBefore(t, 1);
    if (auto v = prices().fundNav(f.code, d); v && *v > 0) {
        if (date)
            *date = d;
        return *v;
    }
    // Without a value from the source, the date is the one stored with the fund, or today if it
    // has none, so it matches the fallback value returned below.
    if (date)
        *date = f.navDate ? f.navDate : t;
    return f.nav > 0 ? f.nav : 10000;
}

int Brokerage::tradingDaysBefore(int date, int n) const {
    std::tm tm{};
    tm.tm_year = date / 10000 - 1900;
    tm.tm_mon = date / 100 % 100 - 1;
    tm.tm_mday = date % 100;
    tm.tm_hour = 12;
    std::time_t t = timegm(&tm);
    // The guard ends the search after 20000 calendar days if the clock's calendar offers too few
    // trading days. The result is then the day reached, not the n-th trading day.
    for (int guard = 0; n > 0 && guard < 20000; ++guard) {
        t -= 86400;
        gmtime_r(&t, &tm);
        int d = (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
        if (isTradingDate(d))
            --n;
    }
    gmtime_r(&t, &tm);
    return (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
}

const Brokerage::Fund* Brokerage::fund(const std::string& code) const {
    for (const auto& f : m_funds)
        if (f.code == code)
            return &f;
    return nullptr;
}

const Brokerage::FundCompany* Brokerage::fundCompany(const std::string& code) const {
    for (const auto& f : m_fundCompanies)
        if (f.code == code)
            return &f;
    return nullptr;
}

// The pointer leads into the customer's vector, so adding or removing a holding makes it void.
Brokerage::FundHolding* Brokerage::fundHolding(Customer& c, const std::string& code) {
    for (auto& h : c.fundHoldings)
        if (h.code == code)
            return &h;
    return nullptr;
}

const Brokerage::FundAccount* Brokerage::fundAccountAt(const Customer& c, const std::string& company) const {
    for (const auto& a : c.fundAccounts)
        if (a.company == company)
            return &a;
    return nullptr;
}

const Brokerage::Product* Brokerage::product(const std::string& code) const {
    for (const auto& p : m_products)
        if (p.code == code)
            return &p;
    return nullptr;
}

// Values holdings of one currency in its own hundredths, without converting between currencies. A
// security without a quote is valued at its cost price.
Fen Brokerage::marketValue(const Customer& c, int currency) {
    Fen total = 0;
    for (const auto& h : c.holdings) {
        if (currencyOf(h.code) != currency)
            continue;
        PriceUnits p = h.cost;
        if (auto q = quoteOf(h.code))
            p = std::llround(q->last * 10000.0);
        total += amountOf(p, h.volume);
    }
    return total;
}

// Tokens are opaque to the client: 32 hex digits from the seed and a counter.
std::string Brokerage::newToken() {
    // Counting up before use gives each token a different number. Both halves are padded with
    // zeros to 16 digits, which keeps the length at 32.
    std::uint64_t n = ++m_tokenCounter;
    std::uint64_t seed = m_options.seed;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%016llx%016llx", static_cast<unsigned long long>(mix(seed ^ (n * 2 + 1))),
                  static_cast<unsigned long long>(mix(seed + n * 0x5851F42D4C957F2Dull)));
    return buf;
}

} // namespace tradesim
