#pragma once
// The start-up quote data: the market blocks with their boards and stock
// tables (INITInfo.dat, with a read-only copy in the bundle), the market-info
// blocks (MarketInfo.dat), the downloaded-codes table (NetINITInfo.dat), the
// stock search, the server files and system blocks, and the market menus.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/QPVCHqDataBuffer.h"
#include "base/QPVCMenuData.h"
#include "comm/QPVCCommMsgBase.h"
#include "platform/core/IdRegistry.h"
#include "platform/core/Timer.h"
#include "quote/QPVInitRecords.h"
#include "quote/QPVQuoteDelegates.h"
#include "quote/QPVStockMarketData.h"

class QPVCDealInitStock : public QPVCCommMsgBase {
public:
    // Search rows: (code text, name text) per hit, and the hit records
    // themselves (inside a held block or the downloaded-codes table; valid
    // until the tables change).
    using QueriedData = std::vector<std::pair<std::string, std::string>>;
    using QueriedStocks = std::vector<const StockInitInfo*>;
    using MarketList = std::vector<std::unique_ptr<QPVStockMarketData>>;
    // Where the notices ("获取初始化数据成功!", "下载文件完成⋯⋯") go; by default a
    // one-button message box.
    using Notifier = std::function<void(const char* szText)>;

    static constexpr const char* kInitOkText = "获取初始化数据成功!";
    static constexpr const char* kFileDoneText = "下载文件完成⋯⋯";
    static constexpr const char* kFundComClassFile = "Fund_Com_Class.ini";
    static constexpr const char* kBlockDefFile = "block.def";
    static constexpr double kDownFileDelay = 0.05;
    // Largest stored file read back whole (the quote packet cap).
    static constexpr int32_t kMaxFileBytes = QPV_MAX_STORED_FILE;
    // Ids of the system block menu.
    static constexpr int32_t kRefreshBlockId = -0x300002;
    static constexpr int32_t kFirstBlockId = 0x300003;

    QPVCDealInitStock();
    ~QPVCDealInitStock() override;

    // ---------------------------------------------------------------- start-up data
    // Loads INITInfo.dat (the bundle copy when the data directory has none),
    // then the downloaded-codes table.
    void LoadInitData();
    // Sends one start-up data request unless one is outstanding. Without a
    // session to carry it, or when it is lost with its session, it is asked
    // for again after the next login.
    void ReQuestInitData(int32_t nMode);
    // The 0x0101 request (runs LoadInitData first); empty when nothing was built.
    std::vector<char> VraGetInitData(int nIndex, int16_t* lRetLen, int* bPrompt, int32_t nSrvType);
    // Markets of the held blocks with a date, except 0x1400 and 0xF000.
    int GetMarketInfo(std::vector<uint16_t>& ayMarket) const;
    void GetDataVer(uint16_t nMarket, ServerCompare* pServer) const;
    // The 36-byte market-info request for all markets.
    std::vector<char> GetQuestMarketInfo(int16_t* lRetLen);
    void ReQuestAllMarketInfoData();
    // A market-info request with the CRCs of the held markets of one kind.
    void ReQuestMarketInfo(int32_t nSel);
    // The 28-byte request for the block of one market (0x070A).
    std::vector<char> GetQuestOneInitData(uint16_t nMarket, int16_t* lRetLen);
    void ReQuestOneInitData(uint16_t nMarket);

    int OnCommNotify(QPVCJyDataParse* pParse, const CNI_General* pRecord) override;
    // The blocks of a 0x0101 / 0x070A answer of nLen bytes: all of them, or,
    // when any count or block does not fit the answer, none.
    int DealAllInitData(const char* pAnswer, int32_t nLen);
    int DealMarketInfo(const char* pAnswer, int32_t nLen);
    // Stores a copy of a well-formed block, replacing the held block of its
    // market; 1 (also when nothing was stored).
    int AddMarketData(const char* pBlock, int16_t nStockCount, int32_t nLen);
    // Stores a copy as a market-info block; mode 0 adds only markets not yet
    // held, any other mode also replaces and rebuilds that market's menu.
    int AddMarketInfoData(const char* pBlock, int32_t nSize, int nMode);
    // INITInfo.dat: save (non-zero) or load.
    void SaveAndLoadMarketInfo_New(int bSave, int nMode);
    // MarketInfo.dat: save (non-zero) or load.
    void SaveAndLoadMarketInfo(int bSave, int nMode);
    void InitStockTypeMap();
    // The block's boards with a name and stocks go to g_pStockTypeEx.
    static void InitStockTypeMapByBourse(const char* pBourse, int32_t nLen);

    // ---------------------------------------------------------------- code tables
    static const char* GetOneMarketData(const QPVCHqDataBuffer* pBuffer);
    int FindMarketInfo(uint16_t nMarket) const;
    // The first held block whose code & 0xFFF0 is the (masked) argument.
    const CommBourseInfo* GetBourseInfo(uint16_t nMasked) const;
    const StockInitInfo* GetStockArray(uint16_t nMasked, int16_t* pnSize) const;
    const StockInitInfo* FindStockUserInfo(const CodeInfo* pCode, int* pnIndex, int16_t* pnSize) const;
    std::unique_ptr<StockUserInfo> GetStockUserInfo(const CodeInfo* pCode) const;
    std::unique_ptr<StockUserInfo> GetNextStock(const CodeInfo* pCode) const;
    std::unique_ptr<StockUserInfo> GetPrevStock(const CodeInfo* pCode) const;
    static void MakeStockUserInfo(const StockInitInfo& info, StockUserInfo& out);

    // ---------------------------------------------------------------- search
    int Search(QueriedData& queriedData, QueriedStocks& queriedDataStock, const std::string& strText, int nMask) const;
    static int SearchGroup(const StockInitInfo* pStock, int16_t nSize, QueriedData& queriedData,
                           QueriedStocks& queriedDataStock, const std::string& strText, int nMask);
    int SearchNetStock(QueriedData& queriedData, QueriedStocks& queriedDataStock, const std::string& strText,
                       int nMask) const;
    // 0 when the record's code (mask 0) or pinyin initials (mask 1) begin with the text.
    static int IsFind(const StockInitInfo* pStock, const std::string& strKey, int nMask);
    // The hits of one market kind as new records; empty with *pnCount 0 when none.
    std::vector<StockUserInfo> GetStockUserInfo(const std::string& strText, uint16_t nMarket, int16_t* pnCount) const;
    // Sends the code search with the asker's key; nothing for a null text.
    void NetSearchCode(const char* szText, const QPVNetSearchAsker* pAsker);
    int NetSearchResult(const char* pAnswer, int32_t nLen);
    // The records a code-search answer really holds: its i16 count, bounded
    // by the bytes behind offset 20 (0 for a negative count).
    static int32_t GetSearchAnswerCount(const QPVCHqDataBuffer* pBuffer);
    // 1 when the code is held (its record replaced and the tables saved); else 0,
    // after adding it to the downloaded codes when bWrite.
    int SearchStock(const StockInitInfo* pStock, bool bWrite);
    void SaveAndLoadStockInfo_NET(int bSave);
    // The screen that receives network search answers (held weakly).
    void setM_pUITableView(std::weak_ptr<QPVNetSearchAsker> pAsker) { m_pUITableView = std::move(pAsker); }
    std::shared_ptr<QPVNetSearchAsker> GetUITableView() const { return m_pUITableView.lock(); }

    // ---------------------------------------------------------------- server files
    void RequestFundComClass(int nForce);
    static std::vector<char> VraRequestFile(const char* szName, int nPacketIndex, int32_t* lRetLen, int nForce,
                                            uint32_t nCRC);
    static uint32_t GetServerFileCRC(const char* szName);
    // Stores a 0x0505 answer as "Setting/<name>"; 1 when stored.
    static int WriteServerFile(const char* pAnswer, int32_t nLen);
    // The stored (else bundled) file's data; empty with *pnLen -1 when none.
    static std::unique_ptr<char[]> ReadServerFile(int32_t* pnLen, const char* szName);
    std::unique_ptr<char[]> GetFundComClassData(int32_t* pnLen) const;
    void setDownfileDelegate(std::weak_ptr<void> pDelegate, std::function<void()> action);
    void RequestSysBlockFile();
    // The system block menu (built when empty or bFlush); with a name, the
    // menu of that section, or null. Shared, so a list menu can carry it as a
    // submenu and a screen can keep a section across a rebuild.
    std::shared_ptr<QPVCMenuData> LaodSysBlockName(const char* szName, bool bFlush);

    // ---------------------------------------------------------------- market menus
    void InitMarketMenu(bool bClear);
    void RemoveAllMarketMenu();
    bool IsHaveShSz() const;
    bool IsHaveValidMenu(int nAny = 0) const;
    void InitStockType(const char* pBourse, int32_t nLen);
    static int GetCommBourseInfoMenu(const char* pBourse, int32_t nLen, QPVCMenuData* pMenu);
    static int GetUnionMenu(uint16_t nMarket, QPVCMenuData* pMenu);
    void AddMarketMenuData(std::unique_ptr<QPVStockMarketData> pData, int nMode);
    std::unique_ptr<QPVCMenuData> LoadMenu(uint16_t nMarket, int nMode, std::string* pName) const;
    static std::string GetMainMarketName(uint16_t nMarket);
    MarketList* GetKindList(uint16_t nMarket);
    const MarketList* GetKindList(uint16_t nMarket) const;
    void* LoadOutFundMenu() { return nullptr; }
    void InitMarketInfoList() {}
    int DealOneMarketCodeInfo(int /*nAny*/, void* /*pInfo*/) { return 0; }

    // ---------------------------------------------------------------- process
    // Notices go here; without one they go to the log.
    static void SetNotifier(Notifier fn);
    // Drops g_pDealInitStock, g_pStockTypeEx and the notifier (test fixtures).
    static void ResetGlobals();
    int32_t GetRequestKey() const { return static_cast<int32_t>(m_idKey.id()); }

    std::vector<QPVCHqDataBuffer> m_pObjList;
    std::vector<std::unique_ptr<StockInitInfo>> m_pNetStockList;
    std::vector<QPVCHqDataBuffer> m_pMarketInfoList;
    QPVCHqDataBuffer m_pStockBuffer;
    // A start-up request is outstanding: queued on a session (and handed on
    // with its queue when that session is replaced) or sent and unanswered.
    char m_bRequestInit = 0;
    // The held blocks came from the bundle and nothing has been stored yet:
    // fresh tables are asked for once the connection is up.
    bool m_bFromBundle = false;

    MarketList m_pHQMarketMenu, m_pHKMarketMenu, m_pQHMarketMenu, m_pWPMarketMenu, m_pWHMarketMenu;
    std::vector<MarketList*> m_pMarketMenu;
    std::shared_ptr<QPVCMenuData> m_pSysBlockMenu = std::make_shared<QPVCMenuData>();

private:
    void Notice(const char* szText) const;
    void OnReceive(const CNI_ReceiveData* pInfo);
    // Requests this object needs for itself go through here: one that no
    // session takes is kept under its id and sent again after the next login.
    void SendOrKeep(const std::string& strId, std::vector<char> ay);
    // The id of one of this object's own requests ("init", "file:NAME",
    // "extern:NAME", "search"), "" for anything else.
    std::string RequestId(const char* pAsk, int32_t nLen) const;
    void OnOwnFrameLost(const std::string& strId, const char* pAsk, int32_t nLen);
    void OnLoggedIn();
    void OnDownFileTimer();
    bool NeedInitData() const;
    // The stock nStep (1 or -1) places from the code in its market's table, wrapping.
    std::unique_ptr<StockUserInfo> GetNeighbourStock(const CodeInfo* pCode, int nStep) const;

    std::weak_ptr<QPVNetSearchAsker> m_pUITableView;
    std::weak_ptr<void> m_delegate;
    std::function<void()> m_action;
    core::Timer m_tmDownFile;
    // Server and extern files asked for and not yet answered: only these are stored.
    std::set<std::string> m_aySrvFileAsked;
    std::set<std::string> m_ayExternAsked;
    // The start-up request went out on a ready session: a session end now
    // loses its answer, not the request.
    bool m_bInitSent = false;
    // The start-up request found no session or was lost: ask after the next login.
    bool m_bInitAgain = false;
    std::map<std::string, std::vector<char>> m_ayResend;
    core::RegisteredId m_idKey;
    static Notifier s_fnNotifier;
};

extern std::unique_ptr<QPVCDealInitStock> g_pDealInitStock;
