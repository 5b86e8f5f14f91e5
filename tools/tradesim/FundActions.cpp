// Open-end funds, fund accounts, customer data and the wealth-product
// customer forms.
#include "Brokerage.h"

#include <algorithm>

namespace tradesim {

namespace {

// Mode 1 is a cash dividend; other values read as reinvestment. onDividendMode stores only 0 or 1.
const char* modeText(int mode) {
    return mode == 1 ? "现金分红" : "红利再投资";
}

// Shares and money are both read with parseMoney and so share one scale, while a net value carries
// four decimals; dividing by 10000 removes just those. 100000 shares units at 12345 (1.2345) are
// worth 123450.
Fen valueOf(long long shares, PriceUnits nav) {
    return Brokerage::mulDiv(shares, nav, 10000);
}

} // namespace

// Finds the fund a request names and checks the company code if one was sent. On null the reply
// already carries the refusal, so the caller only has to return.
const Brokerage::Fund* Brokerage::orderedFund(const Request& q, Reply& r) const {
    const Fund* f = fund(q.get("FUNDCODE"));
    if (f == nullptr) {
        r.fail(kErrRefused, "基金代码不存在");
        return nullptr;
    }
    std::string company = q.get("JJDJGSDM");
    if (!company.empty() && company != f->company) {
        r.fail(kErrRefused, "基金公司代码错误");
        return nullptr;
    }
    return f;
}

Brokerage::FundHolding& Brokerage::fundHoldingOrNew(Customer& c, const std::string& code) {
    if (FundHolding* h = fundHolding(c, code))
        return *h;
    c.fundHoldings.push_back({code, 0, 0, 0});
    return c.fundHoldings.back();
}

// Fills only what the kinds of order have in common. The caller sets amount, shares, account,
// company and byAmount and then stores the order. The status 已报 is what onFundCancel and
// confirmFundOrders look for.
Brokerage::FundOrder Brokerage::newFundOrder(const std::string& code, const std::string& business) {
    FundOrder o;
    o.contract = nextSerial("J");
    o.date = today();
    o.time = timeOfDay();
    o.code = code;
    o.business = business;
    o.status = "已报";
    return o;
}

void Brokerage::onFundInfo(const Request& q, Reply& r) {
    std::string code = q.get("FUNDCODE");
    std::string company = q.get("JJDJGSDM");
    // These fields tell the client which zero-based column holds what, so PriceIndex 5 is the net
    // value. They must change together with the row layout below.
    r.set("JJDMIndex", 0);
    r.set("JJMCIndex", 1);
    r.set("JJGSDM", 2);
    r.set("JJGSMC", 3);
    r.set("JJStateIndex", 4);
    r.set("PriceIndex", 5);
    std::vector<Reply::Row> rows;
    for (const auto& f : m_funds) {
        if (!code.empty() && f.code != code)
            continue;
        // The company filter counts only when no fund code is given; a code alone decides
        // otherwise.
        if (code.empty() && !company.empty() && f.company != company)
            continue;
        const FundCompany* fc = fundCompany(f.company);
        int navDate = 0;
        long long nav = latestNav(f, &navDate);
        rows.push_back({f.code, f.name, f.company, fc ? fc->name : "", f.state, price(nav, 4), std::to_string(navDate)});
    }
    // Only an unknown code is refused. A company without funds answers a grid without data rows.
    if (!code.empty() && rows.empty()) {
        r.fail(kErrRefused, "基金代码不存在");
        return;
    }
    paged(r, q, {"基金代码", "基金名称", "基金公司代码", "基金公司名称", "基金状态", "基金净值", "净值日期"},
          std::move(rows));
}

void Brokerage::onFundMoney(const Request&, Reply& r) {
    Customer& c = *m_current;
    // Points at 可用资金, the last of the four columns. Only the cash of currency 0 is shown, the one
    // that fund orders pay from.
    r.set("UsableIndex", 3);
    r.emptyGrid();
    r.addRow({"币种", "资金余额", "冻结资金", "可用资金"});
    r.addRow({currencyName(0), money(c.cash[0].balance), money(c.cash[0].frozen), money(c.cash[0].usable())});
}

void Brokerage::onFundHoldings(const Request& q, Reply& r) {
    Customer& c = *m_current;
    std::string company = q.get("JJDJGSDM");
    r.set("StockIndex", 0);
    r.set("JJMCIndex", 0);
    r.set("FundCodeIndex", 1);
    r.set("StockNumIndex", 2);
    r.set("JJKYIndex", 3);
    r.set("JJGSDM", 6);
    r.set("CurrentSet", 7);
    r.set("DrawIndex", 8);
    std::vector<Reply::Row> rows;
    for (const auto& h : c.fundHoldings) {
        const Fund* f = fund(h.code);
        // A holding whose fund is not in the fund list is left out, since its name, company and
        // net value come from there.
        if (f == nullptr || (!company.empty() && f->company != company))
            continue;
        const FundAccount* a = fundAccountAt(c, f->company);
        long long nav = latestNav(*f, nullptr);
        // The fourth column is shares minus frozen, the quantity onFundRedeem and onFundConvert
        // accept at most. The dividend mode goes out as text in column 7 and as its digit in
        // column 8. The account is empty when the customer has none at the company.
        rows.push_back({f->name, f->code, shares(h.shares), shares(h.shares - h.frozen), price(nav, 4),
                        money(valueOf(h.shares, nav)), f->company, modeText(h.mode), std::to_string(h.mode),
                        a ? a->account : ""});
    }
    paged(r, q,
          {"基金名称", "基金代码", "基金份额", "可用份额", "基金净值", "参考市值", "基金公司代码", "分红方式",
           "分红代码", "基金账号"},
          std::move(rows));
}

// Action 144 subscribes to a new fund, and other actions purchase a running one. Nothing is
// changed until the checks on fund, account, state, amount and cash have passed, so a refusal
// leaves the customer as before.
void Brokerage::onFundBuy(const Request& q, Reply& r) {
    Customer& c = *m_current;
    bool subscription = q.action() == "144";
    const Fund* f = orderedFund(q, r);
    if (f == nullptr)
        return;
    const FundAccount* account = fundAccountAt(c, f->company);
    if (account == nullptr) {
        r.fail(kErrRefused, "您尚未在该基金公司开户");
        return;
    }
    // A subscription needs the state 认购期. A purchase is allowed in 正常 and also in 暂停赎回, where only
    // redemption is suspended.
    if (subscription ? f->state != "认购期" : (f->state != "正常" && f->state != "暂停赎回")) {
        r.fail(kErrRefused, std::string("该基金当前不能") + (subscription ? "认购" : "申购") + "（" + f->state + "）");
        return;
    }
    Fen amount = 0;
    if (!parseMoney(q.get("MONEY"), amount) || amount <= 0) {
        r.fail(kErrRefused, "金额无效");
        return;
    }
    if (c.cash[0].usable() < amount) {
        r.fail(kErrRefused, "可用资金不足");
        return;
    }
    // Paid now; the shares come on confirmation, the next trading day.
    c.cash[0].balance -= amount;
    FundOrder o = newFundOrder(f->code, subscription ? "认购" : "申购");
    o.amount = amount;
    // Unknown until confirmFundOrders divides the amount by the net value.
    o.shares = 0;
    o.account = account->account;
    o.company = f->company;
    o.byAmount = true;
    // Remembers what was paid, since onFundCancel pays back this field and not the amount.
    o.cashEffect = amount;
    c.fundOrders.push_back(o);
    // Money leaving the account is posted as a negative flow; a cancellation posts the same sum as
    // a positive one.
    addFlow(c, std::string("基金") + o.business, 0, -amount, f->code, f->name, o.contract);
    r.errorMessage = std::string("基金") + o.business + "已受理，合同号：" + o.contract;
}

// Redeems shares in two steps: here they are only frozen and an order is stored, and
// confirmFundOrders later removes them and pays the money.
void Brokerage::onFundRedeem(const Request& q, Reply& r) {
    Customer& c = *m_current;
    const Fund* f = orderedFund(q, r);
    if (f == nullptr)
        return;
    // Mirror of the purchase rule: 暂停申购 suspends buying only, so redemption goes on.
    if (f->state != "正常" && f->state != "暂停申购") {
        r.fail(kErrRefused, "该基金当前不能赎回（" + f->state + "）");
        return;
    }
    // The redemption form sends its shares in the "Price" line.
    long long wanted = 0;
    if (!parseMoney(q.get("Price"), wanted) || wanted <= 0) {
        r.fail(kErrRefused, "赎回份额无效");
        return;
    }
    FundHolding* h = fundHolding(c, f->code);
    // Frozen shares already belong to open orders, so they are subtracted first. With 500 held and
    // 200 frozen, at most 300 can be redeemed.
    if (h == nullptr || h->shares - h->frozen < wanted) {
        r.fail(kErrRefused, "可用份额不足");
        return;
    }
    // The shares are held back now; the money comes on confirmation.
    h->frozen += wanted;
    FundOrder o = newFundOrder(f->code, "赎回");
    // An estimate at the latest net value, for the order lists. Confirmation replaces it with the
    // value at the order date.
    o.amount = valueOf(wanted, latestNav(*f, nullptr));
    o.shares = wanted;
    const FundAccount* account = fundAccountAt(c, f->company);
    o.account = account ? account->account : "";
    o.company = f->company;
    o.byAmount = false;
    c.fundOrders.push_back(o);
    r.errorMessage = "基金赎回已受理，合同号：" + o.contract;
}

// Moves shares from one fund to another of the same company. Only the source shares are frozen
// here; the target receives nothing before confirmFundOrders, which finds it through the order's
// target.
void Brokerage::onFundConvert(const Request& q, Reply& r) {
    Customer& c = *m_current;
    const Fund* from = fund(q.get("OFUNDCODE"));
    const Fund* to = fund(q.get("IFUNDCODE"));
    if (from == nullptr || to == nullptr) {
        r.fail(kErrRefused, "基金代码不存在");
        return;
    }
    // The order carries a single company and account, so both funds must belong to the same one.
    if (from->company != to->company) {
        r.fail(kErrRefused, "只能在同一基金公司的基金之间转换");
        return;
    }
    // Every field the form sends is checked against the account and the funds.
    if (q.has("ACCOUNTS") && !q.get("ACCOUNTS").empty() && q.get("ACCOUNTS") != c.account) {
        r.fail(kErrRefused, "资金账号不符");
        return;
    }
    if (q.has("JJDJGSDM") && !q.get("JJDJGSDM").empty() && q.get("JJDJGSDM") != from->company) {
        r.fail(kErrRefused, "基金公司代码错误");
        return;
    }
    // A fund account that is sent must match; when the customer has none at this company, a
    // non-empty value is refused.
    if (const FundAccount* a = fundAccountAt(c, from->company);
        q.has("FundAccount") && !q.get("FundAccount").empty() && (a == nullptr || q.get("FundAccount") != a->account)) {
        r.fail(kErrRefused, "基金账号不符");
        return;
    }
    if (from->code == to->code) {
        r.fail(kErrRefused, "转入与转出基金相同");
        return;
    }
    long long wanted = 0;
    if (!parseMoney(q.get("Volume"), wanted) || wanted <= 0) {
        r.fail(kErrRefused, "转换份额无效");
        return;
    }
    FundHolding* h = fundHolding(c, from->code);
    if (h == nullptr || h->shares - h->frozen < wanted) {
        r.fail(kErrRefused, "可用份额不足");
        return;
    }
    // Frozen until the order is confirmed or cancelled, so that a second order cannot use the same
    // shares.
    h->frozen += wanted;
    FundOrder o = newFundOrder(from->code, "转换");
    o.amount = valueOf(wanted, latestNav(*from, nullptr));
    o.shares = wanted;
    // The order's code is the source fund, and this is the fund that gets the shares.
    o.target = to->code;
    const FundAccount* account = fundAccountAt(c, from->company);
    o.account = account ? account->account : "";
    o.company = from->company;
    o.byAmount = false;
    c.fundOrders.push_back(o);
    r.errorMessage = "基金转换已受理，合同号：" + o.contract;
}

// Undoes an order of the same day: frozen shares are released, paid cash comes back, and the order
// stays in the list as 已撤.
void Brokerage::onFundCancel(const Request& q, Reply& r) {
    Customer& c = *m_current;
    std::string contract = q.get("ContactID");
    FundOrder* o = nullptr;
    for (auto& cand : c.fundOrders)
        if (cand.contract == contract)
            o = &cand;
    if (o == nullptr) {
        r.fail(kErrRefused, "委托不存在");
        return;
    }
    // Every field the form sends must name this order, as a counter checks.
    struct Given {
        const char* key;
        std::string want;
    } given[] = {{"FundAccount", o->account}, {"ENTRUSTDATE", std::to_string(o->date)}, {"JJDJGSDM", o->company},
                 {"FUNDCODE", o->code}};
    // A field that is absent or empty is not compared; the first one that differs refuses the
    // request and is named in the message.
    for (const Given& g : given) {
        if (q.has(g.key) && !q.get(g.key).empty() && q.get(g.key) != g.want) {
            r.fail(kErrRefused, std::string("撤单信息与委托不符（") + g.key + "）");
            return;
        }
    }
    // Only today's orders can be cancelled, while confirmFundOrders takes only earlier ones, so no
    // order can go through both on the same day.
    if (o->status != "已报" || o->date != today()) {
        r.fail(kErrRefused, "该委托不能撤单");
        return;
    }
    // Redemptions and conversions froze shares and orders by amount did not, so only the former
    // release some. The result is kept from going below zero.
    if (!o->byAmount)
        if (FundHolding* h = fundHolding(c, o->code))
            h->frozen = std::max(0LL, h->frozen - o->shares);
    // For a purchase this is exactly the sum onFundBuy took from the balance.
    c.cash[0].balance += o->cashEffect;
    if (o->cashEffect != 0)
        addFlow(c, "基金撤单", 0, o->cashEffect, o->code, "", o->contract);
    o->status = "已撤";
    r.errorMessage = "撤单成功，合同号：" + o->contract;
}

// Settles the orders whose next trading day has come, using the net value of the order date
// however late it runs. Settled orders change status, so running it again does not book them
// twice.
void Brokerage::confirmFundOrders(Customer& c) {
    int t = today();
    for (auto& o : c.fundOrders) {
        // An order placed on a Friday, with Monday as the next trading day, is passed over on
        // Saturday and Sunday and settled on Monday.
        if (o.status != "已报" || o.date >= t || nextTradingDate(o.date) > t)
            continue;
        const Fund* f = fund(o.code);
        if (f == nullptr)
            continue;
        if (o.byAmount) {
            // A subscription buys at the face value, a purchase at the day's net value.
            long long nav = o.business == "认购" ? 10000 : navOn(*f, o.date);
            // An amount of 100000 at a net value of 12500 (1.2500) buys 80000 share units. For a
            // subscription the divisor is 10000, so the shares equal the amount.
            o.shares = mulDiv(o.amount, 10000, nav);
            fundHoldingOrNew(c, o.code).shares += o.shares;
        } else if (FundHolding* h = fundHolding(c, o.code)) {
            // No more shares are taken than the holding still has, and the value below is based on
            // this number. The freeze is lifted for the full order.
            long long moved = std::min(o.shares, h->shares);
            h->frozen = std::max(0LL, h->frozen - o.shares);
            h->shares -= moved;
            o.amount = valueOf(moved, navOn(*f, o.date));
            // Both sides use the net value of the order date and no cash moves: 50000 share units
            // at 12000 are worth 60000, which makes 40000 units of a target at 15000. The source
            // holding is finished before the target is looked up, because creating the target may
            // move it in memory.
            if (o.business == "转换") {
                if (const Fund* to = fund(o.target))
                    fundHoldingOrNew(c, to->code).shares += mulDiv(o.amount, 10000, navOn(*to, o.date));
            } else {
                // The money of a redemption is booked here for the first time; onFundRedeem did
                // not touch the balance.
                c.cash[0].balance += o.amount;
                addFlow(c, "基金赎回", 0, o.amount, f->code, f->name, o.contract);
            }
        }
        o.status = "已确认";
    }
    // Removes used-up holdings once the loop is done. A holding with frozen shares left stays.
    std::erase_if(c.fundHoldings, [](const FundHolding& h) { return h.shares <= 0 && h.frozen <= 0; });
}

// Builds the grid for the current-order and history requests alike. With todayOnly the date is
// compared with today; without it the range in the request decides. The other two flags narrow the
// rows to open or to confirmed orders.
void Brokerage::fundOrderRows(const Customer& c, const Request& q, Reply& r, bool onlyCancellable, bool todayOnly,
                              bool deals) {
    std::string company = q.get("JJDJGSDM");
    // Column positions in the rows below; inserting a column means renumbering the ones after it.
    r.set("JJMCIndex", 0);
    r.set("JJDMIndex", 1);
    r.set("AmountIndex", 3);
    r.set("FEAmountIndex", 4);
    r.set("DateIndex", 5);
    r.set("ContactIndex", 8);
    r.set("JJAccountIndex", 9);
    r.set("JJGSDM", 10);
    r.set("DrawIndex", 11);
    r.set("IsJERG", 12);
    std::vector<Reply::Row> rows;
    for (const auto& o : c.fundOrders) {
        if (!company.empty() && o.company != company)
            continue;
        if (todayOnly && o.date != today())
            continue;
        if (!todayOnly && !inRange(o.date, q))
            continue;
        // The same condition as in onFundCancel. The two must stay in step, or the list would
        // offer orders that the cancellation refuses.
        bool cancellable = o.status == "已报" && o.date == today();
        if (onlyCancellable && !cancellable)
            continue;
        if (deals && o.status != "已确认")
            continue;
        const Fund* f = fund(o.code);
        // An order whose fund is no longer known shows its code as the name. The last two columns
        // are flags: whether it can be cancelled, and whether it was placed by amount.
        rows.push_back({f ? f->name : o.code, o.code, o.business, money(o.amount), shares(o.shares),
                        std::to_string(o.date), o.time, o.status, o.contract, o.account, o.company,
                        cancellable ? "1" : "0", o.byAmount ? "1" : "0"});
    }
    paged(r, q,
          {"基金名称", "基金代码", "业务名称", "委托金额", "委托份额", "委托日期", "委托时间", "委托状态", "合同号",
           "基金账号", "基金公司代码", "可撤标志", "金额委托"},
          std::move(rows));
}

void Brokerage::onFundOrders(const Request& q, Reply& r) {
    // Action 157 is the list to cancel from, so it shows only open orders of today.
    fundOrderRows(*m_current, q, r, q.action() == "157", true, false);
}

void Brokerage::onFundHistory(const Request& q, Reply& r) {
    // Action 136 asks for deals and gets only confirmed orders; the other history requests show
    // every status.
    fundOrderRows(*m_current, q, r, false, false, q.action() == "136");
}

// Lists the companies with a mark for whether the customer has an account there. An unknown code
// gives no rows and no error.
void Brokerage::onFundCompanies(const Request& q, Reply& r) {
    Customer& c = *m_current;
    std::string only = q.get("JJDJGSDM");
    r.set("JJGSDM", 0);
    r.set("JJGSMC", 1);
    std::vector<Reply::Row> rows;
    for (const auto& fc : m_fundCompanies)
        if (only.empty() || fc.code == only)
            rows.push_back({fc.code, fc.name, fundAccountAt(c, fc.code) ? "已开户" : "未开户"});
    paged(r, q, {"基金公司代码", "基金公司名称", "开户状态"}, std::move(rows));
}

void Brokerage::onFundAccounts(const Request& q, Reply& r) {
    Customer& c = *m_current;
    std::vector<Reply::Row> rows;
    for (const auto& a : c.fundAccounts) {
        const FundCompany* fc = fundCompany(a.company);
        rows.push_back({a.company, fc ? fc->name : "", a.account, std::to_string(a.date), "正常"});
    }
    paged(r, q, {"基金公司代码", "基金公司名称", "基金账号", "开户日期", "账户状态"}, std::move(rows));
}

void Brokerage::onFundOpen(const Request& q, Reply& r) {
    Customer& c = *m_current;
    std::string company = q.get("JJDJGSDM");
    if (fundCompany(company) == nullptr) {
        r.fail(kErrRefused, "基金公司代码错误");
        return;
    }
    // One account per company, which lets the order methods find it by the company code alone.
    if (fundAccountAt(c, company) != nullptr) {
        r.fail(kErrRefused, "您已在该基金公司开户");
        return;
    }
    std::string account;
    // With ACTION_IN "1" the customer registers a fund account number he already has, sent in
    // JJTADM. Otherwise a new number is drawn.
    if (q.get("ACTION_IN") == "1") {
        account = q.get("JJTADM");
        if (account.empty()) {
            r.fail(kErrRefused, "请输入已有的基金账号");
            return;
        }
    } else {
        // The temporary string lives until the end of this statement, so the pointer from c_str
        // stays valid during the call.
        account = nextSerial(("F" + company).c_str());
    }
    c.fundAccounts.push_back({company, account, today()});
    r.errorMessage = "开户成功，基金账号：" + account;
}

void Brokerage::onFundClose(const Request& q, Reply& r) {
    Customer& c = *m_current;
    std::string account = q.get("FUNDACCOUNT");
    auto it = std::find_if(c.fundAccounts.begin(), c.fundAccounts.end(),
                           [&](const FundAccount& a) { return a.account == account; });
    if (it == c.fundAccounts.end()) {
        r.fail(kErrRefused, "基金账号不存在");
        return;
    }
    // An account cannot be closed while shares of one of its company's funds are held; holdings at
    // other companies do not matter.
    for (const auto& h : c.fundHoldings)
        if (const Fund* f = fund(h.code); f && f->company == it->company && h.shares > 0) {
            r.fail(kErrRefused, "该账户仍有基金份额，不能销户");
            return;
        }
    // Erased last, because the loop above still reads the company through this iterator.
    c.fundAccounts.erase(it);
    r.errorMessage = "销户成功";
}

void Brokerage::onDividendMode(const Request& q, Reply& r) {
    Customer& c = *m_current;
    const Fund* f = fund(q.get("FUNDCODE"));
    // An unknown fund and a fund the customer does not hold both end as null and get the same
    // refusal.
    FundHolding* h = f ? fundHolding(c, f->code) : nullptr;
    if (h == nullptr) {
        r.fail(kErrRefused, "没有该基金的持仓");
        return;
    }
    std::string company = q.get("JJDJGSDM");
    if (!company.empty() && company != f->company) {
        r.fail(kErrRefused, "基金公司代码错误");
        return;
    }
    std::string mode = q.get("FHTYPE");
    if (mode != "0" && mode != "1") {
        r.fail(kErrRefused, "分红方式错误");
        return;
    }
    h->mode = mode == "1" ? 1 : 0;
    r.errorMessage = std::string("分红方式已改为") + modeText(h->mode);
}

void Brokerage::onCustomerDataWrite(const Request& q, Reply& r) {
    Customer& c = *m_current;
    const std::pair<const char*, const char*> fields[] = {
        {"ZIPCODE", "zipcode"}, {"ADDRESS", "address"}, {"ID_ADDRESS", "idaddress"}, {"PHONECODE", "phone"},
        {"FAX", "fax"},         {"MOBILETEKEPHONE", "mobile"}, {"BEEPPAGER", "pager"}, {"E_MALL", "email"}};
    // Only fields present in the request are written, and one sent empty clears the stored value.
    // The second name of each pair is the key in c.info, which onCustomerDataRead uses as well.
    for (const auto& [wire, name] : fields)
        if (q.has(wire))
            c.info[name] = q.get(wire);
    r.errorMessage = "客户资料修改成功";
}

void Brokerage::onCustomerDataRead(const Request&, Reply& r) {
    Customer& c = *m_current;
    r.set("CustomerName", c.name);
    r.set("ZIPCODE", c.info["zipcode"]);
    r.set("ADDRESS", c.info["address"]);
    r.set("ID_ADDRESS", c.info["idaddress"]);
    r.set("PHONECODE", c.info["phone"]);
    r.set("FAX", c.info["fax"]);
    r.set("MOBILETEKEPHONE", c.info["mobile"]);
    r.set("BEEPPAGER", c.info["pager"]);
    r.set("E_MALL", c.info["email"]);
}

// Reads or changes the personal data, and in both cases the account and the trading password in
// the request must match the current customer. Direction "1" writes; any other value reads.
void Brokerage::onWealthCustomer(const Request& q, Reply& r) {
    Customer& c = *m_current;
    if (q.get("Account") != c.account || q.get("password") != c.tradePassword) {
        r.fail(kErrRefused, "账号或密码错误");
        return;
    }
    std::string direction = q.get("Direction");
    if (direction == "1") {
        for (const char* key : {"MobileCode", "email", "state", "city", "street"}) {
            std::string v = q.get(key);
            // An empty value keeps what is stored.
            if (!v.empty()) {
                // The field names serve as storage keys except MobileCode, which becomes "mobile".
                // Mobile number and email are thus shared with the customer data form, and a
                // change in one shows in the other.
                std::string k = key;
                if (k == "MobileCode")
                    k = "mobile";
                c.info[k] = v;
            }
        }
        r.set("Direction", "1");
        r.errorMessage = "个人信息修改成功";
        return;
    }
    r.set("Direction", "0");
    r.set("Name", c.name);
    r.set("Account", c.account);
    r.set("IDCard", c.idCard);
    r.set("MobileCode", c.info["mobile"]);
    r.set("email", c.info["email"]);
    r.set("state", c.info["state"]);
    r.set("city", c.info["city"]);
    r.set("street", c.info["street"]);
}

namespace {

// An empty card number finds nobody; it would otherwise match a customer without a stored card
// number. The pointer leads into the given vector.
Brokerage::Customer* byCard(std::vector<Brokerage::Customer>& all, const std::string& card) {
    if (card.empty())
        return nullptr;
    for (auto& c : all)
        if (c.idCard == card)
            return &c;
    return nullptr;
}

} // namespace

// The customer is found by card number among all customers, not taken from m_current. One without
// a query password is refused, even when the request sends an empty password.
void Brokerage::onWealthAccount(const Request& q, Reply& r) {
    Customer* c = byCard(m_customers, q.get("Account"));
    if (c == nullptr || c->queryPassword.empty() || q.get("password") != c->queryPassword) {
        r.fail(kErrRefused, "身份证号码或查询密码错误");
        return;
    }
    std::vector<Reply::Row> rows;
    for (const auto& w : c->wealth) {
        const Product* p = product(w.product);
        // A position whose product is unknown is left out, as its name and net value cannot be
        // shown.
        if (p == nullptr)
            continue;
        rows.push_back({c->name, c->idCard, p->code, p->name, shares(w.shares), price(p->nav, 4),
                        money(valueOf(w.shares, p->nav))});
    }
    paged(r, q, {"客户姓名", "身份证号", "产品代码", "产品名称", "持有份额", "最新净值", "参考市值"},
          std::move(rows));
}

void Brokerage::onWealthService(const Request& q, Reply& r) {
    Customer* c = byCard(m_customers, q.get("Account"));
    // The presence of NewPassword, even an empty one, selects the password change. Without it the
    // request belongs to the message service below.
    if (q.has("NewPassword")) {
        if (c == nullptr || c->queryPassword.empty() || q.get("password") != c->queryPassword) {
            r.fail(kErrRefused, "身份证号码或原查询密码错误");
            return;
        }
        std::string fresh = q.get("NewPassword");
        // The new password must have 1 to 63 bytes; size counts bytes, not characters.
        if (fresh.empty() || fresh.size() > 63) {
            r.fail(kErrRefused, "新密码无效");
            return;
        }
        // From now on onWealthAccount expects this password.
        c->queryPassword = fresh;
        r.errorMessage = "查询密码修改成功";
        return;
    }
    // The message service: subscribe, unsubscribe or change.
    if (q.get("Account").empty()) {
        r.fail(kErrRefused, "请输入用户名");
        return;
    }
    // The value only selects the reply text: "1" unsubscribes, "2" changes, anything else
    // subscribes. No subscription is stored, and the customer found above is not needed here.
    std::string kind = q.get("DeviceType");
    r.errorMessage = kind == "1" ? "退订成功" : (kind == "2" ? "修改成功" : "订购成功");
}

} // namespace tradesim
