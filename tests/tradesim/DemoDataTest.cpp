// The demo brokerage that ships with the simulator loads cleanly and serves
// its demo customer.
#include "ServerFixture.h"
#include "platform/testing/HeadlessApp.h"

#include "tradesim/DataFile.h"

#include <string>

using namespace tradesim_test;

namespace {

std::string demoFolder() {
    return qpvtest::HeadlessApp::projectSourceDir() + "/tools/tradesim/demo";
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
