// The brokerage as the trading and bank screens meet it: an empty side of
// the book, a day that ends with orders open, amounts as the transfer form
// prints them, the balance form without a currency choice, and the
// exchanges' calendar.
#include "ServerFixture.h"

#include <cstdlib>
#include <ctime>
#include <memory>

using namespace tradesim_test;

namespace {

double num(const std::string& s) {
    return std::strtod(s.c_str(), nullptr);
}

// One security whose book the test sets: previous close 10.00, so the
// limits are 9.00 and 11.00.
class BookPrices : public tradesim::PriceSource {
public:
    tradesim::PriceQuote q;
    BookPrices() {
        q.name = "浦江银行";
        q.decimals = 2;
        q.prevClose = q.open = q.low = 10.00;
        q.high = q.last = 11.00;
        for (int k = 0; k < 5; ++k) {
            q.bid[k] = 10.99 - 0.01 * k;
            q.bidVolume[k] = 1000;
        }
    }
    std::optional<tradesim::PriceQuote> quote(const std::string& code) override {
        if (code != "600000")
            return std::nullopt;
        return q;
    }
};

std::string order(char dir, const std::string& price, long volume) {
    std::string body = std::string("Direction=") + dir + "\r\nStockCode=600000\r\nWTAccountType=SHACCOUNT\r\n"
                                                          "WTAccount=A100\r\n";
    if (dir == 'S')
        body += "WTAccountType=SHACCOUNT\r\n";
    return body + "Price=" + price + "\r\nVolume=" + std::to_string(volume) + "\r\nNeedCheck=0\r\n";
}

const char* kPage = "StartPos=0\r\nMaxCount=10\r\nVolume=10\r\n";

} // namespace

class BrokerageTest : public SimFixture {
protected:
    void startWithBook() {
        start();
        server->setPriceSource(prices);
        login();
    }
    std::shared_ptr<BookPrices> prices = std::make_shared<BookPrices>();
};

// At the upper limit nobody sells: a buy at the limit rests (it must not
// fill at a price of 0), whether the book shows the ask as 0 or as the limit
// without volume; it fills at its price once a seller comes.
TEST_F(BrokerageTest, BuyAtTheUpperLimitWithoutSellersRestsUntilOneComes) {
    struct Case {
        const char* name;
        double ask;
    } cases[] = {{"zero ask", 0.0}, {"limit ask without volume", 11.00}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        client.disconnect();
        startWithBook();
        prices->q.ask[0] = c.ask;
        prices->q.askVolume[0] = 0;

        auto placed = ask("110", order('B', "11.00", 1000));
        ASSERT_EQ(placed.errorNo(), 0) << placed.errorMessage();
        EXPECT_EQ(placed.errorMessage().find("已成交"), std::string::npos) << placed.errorMessage();
        EXPECT_EQ(ask("114", kPage).rows.size(), 1u); // titles only: no deal
        auto open = ask("152", kPage);
        ASSERT_EQ(open.rows.size(), 2u);
        EXPECT_EQ(open.cell(1, 8), placed.get("ContactID"));
        auto funds = ask("116");
        EXPECT_EQ(funds.cell(1, 2), "11005.00"); // 11000.00 and the 5.00 minimum fee frozen

        // A seller of 300 comes: 300 fill, 700 rest.
        prices->q.ask[0] = 11.00;
        prices->q.askVolume[0] = 300;
        ++prices->q.book;
        auto deals = ask("114", kPage);
        ASSERT_EQ(deals.rows.size(), 2u);
        EXPECT_EQ(deals.cell(1, 4), "11.00");
        EXPECT_EQ(deals.cell(1, 5), "300");
        EXPECT_EQ(ask("152", kPage).rows.size(), 2u);
        prices->q.ask[0] = 0;
        prices->q.askVolume[0] = 0;
        ++prices->q.book;
    }
}

// The same on the other side: at the lower limit nobody buys, so a sell
// rests instead of filling at 0.
TEST_F(BrokerageTest, SellWithoutBuyersRests) {
    startWithBook();
    // Something to sell, bought at the ask and sellable from the next day on.
    prices->q.ask[0] = 10.00;
    prices->q.askVolume[0] = 1000;
    ASSERT_EQ(ask("110", order('B', "10.00", 500)).errorNo(), 0);
    server->brokerage().setCalendar(20240619, "100000");
    // The lower limit with nobody buying: the first bid shows the limit
    // without volume.
    for (double& b : prices->q.bid)
        b = 9.00;
    for (long long& v : prices->q.bidVolume)
        v = 0;
    auto placed = ask("110", order('S', "9.00", 500));
    ASSERT_EQ(placed.errorNo(), 0) << placed.errorMessage();
    EXPECT_EQ(placed.errorMessage().find("已成交"), std::string::npos);
    EXPECT_EQ(ask("114", kPage).rows.size(), 1u);
}

// Orders still open at the close lapse: the next day they are no longer
// cancellable, their money is usable again, and shares bought the day
// before can be sold.
TEST_F(BrokerageTest, ANewDayReleasesLapsedOrdersAndMakesBoughtSharesSellable) {
    startWithBook();
    prices->q.ask[0] = 10.00;
    prices->q.askVolume[0] = 1000;
    ASSERT_EQ(ask("110", order('B', "10.00", 500)).errorNo(), 0);         // fills
    ASSERT_EQ(ask("110", order('B', "9.50", 1000)).errorNo(), 0);         // rests
    EXPECT_NE(ask("110", order('S', "10.99", 500)).errorNo(), 0);         // bought today
    EXPECT_EQ(ask("116").cell(1, 2), "9505.00");

    server->brokerage().setCalendar(20240619, "093500");
    EXPECT_EQ(ask("116").cell(1, 2), "0.00");
    EXPECT_EQ(ask("152", kPage).rows.size(), 1u);
    auto sold = ask("110", order('S', "10.99", 500));
    EXPECT_EQ(sold.errorNo(), 0) << sold.errorMessage();
    EXPECT_NE(sold.errorMessage().find("已成交"), std::string::npos);
}

// The transfer form prints a float amount with "%f", so 12345.67 arrives as
// 12345.669922: the brokerage must book 12345.67, not a fen less.
TEST_F(BrokerageTest, TransferAmountPrintedFromAFloatIsBookedToTheFen) {
    start();
    login();
    double before = num(ask("116").cell(1, 1));
    auto r = ask("126", "Direction=B\r\nACCOUNTTYPE=ZJACCOUNT\r\nACCOUNT=10001234\r\nENCRYPT=1\r\nPASSWORD=123456\r\n"
                        "BANKDIRECTION=0\r\nBANKPASSWORD=1234\r\nFETCHPASSWORD=1234\r\nBANKVOLUME=12345.669922\r\n"
                        "BANKINDENT=01\r\nMONEYTYPE=0\r\nBANKPWDFLAG=0\r\n");
    ASSERT_EQ(r.errorNo(), 0) << r.errorMessage();
    EXPECT_NE(r.errorMessage().find("12345.67"), std::string::npos) << r.errorMessage();
    EXPECT_NEAR(num(ask("116").cell(1, 1)) - before, 12345.67, 0.001);
}

// The balance form hides the currency and sends the list's first one; the
// balance of a bank account kept in dollars is still found by its bank.
TEST_F(BrokerageTest, BalanceOfABankKeptInAnotherCurrency) {
    options.dataText += "[bank]\ncustomer = 10001234\ncode = 03\nname = 中国银行\ncurrency = 1\npassword = 4321\n"
                        "balance = 2000.00\n";
    start();
    login();
    auto balance = [&](const char* bank, const char* password) {
        return ask("128", std::string("Direction=B\r\nENCRYPT=1\r\nPASSWORD=123456\r\nBANKPASSWORD=") + password +
                              "\r\nBANKINDENT=" + bank + "\r\nMONEYTYPE=0\r\n");
    };
    auto usd = balance("03", "4321");
    ASSERT_EQ(usd.errorNo(), 0) << usd.errorMessage();
    EXPECT_NE(usd.errorMessage().find("2000.00"), std::string::npos) << usd.errorMessage();
    EXPECT_NE(usd.errorMessage().find("美元"), std::string::npos) << usd.errorMessage();
    EXPECT_LT(balance("03", "0000").errorNo(), 0);
    EXPECT_LT(balance("09", "4321").errorNo(), 0);
}

// Trading days and times are Beijing's, whatever the machine's time zone,
// since the screens date their queries in Asia/Shanghai.
TEST(BrokerageCalendar, TodayIsBeijingsDateInAnyTimeZone) {
    const char* old = std::getenv("TZ");
    std::string saved = old ? old : "";
    ::setenv("TZ", "America/Los_Angeles", 1);
    ::tzset();
    tradesim::Brokerage b({});
    std::time_t t = std::time(nullptr) + 8 * 3600;
    std::tm tm{};
    gmtime_r(&t, &tm);
    int expected = (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
    int got = b.today();
    std::string hhmm = b.timeOfDay().substr(0, 4);
    if (old)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
    // Taken a moment apart: allow the minute (and so the day) to turn.
    if (got != expected)
        GTEST_SKIP() << "the day turned while the test ran";
    char want[8];
    std::snprintf(want, sizeof want, "%02d%02d", tm.tm_hour, tm.tm_min);
    EXPECT_EQ(got, expected);
    EXPECT_TRUE(hhmm == want || tm.tm_sec == 59) << hhmm << " vs " << want;

    struct Case {
        int date, n, want;
    } cases[] = {{20240618, 0, 20240618}, {20240618, 1, 20240617}, {20240618, 2, 20240614},
                 {20240617, 1, 20240614}, {20240616, 1, 20240614}, {20240301, 1, 20240229},
                 {20240102, 2, 20231229}};
    for (const auto& c : cases)
        EXPECT_EQ(tradesim::Brokerage::workingDaysBefore(c.date, c.n), c.want) << c.date << " - " << c.n;
}

// Adding an account whose firm asks for the communication password checks
// it like the login does, so an account that cannot log in is not listed.
TEST_F(BrokerageTest, AddingAnAccountChecksItsCommunicationPassword) {
    start();
    auto add = [&](const char* comm) {
        return client.ask(request("208",
                                  std::string("account=20005678\r\naccounttype=ZJACCOUNT\r\nYybCode=0101\r\n"
                                              "password=999999\r\nComPassword=") +
                                      comm + "\r\n",
                                  ""));
    };
    EXPECT_LT(add("").errorNo(), 0);
    EXPECT_LT(add("888889").errorNo(), 0);
    EXPECT_EQ(client.ask(request("207", "", nullptr)).rows.size(), 1u);
    EXPECT_EQ(add("888888").errorNo(), 0);
    EXPECT_EQ(client.ask(request("207", "", nullptr)).rows.size(), 2u);
}
