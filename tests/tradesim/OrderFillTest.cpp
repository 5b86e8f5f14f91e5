// Orders fill by the book: an order takes at most what the levels it crosses
// show, at their prices; the rest rests, and the order, deal and cancel
// queries show it partly filled, then partly cancelled.
#include "ServerFixture.h"

#include <memory>

using namespace tradesim_test;

namespace {

// A book the test sets, the same for every code: previous close 10.00.
class BookPrices : public tradesim::PriceSource {
public:
    tradesim::PriceQuote q;
    BookPrices() {
        q.name = "测试股份";
        q.prevClose = q.open = q.low = q.high = q.last = 10.00;
        for (int k = 0; k < 5; ++k) {
            q.ask[k] = 10.00 + 0.01 * k;
            q.bid[k] = 9.99 - 0.01 * k;
        }
        q.askVolume[0] = 300;
        q.askVolume[1] = 200;
        q.bidVolume[0] = 200;
        q.bidVolume[1] = 100;
    }
    std::optional<tradesim::PriceQuote> quote(const std::string&) override { return q; }
};

std::string order(char dir, const std::string& code, const std::string& price, long volume) {
    return std::string("Direction=") + dir + "\r\nStockCode=" + code + "\r\nWTAccountType=SHACCOUNT\r\nWTAccount=A100\r\n" +
           "Price=" + price + "\r\nVolume=" + std::to_string(volume) + "\r\nNeedCheck=0\r\n";
}

const char* kPage = "StartPos=0\r\nMaxCount=10\r\nVolume=10\r\n";

// Columns of the order query.
constexpr std::size_t kFilled = 6, kState = 7, kContract = 8, kCancellable = 10;

} // namespace

class OrderFill : public SimFixture {
protected:
    void SetUp() override {
        SimFixture::SetUp();
        start();
        server->setPriceSource(prices);
        login();
    }
    std::shared_ptr<BookPrices> prices = std::make_shared<BookPrices>();
};

TEST_F(OrderFill, ABuyTakesTheShownVolumeRestsTheRestAndCancelsPartly) {
    auto placed = ask("110", order('B', "600000", "10.00", 1000));
    ASSERT_EQ(placed.errorNo(), 0) << placed.errorMessage();
    EXPECT_NE(placed.errorMessage().find("部分成交300股"), std::string::npos) << placed.errorMessage();
    auto orders = ask("113", kPage);
    ASSERT_EQ(orders.rows.size(), 2u);
    EXPECT_EQ(orders.cell(1, kFilled), "300");
    EXPECT_EQ(orders.cell(1, kState), "部分成交");
    EXPECT_EQ(orders.cell(1, kCancellable), "1");
    auto funds = ask("116");
    EXPECT_EQ(funds.cell(1, 1), "96995.00"); // 3000.00 and the 5.00 fee paid
    EXPECT_EQ(funds.cell(1, 2), "7005.00");  // the 700 left, at the order's price, frozen

    // The same book again fills nothing more; a new one with 400 shown fills 400.
    EXPECT_EQ(ask("113", kPage).cell(1, kFilled), "300");
    prices->q.askVolume[0] = 400;
    ++prices->q.book;
    orders = ask("113", kPage);
    EXPECT_EQ(orders.cell(1, kFilled), "700");
    EXPECT_EQ(orders.cell(1, kState), "部分成交");
    EXPECT_EQ(ask("116").cell(1, 2), "3005.00");

    auto cancel = ask("BATCHWITHDRAW", "CommBatchEntrustInfo=,A100," + placed.get("ContactID") + "\r\n");
    ASSERT_EQ(cancel.errorNo(), 0) << cancel.errorMessage();
    orders = ask("113", kPage);
    EXPECT_EQ(orders.cell(1, kState), "部撤");
    EXPECT_EQ(orders.cell(1, kFilled), "700");
    EXPECT_EQ(orders.cell(1, kCancellable), "0");
    EXPECT_EQ(ask("152", kPage).rows.size(), 1u); // nothing left to cancel
    funds = ask("116");
    EXPECT_EQ(funds.cell(1, 2), "0.00");
    EXPECT_EQ(funds.cell(1, 1), "92990.00"); // two deals of 3000 and 4000, 5.00 each
    auto deals = ask("114", kPage);
    ASSERT_EQ(deals.rows.size(), 3u);
    EXPECT_EQ(deals.cell(1, 5), "300");
    EXPECT_EQ(deals.cell(2, 5), "400");
    EXPECT_EQ(deals.cell(1, 7), placed.get("ContactID"));
}

TEST_F(OrderFill, OrdersWalkTheLevelsTheyCrossAtTheLevelsPrices) {
    // A buy at 10.01 takes 300 at 10.00 and 200 at 10.01; 500 rest.
    auto buy = ask("110", order('B', "600000", "10.01", 1000));
    ASSERT_EQ(buy.errorNo(), 0) << buy.errorMessage();
    auto deals = ask("114", kPage);
    ASSERT_EQ(deals.rows.size(), 3u);
    EXPECT_EQ(deals.cell(1, 4), "10.00");
    EXPECT_EQ(deals.cell(2, 4), "10.01");
    EXPECT_EQ(deals.cell(2, 5), "200");
    EXPECT_EQ(ask("113", kPage).cell(1, kFilled), "500");

    // A sell of 500 held shares at 9.98 takes 200 at 9.99 and 100 at 9.98;
    // the 200 left stay frozen, so nothing more is sellable.
    auto sell = ask("110", order('S', "601005", "9.98", 500));
    ASSERT_EQ(sell.errorNo(), 0) << sell.errorMessage();
    auto orders = ask("113", kPage);
    ASSERT_EQ(orders.rows.size(), 3u);
    EXPECT_EQ(orders.cell(2, kFilled), "300");
    EXPECT_EQ(orders.cell(2, kState), "部分成交");
    EXPECT_NE(ask("110", order('S', "601005", "9.98", 100)).errorNo(), 0);

    // Filled to the end once the book shows enough: 已成, no longer cancellable.
    prices->q.bidVolume[0] = 5000;
    ++prices->q.book;
    orders = ask("113", kPage);
    EXPECT_EQ(orders.cell(2, kFilled), "500");
    EXPECT_EQ(orders.cell(2, kState), "已成");
    EXPECT_EQ(orders.cell(2, kCancellable), "0");
    EXPECT_NE(ask("BATCHWITHDRAW", "CommBatchEntrustInfo=,A100," + orders.cell(2, kContract) + "\r\n").errorNo(), 0);
}
