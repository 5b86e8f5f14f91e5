/*
 * Runs a TradeServer inside the test process on fixed data and pinned options, and gives tests a
 * one-call way to send a request and read the parsed reply. SetUp only fills the options, so a
 * test can still change them before start() builds the server from them and connects the client.
 * login() stores the Token of its reply, and ask() puts that token into the header of later
 * requests. TearDown closes both ends and then lets the run loop turn.
 */
#include "ServerFixture.h"

namespace tradesim_test {

std::string fixtureData() {
    std::string d = R"([server]
cipherkey = 12345678

[firm]
code = 8888
name = 测试证券

[branch]
firm = 8888
code = 0101
name = 测试营业部

[accounttype]
code = ZJACCOUNT
name = 资金账号

[security]
code = 600000
name = 浦江银行
prevclose = 10.00

[security]
code = 510050
name = 上证50ETF
prevclose = 2.650
decimals = 3

[security]
code = 601001
name = 持仓1
prevclose = 5.00

[customer]
account = 10001234
branch = 0101
name = 林晓
tradepassword = 123456
fundpassword = 654321
servicepassword = 111111
querypassword = 222222
idcard = 310101198001010011
mobile = 13800000001
city = 上海市
cash = 100000.00

[customer]
account = 20005678
branch = 0101
name = 周远
tradepassword = 999999
commpassword = 888888
listed = 0

[holder]
customer = 10001234
account = A100
type = SHACCOUNT
market = SH

[holder]
customer = 10001234
account = 0100
type = SZACCOUNT
market = SZ

[bank]
customer = 10001234
code = 01
name = 工商银行
password = 1234
balance = 50000.00

[bank]
customer = 10001234
code = 02
name = 建设银行
password = 5678
nopassword = 1
balance = 100.00

[transfer]
customer = 10001234
date = 20240102
bank = 工商银行
business = 银行转证券
amount = 100.00
serial = H1

[fundcompany]
code = 98
name = 测试基金

[fund]
code = 110011
name = 测试成长混合
company = 98
nav = 2.0000

[fund]
code = 110099
name = 测试新发基金
company = 98
state = 认购期
nav = 1.0000

[fundaccount]
customer = 10001234
company = 98
account = 98001

[product]
code = KL0001
name = 稳盈1号
company = 98
nav = 1.0500
accumulated = 1.1000
days = 30

[info]
id = 1001
title = 市场快讯
kind = menu

[info]
id = 100101
parent = 1001
title = 早盘高开
kind = article
text = 第一行\n第二行

[info]
id = 100102
parent = 1001
title = 午间回顾
kind = article
text = 午间

[f10]
title = 公司概况
text = {name}（{code}）概况
)";
    // Holdings 601001 .. 601025; only the first has a quote, the others show
    // their cost as price.
    for (int k = 1; k <= 25; ++k) {
        // One counter drives code, name and volume, so a test can work out a row from its
        // position: k = 3 gives 601003, 持仓3 and 300 shares.
        d += "[holding]\ncustomer = 10001234\nholder = A100\ncode = " + std::to_string(601000 + k) +
             "\nname = 持仓" + std::to_string(k) + "\nvolume = " + std::to_string(100 * k) + "\ncost = 5.00\n\n";
    }
    return d;
}

void SimFixture::SetUp() {
    core::Clock::useReal();
    core::Timer::invalidateAll();
    options.dataText = fixtureData();
    options.today = 20240618;
    options.timeOfDay = "103000";
    options.seed = 7;
    options.splitGapSeconds = 0.001;
    // The callback captures the fixture, so the server must not outlive it; TearDown destroys the
    // server first.
    options.log = [this](const std::string& line) { log.push_back(line); };
}

void SimFixture::TearDown() {
    client.disconnect();
    server.reset();
    core::Timer::invalidateAll();
    // Closed sockets are released from the run loop; let that happen.
    core::RunLoop::runUntil([] { return false; }, 0.05);
}

void SimFixture::start(const std::string& script) {
    options.script = script;
    server = std::make_unique<tradesim::TradeServer>(options);
    std::string error;
    // A fatal assertion in this helper returns from start() only; the calling test goes on unless
    // it checks for the failure itself.
    ASSERT_TRUE(server->start(&error)) << error;
    if (!server->isListening())
        return;
    ASSERT_TRUE(client.connect(server->port()));
}

// The header is appended directly, so a non-empty body must end in CR LF. The counter is raised
// before use: the first request carries Reqno=1.
std::string SimFixture::request(const std::string& action, const std::string& body, const char* tok, int key) {
    return "Action=" + action + "\r\n" + body + header(key, ++reqno, tok);
}

ParsedReply SimFixture::ask(const std::string& action, const std::string& body, int key) {
    // c_str() is never null, so before a login the request still has a Token line, with nothing
    // after the equals sign.
    return client.ask(request(action, body, token.c_str(), key));
}

std::string SimFixture::login(const std::string& password) {
    auto r = client.ask(request("100",
                                "account=10001234\r\naccounttype=ZJACCOUNT\r\nYybCode=0101\r\nMaxCount=10\r\n"
                                "password=" + password + "\r\nComPassword=\r\n",
                                nullptr, 3));
    // A refused login without a Token field stores an empty string and so drops the token of an
    // earlier login.
    token = r.get("Token");
    return token;
}

} // namespace tradesim_test
