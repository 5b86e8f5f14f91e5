// The intraday and K-line screens when the quote server misbehaves while
// they are shown: nothing crashes, what is shown stays, the busy state ends
// and "刷新" after the reconnect shows fresh data.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ChartScreenFixture.h"
#include "comm/QPVCCommDataManager.h"
#include "comm/QPVCSession.h"
#include "screens/quote/QPVKLineViewController.h"
#include "screens/quote/QPVStockTrendViewController.h"

using namespace charttest;

namespace {

// The parameter is the fault command handed to the quote simulator as it stands.
class TrendFaultTest : public ChartScreenTest, public ::testing::WithParamInterface<const char*> {
protected:
    // Picks the first security of type 0x1101 that the client's own stock table knows too, and
    // leaves its name in `name` for the text checks. The length test guards the six-byte copy. If
    // nothing matches, the result is an empty stock.
    StockUserInfo AShare() {
        for (const auto& s : market->securities())
            if (s.type == 0x1101 && s.code.size() == 6) {
                CodeInfo c{};
                c.m_cCodeType = s.type;
                std::memcpy(c.m_cCode, s.code.data(), 6);
                name = s.name;
                if (auto full = g_pDealInitStock->GetStockUserInfo(&c))
                    return *full;
            }
        return {};
    }
    // A top screen of another kind counts as not busy, so the test checks the kind of screen
    // separately.
    bool Busy() {
        auto* t = dynamic_cast<QPVMyTimerViewController*>(Top());
        return t && t->IsBusy();
    }
    std::string name;
};

TEST_P(TrendFaultTest, ChartScreensSurviveAFaultAndRefreshAfterTheReconnect) {
    StartHome();
    const StockUserInfo s = AShare();
    for (int kline = 0; kline < 2; ++kline) {
        QPVUIBaseVCMsg::OnMsg(kline ? 3402 : 3401, QPVMsgParam::Stock(s), 0);
        const char* kind = kline ? QPVKLineViewController::kKind : QPVStockTrendViewController::kKind;
        ASSERT_TRUE(WaitForTop(kind));
        ASSERT_TRUE(WaitForShown(name));
        // The condition never holds, so this simply lets half a second pass.
        Pump([] { return false; }, 0.5);

        std::string err;
        ASSERT_TRUE(quote->options().faults.apply(GetParam(), &err)) << err;
        ASSERT_TRUE(tapText("刷新"));
        Pump([] { return false; }, 3);
        display();
        EXPECT_TRUE(TopIs(kind)) << GetParam();
        EXPECT_TRUE(findText(name)) << GetParam(); // what was shown stays
        EXPECT_TRUE(Pump([&] { return !Busy(); }, 60)) << GetParam();

        quote->options().faults = quotesim::Faults{};
        // Taken after the fault is lifted. The name may still be on screen from before, so only a
        // higher request count proves that the second refresh really asked the server.
        const int before = quote->requestCount();
        ASSERT_TRUE(Pump([] { return g_pComm && g_pComm->m_pSession && g_pComm->m_pSession->IsConnect(); }, 30));
        ASSERT_TRUE(tapText("刷新"));
        EXPECT_TRUE(Pump([&] { return quote->requestCount() > before; }, 5)) << GetParam();
        EXPECT_TRUE(WaitForShown(name));
        EXPECT_TRUE(Pump([&] { return !Busy(); }, 10)) << GetParam();
    }
    // Taken after the loop, so it shows the K-line screen. The first letter of the fault picks the
    // file name: "close-after 0" gives fault-close-black.
    Shot(std::string("fault-") + (GetParam()[0] == 'c' ? "close" : "garbage") +
         "-black");
}

INSTANTIATE_TEST_SUITE_P(Faults, TrendFaultTest,
                         ::testing::Values("close-after 0", "garbage"));

} // namespace
