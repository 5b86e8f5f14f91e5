// The message window's instance basics, the own-stock and recent lists, and
// the built-in index table.
#include "quote/QPVCMsgWnd.h"

#include "base/QPVCDisStyleObj.h"
#include "base/QPVCMacFilePath.h"
#include "base/QPVUserDefineBlock.h"
#include "base/QPVVraFunc.h"
#include "base/VraMsgBox.h"

#include <cstring>
#include <string>
#include <utility>

namespace {

constexpr int32_t kChartFontBytes = 260;

// The own-stock cache knows which list it holds: one cache filled from list 0
// and then saved as list 2 would overwrite list 2 with list 0's stocks.
struct UserListCache {
    std::vector<StockUserInfo> ay;
    int32_t list = -1; // -1: nothing loaded
};

// One cache for the whole process, shared by all message windows and built on first use. Loading
// another list for one window therefore replaces what the others see.
UserListCache& userCache() {
    static UserListCache c;
    return c;
}

std::vector<StockUserInfo>& recentCache() {
    static std::vector<StockUserInfo> c;
    return c;
}

QPVCMsgWnd::Notifier& notifier() {
    static QPVCMsgWnd::Notifier fn;
    return fn;
}

// The text lives just for the call, so a notifier that needs it later must copy it.
void notify(const std::string& text) {
    if (notifier())
        notifier()(text.c_str());
    else
        VraMsgBox(text.c_str());
}

// GetUserStockListName keeps the low byte of n, so list numbers must stay within 0 to 255: 256
// would name the file of list 0.
std::string listFile(int32_t n) {
    QPVCHqDataBuffer name = QPVCMsgWnd::GetUserStockListName(n);
    return name.IsEmpty() ? std::string() : std::string(name.m_lpszBuffer());
}

std::string recentFile() {
    return QPVCMacFilePath::GetFilePath(QPV_FILE_RECENT, 0);
}

// Makes the cache hold list n (reloading when it holds another, or always with bForce).
void holdList(int32_t n, bool bForce) {
    UserListCache& c = userCache();
    // An empty cache counts as not loaded, so a list without stocks is read again at each call.
    if (!bForce && c.list == n && !c.ay.empty())
        return;
    c.ay.clear();
    QPVUserDefineBlock::GetStockUserInfo(listFile(n).c_str(), &c.ay);
    // A list that is missing or empty starts with the default stocks. They are in memory only
    // until a later saveList writes them together with the change.
    if (c.ay.empty())
        QPVUserDefineBlock::GetDefaultUserStock(&c.ay);
    c.list = n;
}

// Writes whatever the cache holds, so holdList(n) must have run first with the same n.
void saveList(int32_t n) {
    QPVUserDefineBlock::SaveStockUserInfo(listFile(n).c_str(), &userCache().ay);
}

// A code type of 0 marks a stock record that is not filled in.
bool validStock(const StockUserInfo* pStock) {
    return pStock && pStock->m_ciStockCode.m_cCodeType != 0;
}

std::string nameOf(const StockUserInfo& stock) {
    QPVCHqDataBuffer name = GetStockInfoName(stock);
    return name.IsEmpty() ? std::string() : std::string(name.m_lpszBuffer());
}

struct IndexEntry {
    const char* code;
    uint16_t type;
    const char* name;
};
constexpr IndexEntry kIndexTable[] = {
    {"1A0001", 0x1100, "上证指数"}, {"1A0002", 0x1100, "A股指数"},  {"1A0003", 0x1100, "B股指数"},
    {"1B0007", 0x1100, "上证180"},  {"2A01", 0x1200, "深证成指"},   {"2A02", 0x1200, "成分A指"},
    {"2A03", 0x1200, "成分B指"},    {"2C01", 0x1200, "深证综指"},   {"1A0300", 0x1100, "沪深300"},
};

} // namespace

QPVCMsgWnd::QPVCMsgWnd() {
    std::memset(&m_pStock, 0, sizeof m_pStock);
    InitChartFont();
}

QPVCMsgWnd::~QPVCMsgWnd() {
    CMsgWndRelease();
}

void QPVCMsgWnd::InitChartFont() {
    const char* name = "Arial";
    if (g_pDefStyle && g_pDefStyle->m_pParam)
        name = g_pDefStyle->m_pParam->GetGifFontName();
    // If the allocation fails, the buffer stays invalid and the name is not copied.
    m_ChartFont.Alloc(kChartFontBytes);
    // A style object may return a null name, hence the second fallback. At most 259 bytes are
    // written, and strncpy fills the unused part of them with zeros.
    if (m_ChartFont.IsValid())
        std::strncpy(m_ChartFont.m_lpszBuffer(), name ? name : "Arial", kChartFontBytes - 1);
}

// ---------------------------------------------------------------- own stocks

QPVCHqDataBuffer QPVCMsgWnd::GetUserStockListName(int32_t n) {
    // List 0 is plain "UserStock", list n "UserStock<n>".
    return QPVCMacFilePath::GetFileName(QPV_FILE_USERSTOCK, QPV_PATH_NUMBER_NONZERO | (static_cast<uint32_t>(n) & 0xFF));
}

int32_t QPVCMsgWnd::GetUserStock(int32_t n, bool bRefresh) {
    holdList(n, bRefresh);
    return static_cast<int32_t>(userCache().ay.size());
}

int32_t QPVCMsgWnd::GetUserStockList(std::vector<QPVCHqDataBuffer>* ay) {
    if (!ay)
        return 0;
    ay->clear();
    // Reads list 0 whatever list was held before, so the shared cache holds list 0 afterwards.
    GetUserStock(0, false);
    for (const StockUserInfo& s : userCache().ay) {
        QPVCHqDataBuffer code;
        // The size limit matters because the code sits in a fixed array and may fill it without a
        // closing NUL.
        code.CopynStr(s.m_ciStockCode.m_cCode, sizeof s.m_ciStockCode.m_cCode);
        ay->push_back(std::move(code));
    }
    return static_cast<int32_t>(ay->size());
}

// Returns the position in list n, a negative value when the stock is absent, and -2 when pStock is
// not usable. Mode 1 reads the file again first; other modes accept the cached list.
int32_t QPVCMsgWnd::FindUserStock(int32_t nMode, const StockUserInfo* pStock, int32_t n) {
    if (!validStock(pStock))
        return -2;
    holdList(n, nMode == 1);
    return QPVUserDefineBlock::FindCodeInfoInStock(&pStock->m_ciStockCode, &userCache().ay);
}

bool QPVCMsgWnd::IsUserStock(const StockUserInfo* pStock, int32_t n) {
    if (!validStock(pStock))
        return false;
    // Looks in the file rather than the cache, so the held list and its number stay as they are.
    return QPVUserDefineBlock::FindCodeInfoInFile(&pStock->m_ciStockCode, listFile(n).c_str()) >= 0;
}

// Returns 1 when the stock was added, 0 when it was already there or is not usable. A message
// appears when nPrompt is 0, not when it is set.
int QPVCMsgWnd::AddUserStock(int32_t, const StockUserInfo* pStock, int32_t n, int32_t nPrompt) {
    if (!validStock(pStock))
        return 0;
    holdList(n, false);
    // Decided before the push, since afterwards the stock would be found in either case and the
    // message and result would be wrong.
    const bool present = QPVUserDefineBlock::FindCodeInfoInStock(&pStock->m_ciStockCode, &userCache().ay) >= 0;
    if (!present) {
        userCache().ay.push_back(*pStock);
        saveList(n);
    }
    if (!nPrompt)
        notify(present ? "自选股：" + nameOf(*pStock) + "已经存在。" : "添加自选股：" + nameOf(*pStock) + "完成。");
    return present ? 0 : 1;
}

// Works as a switch: a listed stock is removed and 0 returned, an unlisted one is appended and 1
// returned; -1 means pStock is not usable.
int QPVCMsgWnd::AddDelUserStock(int32_t, const StockUserInfo* pStock, int32_t n, int32_t nPrompt) {
    if (!validStock(pStock))
        return -1;
    holdList(n, false);
    std::vector<StockUserInfo>& ay = userCache().ay;
    const int32_t at = QPVUserDefineBlock::FindCodeInfoInStock(&pStock->m_ciStockCode, &ay);
    // The message is built before the list changes. If pStock points into the cache, after the
    // erase it would name the next stock instead of the removed one.
    if (!nPrompt)
        notify(at >= 0 ? "删除自选股：" + nameOf(*pStock) + "完成。" : "添加自选股：" + nameOf(*pStock) + "完成。");
    if (at >= 0)
        ay.erase(ay.begin() + at);
    else
        ay.push_back(*pStock);
    saveList(n);
    return at >= 0 ? 0 : 1;
}

int QPVCMsgWnd::MoveUserStockUpAndDown(const StockUserInfo* pStock, int32_t n, bool upOrdown) {
    if (!validStock(pStock))
        return 0;
    holdList(n, false);
    std::vector<StockUserInfo>& ay = userCache().ay;
    const int32_t at = QPVUserDefineBlock::FindCodeInfoInStock(&pStock->m_ciStockCode, &ay);
    if (at < 0)
        return 0;
    const int32_t to = upOrdown ? at - 1 : at + 1;
    // The first stock cannot go up nor the last one down. In a list of three, moving index 2 down
    // gives 3, and the call returns 0 without saving.
    if (to < 0 || to >= static_cast<int32_t>(ay.size()))
        return 0;
    std::swap(ay[static_cast<std::size_t>(at)], ay[static_cast<std::size_t>(to)]);
    saveList(n);
    return 1;
}

void QPVCMsgWnd::ClearUserStockList() {
    UserListCache& c = userCache();
    c.ay.clear();
    // Marks the cache as holding no list, so the next use reloads from file. Just the file of list
    // 0 is emptied, even if the cache held another list.
    c.list = -1;
    const std::vector<StockUserInfo> empty;
    QPVUserDefineBlock::SaveStockUserInfo(listFile(0).c_str(), &empty);
}

// The reference is to the shared cache itself, so its contents change when a later call loads or
// edits a list; copy it to keep a snapshot.
const std::vector<StockUserInfo>& QPVCMsgWnd::UserStockCache() {
    return userCache().ay;
}

int32_t QPVCMsgWnd::UserStockCacheList() {
    return userCache().list;
}

// ---------------------------------------------------------------- recent list

int QPVCMsgWnd::AddRecentBrowse(const StockUserInfo* pStock, int32_t) {
    return QPVUserDefineBlock::AddRecentBrowse(pStock, &recentCache());
}

int32_t QPVCMsgWnd::GetRecentBrowseCount(bool bRefresh) {
    std::vector<StockUserInfo>& ay = recentCache();
    // An empty cache is treated as not yet read, so the file is consulted even without bRefresh.
    if (bRefresh || ay.empty()) {
        ay.clear();
        QPVUserDefineBlock::GetStockUserInfo(recentFile().c_str(), &ay);
    }
    return static_cast<int32_t>(ay.size());
}

void QPVCMsgWnd::ClearRecentList() {
    // Must come before the save, which writes this same cache and so empties the file.
    recentCache().clear();
    QPVUserDefineBlock::SaveStockUserInfo(recentFile().c_str(), &recentCache());
}

const std::vector<StockUserInfo>& QPVCMsgWnd::RecentCache() {
    return recentCache();
}

// ---------------------------------------------------------------- index table and messages

int QPVCMsgWnd::GetIndexStockInfo(const QPVCHqDataBuffer* pCode, StockUserInfo* pStock) {
    if (!pCode || pCode->IsEmpty() || !pStock)
        return 0;
    const char* code = pCode->m_lpszBuffer();
    for (const IndexEntry& e : kIndexTable) {
        const std::size_t len = std::strlen(e.code);
        // Equal length is required because the comparison covers just len characters: without it
        // "1A00012" would match "1A0001".
        if (std::strlen(code) != len || QPVAsciiStrnCaseCmp(code, e.code, len) != 0)
            continue;
        // Clears leftovers of an earlier stock first. The code is then taken from the table, so
        // the result has the table's spelling and not the caller's.
        std::memset(pStock, 0, sizeof *pStock);
        pStock->m_ciStockCode = QPVMakeCodeInfo(e.type, e.code);
        SetStockInfoName(e.name, pStock);
        return 1;
    }
    return 0;
}

// Knows the codes of the built-in index table and no others; any other code gives null. The caller
// owns the result.
std::unique_ptr<StockUserInfo> QPVCMsgWnd::GetStockUserInfo(const char* szCode) {
    if (!szCode)
        return nullptr;
    QPVCHqDataBuffer code(szCode);
    auto p = std::make_unique<StockUserInfo>();
    if (!GetIndexStockInfo(&code, p.get()))
        return nullptr;
    return p;
}

void QPVCMsgWnd::ShowMsg(const char* szMsg) {
    VraMsgBox(szMsg);
}

void QPVCMsgWnd::ShowMsg(const char* szMsg, ui::AlertViewDelegate* pDelegate) {
    VraMsgBox2(szMsg, pDelegate);
}

StockUserInfo* QPVCMsgWnd::GetCode(const CodeInfo*) {
    return nullptr;
}

// ---------------------------------------------------------------- process

void QPVCMsgWnd::SetNotifier(Notifier fn) {
    notifier() = std::move(fn);
}

// Returns the shared state to its starting values; assigning {} also sets the list number back to
// -1. The files on disk are not touched.
void QPVCMsgWnd::ResetClassState() {
    userCache() = {};
    recentCache().clear();
    notifier() = nullptr;
}
