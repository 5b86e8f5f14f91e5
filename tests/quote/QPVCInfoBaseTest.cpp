// Information menus: the paging arithmetic, the request text of actions 80,
// 81 and 82, refused values, and the three actions answered by the trading
// simulator through the trading hub.
#include "quote/QPVCInfoBase.h"
#include "base/QPVCHqDataBuffer.h"
#include "base/QPVCSystermConfig.h"
#include "base/QPVSettingsState.h"
#include "comm/QPVCCommDataManager.h"
#include "comm/QPVCExchangeComm.h"
#include "comm/QPVCJyDataParse.h"
#include "comm/QPVExchangeDealRequest.h"
#include "platform/testing/HeadlessApp.h"
#include "tradesim/TradeServer.h"

#include <string>
#include <vector>

namespace {

// Given both to the client's configuration and to the simulator, since the two sides must hold the
// same key.
constexpr const char* kCipher = "83451627";

struct Paging {
    int32_t start, haveCur, haveMax;
};

TEST(QPVCInfoBase, PagesOverlapByOneAndGoingBackPastTheStartForgetsTheCount) {
    // A row holds the paging fields before and after one step, with the step as a member pointer.
    // List pages move by 19 from 0: back from 19 lands on 0 and keeps the total of 50, but back
    // from 10 would give -9, so the start becomes 0 and the total is cleared too. Article content
    // moves by 1 between 1 and the total. A refused step returns 0 and changes nothing.
    struct Case {
        const char* what;
        Paging before;
        int (QPVCInfoBase::*op)();
        int result;
        Paging after;
    } cases[] = {
        {"back from 10", {10, 10, 50}, &QPVCInfoBase::BackPage, 1, {0, 0, 0}},
        {"back from 19", {19, 19, 50}, &QPVCInfoBase::BackPage, 1, {0, 0, 50}},
        {"back from 0", {0, 0, 50}, &QPVCInfoBase::BackPage, 0, {0, 0, 50}},
        {"next from 0", {0, 0, 50}, &QPVCInfoBase::NextPage, 1, {19, 19, 50}},
        {"next at the end", {38, 50, 50}, &QPVCInfoBase::NextPage, 0, {38, 50, 50}},
        {"content back from 2", {2, 2, 5}, &QPVCInfoBase::BackContent, 1, {1, 1, 5}},
        {"content back from 1", {1, 1, 5}, &QPVCInfoBase::BackContent, 0, {1, 1, 5}},
        {"content next", {4, 4, 5}, &QPVCInfoBase::NextContent, 1, {5, 5, 5}},
        {"content next at the end", {5, 5, 5}, &QPVCInfoBase::NextContent, 0, {5, 5, 5}},
    };
    for (const Case& c : cases) {
        QPVCInfoBase b;
        b.m_nStartPos = c.before.start;
        b.m_nHaveCur = c.before.haveCur;
        b.m_nHaveMax = c.before.haveMax;
        EXPECT_EQ((b.*c.op)(), c.result) << c.what;
        EXPECT_EQ(b.m_nStartPos, c.after.start) << c.what;
        EXPECT_EQ(b.m_nHaveCur, c.after.haveCur) << c.what;
        EXPECT_EQ(b.m_nHaveMax, c.after.haveMax) << c.what;
    }
}

class InfoMenuTest : public qpvtest::HeadlessApp {
protected:
    // The configuration is filled after the resets, so nothing they clear can take these values
    // away. The client name set here appears as the from line in the expected requests.
    void setUpPlatform() override {
        QPVResetSettingsState();
        QPVCCommDataManager::ResetAllComm();
        QPVExchangeDealRequest::ResetStateForTests();
        g_pSystermConfig = std::make_unique<QPVCSystermConfig>();
        g_pSystermConfig->m_strJYCipherKey.CopyStr(kCipher);
        g_pSystermConfig->m_strClientFrom.CopyStr("QPVMobile");
    }
    // Hub, request and settings state outlives the test object, so it is reset again for whichever
    // test runs next.
    void tearDownPlatform() override {
        QPVCCommDataManager::ResetAllComm();
        QPVExchangeDealRequest::ResetStateForTests();
        QPVResetSettingsState();
    }
    // Built from pointer and length, so a zero byte inside the buffer would show up in a
    // comparison instead of ending the text early.
    static std::string Text(const QPVCHqDataBuffer& b) {
        return b.IsValid() ? std::string(b.m_lpszBuffer(), static_cast<std::size_t>(b.GetLength())) : "";
    }
};

TEST_F(InfoMenuTest, RequestTextOfTheThreeActions) {
    // Common end of all the requests; IphoneKey is the third argument of GetMenu, 7 here.
    const std::string tail = "DeviceType=0\r\nMobileType=3\r\nfrom=QPVMobile\r\nIphoneKey=7\r\n";
    // Stock code and menu id choose the action: no code gives 80, a code alone 81, a code with a
    // menu id 82. In a path the separator is a backslash followed by the letter r, which becomes a
    // real line break in the request, so 10, 11 and 12 end up on three lines.
    struct Case {
        const char* code;
        const char* path;
        const char* menu; // null: the kept menu id (empty)
        std::string text;
    } cases[] = {
        {"", "", nullptr, "Action=80\r\nMaxCount=1\r\nStartPos=0\r\nReqno=1\r\nHsString=\r\nVolume=19\r\n"},
        {"", "10\\r11\\r12", nullptr,
         "Action=80\r\nMaxCount=1\r\nStartPos=0\r\nReqno=1\r\nHsString=10\r\n11\r\n12\r\nVolume=19\r\n"},
        {"600000", "F10", nullptr,
         "Action=81\r\nStockCode=600000\r\nMaxCount=1\r\nStartPos=0\r\nReqno=1\r\nHsString=F10\r\nVolume="
         "19\r\n"},
        // A menu id keeps only the path's second segment.
        {"600000", "10\\r11\\r12", "1001",
         "Action=82\r\nStockCode=600000\r\nMaxCount=19\r\nStartPos=0\r\nReqno=1\r\nHsString=1001\r\n11\r\n"
         "Volume=19\r\n"},
    };
    for (const Case& c : cases) {
        // Restarts the request numbers, so that each row can expect Reqno=1.
        QPVExchangeDealRequest::ResetStateForTests();
        QPVCInfoBase b;
        b.m_sStockCode = c.code;
        b.m_sFirstHsString = c.path;
        QPVCHqDataBuffer out;
        const std::string menu = c.menu ? c.menu : "";
        const int32_t n = b.GetMenu(c.menu ? &menu : nullptr, &out, 7);
        const std::string want = c.text + tail;
        EXPECT_EQ(Text(out), want) << c.path;
        // The result is the length of the text appended, tail included.
        EXPECT_EQ(n, static_cast<int32_t>(want.size()));
    }
}

TEST_F(InfoMenuTest, ValuesThatWouldBreakALineAreRefused) {
    QPVCCommDataManager::InitAllComm();
    // Each row hides a line break or a zero byte in one of the three values. The zero byte needs
    // the explicit length 5, or the string would end after "10"; the literal is split there so
    // that the digits after it are not read as part of the escape. In the third row the backslash
    // separator is allowed and the real newline is what gets refused.
    struct Case {
        std::string code, path, menu;
    } cases[] = {
        {"600000\r\nAction=110", "", ""},
        {"600000", "",
         std::string("10\0"
                     "01",
                     5)},
        {"600000", "a\\rb\nAction=110", "1001"},
        {"", "x\ry", ""},
    };
    for (const Case& c : cases) {
        QPVCInfoBase b;
        b.m_sStockCode = c.code;
        b.m_sFirstHsString = c.path;
        QPVCHqDataBuffer out;
        // Text already in the buffer shows that a refusal neither clears it nor leaves half a
        // request behind.
        out.CopyStr("kept");
        EXPECT_EQ(b.GetMenu(&c.menu, &out, 7), 0) << c.path;
        EXPECT_EQ(Text(out), "kept") << "nothing appended";
    }
    // Asking for a number uses one up, so getting 1 here means none was taken since the reset in
    // the set-up.
    EXPECT_EQ(QPVExchangeDealRequest::GetReno(), "Reqno=1\r\n") << "no refused request used a number";
}

// A screen of the information pages: keeps the grid of its own replies.
class InfoScreen : public CCommMsg {
public:
    // Sent with each request and matched in OnCommNotify, so that replies meant for other
    // receivers are skipped.
    static constexpr int32_t kKey = 9;
    QPVCInfoBase info;
    std::function<void()> onInvite;
    struct Got {
        int32_t error = 0;
        std::string message, title, maxCount;
        std::vector<std::vector<std::string>> rows;
    };
    std::vector<Got> got;
    int OnCommNotify(QPVCJyDataParse* p, const CNI_General*) override {
        if (!p || !p->IsIphoneKey(kKey))
            return 0;
        Got g;
        g.error = p->GetErrorNo();
        // The message may be null, and building a std::string from a null pointer is undefined.
        g.message = p->GetErrorMessage() ? p->GetErrorMessage() : "";
        if (const QPVCHqDataBuffer* t = p->GetByName("Title"))
            g.title = t->m_lpszBuffer();
        if (const QPVCHqDataBuffer* m = p->GetByName("MaxCount"))
            g.maxCount = m->m_lpszBuffer();
        for (const auto& row : p->m_ayRetGrid) {
            g.rows.emplace_back();
            // An invalid cell is stored as empty text, so the cells after it keep their column.
            for (const auto& cell : row)
                g.rows.back().push_back(cell.IsValid() ? cell.m_lpszBuffer() : "");
        }
        got.push_back(std::move(g));
        return 0;
    }
    int OnRequestData(std::uintptr_t, const CNI_General*) override {
        if (onInvite)
            onInvite();
        return 0;
    }
    // GetMenu sends the request itself; the buffer is just used to check that something was built.
    // With a null menu pointer it takes the id kept in info.m_sMenuID.
    void Ask() {
        QPVCHqDataBuffer out;
        ASSERT_GT(info.GetMenu(nullptr, &out, kKey), 0);
    }
};

TEST_F(InfoMenuTest, MenusArticlesAndF10ItemsFromTheTradingServer) {
    tradesim::TradeServer::Options o;
    o.key = kCipher;
    o.today = 20240618;
    o.timeOfDay = "103000";
    o.dataDir = projectSourceDir() + "/tools/tradesim/demo";
    tradesim::TradeServer server(o);
    std::string err;
    ASSERT_TRUE(server.start(&err)) << err;

    QPVCCommDataManager::InitAllComm();
    InfoScreen screen;
    screen.info.m_nMaxLine = 3;
    // Set before the screen is added and the connection opened, so that the first invitation
    // already finds a request to make.
    screen.onInvite = [&] { screen.Ask(); };
    g_pExchangeComm->Add(&screen);
    ASSERT_EQ(QPVCCommDataManager::InitExchangeComm("127.0.0.1", server.port(), false), 1);
    // Replies are told apart by arrival alone: each step waits for one more entry before reading
    // it.
    ASSERT_TRUE(runUntil([&] { return screen.got.size() == 1; }));
    // A later invitation would otherwise send an extra request and shift the entries the steps
    // below read by index.
    screen.onInvite = nullptr;

    // Action 80: the top level of the menu tree.
    ASSERT_EQ(screen.got[0].error, 0) << screen.got[0].message;
    ASSERT_GE(screen.got[0].rows.size(), 2u);
    EXPECT_EQ(screen.got[0].rows[0][0], "1001");
    EXPECT_EQ(screen.got[0].rows[0][1], "市场快讯");

    // Action 80 into a menu: its articles.
    screen.info.m_sFirstHsString = "1001";
    screen.Ask();
    ASSERT_TRUE(runUntil([&] { return screen.got.size() == 2; }));
    ASSERT_GE(screen.got[1].rows.size(), 2u);
    EXPECT_EQ(screen.got[1].rows[0][0], "100101");
    EXPECT_EQ(screen.got[1].rows[0][1], "沪深两市早盘小幅高开");

    // Action 81: the F10 items of a stock; 82: one item's text.
    screen.info.m_sFirstHsString.clear();
    // With the path cleared and no menu id yet, the stock code alone turns the next request into
    // action 81.
    screen.info.m_sStockCode = "600000";
    screen.Ask();
    ASSERT_TRUE(runUntil([&] { return screen.got.size() == 3; }));
    ASSERT_EQ(screen.got[2].error, 0) << screen.got[2].message;
    ASSERT_FALSE(screen.got[2].rows.empty());
    const std::string item = screen.got[2].rows[0][0];
    // rfind with position 0 can match just at the start, so this tests for the prefix.
    EXPECT_EQ(item.rfind("F10.600000.", 0), 0u) << item;

    // The id taken from the server's own reply is combined with the stock code, which selects
    // action 82. The position is 1 because article content counts from 1, unlike lists, which
    // start at 0.
    screen.info.m_sMenuID = item;
    screen.info.m_nStartPos = 1;
    screen.Ask();
    ASSERT_TRUE(runUntil([&] { return screen.got.size() == 4; }));
    ASSERT_EQ(screen.got[3].error, 0) << screen.got[3].message;
    EXPECT_FALSE(screen.got[3].title.empty());
    EXPECT_FALSE(screen.got[3].rows.empty()) << "the article's text";

    // An item the server does not have: its error, and the screen can ask again.
    screen.info.m_sMenuID = "F10.600000.999";
    screen.Ask();
    ASSERT_TRUE(runUntil([&] { return screen.got.size() == 5; }));
    EXPECT_LT(screen.got[4].error, 0);
    EXPECT_EQ(screen.got[4].message, "没有找到相关资讯");

    // Anything the simulator objected to in the client's requests fails the test, even if all the
    // replies looked right.
    for (const auto& v : server.violations())
        ADD_FAILURE() << v.kind << ": " << v.detail;
    // The hub was given the address of a local object, so the screen must be taken out before it
    // goes out of scope.
    g_pExchangeComm->Remove(&screen);
    g_pExchangeComm->Disconnect();
    // Waits until the simulator has seen the connection close, before the server object is
    // destroyed.
    EXPECT_TRUE(runUntil([&] { return server.connectionCount() == 0; }));
}

} // namespace
