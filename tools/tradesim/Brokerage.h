#pragma once
#include "DataFile.h"
#include "PriceSource.h"
#include "Reply.h"
#include "Request.h"
#include "SessionClock.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tradesim {

// Money is kept in fen (1/100 yuan), prices in 1/10000 yuan, fund shares in
// 1/100 share, stock volumes in shares.
using Fen = long long;
using PriceUnits = long long;

// A small brokerage: its customers, their money, securities and funds, and
// the answer to every trading action the client sends.
class Brokerage {
public:
    struct Options {
        std::uint64_t seed = 1;
        // Trading day as YYYYMMDD and time of day as HHMMSS text; 0 / empty:
        // Beijing time now.
        int today = 0;
        std::string timeOfDay;
        // Refuse, with -204007, requests whose Token is not the one issued.
        bool checkToken = true;
        double priceStepSeconds = 60;
    };

    static constexpr long kErrTokenInvalid = -204007;
    static constexpr long kErrRefused = -1;   // a request the business refuses
    static constexpr long kErrMalformed = -2; // a request that cannot be understood
    static constexpr long kErrOutsideHours = -51; // an order outside the trading sessions

    struct Shareholder {
        std::string account;
        std::string type;   // SHACCOUNT, SZACCOUNT ...
        std::string market; // SH or SZ
        bool main = true;
    };
    struct Holding {
        std::string holder;
        std::string code;
        std::string name;
        long long volume = 0;
        long long frozen = 0;      // under sell orders
        long long boughtToday = 0; // not sellable before the next day
        PriceUnits cost = 0;
    };
    struct Order {
        std::string contract;
        int date = 0;
        std::string time;
        std::string holder;
        std::string code;
        std::string name;
        char direction = 'B';
        std::string business; // shown name of the business
        PriceUnits price = 0;
        int decimals = 2;
        long long volume = 0;
        long long filled = 0;
        int status = 0; // 0 resting (partly filled when `filled` > 0), 1 filled, 2 cancelled (partly when filled)
        Fen frozen = 0; // cash frozen by a resting buy
        int currency = 0;
        std::uint64_t book = ~0ull; // the book it was last matched against (none yet)
    };
    struct Deal {
        std::string dealNo;
        std::string contract;
        int date = 0;
        std::string time;
        std::string holder;
        std::string code;
        std::string name;
        char direction = 'B';
        PriceUnits price = 0;
        int decimals = 2;
        long long volume = 0;
        Fen amount = 0;
        Fen commission = 0;
        Fen stampTax = 0;
        int currency = 0;
    };
    struct Cash {
        Fen balance = 0;
        Fen frozen = 0;
        Fen usable() const { return balance - frozen; }
    };
    struct Bank {
        std::string code;
        std::string name;
        int currency = 0;
        std::string password;
        bool noPassword = false; // transfers in need no bank password
        Fen balance = 0;
    };
    struct Transfer {
        int date = 0;
        std::string time;
        std::string bank;
        std::string business;
        int currency = 0;
        Fen amount = 0;
        std::string status;
        std::string serial;
    };
    struct Flow {
        int date = 0;
        std::string business;
        int currency = 0;
        Fen amount = 0;
        Fen balance = 0;
        std::string code;
        std::string name;
        std::string note;
    };
    struct Allotment {
        int date = 0;
        std::string holder;
        std::string code;
        std::string name;
        std::string first;
        long long count = 0;
    };
    struct FundAccount {
        std::string company;
        std::string account;
        int date = 0;
    };
    struct FundHolding {
        std::string code;
        long long shares = 0; // 1/100 share
        long long frozen = 0;
        int mode = 0; // 0 reinvest as shares, 1 cash
    };
    struct FundOrder {
        std::string contract;
        int date = 0;
        std::string time;
        std::string code;
        std::string business; // 认购, 申购, 赎回, 转换
        Fen amount = 0;
        long long shares = 0;
        std::string status; // 已报, 已撤, 已确认 (the next trading day)
        std::string account;
        std::string company;
        bool byAmount = true;
        std::string target; // a conversion's fund
        // What cancelling gives back (the money of a purchase).
        Fen cashEffect = 0;
    };
    struct WealthHolding {
        std::string product;
        long long shares = 0; // 1/100 share
    };
    struct Customer {
        std::string account; // the capital account the customer logs in with
        std::string type = "ZJACCOUNT";
        std::string branch;
        std::string name;
        std::string tradePassword;
        std::string fundPassword;
        std::string commPassword; // empty: none asked
        std::string servicePassword;
        std::string queryPassword; // wealth-product query password
        std::string idCard;
        std::map<std::string, std::string> info; // customer data fields by name
        bool listed = true;
        int tradingDay = 0; // the day its orders and holdings were last brought up to date
        Cash cash[3];
        std::vector<Shareholder> holders;
        std::vector<Holding> holdings;
        std::vector<Order> orders;
        std::vector<Deal> deals; // today's and past ones
        std::vector<Bank> banks;
        std::vector<Transfer> transfers;
        std::vector<Flow> flows;
        std::vector<Allotment> allotments;
        std::vector<FundAccount> fundAccounts;
        std::vector<FundHolding> fundHoldings;
        std::vector<FundOrder> fundOrders;
        std::vector<WealthHolding> wealth;
    };
    struct Firm {
        std::string code;
        std::string name;
        bool commPassword = false;
    };
    struct Branch {
        std::string firm;
        std::string code;
        std::string name;
    };
    struct FundCompany {
        std::string code;
        std::string name;
    };
    struct Fund {
        std::string code;
        std::string name;
        std::string company;
        std::string state; // 正常, 认购期, 暂停申购, 暂停赎回
        PriceUnits nav = 10000;
        int navDate = 0;
    };
    struct Product {
        std::string code;
        std::string name;
        std::string company;
        std::string kind;
        PriceUnits nav = 10000;
        PriceUnits accumulated = 10000;
        int days = 60;
        std::string state;
    };
    struct InfoNode {
        std::string id;
        std::string parent;
        std::string title;
        bool menu = false;
        std::string date;
        std::string source;
        std::string text;
    };

    // Takes in the quote market's fund companies and funds: a fund of the
    // same code is replaced, the others are added.
    void adoptFunds(const std::vector<FundCompany>& companies, const std::vector<Fund>& funds);
    // A fund's net value of a day, and the latest published one (the day
    // before, until today's close) with its date.
    long long navOn(const Fund& f, int yyyymmdd);
    long long latestNav(const Fund& f, int* date);

    explicit Brokerage(Options options);
    ~Brokerage();

    // Replaces the whole state by the data file's; false (with the reasons)
    // when the file holds no usable customer.
    bool load(const DataFile& data, std::string* error);

    // The price source; the default is SeededPrices over the data file's
    // securities with the options' seed.
    void setPriceSource(std::shared_ptr<PriceSource> source);
    PriceSource& prices();

    // Answers one request; the account list belongs to its "from" value.
    Reply answer(const Request& request);

    // Inspection (tests, the log).
    const Customer* customer(const std::string& account) const;
    Customer* customer(const std::string& account);
    std::string cipherKey() const { return m_cipherKey; }
    // YYYYMMDD and HHMMSS in Beijing time unless the options fix them.
    void setCalendar(int today, std::string timeOfDay) {
        m_options.today = today;
        m_options.timeOfDay = std::move(timeOfDay);
    }
    int today() const;
    std::string timeOfDay() const;
    // The clock (and calendar) trading goes by; nullptr: the options' or the machine's.
    void setClock(std::shared_ptr<SessionClock> clock) { m_clock = std::move(clock); }
    bool isTradingDate(int yyyymmdd) const;
    int nextTradingDate(int yyyymmdd) const;
    // Inside a session of a trading day (09:30-11:30, 13:00-15:00).
    bool inTradingHours() const;
    static std::tm exchangeTime();
    // The date n working days (Monday to Friday) before a YYYYMMDD date.
    static int workingDaysBefore(int date, int n);
    std::optional<std::string> customerOfToken(const std::string& token) const;

    // Text helpers shared by the handlers.
    static std::string money(Fen fen);
    static std::string price(PriceUnits p, int decimals);
    static std::string shares(long long hundredths);
    static bool parseMoney(const std::string& text, Fen& out);
    static bool parsePrice(const std::string& text, PriceUnits& out);
    static std::string currencyName(int currency);
    static std::string marketOf(const std::string& code);
    static int currencyOf(const std::string& code);
    // a * b / d without overflow (d > 0), held to the 64-bit range.
    static long long mulDiv(long long a, long long b, long long d);
    // The money of a volume at a price, rounded to the fen.
    static Fen amountOf(PriceUnits p, long long volume);

private:
    using Handler = void (Brokerage::*)(const Request&, Reply&);
    struct Route {
        Handler handler;
        bool needsLogin;
    };

    // Common steps.
    Customer* authorise(const Request& q, Reply& r);
    void paged(Reply& r, const Request& q, Reply::Row titles, std::vector<Reply::Row> rows);
    static bool inRange(int date, const Request& q, const char* beginKey = "BeginDate", const char* endKey = "EndDate");
    std::string nextSerial(const char* prefix);
    std::string newToken();
    std::vector<std::string>& clientList();
    void matchOrders(Customer& c);
    // Fund orders reported before today's trading day are confirmed at the
    // net value of their own day.
    void confirmFundOrders(Customer& c);
    // The date n trading days before a date.
    int tradingDaysBefore(int date, int n) const;
    // Deals `volume` of the order at `at`.
    bool fill(Customer& c, Order& o, PriceUnits at, long long volume);
    // Deals what the book's crossing levels show, at their prices.
    void matchAgainst(Customer& c, Order& o, const PriceQuote& q);
    // What a buy of `volume` at `price` freezes: the money and its commission.
    Fen buyNeed(PriceUnits price, long long volume) const;
    void addFlow(Customer& c, const std::string& business, int currency, Fen amount, const std::string& code,
                 const std::string& name, const std::string& note);
    Fen commission(Fen amount) const;
    std::optional<PriceQuote> quoteOf(const std::string& code);
    const Fund* fund(const std::string& code) const;
    const FundCompany* fundCompany(const std::string& code) const;
    FundHolding* fundHolding(Customer& c, const std::string& code);
    FundHolding& fundHoldingOrNew(Customer& c, const std::string& code);
    // The fund an order names (FUNDCODE, checked against JJDJGSDM when sent);
    // nullptr with the refusal set on `r`.
    const Fund* orderedFund(const Request& q, Reply& r) const;
    // A fund order just reported, with a new contract number.
    FundOrder newFundOrder(const std::string& code, const std::string& business);
    const FundAccount* fundAccountAt(const Customer& c, const std::string& company) const;
    const Product* product(const std::string& code) const;
    Fen marketValue(const Customer& c, int currency);

    // Accounts and login.
    void onLogin(const Request&, Reply&);
    void onAccountList(const Request&, Reply&);
    void onFirms(const Request&, Reply&);
    void onBranches(const Request&, Reply&);
    void onAddAccount(const Request&, Reply&);
    void onDeleteAccount(const Request&, Reply&);
    void onTradingPassword(const Request&, Reply&);
    void onCommPassword(const Request&, Reply&);
    void onServicePassword(const Request&, Reply&);
    // Securities.
    void onOrder(const Request&, Reply&);
    void onQuantity(const Request&, Reply&);
    void onFunds(const Request&, Reply&);
    void onHoldings(const Request&, Reply&);
    void onTodayOrders(const Request&, Reply&);
    void onCancellable(const Request&, Reply&);
    void onBatchWithdraw(const Request&, Reply&);
    void onTodayDeals(const Request&, Reply&);
    void onPastDeals(const Request&, Reply&);
    void onDelivery(const Request&, Reply&);
    void onShareholders(const Request&, Reply&);
    void onAllotments(const Request&, Reply&);
    void onCashFlow(const Request&, Reply&);
    void onExchangeFundOrder(const Request&, Reply&);
    // Bank.
    void onBankTransfer(const Request&, Reply&);
    void onBankHistory(const Request&, Reply&);
    void onBankBalance(const Request&, Reply&);
    // Open-end funds and wealth products.
    void onFundInfo(const Request&, Reply&);
    void onFundMoney(const Request&, Reply&);
    void onFundHoldings(const Request&, Reply&);
    void onFundBuy(const Request&, Reply&);
    void onFundRedeem(const Request&, Reply&);
    void onFundConvert(const Request&, Reply&);
    void onFundCancel(const Request&, Reply&);
    void onFundOrders(const Request&, Reply&);
    void onFundHistory(const Request&, Reply&);
    void onFundCompanies(const Request&, Reply&);
    void onFundAccounts(const Request&, Reply&);
    void onFundOpen(const Request&, Reply&);
    void onFundClose(const Request&, Reply&);
    void onDividendMode(const Request&, Reply&);
    void onCustomerDataWrite(const Request&, Reply&);
    void onCustomerDataRead(const Request&, Reply&);
    void onWealthAccount(const Request&, Reply&);
    void onWealthService(const Request&, Reply&);
    void onWealthCustomer(const Request&, Reply&);
    // Information (no login).
    void onInformation(const Request&, Reply&);
    void wealthList(const Request&, Reply&);
    void wealthSeries(const std::string& code, Reply&);

    void fundOrderRows(const Customer& c, const Request& q, Reply& r, bool onlyCancellable, bool today, bool deals);
    std::vector<Reply::Row> infoRows(const std::vector<const InfoNode*>& nodes) const;
    std::vector<const InfoNode*> childrenOf(const std::string& id) const;
    const InfoNode* infoNode(const std::string& id) const;
    std::vector<InfoNode> f10Items(const std::string& code);

    Options m_options;
    std::map<std::string, Route> m_routes;
    std::string m_cipherKey;
    std::vector<Customer> m_customers;
    std::vector<Firm> m_firms;
    std::vector<Branch> m_branches;
    std::vector<std::pair<std::string, std::string>> m_accountTypes;
    std::vector<SeededPrices::Security> m_securities;
    std::vector<FundCompany> m_fundCompanies;
    std::vector<Fund> m_funds;
    std::vector<Product> m_products;
    std::vector<InfoNode> m_info;
    std::vector<std::pair<std::string, std::string>> m_f10; // title, text template
    std::shared_ptr<PriceSource> m_prices;
    std::shared_ptr<SessionClock> m_clock;
    std::map<std::string, std::string> m_tokens;               // token -> customer account
    std::map<std::string, std::vector<std::string>> m_clients; // client id -> listed accounts
    std::map<std::string, long long> m_serials;
    std::uint64_t m_tokenCounter = 0;
    Customer* m_current = nullptr; // the customer of the request being answered
    std::string m_client;          // its client id ("from")
    Fen m_minCommission = 500;
    double m_commissionRate = 0.0003;
    double m_stampRate = 0.001;
};

} // namespace tradesim
