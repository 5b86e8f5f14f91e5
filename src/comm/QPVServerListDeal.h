#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/QPVCHqDataBuffer.h"
#include "platform/core/PropertyList.h"

// One trading account as the account list (Action 207) gives it.
struct AccountListRecord {
    char m_account[64] = {};
    char m_accountType[64] = {};
    char m_cellIndex[64] = {}; // branch code
    char m_name[127] = {};
    char m_cCommPwdFlag = 0; // '1': the communication password is needed
};
static_assert(sizeof(AccountListRecord) == 320);

// A securities firm, branch or account type: code and name.
struct FirmListRecord {
    char m_code[64] = {};
    char m_name[128] = {};
};
static_assert(sizeof(FirmListRecord) == 192);

// Which servers to use and which trading accounts were used: the user's own
// server choice ("ipDkData.plist" in the documents directory), the trading
// server lists, the last server and account (section "Systerm" of the system
// configuration file), the random choice of the next untried trading server,
// and the bits of the trading logins in force.
class QPVServerListDeal {
public:
    using StringList = std::vector<std::string>;

    // ---- start-up and shut-down
    // Clears the trading session, the login bits and creates the trading
    // lists and g_pServerInfo.
    static void InitAllState(int nFlag = 0);
    static void ReleaseAllData();
    // Reads the server choice of the property list (writing the default one
    // when it lacks addresses, ports or selections) and applies the fixed
    // choice when it is on.
    static void initGlobalVarable();
    // Writes the default property list.
    static void initListServerConnect();

    // ---- property-list and list helpers
    // The strings of the array under the key (integers as decimal text).
    static StringList GetIndexArray(const std::string& strFile, const std::string& strKey);
    static StringList GetIPArray(const std::string& strFile, const std::string& strKey);
    static StringList GetDKArray(const std::string& strFile, const std::string& strKey);
    static StringList GetIndexDict(const std::string& strFile, const std::string& strKey);
    // Index of the first equal entry; -1 for none or an empty list or string.
    static int FindStringByArray(const StringList& ayList, const std::string& str);
    // The first list, then each entry of the second not found in the first.
    static StringList MargenArray(const StringList& ayFirst, const StringList& aySecond);
    static StringList MargenArray(const StringList& ayFirst, const std::vector<QPVCHqDataBuffer>& aySecond);

    // ---- trading servers (section "Systerm")
    // Picks the next untried trading server into the buffer (empty when none
    // is left) and makes it the current trading and quote address.
    static void GetConnectServer(int nFlag, QPVCHqDataBuffer* pServer);
    // Loads "JYList" into g_pServerInfo; the number of addresses.
    static int GetConnectList(int nFlag);
    static void SaveConnectList(int nFlag, const char* szList);
    static void SaveDefaultConnect(int nFlag, const QPVCHqDataBuffer* pServer);
    static void GetDefaultConnect(int nFlag, QPVCHqDataBuffer* pServer);
    static void SaveDuanKouList(int nFlag, const char* szList);
    static int GetDuanKouList(int nFlag);

    // ---- saved accounts
    // nFlag 1 loads "AccountJY" into the buffer, anything else stores it; 1.
    static int SaveAndLoadLoginAccount(int nFlag, int nMode, QPVCHqDataBuffer* pAccount);
    // Stores (bSave) or loads "JYAccountList"; the list's count, -1 without a
    // list. Accounts holding "&", CR or LF are not stored.
    static int SaveAddLoadJYAccountList(bool bSave, std::vector<QPVCHqDataBuffer>* pList);

    // ---- trading-login bits
    static bool IsTradeLogin(int32_t nBits);
    static bool IsHaveTradeLogin(int32_t nBits);
    // Sets or clears the bits. Clearing exactly bit 0 closes the trading
    // channel; clearing bit 0 among others tells the host of the logout; the
    // session token is wiped when no login is left.
    static void SetTradeLogState(bool bSet, int32_t nBits);
    // Posted whenever the securities trading login (bit 0) falls, so that
    // every holder of a secret of that login clears it, whatever the path.
    static constexpr const char* kTradeLoginFellNotification = "QPVTradeLoginFell";

    // ---- instance (g_pServerInfo)
    void DealServerList(const char* szList);
    bool GetNextAddress(QPVCHqDataBuffer* pServer);
    bool HaveAddress() const { return !m_ayFirstServerList.empty() || !m_aySecondServerList.empty(); }
    int GetListCount() const {
        return static_cast<int>(m_ayFirstServerList.size() + m_aySecondServerList.size());
    }
    void SetDefault(const QPVCHqDataBuffer* pDefault);

    bool GetAddrPListData(bool bReload);
    bool SetAddrPListData(const core::PlistValue& dict);
    void SetAddrPortListByPlist(const StringList* pAddrs, const StringList* pPorts);
    void SetSelectListByPlist(const StringList* pIndexes, const StringList* pOpen);
    StringList GetAddrListByPlist();
    StringList GetPortListByPlist();
    StringList GetSelectListByPlist();
    StringList GetOpenTyleListByPlist();
    StringList InitDefaultAddr(bool bForce);
    StringList InitDefaultPort(bool bForce);
    // Forgets the loaded property list (it is read again on next use).
    void ForgetAddrPList() { m_mdAddrPortList.reset(); }

    std::vector<QPVCHqDataBuffer> m_ayFirstServerList;
    std::vector<QPVCHqDataBuffer> m_aySecondServerList;
    // Entries already tried: i < n1 is entry i of the first list, n1 + j entry j of the second.
    std::set<int32_t> m_pSelect;
    QPVCHqDataBuffer m_strCurrent;
    QPVCHqDataBuffer m_strDefault;
    std::optional<core::PlistValue> m_mdAddrPortList;

private:
    StringList GetPlistArray(const char* szKey);
    void SetPlistArray(const char* szKey, const StringList& ay);
};

// Names of the property list and its keys.
inline constexpr const char* g_nsDataPlist = "ipDkData.plist";
inline constexpr const char* g_nskIPstr = "IPData";
inline constexpr const char* g_nskDKstr = "DKData";
inline constexpr const char* g_nskIndexSelect = "IndexSelect";
inline constexpr const char* g_nskOpenSelect = "OpenSelect";
// The section of the system configuration file.
inline constexpr const char* szSysSection = "Systerm";

// The server choice read at start-up.
extern int32_t g_nOpenSelect; // 1: the user's fixed choice is used
extern int32_t g_nFixJYAddrIndex;
extern int32_t g_nFixHQAddrIndex;
extern int32_t g_nFixJYPortIndex;
extern int32_t g_nFixHQPortIndex;

// Bits of the trading logins in force; bit 0 is the securities trading login.
extern int32_t g_nJYLoginFlag;

// The trading lists, created by InitAllState and filled by the trading screens.
extern std::unique_ptr<std::vector<AccountListRecord>> g_ZJAccountArray;
extern int32_t g_ZjAccountArrayNum;
extern int32_t g_AccountIndex; // the account in use, -1 for none
extern std::unique_ptr<std::vector<FirmListRecord>> g_ZQGSListArray;
extern int32_t g_ZQGSListArrayNum;
extern std::unique_ptr<std::vector<FirmListRecord>> g_YYBListArray;
extern int32_t g_YYBListArrayNum;
extern std::unique_ptr<std::vector<FirmListRecord>> g_AccountTypeArray;
extern int32_t g_AcTypeArrayNum;

extern std::unique_ptr<QPVServerListDeal> g_pServerInfo;
// The trading ports of "JYDuanKouList".
extern std::vector<QPVCHqDataBuffer> DouKouForServer;

// Back to the state before start-up (test fixtures).
void QPVResetServerListState();
