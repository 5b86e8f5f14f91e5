// The brokerage's securities side: orders against prices, quantities,
// funds, holdings paged over three pages, query grids and bank transfers.
#include "ServerFixture.h"

#include <cmath>
#include <cstdlib>

using namespace tradesim_test;

namespace {

// Unlike the grid reader in ParsedReply, this keeps a trailing empty field: "a|" gives two fields
// and an empty string gives one. Field counts checked against it are therefore exact.
std::vector<std::string> splitBar(const std::string& s) {
    std::vector<std::string> out;
    std::size_t p = 0;
    for (;;) {
        std::size_t bar = s.find('|', p);
        out.push_back(s.substr(p, bar == std::string::npos ? std::string::npos : bar - p));
        if (bar == std::string::npos)
            return out;
        p = bar + 1;
    }
}

// Text that is missing or not a number gives 0, so an absent field fails a comparison with a real
// price.
double num(const std::string& s) {
    return std::strtod(s.c_str(), nullptr);
}

// Builds the body of an order request. The account type follows from the holder: A100 gives
// SHACCOUNT and any other value SZACCOUNT, including the unknown A999 used below.
std::string order(char dir, const std::string& code, const std::string& holder, const std::string& price,
                  long volume) {
    std::string body = std::string("Direction=") + dir + "\r\nStockCode=" + code + "\r\nWTAccountType=" +
                       (holder == "A100" ? "SHACCOUNT" : "SZACCOUNT") + "\r\nWTAccount=" + holder + "\r\n";
    // A sell body carries the WTAccountType line twice, with the same value both times.
    if (dir == 'S')
        body += std::string("WTAccountType=") + (holder == "A100" ? "SHACCOUNT" : "SZACCOUNT") + "\r\n";
    return body + "Price=" + price + "\r\nVolume=" + std::to_string(volume) + "\r\nNeedCheck=0\r\n";
}

} // namespace

using TradesimTrading = SimFixture;

// Expected prices are read from the server's own quote, so the test holds whatever prices the
// simulator produces.
TEST_F(TradesimTrading, QuantityInquiryCarriesThePriceStripAndTheAccounts) {
    start();
    login();
    auto q = server->brokerage().prices().quote("600000");
    ASSERT_TRUE(q);
    auto r = ask("150", "Direction=B\r\nStockCode=600000\r\nStartPos=0\r\nMaxCount=10\r\nNeedCheck=0\r\n");
    EXPECT_EQ(r.get("StockCode"), "600000");
    EXPECT_EQ(r.get("Title"), "浦江银行");
    EXPECT_EQ(r.get("Volume"), "2");
    EXPECT_DOUBLE_EQ(num(r.get("Price")), q->last);
    auto strip = splitBar(r.get("BuySell"));
    // The count is asserted before indexing, since the checks below reach up to field 22. Bid and
    // ask of the first level sit at 1 and 3, the fifth ask at 22.
    ASSERT_EQ(strip.size(), 24u);
    EXPECT_DOUBLE_EQ(num(strip[1]), q->bid[0]);
    EXPECT_DOUBLE_EQ(num(strip[3]), q->ask[0]);
    EXPECT_DOUBLE_EQ(num(strip[5]), 10.00); // the reference price
    EXPECT_DOUBLE_EQ(num(strip[22]), q->ask[4]);
    // Titles, then one row per account of the code's market.
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.cell(1, 0), "A100");
    EXPECT_EQ(r.cell(1, 1), "SHACCOUNT");
    long buyable = std::atol(r.cell(1, 2).c_str());
    EXPECT_EQ(buyable % 100, 0);
    // Total price of a buy: the amount rounded to cents plus a fee of 0.03 percent, at least 5.00.
    // At a price of 10.00, 9900 shares cost 99000 + 29.70 = 99029.70, while 10000 cost 100030.00.
    auto cost = [&](long v) {
        double amount = std::round(q->last * v * 100) / 100;
        return amount + std::max(5.0, std::round(amount * 0.0003 * 100) / 100);
    };
    // The two checks together pin the maximum: the offered quantity fits the 100000.00 of cash,
    // and one more lot of 100 does not.
    EXPECT_LE(cost(buyable), 100000.0);
    EXPECT_GT(cost(buyable + 100), 100000.0);

    auto sell = ask("151", "Direction=S\r\nStockCode=601003\r\nStartPos=0\r\nMaxCount=10\r\nNeedCheck=0\r\n");
    EXPECT_FALSE(sell.has("Title")); // no quote for it: the screen says it does not exist
    EXPECT_EQ(sell.get("StockCode"), "601003");
}

// Follows one order that fills and one that rests through the funds, holdings, open orders and
// orders of the day, then cancels the resting one. The steps build on each other, so the row
// counts depend on their order.
TEST_F(TradesimTrading, BuyFillsAtTheAskAndRestingOrdersCancel) {
    start();
    login();
    auto q = server->brokerage().prices().quote("600000");
    ASSERT_TRUE(q);
    char price[16];
    // The limit is the ask itself, printed with the two decimals of this security, so the order
    // can fill at once.
    std::snprintf(price, sizeof price, "%.2f", q->ask[0]);
    auto filled = ask("110", order('B', "600000", "A100", price, 1000));
    EXPECT_EQ(filled.errorNo(), 0);
    EXPECT_NE(filled.errorMessage().find("已成交"), std::string::npos);

    auto funds = ask("116");
    EXPECT_EQ(funds.get("UsableIndex"), "3");
    ASSERT_EQ(funds.rows.size(), 4u); // titles, RMB, USD, HKD
    double amount = std::round(q->ask[0] * 1000 * 100) / 100;
    double fee = std::max(5.0, std::round(amount * 0.0003 * 100) / 100);
    // Column 3 is reduced by amount and fee. With an ask of 10.01 the amount is 10010.00, the fee
    // is the minimum 5.00 because 0.03 percent is only 3.00, and 89985.00 remains.
    EXPECT_NEAR(num(funds.cell(1, 3)), 100000.0 - amount - fee, 0.001);

    // Bought today: held but not yet sellable.
    auto holdings = ask("117", "StartPos=20\r\nMaxCount=10\r\nVolume=10\r\n");
    bool found = false;
    // In the request MaxCount is the page size; in the reply it is the total. Starting at 20 with
    // 26 holdings, this page reaches the new one at the end.
    EXPECT_EQ(holdings.get("MaxCount"), "26"); // appended after the 25 of the data
    for (std::size_t k = 0; k < holdings.rows.size(); ++k)
        if (holdings.cell(k, 0) == "600000") {
            found = true;
            EXPECT_EQ(holdings.cell(k, 2), "1000");
            EXPECT_EQ(holdings.cell(k, 3), "0");
        }
    // Without this flag the test would pass silently if the loop never met the bought code.
    EXPECT_TRUE(found);

    // A buy at the lower limit rests and freezes its money until cancelled.
    auto rest = ask("110", order('B', "600000", "A100", "9.00", 100));
    EXPECT_EQ(rest.errorNo(), 0);
    std::string contract = rest.get("ContactID");
    auto open = ask("152", "StartPos=0\r\nMaxCount=10\r\nVolume=10\r\n");
    // Titles and the resting order only; the filled order is not offered for cancelling.
    ASSERT_EQ(open.rows.size(), 2u);
    // The reply names its own columns, so the cells are found through these index fields and not
    // through fixed positions.
    int contactCol = std::atoi(open.get("ContactIndex").c_str());
    int accountCol = std::atoi(open.get("AccountIndex").c_str());
    int drawCol = std::atoi(open.get("DrawIndex").c_str());
    EXPECT_EQ(open.cell(1, static_cast<std::size_t>(contactCol)), contract);
    EXPECT_EQ(open.cell(1, static_cast<std::size_t>(drawCol)), "1");
    auto today = ask("113", "StartPos=0\r\nMaxCount=10\r\nVolume=10\r\n");
    // The day's orders include both: titles, the filled order, then the resting one.
    ASSERT_EQ(today.rows.size(), 3u);
    EXPECT_EQ(today.cell(1, static_cast<std::size_t>(drawCol)), "0"); // the filled one
    EXPECT_EQ(today.get("MaxCount"), "2");
    // Frozen money is the order amount plus the fee: 100 shares at 9.00 make 900.00, and the
    // minimum fee of 5.00 applies, so 905.00.
    EXPECT_NEAR(num(ask("116").cell(1, 2)), 900.0 + 5.0, 0.001);

    // One entry is an empty first field, the account, the contract number and a closing semicolon,
    // with commas between the fields.
    std::string entry = "CommBatchEntrustInfo=," + open.cell(1, static_cast<std::size_t>(accountCol)) + "," +
                        contract + ";\r\n";
    auto cancel = ask("BATCHWITHDRAW", "StartPos=0\r\nMaxCount=1\r\n" + entry);
    EXPECT_EQ(cancel.errorNo(), 0);
    EXPECT_EQ(cancel.get("Action"), "BATCHWITHDRAW");
    // Only the titles are left once the order is cancelled, and the next check sees its frozen
    // money released.
    EXPECT_EQ(ask("152", "StartPos=0\r\nMaxCount=10\r\n").rows.size(), 1u);
    EXPECT_EQ(ask("116").cell(1, 2), "0.00");
    EXPECT_LT(ask("BATCHWITHDRAW", "StartPos=0\r\nMaxCount=1\r\n" + entry).errorNo(), 0); // already cancelled
}

TEST_F(TradesimTrading, SellsFillAtTheBidAndOrdersAreChecked) {
    start();
    login();
    // Each body is meant to fail one particular check, named by its message. For example, 11.50 is
    // more than 10 percent above the previous close of 10.00, 10.001 has a decimal too many, 150
    // is no multiple of 100, and 100000 shares at 10.00 need 1000000.00 against 100000.00 in cash.
    struct Case {
        std::string body;
        const char* message;
    } refused[] = {
        {order('B', "600000", "A100", "11.50", 100), "涨跌停"},
        {order('B', "600000", "A100", "10.001", 100), "委托价格无效"},
        {order('B', "600000", "A100", "10.00", 150), "整数倍"},
        {order('B', "600000", "A100", "10.00", 100000), "可用资金不足"},
        {order('B', "600000", "0100", "10.00", 100), "市场不符"},
        {order('B', "123456", "A100", "10.00", 100), "证券代码不存在"},
        {order('S', "600000", "A100", "10.00", 100), "可卖数量不足"},
        {order('B', "600000", "A999", "10.00", 100), "股东账号不存在"},
    };
    // The message is compared as well as the sign of the number, so an order refused for a
    // different reason fails the test.
    for (const auto& c : refused) {
        auto r = ask("110", c.body);
        EXPECT_LT(r.errorNo(), 0) << c.message;
        EXPECT_NE(r.errorMessage().find(c.message), std::string::npos) << r.errorMessage();
    }
    // Refused orders leave no entry among the orders of the day.
    EXPECT_EQ(ask("113", "StartPos=0\r\nMaxCount=10\r\n").get("MaxCount"), "0");

    // A held stock sells at the bid; the money comes in less fee and tax,
    // and the emptied holding goes away.
    auto held = server->brokerage().prices().quote("601001");
    ASSERT_TRUE(held);
    // The limit of 4.50 lies 10 percent below the previous close of 5.00, well under the bid; the
    // deal is still expected at the bid, not at the limit.
    auto sold = ask("110", order('S', "601001", "A100", "4.50", 100));
    EXPECT_EQ(sold.errorNo(), 0);
    // The first 100 is the number of shares, the second scales to cents for rounding.
    double amount = std::round(held->bid[0] * 100 * 100) / 100;
    // The fee on about 500.00 is the minimum 5.00, and the tax is 0.1 percent. A bid of 4.99 would
    // give 499.00 - 5.00 - 0.50 = 493.50.
    double proceeds = amount - 5.0 - std::round(amount * 0.001 * 100) / 100;
    EXPECT_NEAR(num(ask("116").cell(1, 1)), 100000.0 + proceeds, 0.001);
    // The fixture holds exactly 100 shares of 601001, so this sale empties the holding and 24 of
    // 25 remain.
    EXPECT_EQ(ask("117", "StartPos=0\r\nMaxCount=10\r\n").get("MaxCount"), "24");
    auto deals = ask("114", "StartPos=0\r\nMaxCount=10\r\n");
    ASSERT_EQ(deals.rows.size(), 2u);
    EXPECT_EQ(deals.cell(1, 1), "601001");
    EXPECT_EQ(deals.cell(1, 3), "卖出");
    EXPECT_DOUBLE_EQ(num(deals.cell(1, 4)), held->bid[0]);

    // Three price decimals: a fund on the exchange; bought today, not
    // sellable before tomorrow.
    auto q = server->brokerage().prices().quote("510050");
    char price[16];
    // This security has decimals = 3 in the data, so the limit needs three places to match the
    // ask.
    std::snprintf(price, sizeof price, "%.3f", q->ask[0]);
    EXPECT_EQ(ask("110", order('B', "510050", "A100", price, 1000)).errorNo(), 0);
    EXPECT_LT(ask("110", order('S', "510050", "A100", price, 100)).errorNo(), 0);
    // Row 2 is the second deal, after the titles and the sale. Comparing text and not numbers also
    // checks that the third decimal is printed.
    EXPECT_EQ(ask("114", "StartPos=0\r\nMaxCount=10\r\n").cell(2, 4), price);
}

// Relies on the 25 generated holdings keeping their order, so that StartPos n begins with code
// 601001 + n.
TEST_F(TradesimTrading, HoldingsArePagedByTenWithTitlesOnTheFirstPageOnly) {
    start();
    login();
    auto page = [&](int start) {
        return ask("117", "StartPos=" + std::to_string(start) + "\r\nMaxCount=10\r\nVolume=10\r\n");
    };
    auto p1 = page(0);
    auto p2 = page(10);
    auto p3 = page(20);
    EXPECT_EQ(p1.get("MaxCount"), "25");
    EXPECT_EQ(p2.get("MaxCount"), "25");
    // Titles and ten holdings, then ten, then the remaining five. Asserting the sizes first keeps
    // the row indexing below in range.
    ASSERT_EQ(p1.rows.size(), 11u);
    ASSERT_EQ(p2.rows.size(), 10u);
    ASSERT_EQ(p3.rows.size(), 5u);
    EXPECT_EQ(p1.cell(0, 0), "证券代码");
    int code = std::atoi(p1.get("StockIndex").c_str());
    int volume = std::atoi(p1.get("StockNumIndex").c_str());
    EXPECT_EQ(p1.cell(1, static_cast<std::size_t>(code)), "601001");
    // Row 0 is already data here: StartPos 10 is the eleventh holding, 601011.
    EXPECT_EQ(p2.cell(0, static_cast<std::size_t>(code)), "601011");
    EXPECT_EQ(p3.cell(4, static_cast<std::size_t>(code)), "601025");
    // Row 4 from StartPos 20 is the 25th holding, with a volume of 100 * 25.
    EXPECT_EQ(p3.cell(4, static_cast<std::size_t>(volume)), "2500");
    // StockName carries a column index and not a name; the next check reads the name from that
    // column.
    EXPECT_EQ(p1.get("StockName"), "1");
    EXPECT_EQ(p1.cell(1, 1), "持仓1");
    // Every row has as many cells as there are titles.
    for (const auto* p : {&p1, &p2, &p3})
        for (const auto& row : p->rows)
            EXPECT_EQ(row.size(), p1.rows[0].size());
    // Back from the second page the screen asks from 1: data rows only.
    auto back = page(1);
    // Only StartPos 0 brings titles, so ten rows here mean ten holdings, starting with the second.
    ASSERT_EQ(back.rows.size(), 10u);
    EXPECT_EQ(back.cell(0, static_cast<std::size_t>(code)), "601002");
}

// The transfers accumulate, so each expected balance depends on the calls before it.
TEST_F(TradesimTrading, BankTransfersBothWaysWithBalancesAndHistory) {
    start();
    login();
    // Direction "0" moves money from the bank to the securities account and "1" moves it back. The
    // extra text holds the password lines that differ between the two, and each of them must end
    // in CR LF.
    auto transfer = [&](const char* dir, const std::string& extra, const char* amount, const char* bank = "01") {
        return ask("126", std::string("Direction=B\r\nACCOUNTTYPE=ZJACCOUNT\r\nACCOUNT=10001234\r\nENCRYPT=1\r\n"
                                      "PASSWORD=123456\r\nBANKDIRECTION=") +
                              dir + "\r\n" + extra + "BANKVOLUME=" + amount + "\r\nBANKINDENT=" + bank +
                              "\r\nMONEYTYPE=0\r\n");
    };
    auto in = transfer("0", "BANKPASSWORD=1234\r\nFETCHPASSWORD=1234\r\nBANKPWDFLAG=0\r\n", "1000.000000");
    EXPECT_EQ(in.errorNo(), 0);
    EXPECT_NE(in.errorMessage().find("银行转证券成功"), std::string::npos);
    auto out = transfer("1", "FETCHPASSWORD=654321\r\n", "250.500000");
    EXPECT_EQ(out.errorNo(), 0);
    // 100000.00 + 1000.00 - 250.50 = 100749.50; no fee is taken on either transfer.
    EXPECT_EQ(ask("116").cell(1, 1), "100749.50");

    auto balance = ask("128", "Direction=B\r\nENCRYPT=1\r\nPASSWORD=123456\r\nBANKPASSWORD=1234\r\n"
                              "BANKINDENT=01\r\nMONEYTYPE=0\r\n");
    EXPECT_EQ(balance.errorNo(), 0);
    // The bank side mirrors it: 50000.00 - 1000.00 + 250.50 = 49250.50.
    EXPECT_NE(balance.errorMessage().find("49250.50"), std::string::npos) << balance.errorMessage();

    struct Case {
        std::string body;
        const char* message;
    } refused[] = {
        {"BANKPASSWORD=0000\r\n", "银行密码错误"},
        {"BANKPASSWORD=1234\r\nBANKVOLUME=999999\r\n", "银行余额不足"},
    };
    // The amount of 10 is covered by the balance, so the wrong bank password is the only thing to
    // refuse.
    EXPECT_NE(transfer("0", refused[0].body, "10").errorMessage().find(refused[0].message), std::string::npos);
    EXPECT_NE(transfer("0", "BANKPASSWORD=1234\r\n", "999999").errorMessage().find("银行余额不足"),
              std::string::npos);
    // Money leaving the securities account is checked against the fund password, 654321 in the
    // data, and not against the bank password.
    EXPECT_NE(transfer("1", "FETCHPASSWORD=000000\r\n", "10").errorMessage().find("资金密码错误"),
              std::string::npos);
    EXPECT_NE(transfer("1", "FETCHPASSWORD=654321\r\n", "999999").errorMessage().find("可取资金不足"),
              std::string::npos);
    // A bank that needs no password takes the transfer in without one.
    EXPECT_EQ(transfer("0", "BANKPASSWORD=\r\nFETCHPASSWORD=\r\nBANKPWDFLAG=1\r\n", "50", "02").errorNo(), 0);

    auto history = ask("127", "Direction=B\r\nACCOUNTTYPE=ZJACCOUNT\r\nACCOUNT=10001234\r\nENCRYPT=1\r\n"
                              "PASSWORD=123456\r\nBANKPASSWORD=\r\nBANKBEGINDATE=20240618\r\nBANKENDDATE=20240618\r\n"
                              "BANKINDENT=01\r\nMONEYTYPE=0\r\nStartPos=0\r\nMaxCount=10\r\nVolume=10\r\n");
    EXPECT_EQ(history.get("Action"), "127");
    // The three are 1000.00 in, 250.50 out and 50 in from bank 02. The last one counts although
    // the request names bank 01, and the refused attempts do not appear.
    EXPECT_EQ(history.get("MaxCount"), "3"); // today's three; the January one is outside the dates
    ASSERT_EQ(history.rows.size(), 4u);
    EXPECT_EQ(history.cell(1, 3), "银行转证券");
    // Rows run from oldest to newest, so the transfer out is the second data row.
    EXPECT_EQ(history.cell(2, 5), "250.50");
}

TEST_F(TradesimTrading, DatedQueriesAndAccountChanges) {
    start();
    login();
    // Today's buy becomes a deal of the day, in range of a dated query.
    auto q = server->brokerage().prices().quote("600000");
    char price[16];
    std::snprintf(price, sizeof price, "%.2f", q->ask[0]);
    // The queries below count on this one deal, so the test stops here if the order is refused.
    ASSERT_EQ(ask("110", order('B', "600000", "A100", price, 200)).errorNo(), 0);
    auto inRange = ask("115", "BeginDate=20240601\r\nEndDate=20240618\r\nStartPos=0\r\nMaxCount=10\r\n");
    EXPECT_EQ(inRange.get("MaxCount"), "1");
    auto outside = ask("115", "BeginDate=20240101\r\nEndDate=20240131\r\nStartPos=0\r\nMaxCount=10\r\n");
    EXPECT_EQ(outside.get("MaxCount"), "0");
    ASSERT_EQ(outside.rows.size(), 1u); // titles only
    // Zero for both dates does not exclude today: the titles and the one deal come back.
    auto delivery = ask("121", "BeginDate=0\r\nEndDate=0\r\nStartPos=0\r\nMaxCount=10\r\n");
    ASSERT_EQ(delivery.rows.size(), 2u);
    EXPECT_EQ(delivery.rows[0].size(), delivery.rows[1].size());
    EXPECT_EQ(ask("125", "BeginDate=20240618\r\nEndDate=20240618\r\nStartPos=0\r\nMaxCount=10\r\n").cell(1, 1),
              "证券买入");
    // The customer has two holder sections in the data, A100 and 0100.
    EXPECT_EQ(ask("122", "StartPos=0\r\nMaxCount=10\r\n").get("MaxCount"), "2");

    // Adding the unlisted customer to this client's list, then deleting it.
    auto add = client.ask(request("208",
                                  "account=20005678\r\naccounttype=ZJACCOUNT\r\nYybCode=0101\r\npassword=999999\r\n"
                                  "ComPassword=888888\r\n",
                                  ""));
    // These requests pass their own token argument, empty or null, instead of the one kept by
    // login(), so they go through client.ask() directly.
    EXPECT_EQ(add.errorNo(), 0);
    auto list = client.ask(request("207", "", nullptr));
    ASSERT_EQ(list.rows.size(), 2u);
    // Row 1 is the added customer, whose data has a commpassword.
    EXPECT_EQ(list.cell(1, 4), "1"); // needs the communication password
    EXPECT_EQ(client.ask(request("209", "account=20005678\r\naccounttype=ZJACCOUNT\r\nYybCode=0101\r\n", ""))
                  .errorNo(),
              0);
    // One row fewer than before, so the deletion took effect.
    EXPECT_EQ(client.ask(request("207", "", nullptr)).rows.size(), 1u);
    auto branches = client.ask(request("201", "YybCode=8888\r\n", ""));
    EXPECT_EQ(branches.get("accounttype"), "ZJACCOUNT|资金账号");
    ASSERT_EQ(branches.rows.size(), 1u);
    // This list has no title row; the only branch stands in row 0.
    EXPECT_EQ(branches.cell(0, 0), "0101");
}

// Changes the trading, fund, service and communication passwords in turn, then checks the results
// in the customer record and through new logins.
TEST_F(TradesimTrading, PasswordChangesOfEveryKind) {
    start();
    login();
    auto change = [&](const std::string& action, const std::string& body) { return ask(action, body); };
    // The wrong old password must leave the trading password alone; the next line still succeeds
    // with 123456.
    EXPECT_LT(change("112", "PASSWORDTYPE=2\r\npassword=000000\r\nNewPassword=222222\r\n").errorNo(), 0);
    EXPECT_EQ(change("112", "PASSWORDTYPE=2\r\npassword=123456\r\nNewPassword=222222\r\n").errorNo(), 0);
    EXPECT_EQ(change("173", "PASSWORDTYPE=1\r\npassword=654321\r\nNewPassword=333333\r\n").errorNo(), 0);
    EXPECT_EQ(change("186", "password=111111\r\nNewPassword=444444\r\n").errorNo(), 0);
    // The same action also accepts old_password and new_password as field names. Giving 444444 as
    // the old value shows that the change just before was stored.
    EXPECT_EQ(change("186", "operator_no=\r\nold_password=444444\r\nnew_password=555555\r\n").errorNo(), 0);
    // No communication password is set in the data for this customer, so the old one is sent
    // empty.
    EXPECT_EQ(change("205", "CheckKEY=\r\nComPassword=\r\nNewPassword=777777\r\n").errorNo(), 0);
    const auto* c = server->brokerage().customer("10001234");
    EXPECT_EQ(c->fundPassword, "333333");
    EXPECT_EQ(c->servicePassword, "555555");
    EXPECT_EQ(c->commPassword, "777777");
    // The old trading password no longer logs in; the new one does, now
    // with the communication password that was set.
    auto again = [&](const std::string& pw, const std::string& comm) {
        return client.ask(request("100",
                                  "account=10001234\r\naccounttype=ZJACCOUNT\r\nYybCode=0101\r\nMaxCount=10\r\n"
                                  "password=" + pw + "\r\nComPassword=" + comm + "\r\n",
                                  nullptr, 3));
    };
    EXPECT_EQ(again("123456", "777777").errorMessage(), "交易密码错误");
    EXPECT_EQ(again("222222", "").errorMessage(), "通信密码错误");
    EXPECT_EQ(again("222222", "777777").errorNo(), 0);
}
