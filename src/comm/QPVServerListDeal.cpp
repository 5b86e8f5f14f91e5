/*
 * Chooses the trading and quote servers and keeps the settings behind that choice in two stores: a
 * property list with the user's addresses, ports and selections, and a section of the system
 * configuration file with server lists, ports, the last server and saved accounts. A fixed choice
 * can be applied, or a random server picked, only after InitAllState has created g_pServerInfo.
 * That object holds the parsed server lists, the entries already tried and a cached copy of the
 * property list, which has to be dropped when the file is rewritten behind it. Trading logins are
 * bits of one shared flag, and clearing them ends the session step by step.
 */
#include "comm/QPVServerListDeal.h"

#include "platform/core/NotificationCenter.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "base/QPVCMacFilePath.h"
#include "base/QPVCProfileManager.h"
#include "base/QPVCSystermConfig.h"
#include "base/QPVCommGlobals.h"
#include "base/QPVVraFunc.h"
#include "comm/QPVCCommDataManager.h"
#include "comm/QPVCExchangeComm.h"
#include "comm/QPVExchangeDealRequest.h"
#include "comm/QWCallServiceDelegate.h"
#include "platform/core/Random.h"

// Not owned here: nothing in this code deletes it, and it is tested for null before use.
QWCallServiceDelegate* g_qwDelegate = nullptr;

// The four indexes are positions in the merged address and port lists, not in the stored arrays
// alone; initGlobalVarable brings them into range before it uses them.
int32_t g_nOpenSelect = 0;
int32_t g_nFixJYAddrIndex = 0;
int32_t g_nFixHQAddrIndex = 0;
int32_t g_nFixJYPortIndex = 0;
// Starts at 1 because the default port list holds the trading port at 0 and the quote port at 1.
int32_t g_nFixHQPortIndex = 1;

int32_t g_nJYLoginFlag = 0;

// Null until InitAllState and again after ReleaseAllData; each count beside a list is a separate
// variable and has to be updated together with it.
std::unique_ptr<std::vector<AccountListRecord>> g_ZJAccountArray;
int32_t g_ZjAccountArrayNum = 0;
int32_t g_AccountIndex = -1;
std::unique_ptr<std::vector<FirmListRecord>> g_ZQGSListArray;
int32_t g_ZQGSListArrayNum = 0;
std::unique_ptr<std::vector<FirmListRecord>> g_YYBListArray;
int32_t g_YYBListArrayNum = 0;
std::unique_ptr<std::vector<FirmListRecord>> g_AccountTypeArray;
int32_t g_AcTypeArrayNum = 0;

std::unique_ptr<QPVServerListDeal> g_pServerInfo;
std::vector<QPVCHqDataBuffer> DouKouForServer;

namespace {

// Two pairs depend on each other: DefaultJY must be an address in JYList and DefaultDK a port in
// JYDuanKouList. The methods that save a list blank the default when the new list lacks it.
constexpr const char* kJYList = "JYList";
constexpr const char* kDefaultJY = "DefaultJY";
constexpr const char* kDuanKouList = "JYDuanKouList";
constexpr const char* kDefaultDK = "DefaultDK";
constexpr const char* kAccountList = "JYAccountList";
constexpr const char* kAccountJY = "AccountJY";

// The system configuration file, read afresh for every operation so that a
// write never drops what another writer stored.
class SysProfile {
public:
    // Without a path the object stays unusable rather than failing: Get returns an empty string,
    // and Put and Save return false.
    SysProfile() {
        const std::string path = QPVCMacFilePath::GetFilePath(QPV_FILE_SYSTERM, QPV_PATH_DATA);
        m_bOk = !path.empty();
        if (m_bOk) {
            m_profile.SetFileName(path.c_str());
            m_profile.ReadIniFile();
        }
    }
    std::string Get(const char* szKey) {
        if (!m_bOk)
            return {};
        // The default passed is "", so a missing key and a key with an empty value look the same
        // to callers.
        const QPVCHqDataBuffer v = m_profile.GetFileString(szSysSection, szKey, "");
        return v.IsValid() ? std::string(v.m_lpszBuffer(), static_cast<std::size_t>(v.GetLength()))
                           : std::string();
    }
    // Edits only; Save writes the file.
    bool Put(const char* szKey, const std::string& strValue) {
        return m_bOk && m_profile.WriteFileString(szSysSection, szKey, strValue.c_str()) != 0;
    }
    bool Save() { return m_bOk && m_profile.WriteIniFile() != 0; }

private:
    QPVCProfileManager m_profile;
    bool m_bOk = false;
};

std::string BufferText(const QPVCHqDataBuffer& b) {
    return b.IsValid() ? std::string(b.m_lpszBuffer(), static_cast<std::size_t>(b.GetLength()))
                       : std::string();
}

// An empty string skips CopynStr and gives a default-constructed buffer, which is how the loading
// methods report that nothing is stored.
QPVCHqDataBuffer MakeBuffer(const std::string& s) {
    QPVCHqDataBuffer b;
    if (!s.empty())
        b.CopynStr(s.data(), static_cast<int32_t>(s.size()));
    return b;
}

// Keeps empty fields, so the result has at least one entry even for empty input: "a&b" gives "a"
// and "b", "a&" gives "a" and "".
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::size_t from = 0;
    // The test is <= so that a field after a trailing separator is still pushed. After the last
    // field, from becomes size + 1 and the loop ends.
    while (from <= s.size()) {
        std::size_t at = s.find(sep, from);
        if (at == std::string::npos)
            at = s.size();
        out.push_back(s.substr(from, at - from));
        from = at + 1;
    }
    return out;
}

// The addresses of one list: "&"-separated, blanks around and empty entries dropped.
std::vector<QPVCHqDataBuffer> AddressList(const std::string& s) {
    std::vector<QPVCHqDataBuffer> out;
    for (std::string& a : Split(s, '&')) {
        const std::size_t b = a.find_first_not_of(' ');
        const std::size_t e = a.find_last_not_of(' ');
        // No character other than a blank was found, which covers the empty entry too; without
        // this test the substr below would start at npos and throw.
        if (b == std::string::npos)
            continue;
        out.push_back(MakeBuffer(a.substr(b, e - b + 1)));
    }
    return out;
}

// Looks through both halves of a "first|second" list using the same trimming as AddressList, so
// blanks around an address do not hide a match.
bool ListHolds(const std::string& strList, const std::string& strEntry) {
    if (strEntry.empty())
        return false;
    for (const std::string& part : Split(strList, '|'))
        for (const QPVCHqDataBuffer& a : AddressList(part))
            if (BufferText(a) == strEntry)
                return true;
    return false;
}

std::string ConfiguredAddress() {
    return QPVCCommDataManager::GetDefaultAddress();
}

// The built-in port serves both when no configuration object exists and when its port is zero or
// negative.
int32_t ConfiguredJYPort() {
    return g_pSystermConfig && g_pSystermConfig->m_nJYServerPort > 0 ? g_pSystermConfig->m_nJYServerPort
                                                                     : 7778;
}

int32_t ConfiguredHQPort() {
    return g_pSystermConfig && g_pSystermConfig->m_nHQServerPort > 0 ? g_pSystermConfig->m_nHQServerPort
                                                                     : 8001;
}

// A stored number; the fallback for anything that is not one.
int32_t ReadIndex(const QPVServerListDeal::StringList& ay, std::size_t i, int32_t nDefault) {
    if (i >= ay.size() || ay[i].empty())
        return nDefault;
    char* end = nullptr;
    const long n = std::strtol(ay[i].c_str(), &end, 10);
    // The whole text has to be a number, so "12x" gives the default, not 12. The range test comes
    // before the cast, which would otherwise change a large value silently.
    if (end == ay[i].c_str() || *end != '\0' || n < INT32_MIN || n > INT32_MAX)
        return nDefault;
    return static_cast<int32_t>(n);
}

// A stored port, or -1 (keep the configured one) when it is no port.
int32_t ReadPort(const std::string& s) {
    char* end = nullptr;
    const long n = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || end == s.c_str() || *end != '\0' || n < 1 || n > 65535)
        return -1;
    return static_cast<int32_t>(n);
}

// A null or non-array value gives an empty list. Elements that are neither strings nor integers
// are left out, so the entries after them move up one position.
QPVServerListDeal::StringList ArrayStrings(const core::PlistValue* v) {
    QPVServerListDeal::StringList out;
    if (!v || !v->isArray())
        return out;
    for (const core::PlistValue& e : v->asArray()) {
        if (e.isString())
            out.push_back(e.asString());
        else if (e.isInteger())
            out.push_back(std::to_string(e.asInteger()));
    }
    return out;
}

} // namespace

// ---- start-up and shut-down

void QPVServerListDeal::InitAllState(int) {
    // Wipes the session token before the login bits are zeroed, so that no token of an earlier
    // session outlives them.
    QPVExchangeDealRequest::SetCommToken(nullptr, true);
    // g_pJYLoginData is dereferenced directly, so it must exist before this method is called.
    g_pJYLoginData->MobileType = 3;
    g_nJYLoginFlag = 0;
    g_ZJAccountArray = std::make_unique<std::vector<AccountListRecord>>();
    g_ZQGSListArray = std::make_unique<std::vector<FirmListRecord>>();
    g_YYBListArray = std::make_unique<std::vector<FirmListRecord>>();
    g_AccountTypeArray = std::make_unique<std::vector<FirmListRecord>>();
    g_ZjAccountArrayNum = g_ZQGSListArrayNum = g_YYBListArrayNum = g_AcTypeArrayNum = 0;
    g_AccountIndex = -1;
    // The new object starts with empty server lists, no tried entries and no cached property list;
    // each is loaded on first need.
    g_pServerInfo = std::make_unique<QPVServerListDeal>();
}

// Leaves the login bits and the server choice as they are; QPVResetServerListState resets those as
// well. The list pointers are null afterwards, until InitAllState runs again.
void QPVServerListDeal::ReleaseAllData() {
    g_ZJAccountArray.reset();
    g_ZQGSListArray.reset();
    g_YYBListArray.reset();
    g_AccountTypeArray.reset();
    g_ZjAccountArrayNum = g_ZQGSListArrayNum = g_YYBListArrayNum = g_AcTypeArrayNum = 0;
    g_AccountIndex = -1;
    g_pServerInfo.reset();
}

void QPVResetServerListState() {
    QPVServerListDeal::ReleaseAllData();
    g_nJYLoginFlag = 0;
    g_nOpenSelect = 0;
    g_nFixJYAddrIndex = g_nFixHQAddrIndex = g_nFixJYPortIndex = 0;
    g_nFixHQPortIndex = 1;
    DouKouForServer.clear();
    g_qwDelegate = nullptr;
}

void QPVServerListDeal::initListServerConnect() {
    core::PlistValue dict = core::PlistValue::makeDict();
    dict.set(g_nskIPstr, core::PlistValue::stringArray({ConfiguredAddress()}));
    dict.set(g_nskDKstr, core::PlistValue::stringArray(
                             {std::to_string(ConfiguredJYPort()), std::to_string(ConfiguredHQPort())}));
    // In order: trading address, quote address, trading port, quote port. The last is "1" because
    // the quote port is the second entry of the port array written above.
    dict.set(g_nskIndexSelect, core::PlistValue::stringArray({"0", "0", "0", "1"}));
    dict.set(g_nskOpenSelect, core::PlistValue::stringArray({"0"}));
    QPVCMacFilePath::writeApplicationData(dict, g_nsDataPlist);
    // The cached copy is now out of date. If it were kept, the next SetAddrPListData would write
    // it back whole and undo these defaults.
    if (g_pServerInfo)
        g_pServerInfo->ForgetAddrPList();
}

void QPVServerListDeal::initGlobalVarable() {
    StringList aySelect = GetIndexArray(g_nsDataPlist, g_nskIndexSelect);
    StringList ayIP = GetIPArray(g_nsDataPlist, g_nskIPstr);
    StringList ayDK = GetDKArray(g_nsDataPlist, g_nskDKstr);
    const StringList ayOpen = GetIndexDict(g_nsDataPlist, g_nskOpenSelect);
    // All four selections are read below, so fewer than four entries counts as incomplete. The
    // whole default list is then written, replacing addresses and ports that may have been
    // present.
    if (ayDK.empty() || ayIP.empty() || aySelect.size() <= 3) {
        initListServerConnect();
        aySelect = GetIndexArray(g_nsDataPlist, g_nskIndexSelect);
        ayIP = GetIPArray(g_nsDataPlist, g_nskIPstr);
        ayDK = GetDKArray(g_nsDataPlist, g_nskDKstr);
    }
    // Stored values are checked: a missing or unreadable one takes its default.
    g_nOpenSelect = ReadIndex(ayOpen, 0, 0);
    g_nFixJYAddrIndex = ReadIndex(aySelect, 0, 0);
    g_nFixHQAddrIndex = ReadIndex(aySelect, 1, 0);
    g_nFixJYPortIndex = ReadIndex(aySelect, 2, 0);
    g_nFixHQPortIndex = ReadIndex(aySelect, 3, 1);
    // The indexes are already set here even when the fixed choice is off or g_pServerInfo is
    // missing; only applying them to the addresses is skipped.
    if (g_nOpenSelect == 0 || !g_pServerInfo)
        return;

    // These are merged lists: stored entries first, then those of the server lists or the
    // configured ports. Stored entries keep their positions, so a saved index still points at the
    // same one.
    const StringList ayAddr = g_pServerInfo->InitDefaultAddr(false);
    const StringList ayPort = g_pServerInfo->InitDefaultPort(false);
    // An index outside its list (negative ones included) falls back to 0.
    const auto fix = [](int32_t& n, const StringList& ay) {
        if (n < 0 || static_cast<std::size_t>(n) >= ay.size())
            n = 0;
    };
    fix(g_nFixJYAddrIndex, ayAddr);
    fix(g_nFixHQAddrIndex, ayAddr);
    fix(g_nFixJYPortIndex, ayPort);
    fix(g_nFixHQPortIndex, ayPort);
    // For an empty list the index was set to 0, which is still no valid position, so this return
    // has to come before the subscripts below.
    if (ayAddr.empty())
        return;
    const auto port = [&ayPort](int32_t n) {
        return ayPort.empty() ? -1 : ReadPort(ayPort[static_cast<std::size_t>(n)]);
    };
    // With ports {"7778", "8001"} and the default indexes 0 and 1, trading gets 7778 and quotes
    // get 8001.
    QPVCCommDataManager::SetJYAddress(ayAddr[static_cast<std::size_t>(g_nFixJYAddrIndex)].c_str(),
                                      port(g_nFixJYPortIndex), true);
    QPVCCommDataManager::SetHQAddress(ayAddr[static_cast<std::size_t>(g_nFixHQAddrIndex)].c_str(),
                                      port(g_nFixHQPortIndex), true);
}

// ---- helpers

QPVServerListDeal::StringList QPVServerListDeal::GetIndexArray(const std::string& strFile,
                                                               const std::string& strKey) {
    const std::optional<core::PlistValue> v = QPVCMacFilePath::GetNSArrayByDict(strFile, strKey);
    return ArrayStrings(v ? &*v : nullptr);
}

QPVServerListDeal::StringList QPVServerListDeal::GetIPArray(const std::string& strFile,
                                                            const std::string& strKey) {
    return GetIndexArray(strFile, strKey);
}

QPVServerListDeal::StringList QPVServerListDeal::GetDKArray(const std::string& strFile,
                                                            const std::string& strKey) {
    return GetIndexArray(strFile, strKey);
}

QPVServerListDeal::StringList QPVServerListDeal::GetIndexDict(const std::string& strFile,
                                                              const std::string& strKey) {
    return GetIndexArray(strFile, strKey);
}

// An empty string counts as not found even if the list holds one, so MargenArray appends empty
// entries of its second list every time.
int QPVServerListDeal::FindStringByArray(const StringList& ayList, const std::string& str) {
    if (ayList.empty() || str.empty())
        return -1;
    for (std::size_t i = 0; i < ayList.size(); ++i)
        if (ayList[i] == str)
            return static_cast<int>(i);
    return -1;
}

QPVServerListDeal::StringList QPVServerListDeal::MargenArray(const StringList& ayFirst,
                                                             const StringList& aySecond) {
    if (aySecond.empty())
        return ayFirst;
    if (ayFirst.empty())
        return aySecond;
    StringList out = ayFirst;
    // Compares with ayFirst, not with the growing result, so an entry repeated within the second
    // list stays repeated: {a} and {b, b} give {a, b, b}.
    for (const std::string& s : aySecond)
        if (FindStringByArray(ayFirst, s) < 0)
            out.push_back(s);
    return out;
}

QPVServerListDeal::StringList QPVServerListDeal::MargenArray(const StringList& ayFirst,
                                                             const std::vector<QPVCHqDataBuffer>& aySecond) {
    StringList second;
    second.reserve(aySecond.size());
    for (const QPVCHqDataBuffer& b : aySecond)
        second.push_back(BufferText(b));
    return MargenArray(ayFirst, second);
}

// ---- trading servers

void QPVServerListDeal::GetConnectServer(int, QPVCHqDataBuffer* pServer) {
    if (!g_pServerInfo || !pServer)
        return;
    // The stored list is loaded only when memory holds no address. Once every entry was tried this
    // does not start a new round; GetConnectList or SaveConnectList does, because DealServerList
    // forgets the tried entries.
    if (!g_pServerInfo->HaveAddress())
        GetConnectList(0);
    // Emptied before the pick because GetNextAddress leaves the buffer alone when it fails; the
    // caller recognises "none left" by the empty buffer.
    pServer->Free();
    if (!g_pServerInfo->HaveAddress() || !g_pServerInfo->GetNextAddress(pServer) || pServer->IsEmpty())
        return;
    const std::string strServer = BufferText(*pServer);
    QPVCCommDataManager::SetJYAddress(strServer.c_str(), -1, true);
    QPVCCommDataManager::SetHQAddress(strServer.c_str(), -1, true);
    // The server is remembered as the last one as soon as it is picked, before any connection to
    // it is made here.
    SaveDefaultConnect(0, pServer);
}

int QPVServerListDeal::GetConnectList(int) {
    // Without g_pServerInfo there is nowhere to put the list, and the count is 0 as for an empty
    // one.
    if (!g_pServerInfo)
        return 0;
    SysProfile prof;
    g_pServerInfo->DealServerList(prof.Get(kJYList).c_str());
    return g_pServerInfo->GetListCount();
}

void QPVServerListDeal::SaveConnectList(int, const char* szList) {
    const std::string strList = szList ? szList : "";
    // One SysProfile serves both edits, so the list and the blanked default reach the file in a
    // single Save. If the first Put fails, neither the file nor the lists in memory change.
    SysProfile prof;
    if (!prof.Put(kJYList, strList))
        return;
    // The last server goes when the new lists no longer hold it.
    if (!ListHolds(strList, prof.Get(kDefaultJY)))
        prof.Put(kDefaultJY, "");
    prof.Save();
    if (g_pServerInfo)
        g_pServerInfo->DealServerList(strList.c_str());
}

// A null pointer changes nothing, whereas an empty buffer overwrites the stored server with an
// empty value.
void QPVServerListDeal::SaveDefaultConnect(int, const QPVCHqDataBuffer* pServer) {
    if (!pServer)
        return;
    SysProfile prof;
    if (prof.Put(kDefaultJY, BufferText(*pServer)))
        prof.Save();
}

void QPVServerListDeal::GetDefaultConnect(int, QPVCHqDataBuffer* pServer) {
    if (!pServer)
        return;
    SysProfile prof;
    const std::string strServer = prof.Get(kDefaultJY);
    *pServer = MakeBuffer(strServer);
    // The caller's buffer has been emptied by now, but the current trading and quote addresses
    // stay in force.
    if (strServer.empty())
        return;
    QPVCCommDataManager::SetJYAddress(strServer.c_str(), -1, true);
    QPVCCommDataManager::SetHQAddress(strServer.c_str(), -1, true);
}

void QPVServerListDeal::SaveDuanKouList(int, const char* szList) {
    const std::string strList = szList ? szList : "";
    SysProfile prof;
    if (!prof.Put(kDuanKouList, strList))
        return;
    const std::string strDefault = prof.Get(kDefaultDK);
    bool bHeld = false;
    // Ports are compared exactly, without the trimming that addresses get: a default "7778" is not
    // found in "7778 &8001" and is blanked.
    for (const std::string& p : Split(strList, '&'))
        bHeld = bHeld || (!strDefault.empty() && p == strDefault);
    if (!bHeld)
        prof.Put(kDefaultDK, "");
    prof.Save();
    DouKouForServer.clear();
    QPVAnalyzeStr(strList.c_str(), "&", &DouKouForServer, true);
}

int QPVServerListDeal::GetDuanKouList(int) {
    SysProfile prof;
    const std::string strList = prof.Get(kDuanKouList);
    // Emptied before parsing so that no port of the previous list is carried over.
    DouKouForServer.clear();
    return QPVAnalyzeStr(strList.c_str(), "&", &DouKouForServer, true);
}

// ---- saved accounts

int QPVServerListDeal::SaveAndLoadLoginAccount(int nFlag, int, QPVCHqDataBuffer* pAccount) {
    // The result is 1 on every path, a null buffer or a failed save included, so callers cannot
    // use it to detect failure.
    if (!pAccount)
        return 1;
    SysProfile prof;
    if (nFlag == 1) {
        *pAccount = MakeBuffer(prof.Get(kAccountJY));
        return 1;
    }
    if (prof.Put(kAccountJY, BufferText(*pAccount)))
        prof.Save();
    return 1;
}

int QPVServerListDeal::SaveAddLoadJYAccountList(bool bSave, std::vector<QPVCHqDataBuffer>* pList) {
    SysProfile prof;
    if (bSave) {
        std::string strList;
        // Saving with a null list is not a no-op: it stores the single blank, which removes the
        // saved accounts, and then returns -1.
        if (pList) {
            for (const QPVCHqDataBuffer& b : *pList) {
                const std::string a = BufferText(b);
                // "&" would split the account in two when the list is read back.
                if (a.empty() || a.find_first_of("&\r\n") != std::string::npos)
                    continue;
                // Every account is followed by "&", the last one too: "A1" and "A2" are stored as
                // "A1&A2&".
                strList += a + "&";
            }
        }
        // No account is stored as a single blank.
        if (prof.Put(kAccountList, strList.empty() ? std::string(1, ' ') : strList))
            prof.Save();
        // Counts the caller's list, not what was stored: three accounts of which one holds "&"
        // store two and return 3.
        return pList ? static_cast<int>(pList->size()) : -1;
    }
    if (!pList)
        return -1;
    const std::string strList = prof.Get(kAccountList);
    return QPVAnalyzeStr(strList.c_str(), "&", pList, false);
}

// ---- trading-login bits

bool QPVServerListDeal::IsTradeLogin(int32_t nBits) {
    // Needs all the given bits. With the flag at 5, asking for 3 gives 5 & 3 = 1, which is not 3,
    // so the answer is false; for 0 it is true.
    return (g_nJYLoginFlag & nBits) == nBits;
}

// Needs just one of the given bits: with the flag at 5, asking for 3 gives 1 and so true; for 0 it
// is false.
bool QPVServerListDeal::IsHaveTradeLogin(int32_t nBits) {
    return (g_nJYLoginFlag & nBits) != 0;
}

void QPVServerListDeal::SetTradeLogState(bool bSet, int32_t nBits) {
    if (bSet) {
        g_nJYLoginFlag |= nBits;
        return;
    }
    // Taken from the request, not from the flag, so the notification is posted even if bit 0 was
    // not set. Observers have to cope with being told more than once.
    const bool fell = (nBits & 1) != 0;
    // Cleared before the notification is posted, so that an observer asking IsTradeLogin(1)
    // already sees the login as gone.
    g_nJYLoginFlag &= ~nBits;
    if (fell)
        core::NotificationCenter::defaultCenter().post(kTradeLoginFellNotification);
    // No login left: the token must not go out with later requests.
    if (g_nJYLoginFlag == 0)
        QPVExchangeDealRequest::SetCommToken(nullptr, true);
    // Needs exactly 1: clearing 1 from a flag of 5 leaves 4, disconnects and keeps the token,
    // while clearing 5 wipes the token and does not disconnect here.
    if (nBits == 1 && g_pExchangeComm)
        g_pExchangeComm->Disconnect();
    if ((nBits & 1) && g_qwDelegate) {
        static const char kSender = 0; // identifies this class to the host
        g_qwDelegate->callback(&kSender, {{"JYLOGOUT", {"0"}}});
    }
}

// ---- instance

void QPVServerListDeal::DealServerList(const char* szList) {
    // The tried entries go together with the lists because they are positions in them; old
    // positions would mark the wrong servers of a new list as tried.
    m_ayFirstServerList.clear();
    m_aySecondServerList.clear();
    m_pSelect.clear();
    if (!szList)
        return;
    // "a&b|c" puts a and b in the first list and c in the second. Anything after a second "|" is
    // ignored.
    const std::vector<std::string> parts = Split(szList, '|');
    if (!parts.empty())
        m_ayFirstServerList = AddressList(parts[0]);
    if (parts.size() > 1)
        m_aySecondServerList = AddressList(parts[1]);
}

bool QPVServerListDeal::GetNextAddress(QPVCHqDataBuffer* pServer) {
    // Freed first, so after a false return there is no current server, while the caller's buffer
    // is untouched.
    m_strCurrent.Free();
    const int32_t n1 = static_cast<int32_t>(m_ayFirstServerList.size());
    const int32_t n2 = static_cast<int32_t>(m_aySecondServerList.size());
    if (n1 + n2 == 0)
        return false;
    // The first list until all of it was tried, then the second; within a
    // list a random untried entry.
    int32_t nBase = 0;
    int32_t nSize = n1;
    int32_t nUntried = 0;
    for (int32_t i = 0; i < n1; ++i)
        nUntried += m_pSelect.count(i) ? 0 : 1;
    // Also true when the first list is empty, in which case the second is used at once. Positions
    // then start at n1: with two and three entries, the second list owns 2, 3 and 4.
    if (nUntried == 0) {
        nBase = n1;
        nSize = n2;
        for (int32_t j = 0; j < n2; ++j)
            nUntried += m_pSelect.count(n1 + j) ? 0 : 1;
        if (nUntried == 0)
            return false;
    }
    // nUntried is above 0 here, so the remainder is defined; k says how many untried entries to
    // pass over before picking.
    int32_t k = static_cast<int32_t>((core::Random::next31() / 100) % nUntried);
    int32_t nPick = -1;
    for (int32_t i = 0; i < nSize; ++i) {
        if (m_pSelect.count(nBase + i))
            continue;
        // With three entries, 1 already tried and k = 1: entry 0 lowers k to 0, entry 1 is skipped
        // without counting, and entry 2 is picked.
        if (k-- == 0) {
            nPick = i;
            break;
        }
    }
    const QPVCHqDataBuffer& pick = nBase == 0 ? m_ayFirstServerList[static_cast<std::size_t>(nPick)]
                                              : m_aySecondServerList[static_cast<std::size_t>(nPick)];
    // Marked as tried when handed out, whether or not a connection succeeds later, so the same
    // entry is not offered again until the lists are dealt anew.
    m_pSelect.insert(nBase + nPick);
    m_strCurrent = pick;
    if (pServer)
        *pServer = pick;
    return true;
}

void QPVServerListDeal::SetDefault(const QPVCHqDataBuffer* pDefault) {
    // A null or empty argument keeps the earlier default instead of clearing it.
    if (pDefault && !pDefault->IsEmpty())
        m_strDefault = *pDefault;
}

bool QPVServerListDeal::GetAddrPListData(bool bReload) {
    // The file is read once and then served from memory; a change made to the file elsewhere is
    // seen only after a reload or ForgetAddrPList.
    if (m_mdAddrPortList && !bReload)
        return true;
    m_mdAddrPortList = QPVCMacFilePath::readApplicationData(g_nsDataPlist);
    // A list that cannot be read is replaced by the defaults and read a second time. If that fails
    // too, the result is false and callers must not touch the optional.
    if (!m_mdAddrPortList) {
        initListServerConnect();
        m_mdAddrPortList = QPVCMacFilePath::readApplicationData(g_nsDataPlist);
    }
    return m_mdAddrPortList.has_value();
}

bool QPVServerListDeal::SetAddrPListData(const core::PlistValue& dict) {
    // GetAddrPListData comes first because the code below dereferences the cached list. An empty
    // dictionary is refused, so a setter called with two null pointers writes nothing.
    if (!GetAddrPListData(false) || !dict.isDict() || dict.size() == 0)
        return false;
    // Only these four keys are taken over, and a key absent from dict keeps its cached value. This
    // lets callers change one array without supplying the others.
    for (const char* key : {g_nskIPstr, g_nskDKstr, g_nskIndexSelect, g_nskOpenSelect})
        if (const core::PlistValue* v = dict.find(key))
            m_mdAddrPortList->set(key, *v);
    return QPVCMacFilePath::writeApplicationData(*m_mdAddrPortList, g_nsDataPlist);
}

QPVServerListDeal::StringList QPVServerListDeal::GetPlistArray(const char* szKey) {
    if (!GetAddrPListData(false))
        return {};
    return ArrayStrings(m_mdAddrPortList->find(szKey));
}

void QPVServerListDeal::SetPlistArray(const char* szKey, const StringList& ay) {
    core::PlistValue dict = core::PlistValue::makeDict();
    dict.set(szKey, core::PlistValue::stringArray(ay));
    SetAddrPListData(dict);
}

void QPVServerListDeal::SetAddrPortListByPlist(const StringList* pAddrs, const StringList* pPorts) {
    core::PlistValue dict = core::PlistValue::makeDict();
    if (pAddrs)
        dict.set(g_nskIPstr, core::PlistValue::stringArray(*pAddrs));
    if (pPorts)
        dict.set(g_nskDKstr, core::PlistValue::stringArray(*pPorts));
    SetAddrPListData(dict);
}

void QPVServerListDeal::SetSelectListByPlist(const StringList* pIndexes, const StringList* pOpen) {
    core::PlistValue dict = core::PlistValue::makeDict();
    if (pIndexes)
        dict.set(g_nskIndexSelect, core::PlistValue::stringArray(*pIndexes));
    if (pOpen)
        dict.set(g_nskOpenSelect, core::PlistValue::stringArray(*pOpen));
    SetAddrPListData(dict);
}

// The order matters: saved indexes count through stored addresses, then the first server list,
// then the second. New server lists therefore shift only the positions after the stored ones.
QPVServerListDeal::StringList QPVServerListDeal::GetAddrListByPlist() {
    StringList ay = MargenArray(GetPlistArray(g_nskIPstr), m_ayFirstServerList);
    return MargenArray(ay, m_aySecondServerList);
}

// The configured ports are appended when missing, so the list is never empty: a stored {"9000"}
// with ports 7778 and 8001 gives 9000, 7778, 8001.
QPVServerListDeal::StringList QPVServerListDeal::GetPortListByPlist() {
    return MargenArray(GetPlistArray(g_nskDKstr),
                       StringList{std::to_string(ConfiguredJYPort()), std::to_string(ConfiguredHQPort())});
}

QPVServerListDeal::StringList QPVServerListDeal::GetSelectListByPlist() {
    return GetPlistArray(g_nskIndexSelect);
}

QPVServerListDeal::StringList QPVServerListDeal::GetOpenTyleListByPlist() {
    return GetPlistArray(g_nskOpenSelect);
}

// With bForce the stored addresses are replaced by the configured one. The saved selections are
// not adjusted, so an index may then lie outside the list until initGlobalVarable corrects its
// copy.
QPVServerListDeal::StringList QPVServerListDeal::InitDefaultAddr(bool bForce) {
    if (bForce || GetPlistArray(g_nskIPstr).empty())
        SetPlistArray(g_nskIPstr, {ConfiguredAddress()});
    return GetAddrListByPlist();
}

QPVServerListDeal::StringList QPVServerListDeal::InitDefaultPort(bool bForce) {
    if (bForce || GetPlistArray(g_nskDKstr).empty())
        SetPlistArray(g_nskDKstr, {std::to_string(ConfiguredJYPort()), std::to_string(ConfiguredHQPort())});
    return GetPortListByPlist();
}
