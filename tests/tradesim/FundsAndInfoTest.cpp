// Open-end funds, wealth products with their binary value series, and the
// information menus that need no login.
#include "ServerFixture.h"

#include "tradesim/TextCodec.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace tradesim_test;

namespace {

// Assembles four bytes with the lowest first: 04 29 00 00 gives 0x2904, which is 10500. The cast
// to unsigned char keeps a byte of 0x80 or more from spreading its sign over the higher bits. The
// position is not checked here, so a caller must know the size of the data first.
std::int32_t i32At(const std::string& b, std::size_t at) {
    std::uint32_t u = 0;
    for (int k = 0; k < 4; ++k)
        u |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + static_cast<std::size_t>(k)])) << (8 * k);
    return static_cast<std::int32_t>(u);
}

// The reply names its own column numbers, so a test that goes through here follows the layout the
// server announces instead of a fixed one. Text that does not begin with a number gives 0, and the
// comparison then reads column 0.
std::size_t col(const ParsedReply& r, const char* field) {
    return static_cast<std::size_t>(std::atoi(r.get(field).c_str()));
}

// An information request as the client writes it: body, the request number
// in the middle, the menu lines, then the information header.
std::string infoRequest(const std::string& action, const std::string& code, const std::string& menu, int start,
                        long long reqno) {
    std::string t = "Action=" + action + "\r\n";
    // An empty code drops the whole StockCode line, while an empty menu is still sent below as an
    // empty HsString line.
    if (!code.empty())
        t += "StockCode=" + code + "\r\n";
    // StartPos means the position of the article when the menu line names one. MaxCount stays 1
    // even for menus, and a menu of two entries still comes back whole.
    t += "MaxCount=1\r\nStartPos=" + std::to_string(start) + "\r\nReqno=" + std::to_string(reqno) + "\r\n";
    t += "HsString=" + menu + "\r\nVolume=19\r\n";
    t += "DeviceType=0\r\nMobileType=3\r\nfrom=test-client\r\nIphoneKey=11\r\n";
    return t;
}

} // namespace

using TradesimFunds = SimFixture;

// Follows one purchase through order, cancel, second order and confirmation. The steps depend on
// each other: the cancel needs values from the order query, and the shares appear after the
// calendar has moved.
TEST_F(TradesimFunds, FundPurchaseIsAnsweredWithTheFieldsItsScreenReads) {
    start();
    login();
    // The company code may be left empty when asking about a fund. The answer supplies it as 98,
    // which the later orders send along.
    auto info = ask("145", "FUNDCODE=110011\r\nJJDJGSDM=\r\n");
    ASSERT_EQ(info.rows.size(), 2u);
    EXPECT_EQ(info.cell(1, col(info, "JJMCIndex")), "测试成长混合");
    EXPECT_EQ(info.cell(1, col(info, "JJGSDM")), "98");
    EXPECT_EQ(info.cell(1, col(info, "JJStateIndex")), "正常");
    EXPECT_EQ(info.cell(1, col(info, "PriceIndex")), "2.0000");
    EXPECT_LT(ask("145", "FUNDCODE=999999\r\nJJDJGSDM=\r\n").errorNo(), 0);

    // Balance before the order, the base for the two checks of column 3 below.
    auto money = ask("132", "StartPos=0\r\nMaxCount=200\r\n");
    EXPECT_EQ(money.cell(money.rows.size() - 1, col(money, "UsableIndex")), "100000.00");

    auto buy = ask("139", "FUNDCODE=110011\r\nJJDJGSDM=98\r\nMONEY=5000\r\n");
    EXPECT_EQ(buy.errorNo(), 0);
    EXPECT_FALSE(buy.errorMessage().empty());
    // The money is taken when the order is placed, not at confirmation: 100000 - 5000 = 95000.
    EXPECT_EQ(ask("132", "StartPos=0\r\nMaxCount=200\r\n").cell(1, 3), "95000.00");

    // The shares come with the confirmation, the next trading day.
    EXPECT_EQ(ask("137", "StartPos=0\r\nMaxCount=200\r\n").rows.size(), 1u);

    // Row 0 holds the titles, so two rows mean one order. Its contract number, fund account and
    // date are what the cancel has to quote.
    auto orders = ask("134", "StartPos=0\r\nMaxCount=10\r\nVolume=10\r\n");
    ASSERT_EQ(orders.rows.size(), 2u);
    EXPECT_EQ(orders.cell(1, col(orders, "DrawIndex")), "1");
    EXPECT_EQ(orders.cell(1, col(orders, "AmountIndex")), "5000.00");

    // Cancelling gives the money back and takes the shares away.
    std::string cancel = "ContactID=" + orders.cell(1, col(orders, "ContactIndex")) + "\r\nFundAccount=" +
                         orders.cell(1, col(orders, "JJAccountIndex")) + "\r\nENTRUSTDATE=" +
                         orders.cell(1, col(orders, "DateIndex")) + "\r\nJJDJGSDM=98\r\n";
    EXPECT_EQ(ask("141", cancel).errorNo(), 0);
    EXPECT_EQ(ask("132", "StartPos=0\r\nMaxCount=200\r\n").cell(1, 3), "100000.00");
    EXPECT_EQ(ask("137", "StartPos=0\r\nMaxCount=200\r\n").rows.size(), 1u);
    // The same cancel a second time must fail, or the 5000 would be paid back twice.
    EXPECT_LT(ask("141", cancel).errorNo(), 0);
    EXPECT_EQ(ask("157", "StartPos=0\r\nMaxCount=10\r\n").get("MaxCount"), "0");

    // Bought again and confirmed the next trading day at the day's net value.
    ASSERT_EQ(ask("139", "FUNDCODE=110011\r\nJJDJGSDM=98\r\nMONEY=5000\r\n").errorNo(), 0);
    // Moving the calendar forward a day is what confirms the order. At a net value of 2.0000 the
    // 5000 buys 2500.00 shares, with nothing deducted.
    server->brokerage().setCalendar(20240619, "093100");
    auto holdings = ask("137", "StartPos=0\r\nMaxCount=200\r\n");
    ASSERT_EQ(holdings.rows.size(), 2u);
    EXPECT_EQ(holdings.cell(1, col(holdings, "FundCodeIndex")), "110011");
    EXPECT_EQ(holdings.cell(1, col(holdings, "JJKYIndex")), "2500.00");
    EXPECT_EQ(holdings.cell(1, col(holdings, "CurrentSet")), "红利再投资");
    // The range covers both the order day and the confirmation day. Two purchases were placed in
    // it, but the cancelled one is not counted.
    auto confirmed = ask("136", "StartPos=0\r\nMaxCount=10\r\nBeginDate=20240618\r\nEndDate=20240619\r\n");
    EXPECT_EQ(confirmed.get("MaxCount"), "1");
}

TEST_F(TradesimFunds, ACancelChecksEveryFieldItIsGiven) {
    start();
    login();
    ASSERT_EQ(ask("139", "FUNDCODE=110011\r\nJJDJGSDM=98\r\nMONEY=1000\r\n").errorNo(), 0);
    auto orders = ask("134", "StartPos=0\r\nMaxCount=10\r\nVolume=10\r\n");
    ASSERT_EQ(orders.rows.size(), 2u);
    std::string contract = "ContactID=" + orders.cell(1, col(orders, "ContactIndex")) + "\r\n";
    // Each round pairs the right contract number with one wrong field and leaves the others out,
    // so a single mismatch has to be enough for a refusal.
    for (const char* wrong : {"FundAccount=98999\r\n", "ENTRUSTDATE=20240617\r\n", "JJDJGSDM=97\r\n", "FUNDCODE=110012\r\n"})
        EXPECT_LT(ask("141", contract + wrong).errorNo(), 0) << wrong;
    EXPECT_LT(ask("143", "ACCOUNTS=99999999\r\nOFUNDCODE=110011\r\nIFUNDCODE=110099\r\nVolume=1\r\n").errorNo(), 0);
    // With matching values the cancel goes through, which also shows that the refused attempts
    // left the order open.
    EXPECT_EQ(ask("141", contract + "FundAccount=98001\r\nENTRUSTDATE=20240618\r\nJJDJGSDM=98\r\n").errorNo(), 0);
}

TEST_F(TradesimFunds, FundOrdersFollowTheFundStateAndTheAccounts) {
    start();
    login();
    // Each row breaks one condition: a purchase of the fund still in its offering period, a
    // subscription to the one past it, another company's code, a zero amount, one unit more than
    // the 100000 available, and a redemption with no shares held.
    struct Case {
        const char* action;
        const char* body;
        const char* message;
    } refused[] = {
        {"139", "FUNDCODE=110099\r\nJJDJGSDM=98\r\nMONEY=100\r\n", "不能申购"},
        {"144", "FUNDCODE=110011\r\nJJDJGSDM=98\r\nMONEY=100\r\n", "不能认购"},
        {"139", "FUNDCODE=110011\r\nJJDJGSDM=97\r\nMONEY=100\r\n", "基金公司代码错误"},
        {"139", "FUNDCODE=110011\r\nJJDJGSDM=98\r\nMONEY=0\r\n", "金额无效"},
        {"139", "FUNDCODE=110011\r\nJJDJGSDM=98\r\nMONEY=100001\r\n", "可用资金不足"},
        {"140", "FUNDCODE=110011\r\nJJDJGSDM=98\r\nPrice=10\r\n", "可用份额不足"},
    };
    for (const auto& c : refused) {
        auto r = ask(c.action, c.body);
        EXPECT_LT(r.errorNo(), 0) << c.action << " " << c.message;
        // The expected text is looked up as a part of the message, so the server may put more
        // words around it.
        EXPECT_NE(r.errorMessage().find(c.message), std::string::npos) << r.errorMessage();
    }
    // Subscription in the offering period, then redemption of part of it
    // (the shares travel in the "Price" line), conversion and dividend mode.
    // Each is confirmed the next trading day.
    EXPECT_EQ(ask("144", "FUNDCODE=110099\r\nJJDJGSDM=98\r\nMONEY=1000\r\n").errorNo(), 0);
    EXPECT_EQ(ask("139", "FUNDCODE=110011\r\nJJDJGSDM=98\r\nMONEY=2000\r\n").errorNo(), 0);
    // The redemption and conversion below need confirmed shares. The day change turns the 2000
    // paid into 1000 shares at 2.0.
    server->brokerage().setCalendar(20240619, "100000");
    EXPECT_EQ(ask("140", "FUNDCODE=110011\r\nJJDJGSDM=98\r\nPrice=400\r\n").errorNo(), 0);
    EXPECT_EQ(ask("143", "ACCOUNTS=10001234\r\nOFUNDCODE=110011\r\nIFUNDCODE=110099\r\nVolume=100\r\n").errorNo(), 0);
    EXPECT_EQ(ask("142", "JJDJGSDM=98\r\nFUNDCODE=110011\r\nFHTYPE=1\r\n").errorNo(), 0);
    // The shares of the two open orders count as used: 1000 - 400 - 100 leaves 500, so 600 is
    // refused although all 1000 are still held.
    EXPECT_LT(ask("140", "FUNDCODE=110011\r\nJJDJGSDM=98\r\nPrice=600\r\n").errorNo(), 0); // held back
    // A second day change settles the redemption and the conversion, which were placed after the
    // first one.
    server->brokerage().setCalendar(20240620, "100000");
    auto holdings = ask("137", "StartPos=0\r\nMaxCount=10\r\nVolume=10\r\n");
    ASSERT_EQ(holdings.rows.size(), 3u);
    EXPECT_EQ(holdings.cell(1, 1), "110099");
    EXPECT_EQ(holdings.cell(1, 2), "1200.00"); // 1000 subscribed + 100 x 2.0 / 1.0 converted
    EXPECT_EQ(holdings.cell(2, 2), "500.00");  // 1000 bought - 400 redeemed - 100 converted
    EXPECT_EQ(holdings.cell(2, col(holdings, "CurrentSet")), "现金分红");

    // Opening an account at a company, listing companies and accounts.
    EXPECT_LT(ask("153", "JJDJGSDM=98\r\nACTION_IN=0\r\nJJTADM=\r\n").errorNo(), 0); // already open
    auto companies = ask("154", "StartPos=0\r\nMaxCount=10\r\nVolume=10\r\n");
    ASSERT_EQ(companies.rows.size(), 2u);
    EXPECT_EQ(companies.cell(1, col(companies, "JJGSMC")), "测试基金");
    EXPECT_EQ(ask("149", "StartPos=0\r\nMaxCount=10\r\n").cell(1, 2), "98001");
}

// One action both reads and writes: Direction 0 returns the stored data and Direction 1 changes
// it. Account and password travel in every request, on top of the session token.
TEST_F(TradesimFunds, CustomerDataReadAndChange) {
    start();
    login();
    std::string who = "Account=10001234\r\npassword=123456\r\nPASSWORDTYPE=tradePwd\r\n";
    auto read = ask("13", "Direction=0\r\n" + who);
    EXPECT_EQ(read.get("Direction"), "0");
    EXPECT_EQ(read.get("Name"), "林晓");
    EXPECT_EQ(read.get("IDCard"), "310101198001010011");
    EXPECT_EQ(read.get("city"), "上海市");
    auto write = ask("13", "Direction=1\r\n" + who +
                               "MobileCode=13900000009\r\nemail=\r\nstate=浙江\r\ncity=杭州市\r\nstreet=\r\n");
    EXPECT_EQ(write.get("Direction"), "1");
    // A fresh read shows that the change was stored and not merely echoed by the write.
    auto again = ask("13", "Direction=0\r\n" + who);
    EXPECT_EQ(again.get("MobileCode"), "13900000009");
    EXPECT_EQ(again.get("city"), "杭州市");
    // A wrong password is refused even though the session is logged in.
    EXPECT_LT(ask("13", "Direction=0\r\nAccount=10001234\r\npassword=0\r\nPASSWORDTYPE=tradePwd\r\n").errorNo(), 0);

    // The wealth-product forms need no trading login: card and query password.
    auto change = client.ask(request("11", "Account=310101198001010011\r\npassword=222222\r\nNewPassword=232323\r\n",
                                     ""));
    EXPECT_EQ(change.errorNo(), 0);
    EXPECT_EQ(change.get("Action"), "11");
    // This request has to come after the change above, because it identifies itself with the new
    // password. Its account lines follow the header, unlike those of the password change.
    auto account =
        client.ask(request("10", "StartPos=0\r\nMaxCount=10\r\nVolume=10\r\n", "") +
                   "Account=310101198001010011\r\npassword=232323\r\n");
    EXPECT_EQ(account.errorNo(), 0);
    EXPECT_EQ(account.cell(0, 0), "客户姓名");
}

TEST_F(TradesimFunds, WealthProductListAndTheBinaryValueSeries) {
    start();
    // The list and the series share Action 80; the menu line follows the
    // header, and no login is needed.
    auto list = client.ask(request("80", "StartPos=0\r\nMaxCount=10\r\nVolume=10\r\n", "") + "HsString=WYLC\r\n");
    // Direction 2 marks the list. The series answer below must not carry it, as both come from the
    // same action.
    EXPECT_EQ(list.get("Direction"), "2");
    ASSERT_EQ(list.rows.size(), 2u);
    EXPECT_EQ(list.cell(1, 0), "稳盈1号");
    EXPECT_EQ(list.cell(1, 4), "KL0001");

    auto series =
        client.ask(request("80", "StartPos=0\r\nMaxCount=10\r\nVolume=10\r\n", "") + "HsString=WYLC.KL0001\r\n");
    EXPECT_NE(series.get("Direction"), "2");
    ASSERT_TRUE(series.hasBinary);
    const std::string& b = series.binary;
    // The head takes 36 bytes, followed by 30 records of 12 bytes, 396 in all. Each record is
    // three 32-bit numbers: the date at 36, the value at 40 and the accumulated value at 44, plus
    // 12 for each record before it. The size is asserted because the reads below do not check
    // their positions.
    ASSERT_EQ(b.size(), 36u + 12u * 30u);
    // A zero byte inside the data shows that the reply was not cut off there as a C string would
    // be.
    EXPECT_NE(b.find('\0'), std::string::npos);
    EXPECT_EQ(b.substr(0, 6), "KL0001");
    std::string name;
    // The name starts at byte 6 and ends at the next zero byte. It is not sent as UTF-8, so it has
    // to be converted before the comparison.
    ASSERT_TRUE(tradesim::TextCodec::toUtf8(b.substr(6, b.find('\0', 6) - 6), name));
    EXPECT_EQ(name, "稳盈1号");
    // Working days before 2024-06-18, oldest first; the last value is the
    // product's net value, the accumulated value 0.05 above it.
    EXPECT_EQ(i32At(b, 36 + 12 * 29), 20240617);
    // The record before Monday the 17th is Friday the 14th, so the weekend is skipped.
    EXPECT_EQ(i32At(b, 36 + 12 * 28), 20240614);
    // Values are whole numbers scaled by 10000: 10500 stands for 1.05 and 11000 for 1.10.
    EXPECT_EQ(i32At(b, 40 + 12 * 29), 10500);
    EXPECT_EQ(i32At(b, 44 + 12 * 29), 11000);
    // Strictly rising dates rule out both a wrong order and a repeated day.
    for (int k = 1; k < 30; ++k)
        EXPECT_GT(i32At(b, 36 + 12 * static_cast<std::size_t>(k)), i32At(b, 36 + 12 * static_cast<std::size_t>(k - 1)));
    // The bytes sit flush between the tags with one separator after.
    std::size_t open = series.raw.find("<GRID0>");
    // The opening tag is 7 characters long, so the data must begin right after it, and the closing
    // tag must follow the last byte with no line break between.
    EXPECT_EQ(series.raw.substr(open + 7, b.size()), b);
    EXPECT_EQ(series.raw.substr(open + 7 + b.size(), 8), "</GRID0>");

    EXPECT_LT(client.ask(request("80", "StartPos=0\r\n", "") + "HsString=WYLC.NOPE\r\n").errorNo(), 0);
}

TEST_F(TradesimFunds, InformationMenusAndArticlesWithoutLogin) {
    start();
    // An empty menu line asks for the top menu.
    auto top = client.ask(infoRequest("80", "", "", 0, 1));
    EXPECT_EQ(top.get("IphoneKey"), "11");
    ASSERT_EQ(top.rows.size(), 1u); // no title row: every row is an entry
    EXPECT_EQ(top.cell(0, 0), "1001");
    EXPECT_EQ(top.cell(0, 1), "市场快讯");
    // Column 4 is 1 for an entry that opens another menu and 0 for an article, as the check on
    // 100102 shows. The (2) in the next column matches the two entries found inside.
    EXPECT_EQ(top.cell(0, 4), "1");
    EXPECT_EQ(top.cell(0, 5), "(2)");

    auto menu = client.ask(infoRequest("80", "", "1001", 0, 2));
    EXPECT_EQ(menu.get("MaxCount"), "2");
    ASSERT_EQ(menu.rows.size(), 2u);
    EXPECT_EQ(menu.cell(1, 0), "100102");
    EXPECT_EQ(menu.cell(1, 4), "0");

    // An article is read at a position: 1 is itself, 2 the next one.
    auto first = client.ask(infoRequest("80", "", "100101", 1, 3));
    // For an article the count is that of the articles in its menu, which tells a reader how far
    // the position can go: 1 and 2 exist, 3 is refused below.
    EXPECT_EQ(first.get("MaxCount"), "2");
    std::string text;
    ASSERT_TRUE(tradesim::TextCodec::toUtf8(first.gridText, text));
    EXPECT_EQ(text, "第一行\r\n第二行");
    auto second = client.ask(infoRequest("80", "", "100101", 2, 4));
    EXPECT_EQ(second.get("Title"), "午间回顾");
    EXPECT_LT(client.ask(infoRequest("80", "", "100101", 3, 5)).errorNo(), 0);
    EXPECT_LT(client.ask(infoRequest("80", "", "nope", 0, 6)).errorNo(), 0);

    // F10 of a stock: its items, then one item's text.
    auto f10 = client.ask(infoRequest("81", "600000", "", 0, 7));
    ASSERT_EQ(f10.rows.size(), 1u);
    EXPECT_EQ(f10.cell(0, 1), "公司概况");
    // The item is requested by the code from the first column of the list, so the two answers have
    // to agree on it.
    auto item = client.ask(infoRequest("82", "600000", f10.cell(0, 0), 1, 8));
    ASSERT_TRUE(tradesim::TextCodec::toUtf8(item.gridText, text));
    EXPECT_EQ(text, "浦江银行（600000）概况");
    // Holds because the request numbers 1 to 8 rise through the test; a falling one would be
    // recorded as a violation.
    EXPECT_TRUE(server->violations().empty());
}
