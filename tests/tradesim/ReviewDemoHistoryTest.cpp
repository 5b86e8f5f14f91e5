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
    const std::string window = "BeginDate=20240519\r\nEndDate=20240617\r\nStartPos=0\r\nMaxCount=10\r\nVolume=10\r\n";
    struct Case {
        const char* action;
        std::size_t dataRows;
        std::size_t dateColumn;
    } cases[] = {{"115", 4, 0}, {"121", 4, 0}, {"125", 8, 0}, {"135", 1, 5}, {"136", 1, 5}};
    for (const auto& c : cases) {
        auto r = ask(c.action, window);
        ASSERT_EQ(r.errorNo(), 0) << c.action << ": " << r.errorMessage();
        EXPECT_EQ(r.rows.size(), c.dataRows + 1) << c.action;
        for (std::size_t k = 1; k < r.rows.size(); ++k) {
            long date = std::atol(r.cell(k, c.dateColumn).c_str());
            EXPECT_GE(date, 20240519) << c.action;
            EXPECT_LE(date, 20240617) << c.action;
        }
    }
    auto transfers = ask("127", "Direction=B\r\nACCOUNTTYPE=ZJACCOUNT\r\nACCOUNT=10001234\r\nENCRYPT=1\r\n"
                                "PASSWORD=123456\r\nBANKPASSWORD=\r\nBANKBEGINDATE=20240519\r\nBANKENDDATE=20240617\r\n"
                                "BANKINDENT=01\r\nMONEYTYPE=0\r\nStartPos=0\r\nMaxCount=10\r\nVolume=10\r\n");
    EXPECT_EQ(transfers.rows.size(), 3u);

    // Each balance is the one before plus the amount; the last is the cash
    // the funds screen shows, and the deals are those the flow books.
    auto flow = ask("125", window);
    ASSERT_GT(flow.rows.size(), 2u);
    for (std::size_t k = 2; k < flow.rows.size(); ++k)
        EXPECT_NEAR(num(flow.cell(k, 4)), num(flow.cell(k - 1, 4)) + num(flow.cell(k, 3)), 0.001)
            << flow.cell(k, 0) << " " << flow.cell(k, 1);
    auto funds = ask("116");
    EXPECT_EQ(flow.cell(flow.rows.size() - 1, 4), funds.cell(1, 1));
    auto delivery = ask("121", window);
    for (std::size_t k = 1; k < delivery.rows.size(); ++k) {
        bool booked = false;
        for (std::size_t f = 1; f < flow.rows.size(); ++f)
            booked = booked || (flow.cell(f, 0) == delivery.cell(k, 0) && flow.cell(f, 3) == delivery.cell(k, 9));
        EXPECT_TRUE(booked) << delivery.cell(k, 0) << " " << delivery.cell(k, 1) << " " << delivery.cell(k, 9);
    }
}
