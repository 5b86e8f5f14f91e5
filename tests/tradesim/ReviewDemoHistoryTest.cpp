// What a person sees of the demo customer's history: it lies in the window
// the date page offers by default (the last 30 days up to yesterday), and
// the money flow adds up from entry to entry to today's cash.
#include "ServerFixture.h"
#include "platform/testing/HeadlessApp.h"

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

class ReviewDemoHistory : public SimFixture {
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

TEST_F(ReviewDemoHistory, RecentHistoryFillsTheDefaultDateWindowAndTheFlowAddsUp) {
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
