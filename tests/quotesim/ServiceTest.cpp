// The simulator's answers, read back with the tests' own reader against the
// byte tables: start-up blocks, real-time records, rankings, trends, ticks,
// K-lines paged to their end, search, F10, files, pushes and determinism.
#include "WireClient.h"

#include "quotesim/QuoteServer.h"
#include "quotesim/QuoteService.h"

#include "platform/core/Clock.h"
#include "platform/core/Codec.h"
#include "platform/core/Timer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

using namespace qtest;

namespace {

// Size of the record that follows the 32-byte row head in a 0x0201 answer, chosen by the type's
// high nibble. Within 0x1000 the low nibble decides too: 0x1100 ends in 0 and has a nonzero second
// nibble, giving 80, while 0x1101 gives 112. An uncovered type gives 0, which callers must reject
// because a reader cannot step over a record of unknown size.
int recordSize(std::uint16_t t) {
    if ((t & 0xF000) == 0x4000 || (t & 0xF000) == 0x5000)
        return 96;
    if (t >= 0x8000 && t <= 0x8FFF)
        return 24;
    if ((t & 0xF000) == 0x2000)
        return 108;
    if ((t & 0xF000) == 0x1000)
        return (t & 0x0F00) && ((t & 0xF) == 0 || (t & 0xF) == 0xE) ? 80 : 112;
    return 0;
}

// Names travel as GB18030 while this source holds its expected texts in UTF-8, so answers pass
// through here before they are compared.
std::string utf8(const std::string& gb) {
    std::string out;
    core::gb18030ToUtf8(gb, out);
    return out;
}

// One 32-byte row of a market's table. readBlocks fills it by position in a braced list, so the
// order of the members here must match that list, not the order on the wire, where the name comes
// first.
struct Stock {
    std::uint16_t type;
    std::string code, name, pinyin;
    std::int32_t prevClose;
};

// One market of a start-up answer. The members without an initialiser hold nothing useful until
// readBlocks has filled them.
struct Block {
    std::uint16_t code;
    int date;
    std::uint32_t crc;
    std::vector<std::pair<std::uint16_t, int>> boards;  // type, count
    std::vector<std::int16_t> sessions;                 // of the first board
    int totalTime = 0;
    std::vector<Stock> stocks;
};

// Reads a 0x0101 answer; false when its counts do not fit its length.
bool readBlocks(const std::string& a, std::vector<Block>& out) {
    // The count sits right behind the 16-byte head and the first market at 20. Each market is then
    // a 32-byte head, 80 bytes per board, 4 bytes that begin with the stock count, and 32 bytes
    // per stock. With 2 boards and 3 stocks that is 32 + 160 + 4 + 96 = 292 bytes to the next
    // market.
    int n = i16(a, 16);
    std::size_t at = 20;
    for (int k = 0; k < n; ++k) {
        if (at + 32 > a.size())
            return false;
        Block b;
        b.code = u16(a, at + 20);
        int t = i16(a, at + 22);
        b.date = i32(a, at + 24);
        b.crc = u32(a, at + 28);
        std::size_t ty = at + 32;
        // The extra 4 bytes cover the stock count behind the boards, which is read below before
        // the stocks themselves are measured.
        if (ty + 80u * t + 4 > a.size())
            return false;
        for (int i = 0; i < t; ++i) {
            std::size_t r = ty + 80u * i;
            b.boards.emplace_back(u16(a, r + 20), i16(a, r + 22));
            // Hours are taken from the first board alone; four 16-bit minutes of the day give the
            // opening and closing of two sessions.
            if (i == 0) {
                b.totalTime = i16(a, r + 28);
                for (int j = 0; j < 4; ++j)
                    b.sessions.push_back(i16(a, r + 32 + 2 * j));
            }
        }
        std::size_t st = ty + 80u * t;
        int s = i16(a, st);
        if (st + 4 + 32u * s > a.size())
            return false;
        for (int i = 0; i < s; ++i) {
            std::size_t r = st + 4 + 32u * i;
            b.stocks.push_back({u16(a, r + 16), text(a, r + 18, 6), utf8(text(a, r, 12)), text(a, r + 12, 4), i32(a, r + 24)});
        }
        // Steps to the next market by the counts just read, so one wrong count shifts all that
        // follows and shows up in a later length check or in the final comparison.
        at = st + 4 + 32u * s;
        out.push_back(b);
    }
    // Bytes left over fail as well as bytes missing. On false, out still holds the markets read
    // before the fault, so callers assert the result before using it.
    return at == a.size();
}

// Runs a real server and client over a socket, with time under the test's control. A test calls
// start() first, then asks through get(), which matches an answer to its request even while pushes
// arrive.
struct Service : ::testing::Test {
    std::shared_ptr<quotesim::Market> market;
    std::unique_ptr<quotesim::QuoteServer> server;
    std::unique_ptr<WireClient> client;
    // Goes into byte 2 of a request and comes back in its answer. Helpers raise it before use, so
    // consecutive requests can be told apart.
    std::uint8_t index = 1;

    // The virtual clock has to be in place before start() creates the market and the server, since
    // both are to run on it.
    void SetUp() override { core::Clock::useVirtual(1000.0); }
    void TearDown() override {
        // The client goes before the server, and both before the clock is advanced, so that the 30
        // seconds serve sockets already closed. The real clock returns last, because the closing
        // work still runs on the virtual one.
        client.reset();
        server.reset();
        // Closed sockets linger on the one clock; let them finish.
        core::Clock::advance(30.0);
        core::RunLoop::processEvents();
        core::Clock::useReal();
    }
    // Wednesday 3 January 2024, 10:30:00.
    void start(std::uint64_t seed = 42, int time = 10 * 3600 + 30 * 60, double push = 0) {
        // The seed, date and time fix the market completely for a test: expected minutes, dates
        // and counts below are all derived from these values. A push interval of 0 leaves the
        // connection to plain request and answer.
        quotesim::MarketOptions mo;
        mo.seed = seed;
        mo.date = 20240103;
        mo.time = time;
        market = std::make_shared<quotesim::Market>(mo);
        quotesim::ServerOptions so;
        so.pushInterval = push;
        server = std::make_unique<quotesim::QuoteServer>(so, std::make_shared<quotesim::QuoteService>(market));
        std::string err;
        ASSERT_TRUE(server->start(&err)) << err;
        client = std::make_unique<WireClient>(server->port());
        ASSERT_TRUE(client->waitConnected());
        client->login();
        // Consumes the login answer as the first frame. Tests rely on this: later frame counts and
        // requestCount() already include the login.
        ASSERT_TRUE(client->waitFrames(1));
    }
    // Sends a request and answers its answer (pushes that come first are passed over).
    std::string get(const std::string& req) {
        // Remembered before sending, so the search below cannot mistake an older frame for the new
        // answer.
        std::size_t have = client->frames().size();
        client->sendPayload(req);
        std::string a;
        auto found = [&] {
            for (std::size_t i = have; i < client->frames().size(); ++i)
                if (u16(client->frames()[i], 0) != 0x0A01) {
                    a = client->frames()[i];
                    return true;
                }
            // A closed connection ends the wait at once instead of using up the time limit; the
            // answer is then empty and fails the size check below.
            return client->closed();
        };
        EXPECT_TRUE(core::RunLoop::runUntil(found, 30)); // a loaded machine may take seconds
        EXPECT_GE(a.size(), 16u);
        // Byte 2 is the index, byte 3 the flags, and bytes 4 to 15 come back exactly as sent. The
        // check also runs on 0x0206 answers, so a refusal must carry the same head as a success.
        EXPECT_EQ(a.substr(2, 2), req.substr(2, 1) + std::string(1, '\0'));  // index echoed, flags 0
        EXPECT_EQ(a.substr(4, 12), req.substr(4, 12));
        return a;
    }
    // Builds a request for one security without sending it, so a test can still write into the
    // longer forms before passing it to get().
    std::string code(std::uint16_t type, const std::string& c, std::uint16_t t = 0, std::size_t size = 28) {
        return ask(t, size, ++index, 0x5150, type, c);
    }
    std::vector<Block> blocks() {
        std::string a = get(ask(0x0101, 44, 0, 0, 0, "", 3));
        std::vector<Block> b;
        EXPECT_TRUE(readBlocks(a, b));
        return b;
    }
    // Asks for one page of bars. begin counts bars back from the newest, so 0 is the latest page
    // and the next begin is the number of bars received so far. The length of a bar is num units
    // of period: 7 with 0x10 is a week of days, 1 with 0x30 a five-minute bar.
    std::string kline(std::uint16_t type, const std::string& c, std::int16_t num, std::int16_t period, std::int32_t begin,
                      std::uint16_t days, bool exRights = false) {
        std::string r = ask(0x040A, 44, ++index, 0x4444, type, c, 3, exRights ? 0x20 : 0);
        put16(r, 20, static_cast<std::uint16_t>(num));
        put16(r, 22, 0);
        put32(r, 24, static_cast<std::uint32_t>(begin));
        put16(r, 28, days);
        put16(r, 30, static_cast<std::uint16_t>(period));
        put16(r, 32, type);
        // Adding six zeros and cutting at six gives a field of exactly six bytes for a code of any
        // length, so the replace cannot change the length of the request.
        r.replace(34, 6, std::string(c + std::string(6, '\0')).substr(0, 6));
        return get(r);
    }
};

// Checks the table a client builds everything else on: the stocks carry no board of their own, so
// their place must agree with the board counts, and the CRC must let a client skip what it already
// holds.
TEST_F(Service, StartUpBlocksFollowTheByteTables) {
    start();
    std::vector<Block> b = blocks();
    ASSERT_GE(b.size(), 2u);
    EXPECT_EQ(b[0].code, 0x1101);
    EXPECT_EQ(b[1].code, 0x1201);
    for (const Block& k : b) {
        SCOPED_TRACE(k.code);
        EXPECT_EQ(k.date, 20240103);
        int sum = 0;
        for (auto& [t, n] : k.boards) {
            EXPECT_GT(n, 0);
            sum += n;
        }
        EXPECT_EQ(sum, static_cast<int>(k.stocks.size()));
        // Table order follows the boards; names convert and initials are capitals.
        std::size_t at = 0;
        // One running position is used across the boards. With counts 3 and 5, rows 0 to 2 must
        // have the first board's type and rows 3 to 7 the second's; a single misplaced row breaks
        // the match for those after it.
        for (auto& [t, n] : k.boards)
            for (int i = 0; i < n; ++i, ++at)
                EXPECT_EQ(k.stocks[at].type, t);
        for (const Stock& s : k.stocks) {
            EXPECT_FALSE(s.name.empty()) << s.code;
            EXPECT_GT(s.prevClose, 0) << s.code;
            for (char c : s.pinyin)
                EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) << s.code;
        }
    }
    // Shanghai: indexes first, then A shares; stock hours.
    EXPECT_EQ(b[0].boards[0].first, 0x1100);
    EXPECT_EQ(b[0].boards[1].first, 0x1101);
    EXPECT_EQ(b[0].stocks[0].code, "1A0001");
    EXPECT_EQ(b[0].stocks[0].name, "上证指数");
    // Minutes since midnight: 570 is 09:30, 690 is 11:30, 780 is 13:00 and 900 is 15:00. The two
    // sessions of 120 minutes make the 240 checked next.
    EXPECT_EQ(b[0].sessions, (std::vector<std::int16_t>{570, 690, 780, 900}));
    EXPECT_EQ(b[0].totalTime, 240);

    // A market whose CRC the client still holds is left out.
    std::string r = ask(0x0101, 44, 0, 0, 0, "", 3);
    // Reports one held market, with its code at 24 and its CRC at 28. Both come from the first
    // answer, so the server must find them unchanged and leave just that market out.
    put16(r, 20, 1);
    put16(r, 24, b[0].code);
    put32(r, 28, b[0].crc);
    std::vector<Block> again;
    ASSERT_TRUE(readBlocks(get(r), again));
    ASSERT_EQ(again.size(), b.size() - 1);
    EXPECT_EQ(again[0].code, 0x1201);

    // One market, and the market-info head of each.
    std::string one = ask(0x070A, 28);
    put16(one, 20, 0x2100);
    std::vector<Block> hk;
    ASSERT_TRUE(readBlocks(get(one), hk));
    ASSERT_EQ(hk.size(), 1u);
    EXPECT_EQ(hk[0].code, 0x2100);
    EXPECT_EQ(hk[0].totalTime, 330);
    // This request is answered by one frame per market rather than one frame in all, so the frames
    // are counted from here and read by position.
    std::size_t before = client->frames().size();
    ASSERT_TRUE(client->request(ask(0x0709, 36, 0, 0, 0, "", 2), b.size()));
    for (std::size_t i = 0; i < b.size(); ++i) {
        const std::string& mi = client->frames()[before + i];
        EXPECT_EQ(u16(mi, 0), 0x0709);
        // These frames have no count field, so the market head starts at 16 and its code lies at
        // 16 + 20 = 36; inside a start-up answer the same head starts at 20.
        EXPECT_EQ(u16(mi, 36), b[i].code);
        EXPECT_EQ(mi.size(), 16u + 32u + 80u * b[i].boards.size());
    }
}

// Walks one mixed answer whose rows differ in size. Since nothing in the answer marks where a row
// begins, the walk itself proves the sizes: one wrong record length puts the next type in the
// wrong place.
TEST_F(Service, RealTimeRecordsOfEveryMarket) {
    start();
    struct Case {
        std::uint16_t type;
        const char* code;
    };
    const Case cases[] = {{0x1101, "600000"}, {0x1100, "1A0001"}, {0x1201, "000001"}, {0x2101, "00001"}};
    std::vector<std::pair<std::uint16_t, std::string>> codes;
    for (const Case& c : cases)
        codes.emplace_back(c.type, c.code);
    // Takes the first security of each further type from the market's own list, so no codes need
    // to be known here. The inner check stops a second one of the same type.
    for (const auto& s : market->securities())
        if (s.type == 0x4101 || s.type == 0x4601 || s.type == 0x4604 || s.type == 0x5501 || s.type == 0x8101)
            if (std::none_of(codes.begin(), codes.end(), [&](auto& p) { return p.first == s.type; }))
                codes.emplace_back(s.type, s.code);
    codes.emplace_back(0x1101, "699999");  // unknown: an empty record keeps the rows in step
    std::string r = ask(0x0201, 20 + 8 * codes.size() + 8, ++index, 0x77, 0, "", static_cast<std::int16_t>(codes.size()));
    for (std::size_t i = 0; i < codes.size(); ++i) {
        put16(r, 20 + 8 * i, codes[i].first);
        // Rows of the request are 8 bytes: the type, then six bytes of code. The first code
        // therefore starts at 22 and the second at 30.
        r.replace(22 + 8 * i, 6, (codes[i].second + std::string(6, '\0')).substr(0, 6));
    }
    std::string a = get(r);
    ASSERT_EQ(i16(a, 16), static_cast<std::int16_t>(codes.size()));
    std::size_t at = 20;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        SCOPED_TRACE(codes[i].second);
        std::uint16_t t = u16(a, at);
        ASSERT_EQ(t, codes[i].first);
        EXPECT_EQ(text(a, at + 2, 6), codes[i].second);
        int size = recordSize(t);
        // Must stop the test rather than just report, because the walk moves forward by this size.
        ASSERT_GT(size, 0);
        std::size_t rec = at + 32;
        ASSERT_LE(rec + size, a.size());
        std::int32_t open = i32(a, rec), high = i32(a, rec + 4), low = i32(a, rec + 8), last = i32(a, rec + 12);
        // The last row is the unknown code. It has to echo its type and code and keep the full
        // record length, but its latest price is 0, and the price rules below do not apply to it.
        if (i + 1 == codes.size()) {
            EXPECT_EQ(last, 0);
        } else {
            EXPECT_GT(u32(a, at + 24), 0u);  // previous close
            EXPECT_LE(low, last);
            EXPECT_LE(last, high);
            EXPECT_LE(low, open);
            EXPECT_LE(open, high);
            EXPECT_GT(low, 0);
            if ((t & 0xF000) == 0x1000) {
                EXPECT_EQ(u16(a, at + 8), 60);  // 10:30 is minute 60 of the stock day
            }
        }
        if (size == 112 && i + 1 != codes.size()) {
            // Five bids below five asks, the hand size at 104.
            for (int k = 0; k < 4; ++k) {
                EXPECT_GT(i32(a, rec + 24 + 8 * k), i32(a, rec + 24 + 8 * (k + 1)));
                EXPECT_LT(i32(a, rec + 64 + 8 * k), i32(a, rec + 64 + 8 * (k + 1)));
            }
            EXPECT_LT(i32(a, rec + 24), i32(a, rec + 64));
            EXPECT_EQ(i32(a, rec + 104), 100);
        }
        // A 0x1101 row takes 32 + 112 = 144 bytes, so a first row at 20 puts the second at 164.
        at = rec + static_cast<std::size_t>(size);
    }
    EXPECT_EQ(at, a.size());
}

TEST_F(Service, RankingsAreSortedInEveryColumnAndOrder) {
    start();
    // Builds one ranking request. With a block name the request grows from 44 to 564 bytes to hold
    // it at offset 40, and the count in the head follows the size: (44 - 20) / 8 = 3 and (564 -
    // 20) / 8 = 68.
    auto rank = [&](std::uint16_t rt, std::uint32_t column, bool desc, int first, int rows, const std::string& blk = "") {
        std::string r = ask(0x0D05, blk.empty() ? 44 : 564, ++index, 0x99, 0, "", blk.empty() ? 3 : 68);
        put16(r, 20, rt);
        put16(r, 22, static_cast<std::uint16_t>(first));
        put16(r, 24, static_cast<std::uint16_t>(rows));
        r[26] = desc ? 1 : 0;
        put32(r, 28, column);
        if (!blk.empty()) {
            put16(r, 32, 5);
            std::string gb;
            // The block is asked for by file name in GB18030, so the length written is that of the
            // converted text, not of the UTF-8 one.
            core::utf8ToGb18030(blk + ".blk", gb);
            r.replace(40, gb.size(), gb);
        }
        return get(r);
    };
    for (std::uint32_t column : {10057u, 10070u, 10051u, 10060u, 10067u, 10071u, 10122u, 10083u}) {
        for (bool desc : {true, false}) {
            SCOPED_TRACE(testing::Message() << column << (desc ? " desc" : " asc"));
            std::string a = rank(0x1101, column, desc, 0, 200);
            // The first number is the rows in this page, the second the size of the whole ranking.
            // They agree here because 200 rows hold the complete board, and the order check needs
            // it complete.
            int n = i16(a, 16), total = i16(a, 18);
            EXPECT_EQ(n, total);
            ASSERT_EQ(a.size(), 20u + 72u * n);
            bool missing = false;
            for (int i = 0; i < n; ++i) {
                std::size_t r = 20 + 72u * i;
                EXPECT_EQ(u16(a, r), 0x1101);
                // A latest price of 0 marks a security without a deal. Such rows are kept out of
                // the comparison, since they belong at the end in both directions and not where
                // their value would sort them.
                bool traded = i32(a, r + 44) != 0;
                EXPECT_FALSE(missing && traded) << "untraded rows go last";
                missing = missing || !traded;
                if (i > 0 && traded) {
                    // Offset 28 holds the value of the column sorted by, so the same comparison
                    // serves the eight columns. Equal neighbours are accepted in both directions.
                    std::int32_t prev = i32(a, r - 72 + 28), cur = i32(a, r + 28);
                    EXPECT_TRUE(desc ? prev >= cur : prev <= cur) << i;
                }
            }
        }
    }
    // Pages are windows of the same order; the change column is (last - close) / close x 1000 %.
    std::string all = rank(0x1201, 10057, true, 0, 30), page = rank(0x1201, 10057, true, 10, 5);
    ASSERT_EQ(i16(page, 16), 5);
    // Ten rows of 72 bytes are skipped, so the page must equal the bytes from 20 + 720 = 740 on.
    // Comparing bytes rather than the sort column also proves that ties keep the same order from
    // one request to the next.
    EXPECT_EQ(page.substr(20, 5 * 72), all.substr(20 + 10 * 72, 5 * 72));
    std::size_t r0 = 20;
    // With a close of 1000 and a latest price of 1012 this gives 12 x 100000 / 1000 = 1200, that
    // is 1.2 %. The tolerance of 1 leaves room for rounding to a whole number.
    double change = (i32(all, r0 + 44) - i32(all, r0 + 24)) * 100000.0 / i32(all, r0 + 24);
    EXPECT_NEAR(i32(all, r0 + 28), change, 1.0);
    // Indexes of both exchanges, and a block by its name.
    std::string idx = rank(0x1300, 10057, true, 0, 20);
    EXPECT_EQ(i16(idx, 18), 9);
    const auto& sections = market->blockSections();
    ASSERT_FALSE(sections.empty());
    const std::string& blockName = sections[0].second[0];
    std::string blk = rank(0x0400, 10057, true, 0, 50, blockName);
    // The total is compared with the market's own member list, so the page limit of 50 does not
    // matter for a larger block.
    EXPECT_EQ(i16(blk, 18), static_cast<int>(market->blockMembers(blockName)->size()));
    EXPECT_GT(i16(blk, 16), 0);
}

// Some ranking types name a group of boards instead of one. The expected sizes are counted from
// the market's securities by type, so the test still holds if the simulator lists more of them.
TEST_F(Service, RankingsOfWholeKindsUnionsAndTheSmallBoards) {
    start();
    auto total = [&](std::uint16_t rt) {
        std::string r = ask(0x0D05, 44, ++index, 0x99, 0, "", 3);
        put16(r, 20, rt);
        put16(r, 24, 200);
        put32(r, 28, 10057);
        return i16(get(r), 18);
    };
    auto count = [&](auto pred) {
        int n = 0;
        for (const auto& s : market->securities())
            n += pred(s.type);
        return n;
    };
    // Open-end funds share the high nibble 0x4 with futures, so the 0x4000 case must leave 0x4600
    // to 0x460F out. In the fixed cases, the seven of 0x130A are the four of 0x110A and the three
    // of 0x120A together.
    struct Case {
        std::uint16_t rt;
        int members;
    } cases[] = {
        {0x4600, count([](std::uint16_t t) { return (t & 0xFFF0) == 0x4600; })}, // all open-end funds
        {0x2000, count([](std::uint16_t t) { return (t & 0xF000) == 0x2000; })}, // Hong Kong
        {0x4000, count([](std::uint16_t t) { return (t & 0xF000) == 0x4000 && (t & 0xFFF0) != 0x4600; })}, // futures
        {0x1301, count([](std::uint16_t t) { return t == 0x1101 || t == 0x1201 || t == 0x1206 || t == 0x120B; })},
        {0x110A, 4}, {0x120A, 3}, {0x130A, 7}, {0x1205, 5},
    };
    for (const Case& c : cases) {
        // Without this an empty group would match an empty ranking and prove nothing.
        EXPECT_GT(c.members, 0);
        EXPECT_EQ(total(c.rt), c.members) << std::hex << c.rt;
    }
}

// Asks for the same morning in several forms and holds them against the first answer. This relies
// on no deal falling between the requests, so the clock is not advanced here.
TEST_F(Service, TrendTicksAndIndexChartsCoverTheDaySoFar) {
    start();
    std::string a = get(code(0x1101, "600000", 0x0301));
    int n = i16(a, 16);
    // Minutes 0 to 60 are both included: 09:30 is point 0 and 10:30 is point 60.
    EXPECT_EQ(n, 61);
    // A 112-byte real-time record is embedded at 44, so the points start at 44 + 112 = 156. Each
    // is a price followed by the volume.
    ASSERT_EQ(a.size(), 156u + 8u * n);
    EXPECT_GT(u32(a, 36), 0u);  // previous close
    std::uint32_t vol = 0;
    for (int i = 0; i < n; ++i) {
        // Volume is a running total since the opening, not that of the minute; it may stand still
        // but not fall.
        EXPECT_GE(u32(a, 160 + 8 * i), vol);
        vol = u32(a, 160 + 8 * i);
        EXPECT_GT(i32(a, 156 + 8 * i), 0);
    }
    EXPECT_EQ(i32(a, 156 + 8 * (n - 1)), i32(a, 44 + 12));  // last point = latest price
    EXPECT_EQ(vol, u32(a, 44 + 16));                          // and the total volume

    // The compact and simple forms carry the same day.
    struct Form {
        std::uint16_t type;
        std::size_t point;
    };
    for (Form f : {Form{0x030A, 6}, Form{0x030B, 4}, Form{0x030C, 4}}) {
        SCOPED_TRACE(f.type);
        std::string x = get(code(0x1101, "600000", f.type));
        ASSERT_EQ(i16(x, 16), n);
        ASSERT_EQ(x.size(), 164u + f.point * n);
        std::size_t lastAt = 164 + f.point * (n - 1);
        if (f.type == 0x030A) {
            // To save space this form keeps a base price at 156 and a 16-bit distance from it in
            // each point, so the real price is the sum of the two. The volume follows at once, at
            // offset 2 of the point.
            EXPECT_EQ(i32(x, 156) + u16(x, lastAt), i32(a, 156 + 8 * (n - 1)));
            EXPECT_EQ(u32(x, lastAt + 2), vol);
        } else if (f.type == 0x030B) {
            EXPECT_EQ(i32(x, lastAt), i32(a, 156 + 8 * (n - 1)));
        } else {
            EXPECT_EQ(u32(x, 160), 0u);
            EXPECT_EQ(u32(x, lastAt), vol);
        }
    }

    std::string bs = get(code(0x1101, "600000", 0x0303));
    EXPECT_EQ(bs.size(), 20u + 8u * static_cast<std::size_t>(i16(bs, 16)));

    std::string tk = code(0x1101, "600000", 0x060C, 36);
    // Offset 28 asks for the number of ticks and 30 for the place to start, where 0 means the
    // newest ones. The 16 returned are still in rising time order.
    put16(tk, 28, 16);
    put16(tk, 30, 0);
    std::string t = get(tk);
    ASSERT_EQ(i32(t, 16), 16);
    ASSERT_EQ(t.size(), 20u + 24u * 16);
    for (int i = 0; i < 16; ++i) {
        EXPECT_LE(i16(t, 20 + 24 * i), 60);
        if (i) {
            EXPECT_GE(i16(t, 20 + 24 * i), i16(t, 20 + 24 * (i - 1)));
        }
        EXPECT_GT(i32(t, 24 + 24 * i), 0);
    }
    EXPECT_EQ(i32(t, 24 + 24 * 15), i32(a, 44 + 12));  // the newest tick last
    put16(tk, 30, 0xFFFF);
    // The request is sent a second time without going through code(), so it needs a fresh index by
    // hand.
    tk[2] = static_cast<char>(++index);
    EXPECT_EQ(i16(get(tk), 20), 0);  // from the opening trade

    struct Chart {
        std::uint16_t type;
        std::size_t point;
    };
    for (Chart c : {Chart{0x0703, 8}, Chart{0x0702, 16}, Chart{0x0704, 12}, Chart{0x0705, 16}, Chart{0x0706, 16}}) {
        SCOPED_TRACE(c.type);
        std::string x = get(code(0x1100, "1A0001", c.type));
        int k = i16(x, 96);
        EXPECT_EQ(k, 61);
        ASSERT_EQ(x.size(), 100u + c.point * k);
        EXPECT_GT(u32(x, 64), 0u);  // index previous close
        if (c.type == 0x0702 || c.type == 0x0705) {
            std::size_t last = 100 + c.point * (k - 1);
            // The two 16-bit numbers of the last minute, added up, may not exceed the 32-bit
            // number at 44 in the record ahead of the points.
            EXPECT_LE(i16(x, last + 10) + i16(x, last + 12), i32(x, 16 + 28));
            EXPECT_GT(i16(x, last + 10) + i16(x, last + 12), 0);
        }
    }
    EXPECT_EQ(u16(get(code(0x1101, "600000", 0x0703)), 0), 0x0206);  // not an index
}

TEST_F(Service, HistoryTrendOfAPastDay) {
    start();
    struct Case {
        std::uint16_t type;
        const char* code;
        std::uint16_t codeType;
        int date;
        bool found;
    };
    // Two trading days, then two dates that must be refused: 30 December 2023 is a Saturday, and 2
    // January 2025 lies after the simulated day.
    for (Case c : {Case{0x0304, "600000", 0x1101, 20240102, true}, Case{0x0309, "1A0001", 0x1100, 20231229, true},
                   Case{0x0304, "600000", 0x1101, 20231230, false}, Case{0x0304, "600000", 0x1101, 20250102, false}}) {
        SCOPED_TRACE(c.date);
        std::string r = code(c.codeType, c.code, c.type, 36);
        // The request is 8 bytes longer than the plain one, to carry the date at 28, so the count
        // in the head is raised to 2.
        put16(r, 16, 2);
        put32(r, 28, static_cast<std::uint32_t>(c.date));
        std::string a = get(r);
        if (!c.found) {
            EXPECT_EQ(u16(a, 0), 0x0206);
            continue;
        }
        ASSERT_EQ(u16(a, 0), c.type);
        int n = i16(a, 136);
        // A past day is complete, so it has minutes 0 to 240 whatever the present time, where
        // today's trend stopped at 61 points.
        EXPECT_EQ(n, 241);
        ASSERT_EQ(a.size(), 140u + 20u * n);
        EXPECT_GT(i32(a, 20), 0);
        EXPECT_EQ(i32(a, 140 + 20 * (n - 1)), i32(a, 24 + 12));  // close of the day
    }
}

// Pages through history as a client does, from the newest bars to the oldest, until the 0x0206
// answer says there is nothing further back.
TEST_F(Service, KLineHistoryPagesBackToTheNoDataAnswer) {
    start();
    struct Case {
        std::int16_t num, period;
        std::uint16_t days;
        int minBars;
    };
    // For weeks and months the days field covers the whole span of a page: 7 x 100 days for a
    // hundred weeks, 30 x 40 for forty months.
    for (Case c : {Case{1, 0x10, 300, 1000}, Case{7, 0x10, 7 * 100, 200}, Case{30, 0x10, 30 * 40, 45}}) {
        SCOPED_TRACE(c.num);
        std::vector<std::int32_t> dates;
        std::int32_t begin = 0;
        int pages = 0;
        for (; pages < 50; ++pages) {
            std::string a = kline(0x1101, "600000", c.num, c.period, begin, c.days);
            if (u16(a, 0) == 0x0206)
                break;
            int n = i32(a, 16);
            ASSERT_GT(n, 0);
            ASSERT_EQ(a.size(), 20u + 32u * n);
            std::vector<std::int32_t> page;
            for (int i = 0; i < n; ++i) {
                std::size_t b = 20 + 32u * i;
                page.push_back(i32(a, b));
                for (int f = 1; f <= 4; ++f)
                    EXPECT_GT(i32(a, b + 4 * f), 0);
                // Within a bar the date is followed by open, high, low and close, so 12 is the
                // low, 8 the high and 16 the close.
                EXPECT_LE(i32(a, b + 12), i32(a, b + 16));
                EXPECT_GE(i32(a, b + 8), i32(a, b + 16));
            }
            // Pages arrive newest first but are ascending inside, so an older page goes in front.
            // begin then moves by the bars really received, which may be fewer than asked for.
            dates.insert(dates.begin(), page.begin(), page.end());
            begin += n;
        }
        // Shows that the loop ended on the no-data answer and not on its own limit of 50.
        EXPECT_LT(pages, 50);
        EXPECT_GE(static_cast<int>(dates.size()), c.minBars);
        EXPECT_TRUE(std::is_sorted(dates.begin(), dates.end()));
        // A bar repeated where two pages meet would make the set smaller than the list.
        EXPECT_EQ(std::set<std::int32_t>(dates.begin(), dates.end()).size(), dates.size());
        EXPECT_EQ(dates.back() / 100, 202401);
    }
    // Five-minute bars: mmddhhmm in the last eight digits, ascending, today last.
    std::string m5 = kline(0x1101, "600000", 1, 0x30, 0, 100);
    int n = i32(m5, 16);
    ASSERT_EQ(n, 100);
    std::int32_t last = i32(m5, 20 + 32 * (n - 1));
    EXPECT_EQ(last % 100000000, 1031030);  // 01-03 10:30
    // Bars are stamped with their end. From 09:35 to 10:30 there are 12 of them, so the twelfth
    // from the end is today's first and the one before it is yesterday's last, at 15:00.
    EXPECT_EQ(i32(m5, 20 + 32 * (n - 12)) % 10000, 935);
    EXPECT_EQ(i32(m5, 20 + 32 * (n - 13)) % 10000, 1500);
    for (int i = 1; i < n; ++i)
        EXPECT_LT(i32(m5, 20 + 32 * (i - 1)), i32(m5, 20 + 32 * i));
}

// Compares the same bars with and without adjustment. Bars from the event's day on must be
// identical; earlier ones are scaled by the factor so the price series has no jump.
TEST_F(Service, ExRightsAdjustOnlyTheBarsBeforeTheEvent) {
    start();
    const quotesim::Security* s = nullptr;
    for (const auto& x : market->securities())
        if (x.kind == quotesim::Kind::Stock && !x.exRights.empty() && x.exRights.back().factor < 0.9) {
            s = &x;
            break;
        }
    ASSERT_NE(s, nullptr);
    std::string raw = kline(s->type, s->code, 1, 0x10, 0, 1000), adj = kline(s->type, s->code, 1, 0x10, 0, 1000, true);
    int n = i32(raw, 16);
    ASSERT_EQ(n, i32(adj, 16));
    std::int32_t exDate = quotesim::Market::dateOfDay(s->exRights.back().day);
    double factor = s->exRights.back().factor;
    int checked = 0;
    for (int i = 0; i < n; ++i) {
        std::size_t b = 20 + 32u * i;
        std::int32_t d = i32(raw, b);
        if (d >= exDate) {
            EXPECT_EQ(i32(raw, b + 16), i32(adj, b + 16)) << d;
        } else if (d >= quotesim::Market::dateOfDay(s->exRights.front().day) || s->exRights.size() == 1) {
            EXPECT_NEAR(i32(adj, b + 16), i32(raw, b + 16) * factor, 1.0) << d;
            ++checked;
        }
    }
    // Makes sure the loop compared something for a stock with a single event. With several events
    // the span between them may hold no bar of this page, so that case is let through.
    EXPECT_GT(checked + static_cast<int>(s->exRights.size() > 1), 0);
}

// One request code serves both finding and stepping: the last argument of ask() selects the next
// or previous neighbour, and without it the text is searched for.
TEST_F(Service, SearchNextAndPrevious) {
    start();
    std::string s = code(0x1000, "60", 0x0E01);
    std::string a = get(s);
    int n = u16(a, 16);
    ASSERT_GT(n, 5);
    ASSERT_EQ(a.size(), 20u + 32u * n);
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(text(a, 20 + 32 * i + 18, 2), "60");
    // By initials, lower case typed.
    const quotesim::Security* x = market->find(0x1101, "600000");
    ASSERT_NE(x, nullptr);
    // Only the first two initials are sent, so many securities can match; the test therefore asks
    // whether 600000 is among the rows, not whether it comes first.
    std::string py = x->pinyin.substr(0, 2);
    for (char& c : py)
        c = static_cast<char>(c - 'A' + 'a');
    std::string b = get(code(0x1000, py, 0x0E01));
    bool found = false;
    for (int i = 0; i < u16(b, 16); ++i)
        found = found || text(b, 20 + 32 * i + 18, 6) == "600000";
    EXPECT_TRUE(found);

    // Next and previous wrap around the market's table.
    auto step = [&](std::uint16_t dir, std::uint16_t t, const std::string& c) {
        std::string r = ask(0x0E01, 28, ++index, 0xABCD, t, c, 1, dir);
        // The type and code in the head are overwritten, yet the answer must still step from t and
        // c, so the server has to take the security from the rest of the request. get() meanwhile
        // checks that the changed head comes back as sent.
        put16(r, 8, 1);
        std::fill(r.begin() + 10, r.begin() + 16, '\0');
        std::string ans = get(r);
        EXPECT_EQ(u16(ans, 16), 1);
        return std::make_pair(u16(ans, 36), text(ans, 38, 6));
    };
    // 1A0001 opens the first exchange's table, so the one before it is that table's last member.
    EXPECT_EQ(step(2, 0x1100, "1A0001").second, market->securities()[market->exchanges()[0].members.back()].code);
    auto next = step(1, 0x1100, "1A0001");
    EXPECT_EQ(next.second, "1A0002");
    EXPECT_EQ(step(2, next.first, next.second).second, "1A0001");
}

TEST_F(Service, F10CapitalAndFiles) {
    start();
    std::string list = get(code(0x1101, "600000", 0x050A));
    int n = static_cast<int>(u32(list, 16));
    ASSERT_GT(n, 0);
    ASSERT_EQ(list.size(), 20u + 256u * n);
    EXPECT_EQ(utf8(text(list, 20 + 11, 64)), "公司概况");
    // An hhmmss number in the first item: 90000 is 09:00:00.
    EXPECT_EQ(i32(list, 20 + 7), 90000);
    std::string item = code(0x1101, "600000", 0x050B);
    // The item number takes the place of the type and the first two code bytes in the head, so the
    // security is again identified by the rest of the request.
    put32(item, 8, 2);
    std::string c = get(item);
    ASSERT_EQ(c.size(), 20u + u32(c, 16));
    EXPECT_NE(utf8(c.substr(20)).find("流通股本"), std::string::npos);
    EXPECT_EQ(u16(get(code(0x8101, "EURUSD", 0x050A)), 0), 0x0206);
    EXPECT_EQ(u16(get(code(0x1101, "600000", 0x0777)), 0), 0x0206);  // unknown request

    std::string cap = get(code(0x1101, "600000", 0x050C));
    EXPECT_EQ(i32(cap, 20), 1);
    EXPECT_GT(f32(cap, 24), 1e6f);

    // The fund company list: [company] lines, then code=type|name.
    std::string sf(436, '\0');
    put16(sf, 0, 0x0505);
    put16(sf, 16, 51);
    put32(sf, 32, 1);
    sf.replace(228, 18, "Fund_Com_Class.ini");
    std::string f = get(sf);
    std::int32_t len = i32(f, 416);
    ASSERT_EQ(f.size(), 420u + static_cast<std::size_t>(len));
    EXPECT_EQ(text(f, 224, 192), "Fund_Com_Class.ini");
    std::string ini = utf8(f.substr(420));
    ASSERT_FALSE(ini.empty());
    std::size_t companies = 0, funds = 0;
    std::set<int> types;
    std::size_t at = 0;
    while (at < ini.size()) {
        std::size_t e = ini.find("\r\n", at);
        // The last line must end in a line break too, otherwise the search runs off the end and
        // the test stops here.
        ASSERT_NE(e, std::string::npos);
        std::string line = ini.substr(at, e - at);
        at = e + 2;
        if (line[0] == '[') {
            EXPECT_GE(line.find(']'), 2u);
            ++companies;
        } else if (line[0] != ';') {
            std::size_t eq = line.find('='), bar = line.find('|');
            // The equals sign at position 6 means the code in front of it has exactly six
            // characters.
            ASSERT_EQ(eq, 6u) << line;
            ASSERT_NE(bar, std::string::npos);
            // Types are written in decimal: 17921 is read back as 0x4601.
            types.insert(std::stoi(line.substr(eq + 1, bar - eq - 1)));
            ++funds;
        }
    }
    EXPECT_GT(companies, 1u);
    EXPECT_GT(funds, companies);
    EXPECT_EQ(types, (std::set<int>{0x4601, 0x4602, 0x4603, 0x4604}));

    // block.def: sections of block names.
    std::string xf(292, '\0');
    put16(xf, 0, 0x0708);
    put32(xf, 4, 0x3131);
    put16(xf, 16, 0x0110);
    xf.replace(36, 9, "block.def");
    std::string x = get(xf);
    std::int32_t xl = i32(x, 280);
    ASSERT_EQ(x.size(), 284u + static_cast<std::size_t>(xl));
    EXPECT_EQ(text(x, 24, 256), "block.def");
    std::string def = utf8(x.substr(284));
    // Searching backwards from position 0 can match just at the start of the text, so this asks
    // that the file begins with this section and has no bytes ahead of it.
    EXPECT_EQ(def.rfind("[行业板块]\r\n", 0), 0u);
    EXPECT_NE(def.find("[概念板块]"), std::string::npos);
}

// Follows one subscription through the morning, lunch and afternoon by moving the virtual clock.
// The expected results depend on the sum of the steps, so changing one of them shifts the times of
// those after it.
TEST_F(Service, TheMarketMovesWithTheClockAndPushesWhileOpen) {
    start(42, 10 * 3600 + 30 * 60, 3.0);
    std::string sub = ask(0x0A01, 44, 7, 0, 0, "", 2);
    put16(sub, 20, 0x1101);
    sub.replace(22, 6, "600000");
    put16(sub, 28, 0x1201);
    sub.replace(30, 6, "000001");
    client->sendPayload(sub);
    // The login was the first request, the subscription is the second. Waiting for it before the
    // clock moves makes sure the push due after 3 seconds already finds a subscriber.
    ASSERT_TRUE(core::RunLoop::runUntil([&] { return server->requestCount() == 2; }, 5));
    core::Clock::advance(3.0);
    ASSERT_TRUE(client->waitFrames(2));
    const std::string& p = client->last();
    EXPECT_EQ(u16(p, 0), 0x0A01);
    // Pushes carry the index of the subscription, which is how a client knows what they belong to.
    EXPECT_EQ(p[2], 7);
    ASSERT_EQ(i32(p, 16), 2);
    ASSERT_EQ(p.size(), 20u + 2 * (32u + 112u));
    EXPECT_EQ(u16(p, 20 + 8 + 2), 3);  // 10:30:03

    // A minute later the trend has one point more.
    core::Clock::advance(57.0);
    core::RunLoop::processEvents();
    // 3 + 57 seconds bring the time to 10:31:00, so minutes 0 to 61 give 62 points.
    EXPECT_EQ(i16(get(code(0x1101, "600000", 0x0301)), 16), 62);

    // Lunch: no pushes; an empty subscription stops them for good. A request
    // after each step drains what was pushed before it.
    auto pushesDuring = [&](double seconds) {
        core::Clock::advance(seconds);
        std::size_t have = client->frames().size();
        get(code(0x1101, "600000", 0x050C));
        std::size_t pushes = 0;
        for (std::size_t i = have; i < client->frames().size(); ++i)
            pushes += u16(client->frames()[i], 0) == 0x0A01;
        return pushes;
    };
    EXPECT_GT(pushesDuring(3600.0 + 60), 0u);  // until 11:30
    // The step before went from 10:31 to 11:32, inside the lunch break. Nine seconds would hold
    // three pushes at the interval of 3.
    EXPECT_EQ(pushesDuring(9.0), 0u);
    EXPECT_GT(pushesDuring(5400.0), 0u);       // 13:00 onwards
    client->sendPayload(ask(0x0A01, 28, 8, 0, 0, "", 0));
    EXPECT_GT(pushesDuring(3.0), 0u);          // the last one before the stop
    // It is about 13:02 by now and the market is open, so the silence comes from the empty
    // subscription and not from the hour.
    EXPECT_EQ(pushesDuring(60.0), 0u);
}

// Pairs a stock that deals often with a fund that does not, so that a push made merely because
// time has passed can be told from one made because something changed.
TEST_F(Service, PushesCarryChangesOnlyAndOpenTheDayAtSecondZero) {
    start(42, 14 * 3600 + 58 * 60, 3.0); // 14:58:00
    const quotesim::Security* fund = nullptr;
    for (const auto& s : market->securities())
        if (s.kind == quotesim::Kind::OpenFund && !fund)
            fund = &s;
    ASSERT_NE(fund, nullptr);
    std::string sub = ask(0x0A01, 44, 7, 0, 0, "", 2);
    put16(sub, 20, 0x1101);
    sub.replace(22, 6, "600000");
    put16(sub, 28, fund->type);
    sub.replace(30, 6, fund->code);
    client->sendPayload(sub);
    ASSERT_TRUE(core::RunLoop::runUntil([&] { return server->requestCount() == 2; }, 5));
    // Advances the clock and returns the pushes that result. No push is a normal outcome here, so
    // the wait is short and its result is not checked.
    auto pushed = [&](double seconds) {
        std::size_t have = client->frames().size();
        core::Clock::advance(seconds);
        core::RunLoop::runUntil([&] { return client->frames().size() > have; }, 0.3);
        std::vector<std::string> out;
        for (std::size_t i = have; i < client->frames().size(); ++i)
            if (u16(client->frames()[i], 0) == 0x0A01)
                out.push_back(client->frames()[i]);
        return out;
    };
    auto first = pushed(3.0);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(i32(first[0], 16), 2); // both, the first time
    // Later pushes carry the stock when it dealt, never the fund, whose net
    // value stands all day.
    int stock = 0;
    for (int i = 0; i < 15; ++i) {
        for (const std::string& p : pushed(3.0)) {
            ASSERT_EQ(i32(p, 16), 1);
            // The row begins with the type 0x1101, low byte first, and then the code, so this
            // single comparison shows that the one row is the stock. The length 2 is given because
            // the bytes are not text.
            EXPECT_EQ(p.substr(20, 8), std::string("\x01\x11", 2) + "600000");
            ++stock;
        }
    }
    EXPECT_GT(stock, 0);
    EXPECT_LT(stock, 15); // not every 3 seconds: only after a deal

    // Over the close and the night to 09:30:02 the next day: the first push
    // of the day is the opening minute with second 0.
    pushed(120.0);
    std::vector<std::string> opening;
    // One long step crosses the night to just after the opening. If nothing has been pushed by
    // then, steps of 3 seconds follow until something is, and the first push found is the one
    // examined.
    for (int i = 0; i < 20 && opening.empty(); ++i)
        opening = pushed(i == 0 ? 18 * 3600 + 29 * 60 + 15 : 3.0);
    ASSERT_FALSE(opening.empty());
    const std::string& p = opening[0];
    ASSERT_GE(i32(p, 16), 1);
    EXPECT_EQ(u16(p, 20 + 8), 0);     // minute
    EXPECT_EQ(u16(p, 20 + 8 + 2), 0); // second
}

// Collects the start-up table, day bars and today's trend from a fresh market each time and
// compares them byte for byte, so state kept between runs or a value drawn outside the seed would
// show.
TEST_F(Service, TheSameSeedGivesTheSameBytes) {
    auto run = [&](std::uint64_t seed) {
        // The index is echoed in the answers, so without this reset two equal runs would differ in
        // byte 2.
        index = 1;
        start(seed);
        std::string out = get(ask(0x0101, 44, 0, 0, 0, "", 3));
        out += kline(0x1201, "000001", 1, 0x10, 0, 500);
        out += get(code(0x1101, "600000", 0x0301));
        // Ends the run completely before the next start(). SetUp() then brings back the virtual
        // clock at the same second, which the next run needs and the fixture's own TearDown()
        // expects after the last one.
        TearDown();
        SetUp();
        return out;
    };
    std::string a = run(5), b = run(5), c = run(6);
    // A plain truth check keeps a failure from printing the whole binary answers.
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a != c);
}

// Answer details a client reads across answers: clock stamps that must be
// real times and rise through the night, volumes in the unit of the
// real-time records, and compound answers whose 16-bit part lengths hold.
struct ServiceAnswers : ::testing::Test {
    std::shared_ptr<quotesim::Market> market;
    std::unique_ptr<quotesim::QuoteServer> server;
    std::unique_ptr<WireClient> client;
    std::uint8_t index = 1;

    void SetUp() override { core::Clock::useVirtual(1000.0); }
    void TearDown() override {
        client.reset();
        server.reset();
        core::Clock::advance(30.0);
        core::RunLoop::processEvents();
        core::Clock::useReal();
    }
    // Wednesday 3 January 2024, 10:30:00.
    void start(quotesim::ServiceOptions so = {}) {
        quotesim::MarketOptions mo;
        mo.seed = 42;
        mo.date = 20240103;
        mo.time = 10 * 3600 + 30 * 60;
        market = std::make_shared<quotesim::Market>(mo);
        quotesim::ServerOptions o;
        o.pushInterval = 0;
        server = std::make_unique<quotesim::QuoteServer>(o, std::make_shared<quotesim::QuoteService>(market, so));
        std::string err;
        ASSERT_TRUE(server->start(&err)) << err;
        client = std::make_unique<WireClient>(server->port());
        ASSERT_TRUE(client->waitConnected());
        client->login();
        ASSERT_TRUE(client->waitFrames(1));
    }
    std::string get(const std::string& req) {
        EXPECT_TRUE(client->request(req));
        return client->frames().empty() ? std::string() : client->last();
    }
    // Returns the request unsent, so it can go out alone through get() or be packed into a
    // compound.
    std::string klineAsk(std::uint16_t type, const std::string& c, std::int16_t num, std::int16_t period,
                         std::int32_t begin, std::uint16_t days) {
        std::string r = ask(0x040A, 44, ++index, 0x4444, type, c, 3);
        put16(r, 20, static_cast<std::uint16_t>(num));
        put32(r, 24, static_cast<std::uint32_t>(begin));
        put16(r, 28, days);
        put16(r, 30, static_cast<std::uint16_t>(period));
        put16(r, 32, type);
        r.replace(34, 6, (c + std::string(6, '\0')).substr(0, 6));
        return r;
    }
};

TEST_F(ServiceAnswers, F10ItemTimesAreClockTimes) {
    start();
    std::string a = get(ask(0x050A, 28, ++index, 0x10, 0x1101, "600000"));
    int n = static_cast<int>(u32(a, 16));
    ASSERT_GE(n, 5);  // enough items to pass the hour
    std::int32_t before = -1;
    for (int i = 0; i < n; ++i) {
        std::int32_t t = i32(a, 20 + 256u * i + 7);
        SCOPED_TRACE(t);
        // Splits hhmmss into its three parts. Adding ten minutes to 95000 as a plain number would
        // give 96000, whose minute part is 60, and the next check would catch it.
        EXPECT_LT(t / 10000, 24);
        EXPECT_LT(t / 100 % 100, 60);
        EXPECT_LT(t % 100, 60);
        EXPECT_GT(t, before);
        before = t;
    }
}

// A market open through midnight: the bars after 00:00 belong to the trading
// day that began the evening before, and their stamps still follow the
// evening's, because the client sorts merged pages by the stamp.
TEST_F(ServiceAnswers, MinuteBarStampsRiseThroughTheNight) {
    // Two pages of 100 five-minute bars reach back 1000 minutes, or 16 hours 40 minutes. From
    // 10:30 on Wednesday that is Tuesday evening, so midnight and the 08:00 change of day both
    // fall inside.
    start();
    const quotesim::Security* fx = nullptr;
    for (const auto& s : market->securities())
        if (s.kind == quotesim::Kind::Forex) {
            fx = &s;
            break;
        }
    ASSERT_NE(fx, nullptr);
    std::vector<std::int32_t> dates;
    std::int32_t begin = 0;
    for (int page = 0; page < 2; ++page) {
        std::string a = get(klineAsk(fx->type, fx->code, 1, 0x30, begin, 100));
        ASSERT_EQ(u16(a, 0), 0x040A);
        int n = i32(a, 16);
        ASSERT_EQ(n, 100);
        std::vector<std::int32_t> got;
        for (int i = 0; i < n; ++i)
            got.push_back(i32(a, 20 + 32u * i));
        dates.insert(dates.begin(), got.begin(), got.end());
        begin += n;
    }
    for (std::size_t i = 1; i < dates.size(); ++i)
        EXPECT_LT(dates[i - 1], dates[i]) << i;
    // Tuesday's day runs from 08:00 to Wednesday 08:00.
    auto at = [&](std::int32_t mmddhhmm) {
        // Drops the digits above the last eight, so bars can be looked up by month, day, hour and
        // minute: 1030005 is 3 January, 00:05.
        return std::find_if(dates.begin(), dates.end(), [&](std::int32_t d) { return d % 100000000 == mmddhhmm; });
    };
    ASSERT_NE(at(1022355), dates.end());
    ASSERT_NE(at(1030005), dates.end());
    // These are positions in the merged list, so this compares where the two bars stand and not
    // the stamps themselves.
    EXPECT_LT(at(1022355), at(1030005));
    EXPECT_NE(at(1030805), dates.end());  // Wednesday's first bar
}

// The day bar of today carries the same volume as the real-time record: the
// client's range turnover divides it by the circulating capital (shares).
TEST_F(ServiceAnswers, DayBarVolumeIsInTheRealTimeUnit) {
    start();
    std::vector<const quotesim::Security*> secs;
    for (quotesim::Kind k : {quotesim::Kind::Stock, quotesim::Kind::HK, quotesim::Kind::Bond, quotesim::Kind::Index})
        for (const auto& s : market->securities())
            if (s.kind == k && !market->day(s, market->now(s).day).suspended) {
                secs.push_back(&s);
                break;
            }
    ASSERT_EQ(secs.size(), 4u);
    for (const quotesim::Security* s : secs) {
        SCOPED_TRACE(s->code);
        std::string rt = ask(0x0201, 36, ++index, 0x77, s->type, s->code);
        std::string r = get(rt);
        ASSERT_EQ(i16(r, 16), 1);
        // The single row starts at 20, its record 32 bytes later, and the volume is at 16 in the
        // record, which makes 68.
        std::uint32_t total = u32(r, 20 + 32 + 16);
        ASSERT_GT(total, 0u);
        std::string k = get(klineAsk(s->type, s->code, 1, 0x10, 0, 5));
        int n = i32(k, 16);
        ASSERT_GT(n, 0);
        std::size_t last = 20 + 32u * (n - 1);
        EXPECT_EQ(i32(k, last), 20240103);
        EXPECT_EQ(u32(k, last + 24), total);
        if (s->kind == quotesim::Kind::Stock) {
            std::string cap = get(ask(0x050C, 28, ++index, 0x88, s->type, s->code));
            // One million shares out of a hundred million give 100, which is 1 %. The limits below
            // therefore stand for 0.01 % and 20 %; a volume counted in hands of 100 would come out
            // a hundred times smaller.
            double turnover = u32(k, last + 24) * 10000.0 / f32(cap, 24);  // hundredths of a percent
            EXPECT_GT(turnover, 1.0);
            EXPECT_LT(turnover, 2000.0);
        }
    }
}

// Part lengths of a compound answer are signed 16-bit numbers: an answer
// above 32767 bytes cannot sit inside one, so every part goes alone. A part
// too short for a head gets no answer, as a request of its own would not.
TEST_F(ServiceAnswers, CompoundPartsThatDoNotFitGoAlone) {
    quotesim::ServiceOptions so;
    // Raises the limit so one answer can pass 32767 bytes. At 32 bytes a bar behind 20 bytes of
    // head this takes at least 1024 bars: 1023 give 32756, 1024 give 32788.
    so.maxBars = 2000;
    start(so);
    std::string kl = klineAsk(0x1101, "600000", 1, 0x10, 0, 2000);
    std::string cap = ask(0x050C, 28, index, 0x4444, 0x1101, "600000");
    std::size_t have = client->frames().size();
    client->sendPayload(compoundOf({kl, cap}));
    // Two frames are expected for the one compound sent: both parts come alone and in the order
    // asked, although the second would have fitted.
    ASSERT_TRUE(client->waitFrames(have + 2));
    const std::string& a = client->frames()[have];
    const std::string& b = client->frames()[have + 1];
    ASSERT_EQ(u16(a, 0), 0x040A);
    EXPECT_GT(a.size(), 32767u);
    // Each answer must carry the head of its own part, since outside a compound the client has
    // nothing else to match it by.
    EXPECT_EQ(a.substr(2, 14), kl.substr(2, 14));
    EXPECT_EQ(u16(b, 0), 0x050C);
    EXPECT_EQ(b.substr(2, 14), cap.substr(2, 14));

    // A part of 10 bytes cannot hold the 16-byte head. The other part must still be answered
    // inside a compound, and the bad one leaves no empty place in it.
    std::string whole = get(compoundOf({std::string(10, '\x01'), cap}));
    ASSERT_EQ(u16(whole, 0), 0x8FFE);
    std::vector<std::string> ps;
    ASSERT_TRUE(parts(whole, ps));
    ASSERT_EQ(ps.size(), 1u);
    EXPECT_EQ(u16(ps[0], 0), 0x050C);
}

} // namespace
