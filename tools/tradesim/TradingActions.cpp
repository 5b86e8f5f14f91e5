// Securities: orders, quantities, funds, holdings and the query grids.
#include "Brokerage.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tradesim {

namespace {

// No order of this brokerage is larger.
constexpr long long kMaxVolume = 10000000000LL;

// Prices are whole ten-thousandths: 12.34 becomes 123400. Rounding matters because the product of
// a binary fraction may fall just below the whole number, and truncation would lose a unit.
PriceUnits units(double p) {
    return std::llround(p * 10000.0);
}

// The smallest price step in units: 2 decimals give 100, 3 give 10, and 4 or more give 1.
PriceUnits tickOf(int decimals) {
    PriceUnits t = 1;
    for (int k = decimals; k < 4; ++k)
        t *= 10;
    return t;
}

// Status 0 is open, 1 filled and 2 cancelled or lapsed; filled tells a partly executed order from
// an untouched one in the first and last case.
const char* statusText(const Brokerage::Order& o) {
    switch (o.status) {
    case 1:
        return "已成";
    case 2:
        return o.filled > 0 ? "部撤" : "已撤";
    default:
        return o.filled > 0 ? "部分成交" : "已报";
    }
}

// The exchanges take orders and cancels inside their sessions only; this
// counter refuses them outside rather than keeping them for the next session.
const char* const kClosedText = "非交易时间，不能委托（交易时间9:30-11:30、13:00-15:00）";

} // namespace

// What a buy must have frozen: the amount plus its commission. Zero or negative volume needs
// nothing, so no commission is worked out for an empty remainder.
Fen Brokerage::buyNeed(PriceUnits p, long long volume) const {
    if (volume <= 0)
        return 0;
    Fen amount = amountOf(p, volume);
    return amount + commission(amount);
}

// Executes up to volume shares of the order at price at, moving cash, holding, order and deal list
// together. The volume is capped at what is still open. It relies on the order having frozen its
// cash or shares beforehand, and returns false with no deal recorded when nothing is left or a
// sale has no holding.
bool Brokerage::fill(Customer& c, Order& o, PriceUnits at, long long volume) {
    volume = std::min(volume, o.volume - o.filled);
    if (volume <= 0)
        return false;
    Fen amount = amountOf(at, volume);
    Fen fee = commission(amount);
    Cash& cash = c.cash[o.currency];
    Holding* h = nullptr;
    for (auto& cand : c.holdings)
        if (cand.holder == o.holder && cand.code == o.code)
            h = &cand;
    if (o.direction == 'S' && h == nullptr)
        return false;
    Deal d;
    d.dealNo = nextSerial("D");
    d.contract = o.contract;
    d.date = today();
    d.time = timeOfDay();
    d.holder = o.holder;
    d.code = o.code;
    d.name = o.name;
    d.direction = o.direction;
    d.price = at;
    d.decimals = o.decimals;
    d.volume = volume;
    d.amount = amount;
    d.commission = fee;
    d.currency = o.currency;
    o.filled += volume;
    if (o.direction == 'B') {
        // What stays frozen covers the rest at the order's own price.
        Fen keep = o.filled < o.volume ? std::min(o.frozen, buyNeed(o.price, o.volume - o.filled)) : 0;
        // Releases the freeze that the remainder no longer needs, then pays the real cost. Leaving
        // commission aside, 200 shares ordered at 10.00 freeze 200000 fen; 100 filled at 9.90 keep
        // 100000 frozen, release 100000 and take 99000 from the balance. The min above stops a
        // fill from raising the freeze.
        cash.frozen -= o.frozen - keep;
        o.frozen = keep;
        cash.balance -= amount + fee;
        if (h == nullptr) {
            c.holdings.push_back({o.holder, o.code, o.name, 0, 0, 0, 0});
            // Taken after push_back(), which may move the holdings.
            h = &c.holdings.back();
        }
        // The old cost has to be worked out before the volume grows.
        Fen before = amountOf(h->cost, h->volume);
        h->volume += volume;
        // Shares bought today count as held but cannot be sold until matchOrders() clears this on
        // a new trading day.
        h->boughtToday += volume;
        // Average cost per share with commission included: 100 shares worth 100000 fen plus 100
        // more for 120000 and a fee of 500 give 220500 * 100 / 200 = 110250 units, or 11.025.
        h->cost = h->volume > 0 ? mulDiv(before + amount + fee, 100, h->volume) : 0;
        addFlow(c, "证券买入", o.currency, -(amount + fee), o.code, o.name, o.contract);
    } else {
        // Stamp tax is charged on sales only; for a buy the deal's field is left as it was.
        d.stampTax = static_cast<Fen>(std::llround(static_cast<double>(amount) * m_stampRate));
        // The order froze these shares when it was placed, so both counts fall and the number free
        // for other orders stays the same.
        h->frozen -= volume;
        h->volume -= volume;
        cash.balance += amount - fee - d.stampTax;
        // erase() leaves h dangling, so what follows reads the code and name from the order.
        if (h->volume <= 0)
            c.holdings.erase(c.holdings.begin() + (h - c.holdings.data()));
        addFlow(c, "证券卖出", o.currency, amount - fee - d.stampTax, o.code, o.name, o.contract);
    }
    if (o.filled >= o.volume)
        o.status = 1;
    c.deals.push_back(d);
    return true;
}

// Matches the order against one state of the order book. The book's mark is stored in the order,
// so polling again with the same book does not take the same shown volume twice.
void Brokerage::matchAgainst(Customer& c, Order& o, const PriceQuote& q) {
    if (o.book == q.book)
        return;
    o.book = q.book;
    // An order takes at most what the levels it crosses show; the rest rests.
    for (int k = 0; k < 5 && o.status == 0; ++k) {
        // A buy walks the asks and a sale the bids, each filled at the level's price and not at
        // the order's. A buy of 500 at 10.02 against asks of 200 at 10.00, 200 at 10.02 and 200 at
        // 10.03 fills 400, and 100 stay open.
        PriceUnits level = units(o.direction == 'B' ? q.ask[k] : q.bid[k]);
        long long shown = o.direction == 'B' ? q.askVolume[k] : q.bidVolume[k];
        if (level <= 0 || shown <= 0)
            continue;
        // The levels are taken to run from best to worst, so the first one beyond the order's
        // price ends the walk; an empty level is just passed over.
        if (o.direction == 'B' ? level > o.price : level < o.price)
            break;
        if (!fill(c, o, level, shown))
            break;
    }
}

// Brings the customer's orders up to date: first the change of day, then matching against current
// quotes. The day change comes before the trading-hours test, so old orders lapse and shares
// become sellable even when the market is closed.
void Brokerage::matchOrders(Customer& c) {
    // A new trading day: what was bought becomes sellable, and orders left
    // open at the close lapse and give back what they froze.
    if (c.tradingDay != today()) {
        c.tradingDay = today();
        for (auto& h : c.holdings)
            h.boughtToday = 0;
        for (auto& o : c.orders) {
            // Finished orders hold nothing frozen any more, and an order dated today is still
            // good.
            if (o.status != 0 || o.date >= today())
                continue;
            o.status = 2;
            if (o.direction == 'B') {
                c.cash[o.currency].frozen -= o.frozen;
                o.frozen = 0;
            } else {
                // fill() has already unfrozen the executed part, so only the rest is returned:
                // 1000 ordered and 300 filled gives back 700.
                for (auto& h : c.holdings)
                    if (h.holder == o.holder && h.code == o.code)
                        h.frozen -= o.volume - o.filled;
            }
        }
    }
    if (!inTradingHours())
        return;
    for (std::size_t i = 0; i < c.orders.size(); ++i) {
        Order& o = c.orders[i];
        if (o.status != 0 || o.date != today())
            continue;
        // Without a quote the order stays open and untouched.
        if (auto q = quoteOf(o.code))
            matchAgainst(c, c.orders[i], *q);
    }
}

namespace {

// The customer's shareholder account `account`; the last one listed when a
// file names it twice.
const Brokerage::Shareholder* shareholderOf(const Brokerage::Customer& c, const std::string& account) {
    // Null when the account is not listed. The pointer goes into c.holders and holds as long as
    // that vector does not change.
    const Brokerage::Shareholder* holder = nullptr;
    for (const auto& h : c.holders)
        if (h.account == account)
            holder = &h;
    return holder;
}

} // namespace

// Checks an order step by step, and the first failure answers with its reason before any cash,
// holding or order has changed. An accepted order freezes what it needs, is stored and is matched
// at once against the quote it was checked with. m_current must point to the customer by then.
void Brokerage::onOrder(const Request& q, Reply& r) {
    Customer& c = *m_current;
    if (!inTradingHours()) {
        r.fail(kErrOutsideHours, kClosedText);
        return;
    }
    std::string dir = Request::upper(q.get("Direction"));
    if (dir != "B" && dir != "S") {
        r.fail(kErrRefused, "买卖方向错误");
        return;
    }
    std::string code = q.get("StockCode");
    auto quote = quoteOf(code);
    if (!quote) {
        r.fail(kErrRefused, "证券代码不存在");
        return;
    }
    const Shareholder* holder = shareholderOf(c, q.get("WTAccount"));
    if (holder == nullptr) {
        r.fail(kErrRefused, "股东账号不存在");
        return;
    }
    std::string type = q.get("WTAccountType");
    // The account type is optional; it is compared, without regard to case, only when the request
    // gives one.
    if (!type.empty() && Request::upper(type) != Request::upper(holder->type)) {
        r.fail(kErrRefused, "股东账号类别不符");
        return;
    }
    if (holder->market != marketOf(code)) {
        r.fail(kErrRefused, "股东账号与证券市场不符");
        return;
    }
    PriceUnits p = 0;
    PriceUnits tick = tickOf(quote->decimals);
    // The price must lie on the tick: with 2 decimals the tick is 100, so 10.005, which is 100050
    // units, is refused.
    if (!parsePrice(q.get("Price"), p) || p <= 0 || p % tick != 0) {
        r.fail(kErrRefused, "委托价格无效");
        return;
    }
    // The market's daily limits; else 10 %, rounded to the tick.
    PriceUnits prev = units(quote->prevClose);
    // Adding half of the divisor rounds to the nearest tick in whole numbers. For a previous close
    // of 10.05 and a tick of 100: (1105500 + 500) / 1000 * 100 = 110600, or 11.06; the lower limit
    // comes to 90500, or 9.05. Each side falls back on its own, so a quote may supply just one of
    // them.
    PriceUnits up = quote->upper > 0 ? units(quote->upper) : (prev * 11 + 5 * tick) / (10 * tick) * tick;
    PriceUnits down = quote->lower > 0 ? units(quote->lower) : (prev * 9 + 5 * tick) / (10 * tick) * tick;
    if (p > up || p < down) {
        r.fail(kErrRefused, "委托价格超出涨跌停限制（" + price(down, quote->decimals) + "～" +
                                price(up, quote->decimals) + "）");
        return;
    }
    long long volume = 0;
    if (!Request::parseInt(q.get("Volume"), volume) || volume <= 0 || volume > kMaxVolume) {
        r.fail(kErrRefused, "委托数量无效");
        return;
    }
    Order o;
    o.contract = nextSerial("");
    o.date = today();
    o.time = timeOfDay();
    o.holder = holder->account;
    o.code = code;
    o.name = quote->name;
    o.direction = dir[0];
    o.business = dir == "B" ? "买入" : "卖出";
    o.price = p;
    o.decimals = quote->decimals;
    o.volume = volume;
    o.currency = currencyOf(code);
    if (o.direction == 'B') {
        // Whole lots are asked of buys only; a sale may be of any number of shares.
        if (volume % 100 != 0) {
            r.fail(kErrRefused, "买入数量必须是100股的整数倍");
            return;
        }
        // Worked out at the limit price, the most a buy can cost per share, with commission.
        Fen need = buyNeed(p, volume);
        if (c.cash[o.currency].usable() < need) {
            r.fail(kErrRefused, "可用资金不足");
            return;
        }
        // Kept in the order as well as in the cash account, so that a fill, a lapse or a cancel
        // can release this order's own share.
        o.frozen = need;
        c.cash[o.currency].frozen += need;
    } else {
        Holding* h = nullptr;
        for (auto& cand : c.holdings)
            if (cand.holder == o.holder && cand.code == code)
                h = &cand;
        // Shares in other open sales and shares bought today are not for sale: 1000 held, 200
        // frozen and 300 bought today leave 500.
        long long sellable = h ? h->volume - h->frozen - h->boughtToday : 0;
        if (volume > sellable) {
            r.fail(kErrRefused, "可卖数量不足（可卖" + std::to_string(std::max(0LL, sellable)) + "股）");
            return;
        }
        // h is not null here: without a holding sellable is 0, and the volume, which is above 0,
        // was refused.
        h->frozen += volume;
    }
    c.orders.push_back(o);
    // Matching has to work on the stored order; changes to the local o would be lost.
    Order& placed = c.orders.back();
    matchAgainst(c, placed, *quote);
    std::string outcome = placed.status == 1 ? "，已成交"
                          : placed.filled > 0 ? "，部分成交" + std::to_string(placed.filled) + "股"
                                              : "";
    // The text tells how far the immediate match went; a wholly unfilled order adds nothing to it.
    r.errorMessage = std::string("委托已受理，合同号：") + placed.contract + outcome;
    r.set("ContactID", placed.contract);
}

// Answers four questions with one grid. Action 150 means buying and any other selling, and the
// mere presence of Direction, whatever its value, asks for share counts and the order book. Buying
// shows affordable shares or usable cash, while both selling forms show the sellable shares.
void Brokerage::onQuantity(const Request& q, Reply& r) {
    Customer& c = *m_current;
    std::string code = q.get("StockCode");
    bool buy = Request::upper(q.action()) == "150";
    bool quantity = q.has("Direction");
    r.set("StockCode", code);
    auto quote = quoteOf(code);
    if (!quote) {
        // The screen says the code does not exist when "Title" is missing.
        r.emptyGrid();
        return;
    }
    int dec = quote->decimals;
    r.set("Title", quote->name);
    if (quantity) {
        // The field named Volume carries the number of price decimals here, not a share count.
        r.set("Volume", dec);
        r.set("Price", price(units(quote->last), dec));
        // The order is fixed: last volume, first bid and its volume, first ask and its volume,
        // previous close, high, low, then bids 2 to 5 and asks 2 to 5 with their volumes. That
        // makes 24 parts joined by "|", and a reader that goes by position depends on it.
        std::string bs = std::to_string(quote->lastVolume);
        auto add = [&](const std::string& s) { bs += "|" + s; };
        add(price(units(quote->bid[0]), dec));
        add(std::to_string(quote->bidVolume[0]));
        add(price(units(quote->ask[0]), dec));
        add(std::to_string(quote->askVolume[0]));
        add(price(units(quote->prevClose), dec));
        add(price(units(quote->high), dec));
        add(price(units(quote->low), dec));
        for (int k = 1; k < 5; ++k) {
            add(price(units(quote->bid[k]), dec));
            add(std::to_string(quote->bidVolume[k]));
        }
        for (int k = 1; k < 5; ++k) {
            add(price(units(quote->ask[k]), dec));
            add(std::to_string(quote->askVolume[k]));
        }
        r.set("BuySell", bs);
    } else {
        r.set("price", price(units(quote->last), dec));
    }
    r.emptyGrid();
    r.addRow({"股东代码", "账号类别", buy ? (quantity ? "可买数量" : "可用资金") : (quantity ? "可卖数量" : "可用份额")});
    std::string market = marketOf(code);
    int currency = currencyOf(code);
    PriceUnits last = units(quote->last);
    for (const auto& h : c.holders) {
        // The security can be traded only through accounts of its own market, so the others get no
        // row.
        if (h.market != market)
            continue;
        std::string cell;
        if (buy && !quantity) {
            cell = money(c.cash[currency].usable());
        } else if (buy) {
            long long v = 0;
            // A last price of zero or less would spoil the division, so the answer is then 0
            // shares.
            if (last > 0) {
                Fen usable = c.cash[currency].usable();
                // An estimate at the commission rate, cut down to whole lots of 100. With 1000000
                // fen, a price of 100000 units and a rate of 0.0003 it gives 999 shares, hence
                // 900.
                v = static_cast<long long>(static_cast<double>(usable) * 100.0 /
                                           (static_cast<double>(last) * (1.0 + m_commissionRate))) /
                    100 * 100;
                // The estimate knows the rate alone, while the order is charged by commission();
                // lots are taken off until the real sum fits, so that onOrder() can accept the
                // number shown at this price.
                while (v > 0) {
                    Fen amount = amountOf(last, v);
                    if (amount + commission(amount) <= usable)
                        break;
                    v -= 100;
                }
            }
            cell = std::to_string(std::max(0LL, v));
        } else {
            long long v = 0;
            // Same reckoning as the sellable count in onOrder(), summed over the matching
            // holdings; the max below hides a negative result.
            for (const auto& hold : c.holdings)
                if (hold.holder == h.account && hold.code == code)
                    v += hold.volume - hold.frozen - hold.boughtToday;
            cell = std::to_string(std::max(0LL, v));
        }
        r.addRow({h.account, h.type, cell});
    }
}

void Brokerage::onFunds(const Request&, Reply& r) {
    Customer& c = *m_current;
    r.set("CurrencyIndex", 0);
    // These numbers are column positions in the title row below; inserting or moving a column
    // means changing them too.
    r.set("UsableIndex", 3);
    r.set("TotalMoneyIndex", 4);
    r.emptyGrid();
    r.addRow({"币种", "资金余额", "冻结资金", "可用资金", "总资产", "证券市值", "可取资金"});
    for (int k = 0; k < 3; ++k) {
        const Cash& cash = c.cash[k];
        // The total is balance plus market value without taking off the frozen cash, because
        // freezing does not lower the balance; fill() does that when a deal is made.
        Fen mv = marketValue(c, k);
        r.addRow({currencyName(k), money(cash.balance), money(cash.frozen), money(cash.usable()),
                  money(cash.balance + mv), money(mv), money(cash.usable())});
    }
}

void Brokerage::onHoldings(const Request& q, Reply& r) {
    Customer& c = *m_current;
    // These fields hold column numbers, StockName among them, and must follow the order of the
    // cells pushed below.
    r.set("StockIndex", 0);
    r.set("StockName", 1);
    r.set("StockNumIndex", 2);
    r.set("KeepPriceIndex", 4);
    std::vector<Reply::Row> rows;
    for (const auto& h : c.holdings) {
        auto quote = quoteOf(h.code);
        // Without a quote the cost stands in for the last price, so the holding shows no gain or
        // loss, and 2 decimals are used.
        int dec = quote ? quote->decimals : 2;
        PriceUnits last = quote ? units(quote->last) : h.cost;
        Fen value = amountOf(last, h.volume);
        Fen cost = amountOf(h.cost, h.volume);
        // The cost price gets 3 decimals whatever the security's own, since an average with
        // commission rarely falls on a tick.
        rows.push_back({h.code, h.name, std::to_string(h.volume),
                        std::to_string(std::max(0LL, h.volume - h.frozen - h.boughtToday)), price(h.cost, 3),
                        price(last, dec), money(value), money(value - cost), h.holder});
    }
    paged(r, q,
          {"证券代码", "证券名称", "股票余额", "可卖数量", "成本价", "当前价", "最新市值", "浮动盈亏", "股东代码"},
          std::move(rows));
}

namespace {

// The cells follow kOrderTitles one for one. The final cell is "1" while the order is open and can
// be cancelled.
Reply::Row orderRow(const Brokerage::Order& o) {
    return {o.time,
            o.code,
            o.name,
            o.business,
            Brokerage::price(o.price, o.decimals),
            std::to_string(o.volume),
            std::to_string(o.filled),
            statusText(o),
            o.contract,
            o.holder,
            o.status == 0 ? "1" : "0"};
}

// Position 1 is the code, 8 the contract, 9 the shareholder account and 10 the cancel flag;
// onTodayOrders() and onCancellable() send these numbers to the client, so a change here has to be
// made there as well.
const Reply::Row kOrderTitles = {"委托时间", "证券代码", "证券名称", "买卖标志", "委托价格", "委托数量",
                                 "成交数量", "委托状态", "合同号",   "股东代码", "可撤标志"};

} // namespace

void Brokerage::onTodayOrders(const Request& q, Reply& r) {
    Customer& c = *m_current;
    r.set("StockIndex", 1);
    r.set("ContactIndex", 8);
    r.set("AccountIndex", 9);
    r.set("DrawIndex", 10);
    std::vector<Reply::Row> rows;
    for (const auto& o : c.orders)
        if (o.date == today())
            rows.push_back(orderRow(o));
    paged(r, q, kOrderTitles, std::move(rows));
}

// The same grid as onTodayOrders(), narrowed to orders that are still open.
void Brokerage::onCancellable(const Request& q, Reply& r) {
    Customer& c = *m_current;
    r.set("StockIndex", 1);
    r.set("ContactIndex", 8);
    r.set("AccountIndex", 9);
    r.set("DrawIndex", 10);
    std::vector<Reply::Row> rows;
    for (const auto& o : c.orders)
        if (o.date == today() && o.status == 0)
            rows.push_back(orderRow(o));
    paged(r, q, kOrderTitles, std::move(rows));
}

// Cancels a list of orders one by one and goes on after a failure. The reply fails only if nothing
// was cancelled; with at least one success it is positive, and the problems are added to the
// message.
void Brokerage::onBatchWithdraw(const Request& q, Reply& r) {
    Customer& c = *m_current;
    if (!inTradingHours()) {
        r.fail(kErrOutsideHours, kClosedText);
        return;
    }
    std::string list = q.get("CommBatchEntrustInfo");
    int done = 0;
    int asked = 0;
    std::string problems;
    std::size_t pos = 0;
    while (pos < list.size()) {
        std::size_t end = list.find(';', pos);
        if (end == std::string::npos)
            end = list.size();
        std::string item = list.substr(pos, end - pos);
        pos = end + 1;
        if (item.empty())
            continue;
        // ",account,contract"
        if (item[0] == ',')
            item.erase(0, 1);
        std::size_t comma = item.find(',');
        std::string account = comma == std::string::npos ? std::string() : item.substr(0, comma);
        std::string contract = comma == std::string::npos ? item : item.substr(comma + 1);
        ++asked;
        Order* o = nullptr;
        // The loop does not stop at a match, so the last order that fits is taken.
        for (auto& cand : c.orders)
            if (cand.contract == contract && (account.empty() || cand.holder == account))
                o = &cand;
        if (o == nullptr) {
            problems += "合同" + contract + "不存在；";
            continue;
        }
        // This also catches a contract listed twice: the first mention cancels it, and the second
        // is reported as already cancelled.
        if (o->status != 0) {
            problems += "合同" + contract + (o->status == 1 ? "已成交" : "已撤单") + "，不能撤单；";
            continue;
        }
        o->status = 2;
        // Gives back what the open part still holds, as the lapse in matchOrders() does; what was
        // already filled stays as it is.
        if (o->direction == 'B') {
            c.cash[o->currency].frozen -= o->frozen;
            o->frozen = 0;
        } else {
            for (auto& h : c.holdings)
                if (h.holder == o->holder && h.code == o->code)
                    h.frozen -= o->volume - o->filled;
        }
        ++done;
    }
    // No usable item at all is a malformed request, unlike items that were all refused.
    if (asked == 0) {
        r.fail(kErrMalformed, "没有要撤的委托");
        return;
    }
    if (done == 0) {
        r.fail(kErrRefused, problems);
        return;
    }
    r.errorMessage = "撤单成功" + std::to_string(done) + "笔" + (problems.empty() ? "" : "；" + problems);
}

namespace {

// Anything but 'S' reads as a buy.
std::string dirText(char d) {
    return d == 'S' ? "卖出" : "买入";
}

} // namespace

void Brokerage::onTodayDeals(const Request& q, Reply& r) {
    Customer& c = *m_current;
    std::vector<Reply::Row> rows;
    for (const auto& d : c.deals)
        if (d.date == today())
            rows.push_back({d.time, d.code, d.name, dirText(d.direction), price(d.price, d.decimals),
                            std::to_string(d.volume), money(d.amount), d.contract, d.dealNo, d.holder});
    paged(r, q,
          {"成交时间", "证券代码", "证券名称", "买卖标志", "成交价格", "成交数量", "成交金额", "合同号", "成交编号",
           "股东代码"},
          std::move(rows));
}

// Unlike onTodayDeals() the rows start with the date, and the request's own range chooses them.
void Brokerage::onPastDeals(const Request& q, Reply& r) {
    Customer& c = *m_current;
    std::vector<Reply::Row> rows;
    for (const auto& d : c.deals)
        if (inRange(d.date, q))
            rows.push_back({std::to_string(d.date), d.time, d.code, d.name, dirText(d.direction),
                            price(d.price, d.decimals), std::to_string(d.volume), money(d.amount), d.contract,
                            d.holder});
    paged(r, q,
          {"成交日期", "成交时间", "证券代码", "证券名称", "买卖标志", "成交价格", "成交数量", "成交金额", "合同号",
           "股东代码"},
          std::move(rows));
}

void Brokerage::onDelivery(const Request& q, Reply& r) {
    Customer& c = *m_current;
    std::vector<Reply::Row> rows;
    for (const auto& d : c.deals) {
        if (!inRange(d.date, q))
            continue;
        // The net change in cash, by the same sums as in fill(). For an amount of 100000 and a
        // commission of 500 a buy shows -100500; a sale with 100 stamp tax shows 99400.
        Fen settled = d.direction == 'B' ? -(d.amount + d.commission) : d.amount - d.commission - d.stampTax;
        rows.push_back({std::to_string(d.date), d.code, d.name, dirText(d.direction), std::to_string(d.volume),
                        price(d.price, d.decimals), money(d.amount), money(d.commission), money(d.stampTax),
                        money(settled), d.holder});
    }
    paged(r, q,
          {"交割日期", "证券代码", "证券名称", "买卖标志", "成交数量", "成交价格", "成交金额", "佣金", "印花税",
           "发生金额", "股东代码"},
          std::move(rows));
}

void Brokerage::onShareholders(const Request& q, Reply& r) {
    Customer& c = *m_current;
    std::vector<Reply::Row> rows;
    // A market other than SH is shown as Shenzhen.
    for (const auto& h : c.holders)
        rows.push_back({h.account, c.name, h.type, h.market == "SH" ? "上海" : "深圳", c.account, h.main ? "主账号" : "副账号"});
    paged(r, q, {"股东代码", "股东姓名", "账号类别", "交易所", "资金账号", "主副标志"}, std::move(rows));
}

void Brokerage::onAllotments(const Request& q, Reply& r) {
    Customer& c = *m_current;
    std::vector<Reply::Row> rows;
    for (const auto& a : c.allotments)
        if (inRange(a.date, q))
            rows.push_back({std::to_string(a.date), a.code, a.name, a.first, std::to_string(a.count), a.holder});
    paged(r, q, {"配号日期", "证券代码", "证券名称", "起始配号", "配号数量", "股东代码"}, std::move(rows));
}

void Brokerage::onCashFlow(const Request& q, Reply& r) {
    Customer& c = *m_current;
    std::vector<Reply::Row> rows;
    for (const auto& f : c.flows)
        if (inRange(f.date, q))
            rows.push_back({std::to_string(f.date), f.business, currencyName(f.currency), money(f.amount),
                            money(f.balance), f.code, f.name, f.note});
    paged(r, q, {"发生日期", "业务名称", "币种", "发生金额", "资金余额", "证券代码", "证券名称", "备注"},
          std::move(rows));
}

// Places a fund order that is filled at once and in full. Action 148 redeems a number of shares;
// the other actions spend a sum of money, for which the share count is worked out. The freeze is
// still made first, because fill() releases it again.
void Brokerage::onExchangeFundOrder(const Request& q, Reply& r) {
    Customer& c = *m_current;
    if (!inTradingHours()) {
        r.fail(kErrOutsideHours, kClosedText);
        return;
    }
    std::string action = q.action();
    std::string code = q.get("FUNDCODE");
    auto quote = quoteOf(code);
    if (!quote) {
        r.fail(kErrRefused, "基金代码不存在");
        return;
    }
    const Shareholder* holder = shareholderOf(c, q.get("WTAccount"));
    if (holder == nullptr || holder->market != marketOf(code)) {
        r.fail(kErrRefused, "股东账号不存在或与市场不符");
        return;
    }
    PriceUnits p = units(quote->last);
    if (action == "146") {
        PriceUnits asked = 0;
        // Action 146 may name its own price; one that is missing or does not parse leaves the last
        // price in force without an error.
        if (parsePrice(q.get("PRICE"), asked) && asked > 0)
            p = asked;
    }
    Order o;
    o.contract = nextSerial("");
    o.date = today();
    o.time = timeOfDay();
    o.holder = holder->account;
    o.code = code;
    o.name = quote->name;
    o.price = p;
    o.decimals = quote->decimals;
    o.currency = currencyOf(code);
    if (action == "148") {
        long long volume = 0;
        if (!Request::parseInt(q.get("VOLUME"), volume) || volume <= 0 || volume > kMaxVolume) {
            r.fail(kErrRefused, "赎回份额无效");
            return;
        }
        Holding* h = nullptr;
        for (auto& cand : c.holdings)
            if (cand.holder == o.holder && cand.code == code)
                h = &cand;
        // The same sellable count as in onOrder(), tested after the null check.
        if (h == nullptr || h->volume - h->frozen - h->boughtToday < volume) {
            r.fail(kErrRefused, "可用份额不足");
            return;
        }
        o.direction = 'S';
        o.business = "场内赎回";
        o.volume = volume;
        h->frozen += volume;
    } else {
        Fen amount = 0;
        // VOLUME is read as money here, whereas a redemption reads it as shares. The price is
        // tested too, because it is the divisor below.
        if (!parseMoney(q.get("VOLUME"), amount) || amount <= 0 || p <= 0) {
            r.fail(kErrRefused, "金额无效");
            return;
        }
        o.direction = 'B';
        o.business = action == "146" ? "场内认购" : "场内申购";
        // 1000.00 is 100000 fen; at a price of 1.25, or 12500 units, that buys 100000 * 100 /
        // 12500 = 800 shares.
        o.volume = mulDiv(amount, 100, p);
        if (o.volume <= 0) {
            r.fail(kErrRefused, "金额不足一份");
            return;
        }
        Fen cost = amountOf(p, o.volume);
        // Commission comes on top of the sum asked for, so usable cash equal to that sum may not
        // be enough.
        Fen need = cost + commission(cost);
        if (c.cash[o.currency].usable() < need) {
            r.fail(kErrRefused, "可用资金不足");
            return;
        }
        o.frozen = need;
        c.cash[o.currency].frozen += need;
    }
    c.orders.push_back(o);
    // Filled at p for the whole volume without looking at the order book. The stored order is
    // passed, so that its status and filled count change; the message needs only fields that
    // fill() leaves alone.
    fill(c, c.orders.back(), p, o.volume);
    r.errorMessage = o.business + "已受理，合同号：" + o.contract;
}

} // namespace tradesim
