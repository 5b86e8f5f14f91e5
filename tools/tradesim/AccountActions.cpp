// Login, the account list, firms and branches, password changes and the
// bank transfers.
#include "Brokerage.h"

#include <algorithm>
#include <cmath>

namespace tradesim {

// The list is keyed by m_client, which answer() fills from the request's "from" field before it
// calls a handler. The returned reference points into m_clients, so a handler that edits the list
// changes the stored one, and the change lasts until load() clears the map.
std::vector<std::string>& Brokerage::clientList() {
    // A client's list starts as the data file's listed customers; adding
    // and deleting accounts change it.
    auto [it, fresh] = m_clients.try_emplace(m_client);
    // Only the first request of a client fills the list. A client that has deleted its last
    // account keeps an empty list and does not get the listed customers back.
    if (fresh)
        for (const auto& c : m_customers)
            if (c.listed)
                it->second.push_back(c.account);
    return it->second;
}

void Brokerage::onAccountList(const Request&, Reply& r) {
    // The rows are read from row 0: no title row.
    auto& list = clientList();
    r.emptyGrid();
    // The list holds account numbers, not pointers, so each is looked up again here and one that
    // no longer names a customer is skipped.
    for (const auto& account : list) {
        const Customer* c = customer(account);
        if (c == nullptr)
            continue;
        r.addRow({c->account, c->type, c->branch, c->name, c->commPassword.empty() ? "0" : "1"});
    }
    // An empty list is not a refusal: the message is set without fail(), next to a grid without
    // rows.
    if (list.empty())
        r.errorMessage = "当前没有交易账号，请添加账号";
}

// Finds the customer, checks branch, trading password and communication password in that order,
// and only then touches the sessions. A refused login therefore leaves an earlier session of the
// same customer working.
void Brokerage::onLogin(const Request& q, Reply& r) {
    std::string account = q.get("account");
    std::string type = q.get("accounttype");
    Customer* c = nullptr;
    for (auto& cand : m_customers) {
        if (cand.account == account && (type.empty() || Request::upper(type) == Request::upper(cand.type))) {
            c = &cand;
            break;
        }
        // The number may also be one of the customer's holder accounts, matched against that
        // holder's own type. Further matches in this loop set the same customer, so it needs no
        // break.
        for (const auto& h : cand.holders)
            if (h.account == account && (type.empty() || Request::upper(type) == Request::upper(h.type)))
                c = &cand;
        if (c)
            break;
    }
    if (c == nullptr) {
        r.fail(kErrRefused, "账号不存在");
        return;
    }
    std::string branch = q.get("YybCode");
    // An empty branch is accepted, and so is "16384", the fixed branch that the centralised form
    // also sends to onAddAccount.
    if (!branch.empty() && branch != c->branch && branch != "16384") {
        r.fail(kErrRefused, "营业部代码错误");
        return;
    }
    if (q.get("password") != c->tradePassword) {
        r.fail(kErrRefused, "交易密码错误");
        return;
    }
    if (!c->commPassword.empty() && q.get("ComPassword") != c->commPassword) {
        r.fail(kErrRefused, "通信密码错误");
        return;
    }
    // One session per customer: a new login ends the earlier one.
    for (auto it = m_tokens.begin(); it != m_tokens.end();)
        it = (it->second == c->account) ? m_tokens.erase(it) : std::next(it);
    std::string token = newToken();
    // The token stands for the customer's main account even when the login named a holder account,
    // because authorise() looks customers up by the main number alone.
    m_tokens[token] = c->account;
    r.errorMessage = "登录成功";
    r.set("Token", token);
    r.set("Name", c->name);
    r.emptyGrid();
    r.addRow({"银行代码", "银行名称", "币种代码", "币种名称", "免密标志"});
    for (const auto& b : c->banks)
        r.addRow({b.code, b.name, std::to_string(b.currency), currencyName(b.currency), b.noPassword ? "1" : "0"});
}

void Brokerage::onFirms(const Request&, Reply& r) {
    r.emptyGrid();
    for (const auto& f : m_firms)
        r.addRow({f.code, f.name});
}

void Brokerage::onBranches(const Request& q, Reply& r) {
    std::string firm = q.get("YybCode");
    // The search runs on after a hit, so with duplicate codes the last firm wins.
    const Firm* f = nullptr;
    for (const auto& cand : m_firms)
        if (cand.code == firm)
            f = &cand;
    if (f == nullptr) {
        r.fail(kErrRefused, "券商代码不存在");
        return;
    }
    r.set("ComPassword", f->commPassword ? "1" : "0");
    // Codes and names alternate in one flat string: two types A and B named x and y become
    // "A|x|B|y", so a reader has to take the parts in pairs.
    std::string types;
    for (const auto& t : m_accountTypes) {
        if (!types.empty())
            types += "|";
        types += t.first + "|" + t.second;
    }
    r.set("accounttype", types);
    r.emptyGrid();
    for (const auto& b : m_branches)
        if (b.firm == firm)
            r.addRow({b.code, b.name});
}

// Puts an existing customer's number into the calling client's list. It creates neither a customer
// nor a session; onLogin is still needed for a token.
void Brokerage::onAddAccount(const Request& q, Reply& r) {
    std::string account = q.get("account");
    std::string type = q.get("accounttype");
    std::string branch = q.get("YybCode");
    // The centralised form sends fixed type and branch and no password.
    bool centralised = Request::upper(type) == "ZJACCOUNT" && branch == "16384";
    Customer* c = customer(account);
    if (c == nullptr) {
        r.fail(kErrRefused, "账号不存在");
        return;
    }
    if (!centralised) {
        if (Request::upper(type) != Request::upper(c->type) || branch != c->branch) {
            r.fail(kErrRefused, "账号类型或营业部不符");
            return;
        }
        if (q.get("password") != c->tradePassword) {
            r.fail(kErrRefused, "交易密码错误");
            return;
        }
        // The branch list asks for the communication password of such an
        // account; the login checks it too.
        if (!c->commPassword.empty() && q.get("ComPassword") != c->commPassword) {
            r.fail(kErrRefused, "通信密码错误");
            return;
        }
    }
    auto& list = clientList();
    // Adding a number twice keeps a single entry and still reports success.
    if (std::find(list.begin(), list.end(), account) == list.end())
        list.push_back(account);
    r.errorMessage = "添加账号成功";
}

// Removes the number from this client's list only. The customer's data, the lists of other clients
// and an open session stay as they are.
void Brokerage::onDeleteAccount(const Request& q, Reply& r) {
    std::string account = q.get("account");
    auto& list = clientList();
    auto pos = std::find(list.begin(), list.end(), account);
    if (pos == list.end()) {
        r.fail(kErrRefused, "账号不在列表中");
        return;
    }
    list.erase(pos);
    r.errorMessage = "删除账号成功";
}

namespace {

// The length is counted in bytes, so a Chinese character uses up several of the 63.
bool acceptablePassword(const std::string& p) {
    return !p.empty() && p.size() <= 63;
}

} // namespace

// Relies on answer() having set m_current, which it does only for routes marked as needing a
// login. A PASSWORDTYPE of "1" selects the fund password, and anything else the trading password.
void Brokerage::onTradingPassword(const Request& q, Reply& r) {
    Customer* c = m_current;
    std::string kind = q.get("PASSWORDTYPE");
    // This has to stay a reference: the assignment further down writes through it into the
    // customer's record.
    std::string& stored = (kind == "1") ? c->fundPassword : c->tradePassword;
    if (q.get("password") != stored) {
        r.fail(kErrRefused, "原密码错误");
        return;
    }
    std::string fresh = q.get("NewPassword");
    if (!acceptablePassword(fresh)) {
        r.fail(kErrRefused, "新密码无效");
        return;
    }
    stored = fresh;
    r.errorMessage = kind == "1" ? "资金密码修改成功" : "交易密码修改成功";
}

// A customer without a communication password has an empty one stored, so the old value sent must
// be empty too. Once one is set, onLogin asks for it, and it cannot be emptied again here because
// acceptablePassword() refuses empty text.
void Brokerage::onCommPassword(const Request& q, Reply& r) {
    Customer* c = m_current;
    std::string old = q.has("CheckKEY") ? q.get("CheckKEY") : q.get("ComPassword");
    if (old != c->commPassword) {
        r.fail(kErrRefused, "原通信密码错误");
        return;
    }
    std::string fresh = q.get("NewPassword");
    if (!acceptablePassword(fresh)) {
        r.fail(kErrRefused, "新密码无效");
        return;
    }
    c->commPassword = fresh;
    r.errorMessage = "通信密码修改成功";
}

void Brokerage::onServicePassword(const Request& q, Reply& r) {
    Customer* c = m_current;
    // Two forms share the action: the password form and the service form
    // with its own field names.
    std::string old = q.has("old_password") ? q.get("old_password") : q.get("password");
    std::string fresh = q.has("new_password") ? q.get("new_password") : q.get("NewPassword");
    if (old != c->servicePassword) {
        r.fail(kErrRefused, "原服务密码错误");
        return;
    }
    if (!acceptablePassword(fresh)) {
        r.fail(kErrRefused, "新密码无效");
        return;
    }
    c->servicePassword = fresh;
    r.errorMessage = "服务密码修改成功";
}

// Moves money between a bank account and the customer's cash of the same currency. Every check
// comes before the first balance change, so a refused request leaves both balances, the transfer
// list and the cash flow untouched.
void Brokerage::onBankTransfer(const Request& q, Reply& r) {
    Customer* c = m_current;
    std::string account = q.get("ACCOUNT");
    if (!account.empty() && account != c->account) {
        r.fail(kErrRefused, "资金账号错误");
        return;
    }
    if (q.get("PASSWORD") != c->tradePassword) {
        r.fail(kErrRefused, "交易密码错误");
        return;
    }
    // The clamp keeps the value within 0 to 2, because it later serves as the index into the
    // customer's cash.
    int currency = 0;
    if (q.has("MONEYTYPE"))
        currency = static_cast<int>(std::clamp(q.number("MONEYTYPE", 0), 0LL, 2LL));
    Bank* bank = nullptr;
    for (auto& b : c->banks)
        if (b.code == q.get("BANKINDENT") && b.currency == currency)
            bank = &b;
    if (bank == nullptr) {
        r.fail(kErrRefused, "银行代码或币种错误");
        return;
    }
    // The amount is in fen, so "100.5" becomes 10050. parseMoney() accepts a minus sign, so the
    // test for a positive amount is what stops a transfer from running backwards.
    Fen amount = 0;
    if (!parseMoney(q.get("BANKVOLUME"), amount) || amount <= 0) {
        r.fail(kErrRefused, "转账金额无效");
        return;
    }
    // The record is filled in before the direction is known and is dropped on any later refusal.
    // Only completed transfers are stored, which is why the status can be fixed here.
    Transfer t;
    t.date = today();
    t.time = timeOfDay();
    t.bank = bank->name;
    t.currency = currency;
    t.amount = amount;
    t.status = "成功";
    std::string direction = q.get("BANKDIRECTION");
    if (direction == "0") {
        if (!bank->noPassword && q.get("BANKPASSWORD") != bank->password) {
            r.fail(kErrRefused, "银行密码错误");
            return;
        }
        if (bank->balance < amount) {
            r.fail(kErrRefused, "银行余额不足");
            return;
        }
        // Both sides change by the same amount, so the sum of bank balance and cash stays the
        // same.
        bank->balance -= amount;
        c->cash[currency].balance += amount;
        t.business = "银行转证券";
    } else if (direction == "1") {
        if (q.get("FETCHPASSWORD") != c->fundPassword) {
            r.fail(kErrRefused, "资金密码错误");
            return;
        }
        // The limit is what usable() returns, while the deduction goes to the balance itself.
        if (c->cash[currency].usable() < amount) {
            r.fail(kErrRefused, "可取资金不足");
            return;
        }
        c->cash[currency].balance -= amount;
        bank->balance += amount;
        t.business = "证券转银行";
    } else {
        r.fail(kErrRefused, "转账方向错误");
        return;
    }
    // The serial is drawn once nothing can be refused any more, so a failed transfer uses up no
    // number.
    t.serial = nextSerial("Z");
    c->transfers.push_back(t);
    // Must follow the balance change, since addFlow() records the cash balance it finds as the one
    // after the movement. The flow carries a sign, negative for money going to the bank, while the
    // transfer keeps the plain amount and tells the direction by its business name.
    addFlow(*c, t.business, currency, direction == "0" ? amount : -amount, "", "", bank->name);
    r.errorMessage = t.business + "成功，金额" + money(amount) + "元，流水号" + t.serial;
    r.set("SerialNo", t.serial);
}

void Brokerage::onBankBalance(const Request& q, Reply& r) {
    Customer* c = m_current;
    if (q.get("PASSWORD") != c->tradePassword) {
        r.fail(kErrRefused, "交易密码错误");
        return;
    }
    int currency = static_cast<int>(std::clamp(q.number("MONEYTYPE", 0), 0LL, 2LL));
    const Bank* bank = nullptr;
    for (const auto& b : c->banks)
        if (b.code == q.get("BANKINDENT") && b.currency == currency)
            bank = &b;
    // The balance form has no currency choice of its own: it sends the first
    // currency of the list, so a bank account kept in another currency is
    // found by its bank alone.
    if (bank == nullptr)
        for (const auto& b : c->banks)
            if (b.code == q.get("BANKINDENT")) {
                bank = &b;
                // This fallback takes the first account at the bank, whereas the exact search
                // above lets the last match win.
                break;
            }
    if (bank == nullptr) {
        r.fail(kErrRefused, "银行代码或币种错误");
        return;
    }
    if (!bank->noPassword && q.get("BANKPASSWORD") != bank->password) {
        r.fail(kErrRefused, "银行密码错误");
        return;
    }
    // The balance screen shows the message: it carries the balance.
    r.errorMessage = bank->name + "余额：" + money(bank->balance) + "元（" + currencyName(bank->currency) + "）";
    r.set("BankBalance", money(bank->balance));
}

// Lists transfers in stored order: those of the data file first, then the ones onBankTransfer
// appended. The date limits are inclusive, and paged() cuts out the part asked for.
void Brokerage::onBankHistory(const Request& q, Reply& r) {
    Customer* c = m_current;
    if (q.get("PASSWORD") != c->tradePassword) {
        r.fail(kErrRefused, "交易密码错误");
        return;
    }
    std::vector<Reply::Row> rows;
    for (const auto& t : c->transfers) {
        if (!inRange(t.date, q, "BANKBEGINDATE", "BANKENDDATE"))
            continue;
        rows.push_back({std::to_string(t.date), t.time, t.bank, t.business, currencyName(t.currency), money(t.amount),
                        t.status, t.serial});
    }
    paged(r, q, {"转账日期", "转账时间", "银行名称", "业务类别", "币种", "转账金额", "处理结果", "流水号"},
          std::move(rows));
}

} // namespace tradesim
