// The demo brokerage that ships with the simulator loads cleanly and serves
// its demo customer.
#include "ServerFixture.h"
#include "platform/testing/HeadlessApp.h"

#include "tradesim/DataFile.h"

#include <string>
#include <cmath>
#include <cstdlib>

using namespace tradesim_test;

namespace {

std::string demoFolder() {
    return qpvtest::HeadlessApp::projectSourceDir() + "/tools/tradesim/demo";
}

double num(const std::string& s) {
    return std::strtod(s.c_str(), nullptr);
}

} // namespace

using TradesimDemo = SimFixture;

TEST_F(TradesimDemo, DemoDataLoadsWithoutProblemsAndServesItsCustomer) {
    tradesim::DataFile data;
    std::string error;
    ASSERT_TRUE(tradesim::DataFile::load(demoFolder() + "/" + tradesim::TradeServer::kDataFileName, data, &error))
        << error;
    EXPECT_TRUE(data.errors().empty()) << data.errors().front();

    options.dataText.clear();
    options.dataDir = demoFolder();
    server = std::make_unique<tradesim::TradeServer>(options);
    ASSERT_TRUE(server->start(&error)) << error;
    EXPECT_EQ(server->key(), tradesim::TradeServer::kDefaultKey);
    for (const auto& line : log)
        EXPECT_EQ(line.rfind("data:", 0), std::string::npos) << line;
    TradeClient demo(server->key());
    ASSERT_TRUE(demo.connect(server->port()));

    auto list = demo.ask("Action=207\r\n" + header(3, 1, nullptr));
    ASSERT_FALSE(list.rows.empty());
    std::string account = list.cell(0, 0);
    const auto* c = server->brokerage().customer(account);
    ASSERT_NE(c, nullptr);
    auto login = demo.ask("Action=100\r\naccount=" + account + "\r\naccounttype=" + list.cell(0, 1) +
                          "\r\nYybCode=" + list.cell(0, 2) + "\r\nMaxCount=10\r\npassword=" + c->tradePassword +
                          "\r\nComPassword=" + c->commPassword + "\r\n" + header(3, 2, nullptr));
    ASSERT_EQ(login.errorNo(), 0) << login.errorMessage();
    std::string tok = login.get("Token");
    EXPECT_GT(login.rows.size(), 1u);
    // Every holding of the demo has a quote, so every row shows a price.
    auto holdings = demo.ask("Action=117\r\nStartPos=0\r\nMaxCount=10\r\nVolume=10\r\n" + header(4, 3, tok.c_str()));
    ASSERT_GT(holdings.rows.size(), 1u);
    for (std::size_t k = 1; k < holdings.rows.size(); ++k)
        EXPECT_TRUE(server->brokerage().prices().quote(holdings.cell(k, 0))) << holdings.cell(k, 0);
    EXPECT_EQ(demo.ask("Action=80\r\nMaxCount=1\r\nStartPos=0\r\nReqno=4\r\nVolume=19\r\nDeviceType=0\r\n"
                       "MobileType=3\r\nfrom=test-client\r\nIphoneKey=9\r\n")
                  .errorNo(),
              0);
    EXPECT_TRUE(server->violations().empty());
}

// What a person sees of the demo customer's history: it lies in the window
// the date page offers by default (the last 30 days up to yesterday), and
// the money flow adds up from entry to entry to today's cash.
class DemoHistoryTest : public SimFixture {
protected:
    void SetUp() override {
        SimFixture::SetUp();
        options.dataText.clear();
        options.dataDir = demoFolder();
        options.key = "12345678";
        start();
        auto r = client.ask(request("100",
                                    "account=10001234\r\naccounttype=ZJACCOUNT\r\nYybCode=0101\r\nMaxCount=10\r\n"
                                    "password=123456\r\nComPassword=\r\n",
                                    nullptr, 3));
        ASSERT_EQ(r.errorNo(), 0) << r.errorMessage();
        token = r.get("Token");
    }
};

TEST_F(DemoHistoryTest, RecentHistoryFillsTheDefaultDateWindowAndTheFlowAddsUp) {
    // Today is Tuesday 2024-06-18: the date page asks 2024-05-19 to 2024-06-17.
    // Every history grid has pages to turn: 30 to 60 rows in the window.
    const std::string window = "BeginDate=20240519\r\nEndDate=20240617\r\nStartPos=0\r\nMaxCount=200\r\n";
    struct Case {
        const char* action;
        std::size_t dateColumn;
    } cases[] = {{"115", 0}, {"121", 0}, {"125", 0}, {"135", 5}, {"136", 5}};
    for (const auto& c : cases) {
        auto r = ask(c.action, window);
        ASSERT_EQ(r.errorNo(), 0) << c.action << ": " << r.errorMessage();
        std::size_t rows = r.rows.size() - 1;
        EXPECT_GE(rows, c.action == std::string("125") ? 60u : 25u) << c.action;
        EXPECT_LE(rows, c.action == std::string("125") ? 150u : 60u) << c.action;
        EXPECT_EQ(r.get("MaxCount"), std::to_string(rows)) << c.action;
        for (std::size_t k = 1; k < r.rows.size(); ++k) {
            long date = std::atol(r.cell(k, c.dateColumn).c_str());
            EXPECT_GE(date, 20240519) << c.action;
            EXPECT_LE(date, 20240617) << c.action;
        }
    }
    std::string bank = "Direction=B\r\nACCOUNTTYPE=ZJACCOUNT\r\nACCOUNT=10001234\r\nENCRYPT=1\r\n"
                       "PASSWORD=123456\r\nBANKPASSWORD=\r\nBANKINDENT=01\r\nMONEYTYPE=0\r\nStartPos=0\r\nMaxCount=200\r\n";
    auto transfers = ask("127", bank + "BANKBEGINDATE=20240519\r\nBANKENDDATE=20240617\r\n");
    EXPECT_GE(transfers.rows.size(), 26u);
    EXPECT_LE(transfers.rows.size(), 61u);
    // The screens' default window is today: some transfers, deals and orders are of today.
    EXPECT_GE(ask("127", bank + "BANKBEGINDATE=20240618\r\nBANKENDDATE=20240618\r\n").rows.size(), 3u);
    auto deals = ask("114", "StartPos=0\r\nMaxCount=200\r\n");
    EXPECT_GE(deals.rows.size(), 6u);
    auto orders = ask("113", "StartPos=0\r\nMaxCount=200\r\n");
    EXPECT_GE(orders.rows.size(), 31u);
    EXPECT_LE(orders.rows.size(), 61u);
    bool partly = false;
    for (std::size_t k = 1; k < orders.rows.size(); ++k)
        partly = partly || orders.cell(k, 7) == "部撤";
    EXPECT_TRUE(partly);

    // Each balance is the one before plus the amount; the last (today's
    // included) is the cash the funds screen shows, and the deals are those
    // the flow books.
    auto flow = ask("125", "BeginDate=20240519\r\nEndDate=20240618\r\nStartPos=0\r\nMaxCount=200\r\n");
    ASSERT_GT(flow.rows.size(), 2u);
    for (std::size_t k = 2; k < flow.rows.size(); ++k)
        EXPECT_NEAR(num(flow.cell(k, 4)), num(flow.cell(k - 1, 4)) + num(flow.cell(k, 3)), 0.001)
            << flow.cell(k, 0) << " " << flow.cell(k, 1);
    auto funds = ask("116");
    EXPECT_EQ(flow.cell(flow.rows.size() - 1, 4), funds.cell(1, 1));
    auto delivery = ask("121", "BeginDate=20240519\r\nEndDate=20240618\r\nStartPos=0\r\nMaxCount=200\r\n");
    for (std::size_t k = 1; k < delivery.rows.size(); ++k) {
        bool booked = false;
        for (std::size_t f = 1; f < flow.rows.size(); ++f)
            booked = booked || (flow.cell(f, 0) == delivery.cell(k, 0) && flow.cell(f, 3) == delivery.cell(k, 9));
        EXPECT_TRUE(booked) << delivery.cell(k, 0) << " " << delivery.cell(k, 1) << " " << delivery.cell(k, 9);
    }

    // The news menu has pages too.
    auto menu = client.ask("Action=81\r\nStartPos=0\r\nMaxCount=200\r\nHsString=1001\r\nVolume=50\r\n" +
                           header(11, ++reqno, nullptr));
    EXPECT_GE(menu.rows.size(), 25u) << menu.raw;
}
