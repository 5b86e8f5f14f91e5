// The market menus of the start-up data object.
#include "base/QPVCSystermConfig.h"
#include "base/QPVVraFunc.h"
#include "platform/core/Codec.h"
#include "quote/QPVCDealInitStock.h"

#include <cstring>

namespace {

// The top digit is 1, so GetKindList puts this entry in the same list as the 0x11xx and 0x12xx
// markets.
constexpr uint16_t kUnionMarket = 0x1140;

// Without a configuration object the setting counts as not 1.
bool ApplyCodeIsOne() { return g_pSystermConfig && g_pSystermConfig->m_nApplyCode == 1; }

// A GBK name field as text; a field that is not GBK but UTF-8 is taken as it is.
std::string FieldText(const char* p, std::size_t n) {
    // The field may fill all n bytes without a terminator, so the length is capped at n.
    const std::string_view bytes(p, strnlen(p, n));
    std::string out;
    if (core::gb18030ToUtf8(bytes, out))
        return out;
    return core::isValidUtf8(bytes) ? std::string(bytes) : std::string();
}

} // namespace

bool QPVCDealInitStock::IsHaveShSz() const { return FindMarketInfo(0x1101) >= 0 && FindMarketInfo(0x1201) >= 0; }

bool QPVCDealInitStock::IsHaveValidMenu(int /*nAny*/) const {
    for (const MarketList* p : m_pMarketMenu)
        if (p && !p->empty())
            return true;
    return false;
}

// The lists are emptied but stay registered: m_pMarketMenu holds pointers to member lists, which
// must remain in place for the next fill.
void QPVCDealInitStock::RemoveAllMarketMenu() {
    for (MarketList* p : m_pMarketMenu)
        if (p)
            p->clear();
}

QPVCDealInitStock::MarketList* QPVCDealInitStock::GetKindList(uint16_t nMarket) {
    // Only the top hex digit decides: 0x1101 and 0x1201 both give 0x1000 and share a list. Callers
    // have to handle the null for other kinds.
    switch (nMarket & 0xF000) {
    case 0x1000: return &m_pHQMarketMenu;
    case 0x2000: return &m_pHKMarketMenu;
    case 0x4000: return &m_pQHMarketMenu;
    case 0x5000: return &m_pWPMarketMenu;
    case 0x8000: return &m_pWHMarketMenu;
    default: return nullptr;
    }
}

const QPVCDealInitStock::MarketList* QPVCDealInitStock::GetKindList(uint16_t nMarket) const {
    // The other overload only picks a member's address and changes nothing; the result becomes
    // const again on return.
    return const_cast<QPVCDealInitStock*>(this)->GetKindList(nMarket);
}

std::string QPVCDealInitStock::GetMainMarketName(uint16_t nMarket) {
    switch (nMarket & 0xF000) {
    case 0x1000: return "沪深股市";
    case 0x2000: return "香港股市";
    case 0x4000: return "国内期货";
    case 0x5000: return "国际市场";
    case 0x8000: return "外汇市场";
    default: return "";
    }
}

void QPVCDealInitStock::InitMarketMenu(bool bClear) {
    // Without both markets the data is asked for and the menus stay as they were, even when bClear
    // is set.
    if (!IsHaveShSz()) {
        ReQuestInitData(0x0102);
        return;
    }
    if (bClear)
        RemoveAllMarketMenu();
    for (const QPVCHqDataBuffer& b : m_pObjList) {
        auto pData = std::make_unique<QPVStockMarketData>();
        pData->m_nMarket = QPVMarketBlockCode(b.m_lpszBuffer(), static_cast<std::size_t>(b.m_cbBuffer()));
        GetCommBourseInfoMenu(b.m_lpszBuffer(), b.m_cbBuffer(), pData->m_pMenu.get());
        AddMarketMenuData(std::move(pData), 0);
    }
    // The union entry comes after the blocks. AddMarketMenuData puts it in front of a filled list,
    // whereas a block 0x1101 added after it would sort ahead of 0x1140.
    auto pUnion = std::make_unique<QPVStockMarketData>();
    pUnion->m_nMarket = kUnionMarket;
    GetUnionMenu(kUnionMarket, pUnion->m_pMenu.get());
    AddMarketMenuData(std::move(pUnion), 0);
}

void QPVCDealInitStock::InitStockType(const char* pBourse, int32_t nLen) {
    // Both the market code and the menu caption are read from the block's head, so a shorter block
    // is dropped.
    if (!pBourse || nLen < QPV_BOURSE_HEAD_SIZE)
        return;
    auto pData = std::make_unique<QPVStockMarketData>();
    pData->m_nMarket = QPVMarketBlockCode(pBourse, static_cast<std::size_t>(nLen));
    GetCommBourseInfoMenu(pBourse, nLen, pData->m_pMenu.get());
    AddMarketMenuData(std::move(pData), 0);
    InitStockTypeMapByBourse(pBourse, nLen);
}

int QPVCDealInitStock::GetCommBourseInfoMenu(const char* pBourse, int32_t nLen, QPVCMenuData* pMenu) {
    CommBourseInfo head;
    // A negative length is raised to 0 first, since the cast to size_t would turn it into a huge
    // one.
    if (!pMenu || !QPVReadRecord(pBourse, static_cast<std::size_t>(std::max(nLen, 0)), 0, head))
        return 0;
    // The menu's market is its QPVStockMarketData's m_nMarket.
    pMenu->m_strName = FieldText(head.m_stGroupName.m_szName, sizeof head.m_stGroupName.m_szName);
    const bool bApplyCode = ApplyCodeIsOne();
    int nAdded = 0;
    // The count comes from the data and is only an upper limit: the loop ends at the first 80-byte
    // board record that does not fit in nLen.
    for (int i = 0; i < head.m_cCount; ++i) {
        StockType type;
        // Only the boards that lie inside the block.
        if (!QPVReadRecord(pBourse, static_cast<std::size_t>(nLen), QPV_BOURSE_HEAD_SIZE + 80 * static_cast<std::size_t>(i), type))
            break;
        if (type.m_stTypeName.m_szName[0] == 0 || type.m_nTotal <= 0)
            continue;
        const uint16_t c = static_cast<uint16_t>(type.m_nStockType);
        // A test of bits, not of equality: codes with all bits of 0x5270 set are dropped unless
        // their last digit is F. So 0x5271 and 0x5371 go, and 0x527F stays.
        if ((c & 0x5270) == 0x5270 && (c & 0x000F) != 0xF)
            continue;
        // The second hex digits are ignored, so 0x1206 and 0x1106 both match 0x1006. Under the
        // same setting GetUnionMenu offers rows ending in 5, 6 and B instead.
        if (bApplyCode && ((c & 0xF00F) == 0x1005 || (c & 0xF00F) == 0x1006 || (c & 0xF00F) == 0x100B))
            continue;
        // Drops the sixteen codes 0x4600 to 0x460F.
        if ((c & 0xFFF0) == 0x4600)
            continue;
        const std::string strName = ChangeGBKToUTF8Ex(type.m_stTypeName.m_szName, sizeof type.m_stTypeName.m_szName);
        if (strName.empty())
            continue; // not GBK
        // The row id is the board code itself, widened without a sign so that codes from 0x8000 up
        // stay positive.
        pMenu->AppendMenu(0, static_cast<uint32_t>(c), strName);
        ++nAdded;
    }
    return nAdded;
}

int QPVCDealInitStock::GetUnionMenu(uint16_t /*nMarket*/, QPVCMenuData* pMenu) {
    if (!pMenu)
        return 0;
    pMenu->m_strName = "组合板块";
    pMenu->AppendMenu(0, 0x1300u, std::string("大盘指数"));
    pMenu->AppendMenu(0, 0x1301u, std::string("沪深A股"));
    pMenu->AppendMenu(0, 0x1302u, std::string("沪深B股"));
    pMenu->AppendMenu(0, 0x1304u, std::string("沪深基金"));
    pMenu->AppendMenu(0, 0x130Au, std::string("沪深权证"));
    // The results are hand counts of the rows, 5 here and 5 + 3 = 8 below, and must change along
    // with them.
    if (!ApplyCodeIsOne())
        return 5;
    pMenu->AppendMenu(0, 0x120Bu, std::string("创业板"));
    pMenu->AppendMenu(0, 0x1306u, std::string("中小板"));
    pMenu->AppendMenu(0, 0x1205u, std::string("三板行情"));
    return 8;
}

void QPVCDealInitStock::AddMarketMenuData(std::unique_ptr<QPVStockMarketData> pData, int nMode) {
    if (!pData)
        return;
    // An entry of an unknown kind is dropped, and destroyed with pData.
    MarketList* pList = GetKindList(pData->m_nMarket);
    if (!pList)
        return;
    // Mode 1 appends at the end with no regard to order or to an entry of the same market.
    if (pList->empty() || nMode == 1) {
        pList->push_back(std::move(pData));
        return;
    }
    // This must come before the scan by code, which would place 0x1140 behind 0x1101 instead of at
    // the front.
    if (pData->m_nMarket == kUnionMarket) {
        pList->insert(pList->begin(), std::move(pData));
        return;
    }
    // Places the entry before the first larger code, or replaces one of the same market. With
    // 0x1101 and 0x1201 held, 0x1180 goes between them. Inserting invalidates the iterator, so the
    // loop is left at once.
    for (auto it = pList->begin(); it != pList->end(); ++it) {
        if ((*it)->m_nMarket > pData->m_nMarket) {
            pList->insert(it, std::move(pData));
            return;
        }
        if ((*it)->m_nMarket == pData->m_nMarket) {
            *it = std::move(pData);
            return;
        }
    }
    pList->push_back(std::move(pData));
}

// Joins the rows of all valid menus of one kind into a new menu owned by the caller. It is null,
// with *pName untouched, when the kind has no entries; if entries exist but none is valid, the
// menu comes back without rows.
std::unique_ptr<QPVCMenuData> QPVCDealInitStock::LoadMenu(uint16_t nMarket, int /*nMode*/, std::string* pName) const {
    const MarketList* pList = GetKindList(nMarket);
    if (!pList || pList->empty())
        return nullptr;
    auto pMenu = std::make_unique<QPVCMenuData>();
    for (const auto& p : *pList)
        if (p->IsValidMenu())
            pMenu->AppendMenuData(p->m_pMenu->m_ayMenuInfo);
    if (pName)
        *pName = GetMainMarketName(nMarket);
    return pMenu;
}
