// Header checks, login, tokens and the scripted faults, over loopback.
#include "ServerFixture.h"

#include "tradesim/Cipher.h"

using namespace tradesim_test;

namespace {

// Compares the whole kind, not a part of it. Violations add up over a test, so a check about one
// request needs the list cleared first.
bool hasViolation(const tradesim::TradeServer& s, const std::string& kind) {
    for (const auto& v : s.violations())
        if (v.kind == kind)
            return true;
    return false;
}

} // namespace

using TradesimProtocol = SimFixture;

TEST_F(TradesimProtocol, LoginGivesTokenAndBankGridAndRefusesWrongPasswords) {
    start();
    // A null token leaves the Token line out altogether, which the server accepts before login.
    auto list = client.ask(request("207", "", nullptr, 3));
    EXPECT_EQ(list.get("Action"), "207");
    EXPECT_EQ(list.get("IphoneKey"), "3");
    // The account list is read from row 0: accounts only, no titles; the
    // unlisted customer is not offered.
    ASSERT_EQ(list.rows.size(), 1u);
    EXPECT_EQ(list.cell(0, 0), "10001234");
    EXPECT_EQ(list.cell(0, 1), "ZJACCOUNT");
    EXPECT_EQ(list.cell(0, 2), "0101");
    EXPECT_EQ(list.cell(0, 3), "林晓");
    EXPECT_EQ(list.cell(0, 4), "0");

    // Each body has one wrong value. The last one names the customer missing from the list above:
    // it can still be addressed by number, and the refusal is about its communication password
    // rather than the account.
    struct Case {
        const char* body;
        const char* message;
    } refused[] = {
        {"account=10001234\r\naccounttype=ZJACCOUNT\r\nYybCode=0101\r\npassword=000000\r\n", "交易密码错误"},
        {"account=99999999\r\naccounttype=ZJACCOUNT\r\nYybCode=0101\r\npassword=123456\r\n", "账号不存在"},
        {"account=10001234\r\naccounttype=ZJACCOUNT\r\nYybCode=0999\r\npassword=123456\r\n", "营业部代码错误"},
        {"account=20005678\r\naccounttype=ZJACCOUNT\r\nYybCode=0101\r\npassword=999999\r\nComPassword=1\r\n",
         "通信密码错误"},
    };
    for (const auto& c : refused) {
        auto r = client.ask(request("100", c.body, nullptr, 3));
        EXPECT_LT(r.errorNo(), 0) << c.body;
        EXPECT_EQ(r.errorMessage(), c.message);
        // A refusal must not hand out a token along with the error.
        EXPECT_FALSE(r.has("Token"));
    }

    // This customer has no communication password, so the empty line is accepted.
    auto ok = client.ask(request("100",
                                 "account=10001234\r\naccounttype=ZJACCOUNT\r\nYybCode=0101\r\nMaxCount=10\r\n"
                                 "password=123456\r\nComPassword=\r\n",
                                 nullptr, 3));
    EXPECT_EQ(ok.errorNo(), 0);
    EXPECT_EQ(ok.get("Token").size(), 32u);
    // Bank list: titles in row 0, then bank number, name, currency number,
    // currency name and the no-bank-password flag.
    ASSERT_EQ(ok.rows.size(), 3u);
    // The two name cells are compared with themselves here, which leaves this check to fix the row
    // at five cells and the numbers in it. The names are checked on their own below.
    EXPECT_EQ(ok.rows[1], (std::vector<std::string>{"01", ok.rows[1][1], "0", ok.rows[1][3], "0"}));
    EXPECT_EQ(ok.cell(1, 1), "工商银行");
    EXPECT_EQ(ok.cell(1, 3), "人民币");
    EXPECT_EQ(ok.cell(2, 4), "1");
}

TEST_F(TradesimProtocol, RequestsWithoutTheIssuedTokenGetTheLogoutError) {
    start();
    std::string first = login();
    ASSERT_FALSE(first.empty());
    std::string second = login(); // a new login ends the first session
    ASSERT_NE(first, second);
    // Four ways to lack a valid token, all answered with the same error number. The last uses the
    // token of the login that the second one replaced.
    struct Case {
        const char* name;
        const char* token;
    } cases[] = {{"no token line", nullptr}, {"empty token", ""}, {"wrong token", "0123456789abcdef"},
                 {"token of the ended session", first.c_str()}};
    for (const auto& c : cases) {
        auto r = client.ask(request("116", "", c.token));
        EXPECT_EQ(r.errorNo(), -204007) << c.name;
        // Even a refused request gets its action number back, so the client can tell which request
        // the error belongs to.
        EXPECT_EQ(r.get("Action"), "116");
        EXPECT_TRUE(r.rows.empty());
    }
    // The refusals did not harm the running session: its token still works.
    EXPECT_EQ(client.ask(request("116", "", second.c_str())).errorNo(), 0);
    // Actions sent before a login carry an empty token and are served.
    EXPECT_EQ(client.ask(request("200", "", "")).errorNo(), 0);
}

TEST_F(TradesimProtocol, FallingReqnoIsFlaggedAndOtherHeaderFaultsToo) {
    start();
    // The arguments are the IphoneKey, the request number and the token. Key 5 stays the same
    // throughout, so the request number is what varies.
    client.ask("Action=200\r\n" + header(5, 10, ""));
    client.ask("Action=200\r\n" + header(5, 11, ""));
    EXPECT_TRUE(server->violations().empty());
    // 9 comes after 11 on the same connection, so it counts as falling.
    auto back = client.ask("Action=200\r\n" + header(5, 9, ""));
    EXPECT_TRUE(hasViolation(*server, "reqno-not-rising"));
    EXPECT_EQ(back.errorNo(), 0); // flagged, still served
    // A client that starts again begins at 1 without a flag.
    server->clearViolations();
    client.ask("Action=200\r\n" + header(5, 1, ""));
    EXPECT_TRUE(server->violations().empty());

    // Written by hand because the header helper would supply the missing line. The next request
    // leaves out Reqno in the same way.
    client.ask("Action=200\r\nMobileType=3\r\nToken=\r\nReqno=2\r\nfrom=test-client\r\n");
    EXPECT_TRUE(hasViolation(*server, "no-iphonekey"));
    client.ask("Action=200\r\nIphoneKey=5\r\nfrom=test-client\r\n");
    EXPECT_TRUE(hasViolation(*server, "reqno-missing"));

    // A request enciphered with another key reads as garbage lines.
    server->clearViolations();
    // A second client with its own key is used, so the fixture's connection keeps the right one.
    TradeClient stranger("00000000");
    ASSERT_TRUE(stranger.connect(server->port()));
    auto r = stranger.ask("Action=200\r\n" + header(5, 3, ""));
    EXPECT_EQ(r.errorNo(), tradesim::Brokerage::kErrMalformed);
    EXPECT_TRUE(hasViolation(*server, "no-action"));
}

// With this option a request number that does not rise is refused instead of merely flagged.
// Repeating 20 is enough; it need not go down.
TEST_F(TradesimProtocol, StrictModeRefusesAFallingReqno) {
    options.rejectFallingReqno = true;
    start();
    EXPECT_EQ(client.ask("Action=200\r\n" + header(5, 20, "")).errorNo(), 0);
    EXPECT_EQ(client.ask("Action=200\r\n" + header(5, 20, "")).errorNo(), tradesim::Brokerage::kErrMalformed);
}

TEST_F(TradesimProtocol, AnswerFaultsChangeTheReplyAsScripted) {
    // The literals join into one script with rules separated by semicolons. Each rule aims at a
    // different action, so they do not affect each other. Text after the last rule's action
    // becomes its error message.
    start("error -207001 action=116 times=1; no-key action=114; wrong-key action=122; no-action action=113;"
          "error -204009 action=117 账号在别处登录");
    login();
    auto e = ask("116");
    EXPECT_EQ(e.errorNo(), -207001);
    // The rule gives no text, so the server has to supply a message of its own.
    EXPECT_FALSE(e.errorMessage().empty());
    EXPECT_EQ(ask("116").errorNo(), 0); // times=1 is spent
    auto custom = ask("117");
    EXPECT_EQ(custom.errorNo(), -204009);
    EXPECT_EQ(custom.errorMessage(), "账号在别处登录");
    // The third argument sets the IphoneKey of the request; without it the fixture sends 7, as the
    // last check here shows.
    auto noKey = ask("114", "", 41);
    EXPECT_FALSE(noKey.has("IphoneKey"));
    EXPECT_EQ(noKey.get("Action"), "114");
    EXPECT_EQ(ask("122", "", 41).get("IphoneKey"), "1073741865"); // 41 with bit 30 flipped
    auto noAction = ask("113");
    EXPECT_FALSE(noAction.has("Action"));
    EXPECT_EQ(noAction.get("IphoneKey"), "7");
}

TEST_F(TradesimProtocol, ReplyShapeFaultsDamageOnlyTheAimedReplies) {
    // Several rules may aim at one action and then act on the same reply. Those with times=1 end
    // after one reply, while ragged-rows and no-message stay in force.
    start("other-action action=114 times=1; other-action 150 action=116 times=1; no-index-fields action=117 times=1;"
          "ragged-rows action=117; no-maxcount action=113 times=1; no-message action=116");
    login();
    // Without a number the rule picks another action itself, here 113 for 114; with one, as for
    // 116 below, that number is sent.
    EXPECT_EQ(ask("114").get("Action"), "113");
    EXPECT_EQ(ask("114").get("Action"), "114"); // spent
    auto funds = ask("116");
    EXPECT_EQ(funds.get("Action"), "150");
    EXPECT_FALSE(funds.has("ErrorMessage"));
    EXPECT_EQ(funds.errorNo(), 0);

    const char* page = "StartPos=0\r\nMaxCount=10\r\nVolume=10\r\n";
    auto holdings = ask("117", page);
    EXPECT_FALSE(holdings.has("StockIndex"));
    EXPECT_FALSE(holdings.has("KeepPriceIndex"));
    EXPECT_TRUE(holdings.has("MaxCount"));
    // Rows 1 and 2 are indexed next, so the row count is asserted first.
    ASSERT_GE(holdings.rows.size(), 4u);
    EXPECT_EQ(holdings.rows[2].size(), holdings.rows[0].size());     // titles and even rows whole
    EXPECT_EQ(holdings.rows[1].size() + 1, holdings.rows[0].size()); // odd rows a cell short
    // The index fields are back because their rule is used up, though the ragged rows still apply.
    EXPECT_TRUE(ask("117", page).has("StockIndex"));

    auto orders = ask("113", page);
    EXPECT_FALSE(orders.has("MaxCount"));
    EXPECT_TRUE(orders.has("ContactIndex"));
    EXPECT_TRUE(ask("113", page).has("MaxCount"));

    // No login token is needed for this request, so the faults can be tried on it one after
    // another.
    auto series = [&] {
        return client.ask(request("80", "StartPos=0\r\n", "") + "HsString=WYLC.KL0001\r\n");
    };
    // Rules of one action act together, so each grid fault in its turn.
    struct Case {
        const char* rule;
        std::size_t size;
    } cases[] = {{"short-grid", 20u}, {"ragged-grid", 36u + 12u * 30u - 1u}, {"empty-grid", 0u}};
    for (const Case& c : cases) {
        // Rules can be added while the server runs. The single use is spent by the request that
        // follows, so the next round starts without it.
        server->script().add(std::string(c.rule) + " action=80 times=1");
        auto grid = series();
        // An empty grid is checked in the raw text, since there are no bytes to compare.
        if (c.size == 0) { // nothing between the tags
            EXPECT_NE(grid.raw.find("<GRID0></GRID0>"), std::string::npos);
            continue;
        }
        ASSERT_TRUE(grid.hasBinary) << c.rule;
        // 20 bytes end inside the 36-byte head, and 395 cut the last byte off the last record.
        EXPECT_EQ(grid.binary.size(), c.size) << c.rule;
    }
    // With every grid rule spent the series is back to its full 396 bytes.
    EXPECT_EQ(series().binary.size(), 36u + 12u * 30u);
}

TEST_F(TradesimProtocol, ADuplicatedHeaderKeyIsAViolationAndStopReadingGoesDeaf) {
    start("stop-reading action=116");
    // Reqno appears once in the body and again in the header. The request is flagged but still
    // served.
    EXPECT_EQ(client.ask("Action=200\r\nReqno=8\r\n" + header(5, 9, "")).errorNo(), 0);
    EXPECT_TRUE(hasViolation(*server, "duplicate-header"));
    server->clearViolations();
    EXPECT_EQ(client.ask("Action=200\r\n" + header(5, 10, "")).errorNo(), 0);
    EXPECT_FALSE(hasViolation(*server, "duplicate-header"));

    login();
    std::string payload;
    // Sent without waiting for an answer, as none will come; the short wait on the next line
    // confirms it.
    client.send(request("116", "", token.c_str()));
    EXPECT_FALSE(client.next(payload, 0.2));
    // No rule aims at this action, so its silence shows that the whole connection has gone deaf
    // and not just the one request.
    client.send(request("122", "", token.c_str())); // no longer read at all
    EXPECT_FALSE(client.next(payload, 0.2));
    // The connection stays open, which a client cannot tell from a slow server.
    EXPECT_FALSE(client.closedByPeer());
}

TEST_F(TradesimProtocol, TransportFaultsActOnTheConnection) {
    // The faults are tried in an order that keeps the connection usable; the one that closes it
    // comes last.
    start("silent action=200 times=1; close-before-reply action=201 times=1;"
          "garbage 50 action=122 times=1; split action=114 times=1; slow 0.3 action=113 times=1");
    std::string payload;
    client.send(request("200", "", ""));
    EXPECT_FALSE(client.next(payload, 0.3)); // silent
    // The same action is answered now that the single use is spent.
    EXPECT_EQ(client.ask(request("200", "", "")).errorNo(), 0);

    login();
    // Remembers how much has arrived, so that the bytes of the next answer can be looked at alone.
    std::size_t before = client.received().size();
    ASSERT_EQ(ask("122").get("Action"), "122");
    std::string got = client.received().substr(before);
    // The real frame, which starts with the marker D3 07, must follow exactly 50 bytes of junk.
    // The client still found the answer behind it.
    EXPECT_EQ(got.substr(50, 2), "\xD3\x07");
    EXPECT_EQ(got.find('\xD3'), 50u); // the junk holds no marker byte

    std::size_t reads = client.reads();
    EXPECT_EQ(ask("114").get("Action"), "114");
    EXPECT_GT(client.reads() - reads, 20u); // one byte at a time

    client.send(request("113", "", token.c_str()));
    // The answer is held back 0.3 seconds, so a wait of 0.1 ends empty and the longer one
    // succeeds.
    EXPECT_FALSE(client.next(payload, 0.1));
    EXPECT_TRUE(client.next(payload, 2)); // arrives late

    client.send(request("201", "YybCode=8888\r\n", ""));
    EXPECT_FALSE(client.next(payload, 2));
    EXPECT_TRUE(client.closedByPeer());
}

TEST_F(TradesimProtocol, ConnectionFaults) {
    start("close-mid-frame action=200 times=1; close-after 2");
    std::string payload;
    client.send(request("200", "", ""));
    EXPECT_FALSE(client.next(payload, 2));
    EXPECT_TRUE(client.closedByPeer());
    // A head is six bytes, two of marker and four of length, so anything beyond that is payload
    // that was cut short.
    EXPECT_GT(client.received().size(), 6u); // a head and part of the payload

    // The fault closed the first connection, so the count to two is tried on a new one.
    ASSERT_TRUE(client.connect(server->port()));
    EXPECT_EQ(client.ask(request("200", "", "")).errorNo(), 0);
    EXPECT_EQ(client.ask(request("200", "", "")).errorNo(), 0);
    // The close arrives as an event, so the loop has to run before it can be seen.
    core::RunLoop::runUntil([&] { return client.closedByPeer(); }, 2);
    EXPECT_TRUE(client.closedByPeer()); // closed after its second answer
}

TEST_F(TradesimProtocol, RefuseAndDrop) {
    // The start itself succeeds; the server merely does not listen.
    start("refuse");
    EXPECT_FALSE(server->isListening());
    TradeClient c("12345678");
    EXPECT_FALSE(c.connect(server->port(), 2));
    // Listening has to be switched back on by hand. The script is then cleared so that only the
    // drop rule applies.
    ASSERT_TRUE(server->setRefusing(false));
    server->script().clear();
    server->script().add("drop times=1");
    // A drop differs from a refusal: the connection is made first and then closed by the server.
    ASSERT_TRUE(c.connect(server->port()));
    core::RunLoop::runUntil([&] { return c.closedByPeer(); }, 2);
    EXPECT_TRUE(c.closedByPeer());
    ASSERT_TRUE(c.connect(server->port()));
    EXPECT_EQ(c.ask(request("200", "", "")).errorNo(), 0);
}

TEST_F(TradesimProtocol, ScriptSyntaxErrorsStopTheStart) {
    for (const char* bad : {"explode", "close-after 0", "garbage", "slow x", "error 5", "silent times=0"}) {
        // In turn: an unknown word, a zero count, a missing length, a delay that is no number, an
        // error number that is not negative, and zero uses.
        options.script = bad;
        // A separate server per round, so a failed start leaves nothing behind for the next
        // script.
        tradesim::TradeServer s(options);
        std::string error;
        EXPECT_FALSE(s.start(&error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(TradesimProtocol, LogLinesNameTheRequestButNoSecret) {
    start();
    login();
    ask("116");
    bool sawLogin = false;
    for (const auto& line : log) {
        // Covers the trade password, and the cipher key as well, since the key begins with the
        // same digits.
        EXPECT_EQ(line.find("123456"), std::string::npos) << line;
        EXPECT_EQ(line.find(token), std::string::npos) << line;
        EXPECT_EQ(line.find("12345678"), std::string::npos) << line;
        // Without this an empty log would pass all the checks above.
        sawLogin |= line.find("Action=100") != std::string::npos;
    }
    EXPECT_TRUE(sawLogin);
}

TEST_F(TradesimProtocol, JunkFramesAreFlaggedAndServingGoesOn) {
    start();
    login();
    // Deterministic junk: random payloads in proper frames, random bytes
    // between frames, and heads with impossible lengths.
    std::uint64_t x = 12345;
    auto next = [&] {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        return static_cast<unsigned char>(x & 0xFF);
    };
    std::size_t answersBefore = server->answered();
    for (int k = 0; k < 40; ++k) {
        std::string payload;
        // Lengths run from 0 to 63, so empty payloads can occur too.
        for (int n = next() % 64; n > 0; --n)
            payload.push_back(static_cast<char>(next() == 0xD3 ? 'x' : next()));
        // Some are plain request lines with odd values, enciphered properly.
        if (k % 4 == 0)
            payload = tradesim::Cipher::apply("12345678", "Action=110\r\nToken=" + token +
                                                              "\r\nPrice=-1e99\r\nVolume=99999999999999999999\r\n"
                                                              "Direction=B\r\nStockCode=600000\r\nWTAccount=A100\r\n");
        std::string frame = "\xD3\x07";
        auto n = static_cast<std::uint32_t>(payload.size());
        // The length follows the marker with its lowest byte first: 63 bytes become 3F 00 00 00.
        for (int b = 0; b < 4; ++b)
            frame.push_back(static_cast<char>((n >> (8 * b)) & 0xFF));
        // Two stray bytes precede each frame, so the server has to find the marker again 40 times.
        client.sendRaw("\x01\x02" + frame + payload);
    }
    // A head announcing 2147483647 bytes. It comes after the 40 good frames, and the explicit size
    // sends exactly these six bytes.
    client.sendRaw(std::string("\xD3\x07\xFF\xFF\xFF\x7F", 6));
    core::RunLoop::runUntil([&] { return server->answered() >= answersBefore + 40; }, 5);
    // Every proper frame is answered, even one with unreadable content, while the impossible head
    // gets no answer.
    EXPECT_EQ(server->answered(), answersBefore + 40);
    bool garbage = false;
    bool badHead = false;
    for (const auto& v : server->violations()) {
        garbage |= v.kind == "garbage";
        badHead |= v.kind == "bad-head";
    }
    EXPECT_TRUE(garbage);
    EXPECT_TRUE(badHead);
    std::string payload;
    // Takes the waiting answers off the queue; otherwise the next request would be given one of
    // them as its reply.
    while (client.next(payload, 0.2)) {
    }
    EXPECT_EQ(ask("116").errorNo(), 0);
    EXPECT_EQ(ask("113", "StartPos=0\r\nMaxCount=10\r\n").get("MaxCount"), "0"); // nothing was ordered
}
