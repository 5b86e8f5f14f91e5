// Server lists and saved accounts: the start-up server choice, the random
// pick of untried trading servers, the stored lists and accounts, and the
// trading-login bits with the host's logout callback.
#include "comm/QPVServerListDeal.h"

#include "base/QPVCMacFilePath.h"
#include "base/QPVCProfileManager.h"
#include "base/QPVCSystermConfig.h"
#include "base/QPVCommGlobals.h"
#include "base/QPVSettingsState.h"
#include "comm/QPVCCommDataManager.h"
#include "comm/QPVExchangeDealRequest.h"
#include "comm/QWCallServiceDelegate.h"
#include "platform/core/PropertyList.h"
#include "platform/core/Random.h"
#include "platform/testing/HeadlessApp.h"

#include <set>
#include <string>
#include <vector>

namespace {

using StringList = QPVServerListDeal::StringList;

// A null or invalid buffer reads as "", so a check on a global that has not been set shows up as a
// failed comparison and not as a null dereference.
std::string Text(const QPVCHqDataBuffer* b) {
    return b && b->IsValid() ? b->m_lpszBuffer() : "";
}

// Keeps a copy of the parameters of each call, in call order, so that a test can count the calls
// and compare their content. The first argument is not recorded.
class Host : public QWCallServiceDelegate {
public:
    std::vector<Params> calls;
    int callback(const void*, const Params& params) override {
        calls.push_back(params);
        return 1;
    }
};

class ServerListDealTest : public qpvtest::HeadlessApp {
protected:
    void setUpPlatform() override {
        QPVResetSettingsState();
        QPVResetServerListState();
        QPVExchangeDealRequest::ResetStateForTests();
        g_pSystermConfig = std::make_unique<QPVCSystermConfig>();
        g_pSystermConfig->m_strDefURLSTR.CopyStr("10.0.0.1");
        g_pSystermConfig->m_nJYServerPort = 7001;
        g_pSystermConfig->m_nHQServerPort = 8002;
        QPVServerListDeal::InitAllState(0);
    }
    // The state under test is global or static and outlives the fixture object, so most of the
    // resets made before a test are made again after it.
    void tearDownPlatform() override {
        QPVResetServerListState();
        QPVCCommDataManager::ResetAllComm();
        QPVExchangeDealRequest::ResetStateForTests();
        QPVResetSettingsState();
    }

    // ASSERT_TRUE needs a function returning void and leaves only this helper: after a failed
    // write the calling test still runs on, marked as failed.
    static void WritePlist(const core::PlistValue::Dict& d) {
        ASSERT_TRUE(QPVCMacFilePath::writeApplicationData(core::PlistValue(d), g_nsDataPlist));
    }
    static StringList Stored(const char* key) { return QPVServerListDeal::GetIndexArray(g_nsDataPlist, key); }
    static core::PlistValue Strings(const StringList& s) { return core::PlistValue::stringArray(s); }
    // The raw "Systerm" section of the configuration file.
    static std::string Profile(const char* key) {
        QPVCProfileManager p;
        p.SetFileName(QPVCMacFilePath::GetFilePath(QPV_FILE_SYSTERM, QPV_PATH_DATA).c_str());
        p.ReadIniFile();
        return p.FindValue(szSysSection, key).value_or("<none>");
    }
    // Other keys must survive this write: StoredListsAndTheLastServer sets DefaultDK here and
    // still finds the JYList saved before it.
    static void SetProfile(const char* key, const char* value) {
        QPVCProfileManager p;
        p.SetFileName(QPVCMacFilePath::GetFilePath(QPV_FILE_SYSTERM, QPV_PATH_DATA).c_str());
        p.ReadIniFile();
        ASSERT_EQ(p.SetString(szSysSection, key, value), 1);
    }
};

TEST_F(ServerListDealTest, StartUpWritesTheDefaultsWhenTheChoiceIsIncomplete) {
    const std::vector<core::PlistValue::Dict> stored = {
        {}, // no file content at all
        {{"IPData", Strings({"1.1.1.1"})}, {"DKData", Strings({"1"})}, {"IndexSelect", Strings({"0", "0"})}},
        {{"IPData", Strings({})}, {"DKData", Strings({"1"})}, {"IndexSelect", Strings({"0", "0", "0", "0"})}},
    };
    for (const auto& d : stored) {
        // The empty entry writes nothing and so has to come first; later in the list it would meet
        // the file left by the round before it.
        if (!d.empty())
            WritePlist(d);
        QPVServerListDeal::initGlobalVarable();
        EXPECT_EQ(Stored("IPData"), StringList{"10.0.0.1"});
        EXPECT_EQ(Stored("DKData"), (StringList{"7001", "8002"}));
        // The four entries are, in order, the JY address index, the HQ address index, the JY port
        // index and the HQ port index. The defaults thus share address 0 and take port 0 (7001)
        // for JY and port 1 (8002) for HQ.
        EXPECT_EQ(Stored("IndexSelect"), (StringList{"0", "0", "0", "1"}));
        EXPECT_EQ(Stored("OpenSelect"), StringList{"0"});
        EXPECT_EQ(g_nOpenSelect, 0);
        EXPECT_EQ(g_nFixHQPortIndex, 1);
    }
    EXPECT_FALSE(g_curJYConnect && g_curJYConnect->IsValid())
        << "without the fixed choice nothing is applied";
}

TEST_F(ServerListDealTest, FixedChoiceAppliesCheckedIndexesAndPorts) {
    struct Case {
        StringList select;
        StringList ports;
        const char* jyAddr;
        const char* hqAddr;
        int32_t jyPort;
        int32_t hqPort;
    } cases[] = {
        // An index beyond its list falls back to 0 (the edge case had one address).
        {{"5", "2", "0", "1"}, {"7100", "8100"}, "9.9.9.9", "9.9.9.9", 7100, 8100},
        // Negative indexes and text that is no port keep to the list's start and the configured port.
        {{"-3", "1", "x", "1"}, {"abc", "70000"}, "9.9.9.9", "8.8.8.8", 7778, 8001},
        {{"0", "1", "1", "0"}, {"7100", "8100"}, "9.9.9.9", "8.8.8.8", 8100, 7100},
    };
    for (const auto& c : cases) {
        // Addresses and ports are globals, so they are reset for each case; otherwise a value left
        // by the case before could satisfy the checks.
        QPVResetCommGlobals();
        g_pServerInfo = std::make_unique<QPVServerListDeal>();
        WritePlist({{"IPData", Strings({"9.9.9.9", "8.8.8.8"})},
                    {"DKData", Strings(c.ports)},
                    {"IndexSelect", Strings(c.select)},
                    {"OpenSelect", Strings({"1"})}});
        QPVServerListDeal::initGlobalVarable();
        EXPECT_EQ(g_nOpenSelect, 1);
        EXPECT_EQ(Text(g_curJYConnect.get()), c.jyAddr) << c.select[0];
        EXPECT_EQ(Text(g_curHQConnect.get()), c.hqAddr) << c.select[1];
        EXPECT_EQ(g_nJYPort, c.jyPort) << c.select[2];
        EXPECT_EQ(g_nHQPort, c.hqPort) << c.select[3];
    }

    // An empty "OpenSelect" reads as off.
    WritePlist({{"IPData", Strings({"9.9.9.9"})},
                {"DKData", Strings({"1"})},
                {"IndexSelect", Strings({"0", "0", "0", "0"})},
                {"OpenSelect", Strings({})}});
    // The loop above left g_nOpenSelect at 1, so the 0 expected below shows that the value is
    // assigned anew and not just left alone.
    QPVServerListDeal::initGlobalVarable();
    EXPECT_EQ(g_nOpenSelect, 0);
}

// In "a&b|c" the '&' separates servers within one list and the '|' separates the lists. A server
// from the second list may be picked only after each one of the first has been tried.
TEST_F(ServerListDealTest, PicksUntriedServersFirstListFirst) {
    SetProfile("JYList", "a&b|c");
    std::set<std::string> orders;
    for (uint64_t seed = 1; seed <= 16; ++seed) {
        // Seeding before each round makes its order repeatable, and the new list object forgets
        // which servers the round before had tried.
        core::Random::setForTests(seed);
        g_pServerInfo = std::make_unique<QPVServerListDeal>();
        QPVCHqDataBuffer pick;
        std::string order;
        for (int i = 0; i < 3; ++i) {
            QPVServerListDeal::GetConnectServer(0, &pick);
            order += Text(&pick);
            EXPECT_EQ(Text(g_curJYConnect.get()), Text(&pick));
            EXPECT_EQ(Text(g_curHQConnect.get()), Text(&pick));
            EXPECT_EQ(Profile("DefaultJY"), Text(&pick));
        }
        // pick still holds "c" from the third call, so the fourth call has to clear it. The
        // current connection, in contrast, keeps the last server picked.
        QPVServerListDeal::GetConnectServer(0, &pick);
        EXPECT_FALSE(pick.IsValid()) << "every server tried: the out buffer stays empty";
        EXPECT_EQ(Text(g_curJYConnect.get()), "c");
        orders.insert(order);
    }
    // Equality of the sets asks for two things: both orders turn up somewhere in the 16 seeds, and
    // no order has c ahead of a or b.
    EXPECT_EQ(orders, (std::set<std::string>{"abc", "bac"})) << "a and b in random order, then c";

    // Reloading the lists makes every server eligible again.
    g_pServerInfo->DealServerList("x&&y |");
    EXPECT_EQ(g_pServerInfo->GetListCount(), 2) << "empty entries are no servers";
    QPVCHqDataBuffer pick;
    EXPECT_TRUE(g_pServerInfo->GetNextAddress(&pick));
}

TEST_F(ServerListDealTest, StoredListsAndTheLastServer) {
    SetProfile("DefaultJY", "1.1.1.1");
    QPVServerListDeal::SaveConnectList(0, "1.1.1.1&2.2.2.2|3.3.3.3");
    EXPECT_EQ(Profile("DefaultJY"), "1.1.1.1");
    EXPECT_EQ(g_pServerInfo->GetListCount(), 3);
    // "1.1.1.11" contains the old server's text but does not list it.
    QPVServerListDeal::SaveConnectList(0, "1.1.1.11");
    EXPECT_EQ(Profile("DefaultJY"), "<none>");
    EXPECT_EQ(QPVServerListDeal::GetConnectList(0), 1);

    SetProfile("DefaultJY", "4.4.4.4");
    QPVCHqDataBuffer server;
    QPVServerListDeal::GetDefaultConnect(0, &server);
    EXPECT_EQ(Text(&server), "4.4.4.4");
    EXPECT_EQ(Text(g_curHQConnect.get()), "4.4.4.4");

    SetProfile("DefaultDK", "7100");
    QPVServerListDeal::SaveDuanKouList(0, "7100&7200");
    EXPECT_EQ(Profile("DefaultDK"), "7100");
    QPVServerListDeal::SaveDuanKouList(0, "7200");
    EXPECT_EQ(Profile("DefaultDK"), "<none>");
    // The result is the number of ports loaded, and the ports themselves land in the global
    // DouKouForServer.
    EXPECT_EQ(QPVServerListDeal::GetDuanKouList(0), 1);
    EXPECT_EQ(Text(&DouKouForServer[0]), "7200");
    EXPECT_EQ(Profile("JYList"), "1.1.1.11") << "writing one key keeps the others";
}

// The two functions take their direction the opposite way round: for the single account 0 saves
// and 1 loads, for the account list true saves and false loads.
TEST_F(ServerListDealTest, SavedAccounts) {
    QPVCHqDataBuffer account("10001234");
    EXPECT_EQ(QPVServerListDeal::SaveAndLoadLoginAccount(0, 0, &account), 1);
    QPVCHqDataBuffer loaded;
    EXPECT_EQ(QPVServerListDeal::SaveAndLoadLoginAccount(1, 0, &loaded), 1);
    EXPECT_EQ(Text(&loaded), "10001234");

    std::vector<QPVCHqDataBuffer> list;
    list.emplace_back("111");
    list.emplace_back("");
    list.emplace_back("2&2"); // would come back as two accounts
    list.emplace_back("333");
    // The return value is the size of the list passed in, 4, although only two accounts are
    // stored: the empty one and the one holding the separator '&' are left out. Each stored
    // account is followed by '&'.
    EXPECT_EQ(QPVServerListDeal::SaveAddLoadJYAccountList(true, &list), 4);
    EXPECT_EQ(Profile("JYAccountList"), "111&333&");
    std::vector<QPVCHqDataBuffer> back;
    back.emplace_back("kept");
    // The 3 is the size of the vector after loading, the "kept" entry included, and not the number
    // of accounts read.
    EXPECT_EQ(QPVServerListDeal::SaveAddLoadJYAccountList(false, &back), 3) << "loading appends";
    EXPECT_EQ(Text(&back[1]), "111");
    EXPECT_EQ(Text(&back[2]), "333");

    // No accounts: the stored value is blank and reads back as no account.
    std::vector<QPVCHqDataBuffer> none;
    EXPECT_EQ(QPVServerListDeal::SaveAddLoadJYAccountList(true, &none), 0);
    EXPECT_EQ(QPVServerListDeal::SaveAddLoadJYAccountList(false, &none), 0);
    EXPECT_EQ(QPVServerListDeal::SaveAddLoadJYAccountList(true, nullptr), -1);
    EXPECT_EQ(QPVServerListDeal::SaveAddLoadJYAccountList(false, nullptr), -1);
    EXPECT_EQ(Text(&loaded), "10001234");
}

// Bit 0 decides about the logout: the host is told and the token dropped only when a clear
// includes it. Clearing 0x2 from 0x10007 leaves 0x10005 and nothing else happens; clearing 0x10005
// then leaves 0 and does both. The last step shows that the host is told even when no token is
// left.
TEST_F(ServerListDealTest, LoginBitsAndTheLogoutCallback) {
    Host host;
    g_qwDelegate = &host;
    QPVExchangeDealRequest::SetCommToken("TK", true);
    struct Step {
        bool set;
        int32_t bits;
        int32_t flagAfter;
        bool told;       // the host hears of a logout
        bool tokenAfter; // the token is still there
    } steps[] = {
        {true, 0x10007, 0x10007, false, true},
        {false, 0x2, 0x10005, false, true}, // bit 0 not among them
        {false, 0x10005, 0, true, false},   // bit 0 among others
        {true, 1, 1, false, false},
        {false, 1, 0, true, false},
    };
    // The steps build on each other, since flag and token carry over from one to the next; they
    // can't be reordered or run singly.
    for (const auto& s : steps) {
        const std::size_t before = host.calls.size();
        QPVServerListDeal::SetTradeLogState(s.set, s.bits);
        EXPECT_EQ(g_nJYLoginFlag, s.flagAfter) << std::hex << s.bits;
        EXPECT_EQ(host.calls.size(), before + (s.told ? 1 : 0)) << std::hex << s.bits;
        EXPECT_EQ(!QPVExchangeDealRequest::GetCommToken().empty(), s.tokenAfter) << std::hex << s.bits;
    }
    ASSERT_FALSE(host.calls.empty());
    EXPECT_EQ(host.calls[0], (QWCallServiceDelegate::Params{{"JYLOGOUT", {"0"}}}));

    // 0x5 has bits 0 and 2. IsTradeLogin wants all the bits asked for, so 0x3 fails for lack of
    // bit 1; IsHaveTradeLogin is content with one of them, so 0x3 passes and 0x2 does not.
    g_nJYLoginFlag = 0x5;
    EXPECT_TRUE(QPVServerListDeal::IsTradeLogin(0x1));
    EXPECT_FALSE(QPVServerListDeal::IsTradeLogin(0x3));
    EXPECT_TRUE(QPVServerListDeal::IsHaveTradeLogin(0x3));
    EXPECT_FALSE(QPVServerListDeal::IsHaveTradeLogin(0x2));

    // The global holds a plain pointer to a local object, so it is cleared before host goes out of
    // scope.
    g_qwDelegate = nullptr;
    QPVServerListDeal::SetTradeLogState(false, 1); // no host: nothing to tell
}

TEST_F(ServerListDealTest, PropertyListEdits) {
    ASSERT_TRUE(g_pServerInfo->GetAddrPListData(false)) << "a missing file is replaced by the defaults";
    const StringList addrs = {"5.5.5.5", "10.0.0.1"};
    g_pServerInfo->SetAddrPortListByPlist(&addrs, nullptr);
    EXPECT_EQ(Stored("IPData"), addrs);
    EXPECT_EQ(Stored("DKData"), (StringList{"7001", "8002"})) << "a null list leaves its key alone";
    const StringList open = {"1"};
    g_pServerInfo->SetSelectListByPlist(nullptr, &open);
    EXPECT_EQ(g_pServerInfo->GetOpenTyleListByPlist(), open);
    EXPECT_EQ(g_pServerInfo->GetSelectListByPlist(), (StringList{"0", "0", "0", "1"}));
    // An empty dictionary is refused and not written over the stored lists.
    EXPECT_FALSE(g_pServerInfo->SetAddrPListData(core::PlistValue::makeDict()));

    g_pServerInfo->DealServerList("6.6.6.6&5.5.5.5");
    EXPECT_EQ(g_pServerInfo->GetAddrListByPlist(), (StringList{"5.5.5.5", "10.0.0.1", "6.6.6.6"}));
    EXPECT_EQ(g_pServerInfo->InitDefaultAddr(true), (StringList{"10.0.0.1", "6.6.6.6", "5.5.5.5"}));
    EXPECT_EQ(g_pServerInfo->InitDefaultPort(false), (StringList{"7001", "8002"}));

    EXPECT_EQ(QPVServerListDeal::FindStringByArray({"a", "b"}, "b"), 1);
    // An absent string gives -1, and an empty search text counts as absent here.
    EXPECT_EQ(QPVServerListDeal::FindStringByArray({"a"}, ""), -1);
    EXPECT_EQ(QPVServerListDeal::MargenArray(StringList{}, StringList{"x"}), StringList{"x"});
}

} // namespace
