/*
 * Maps ranking items to what a market code allows, in three methods that branch on the code's kind
 * and subtype: the menu offered, the clamp of an item number, and the sort column for it. A new
 * item has to be considered in all three, because one the clamp does not list turns into the
 * market's default. The market-selection menus are built from g_pDealInitStock, and the system
 * blocks appear in them only while g_pSystermConfig shows them.
 */
#include "quote/QPVPaimingItem.h"

#include <string>

#include "base/QPVCMenuData.h"
#include "base/QPVCSystermConfig.h"
#include "protocol/QPVhqstruct.h"
#include "quote/QPVCDealInitStock.h"

namespace {

uint16_t Kind(uint16_t c) {
    return static_cast<uint16_t>(c & QuoteMarketCode::KindMask);
}
bool IsForex(uint16_t c) {
    return c >= 0x8000 && c <= 0x8FFF;
}
bool IsOuterOrForex(uint16_t c) {
    return Kind(c) == QuoteMarketCode::OuterMarket || IsForex(c);
}
bool IsOpenFund(uint16_t c) {
    return (c & QuoteMarketCode::MarketMask) == 0x4600;
}
int SubType(uint16_t c) {
    return c & QuoteMarketCode::SubTypeMask;
}

// Appends the system block menu as a submenu entry when the configuration shows it.
void AppendSysBlocks(QPVCMenuData* pMenu) {
    if (!g_pSystermConfig || !g_pSystermConfig->m_nShowSysBlock || !g_pDealInitStock)
        return;
    auto blocks = g_pDealInitStock->LaodSysBlockName(nullptr, false);
    if (blocks)
        pMenu->AppendMenu(QPV_MENU_SUBMENU, blocks, std::string(blocks->m_strName));
}

} // namespace

int QPVPaimingItem::GetPaimingMenu(QPVCMenuData* pMenu, uint16_t c) {
    if (!pMenu)
        return 0;
    // The menu may already hold entries, so the result is the growth, not the total.
    const int before = pMenu->GetCount();
    pMenu->AppendMenu(0, 1741, "涨幅");
    pMenu->AppendMenu(0, 1742, "振幅");
    if (IsOuterOrForex(c))
        return pMenu->GetCount() - before;
    // Id 1745 is shared with the other markets but carries another label here (总持仓 instead of 总值).
    if (Kind(c) == QuoteMarketCode::Futures || MakeIndexMarket(c)) {
        pMenu->AppendMenu(0, 1743, "成交量");
        pMenu->AppendMenu(0, 1745, "总持仓");
        return pMenu->GetCount() - before;
    }
    pMenu->AppendMenu(0, 1743, "成交量");
    pMenu->AppendMenu(0, 1744, "量比");
    pMenu->AppendMenu(0, 1745, "总值");
    pMenu->AppendMenu(0, 1746, "委比");
    // SubHand1 gets neither turnover rate nor speed, SubWarrant the rate but no speed;
    // CalPaimingItem applies the same exclusions to items 6 and 4104.
    if (SubType(c) != QuoteMarketCode::SubHand1) {
        pMenu->AppendMenu(0, 1747, "换手率");
        if (SubType(c) != QuoteMarketCode::SubWarrant)
            pMenu->AppendMenu(0, kSpeedItemId, "涨速");
    }
    return pMenu->GetCount() - before;
}

// Items 0 to 6 line up with the menu ids 1741 to 1747, so the futures set 0, 1, 2, 4 stands for
// 1741, 1742, 1743 and 1745.
int32_t QPVPaimingItem::CalPaimingItem(int32_t n, uint16_t c) {
    if (IsOuterOrForex(c))
        return (n == 0 || n == 1) ? n : 0;
    // Tested before the futures branch, so a code that satisfies both tests gets the fund items.
    // SubFund falls back to 8, other open funds to 0.
    if (IsOpenFund(c)) {
        if (SubType(c) == QuoteMarketCode::SubFund)
            return (n == 8 || n == 9) ? n : 8;
        return (n == 0 || n == 8 || n == 16) ? n : 0;
    }
    if (Kind(c) == QuoteMarketCode::Futures || MakeIndexMarket(c))
        return (n == 0 || n == 1 || n == 2 || n == 4) ? n : 0;
    if (n >= 0 && n <= 5)
        return n;
    if (n == 6)
        return SubType(c) != QuoteMarketCode::SubHand1 ? n : 0;
    if (n == 4104)
        return (SubType(c) != QuoteMarketCode::SubHand1 && SubType(c) != QuoteMarketCode::SubWarrant) ? n : 0;
    return 0;
}

int32_t QPVPaimingItem::GetPaimingCol(int32_t n, uint16_t c) {
    if (IsOuterOrForex(c))
        return n == 1 ? 10070 : 10057;
    if (IsOpenFund(c)) {
        if (SubType(c) == QuoteMarketCode::SubFund)
            return n == 9 ? 10171 : 10170;
        return n == 8 ? 10170 : n == 16 ? 10158 : 10057;
    }
    // Futures and index markets accept the same items but sort by different columns: item 2 is
    // 10171 here and 10051 below, item 4 is 10172 and 10067.
    if (Kind(c) == QuoteMarketCode::Futures) {
        switch (n) {
        case 2: return 10171;
        case 4: return 10172;
        case 1: return 10070;
        default: return 10057;
        }
    }
    if (MakeIndexMarket(c)) {
        switch (n) {
        case 2: return 10051;
        case 4: return 10067;
        case 1: return 10070;
        default: return 10057;
        }
    }
    const int sub = SubType(c);
    switch (n) {
    case 1: return 10070;
    case 2: return 10051;
    case 3: return 10060;
    case 4: return 10067;
    case 5: return 10071;
    // Repeats the clamp's exclusion, so an item that was not clamped first still gets item 0's
    // column for SubHand1.
    case 6: return sub == QuoteMarketCode::SubHand1 ? 10057 : 10122;
    case 7: return (sub == QuoteMarketCode::SubHand1 || sub == QuoteMarketCode::SubWarrant) ? 10057 : 10083;
    default: return 10057;
    }
}

int QPVPaimingItem::GetMarketMenu(QPVCMenuData* pMenu, uint16_t nSel) {
    if (!pMenu || !g_pDealInitStock)
        return 0;
    g_pDealInitStock->InitMarketMenu(true);
    auto copyOf = [&](uint16_t nMarket, int nMode) {
        std::string name;
        // The loaded menu lives only until the end of the if, so the pointer passed to Copy is
        // good for that call alone.
        if (auto m = g_pDealInitStock->LoadMenu(nMarket, nMode, &name))
            pMenu->Copy(m.get());
    };
    // With m_nApplyCode at 1 the selector is ignored: the 0x1000 menu and the system blocks are
    // all there is.
    if (g_pSystermConfig && g_pSystermConfig->m_nApplyCode == 1) {
        copyOf(0x1000, 1);
        AppendSysBlocks(pMenu);
        return pMenu->GetCount();
    }
    switch (nSel) {
    case 1: copyOf(0x1000, 1); break;
    case 2: copyOf(0x4000, 1); break;
    case 3: copyOf(0x2000, 1); break;
    case 4: copyOf(0x8000, 0); break;
    case 5: copyOf(0x5000, 0); break;
    default: {
        static constexpr struct {
            uint16_t market;
            int mode;
        } kAll[] = {{0x1000, 1}, {0x4000, 1}, {0x8000, 0}, {0x2000, 0}, {0x5000, 0}};
        // The order of kAll is the order on screen. Ownership of each loaded menu moves into its
        // entry, and a market that does not load is left out.
        for (const auto& e : kAll) {
            std::string name;
            std::unique_ptr<QPVCMenuData> m = g_pDealInitStock->LoadMenu(e.market, e.mode, &name);
            if (m)
                pMenu->AppendMenu(QPV_MENU_SUBMENU, std::shared_ptr<QPVCMenuData>(std::move(m)), name.c_str());
        }
        AppendSysBlocks(pMenu);
        break;
    }
    }
    // The count of the whole menu, not the growth that GetPaimingMenu reports.
    return pMenu->GetCount();
}

int QPVPaimingItem::GetMarketMenu(QPVCMenuData* pMenu, const char* szBlockName) {
    if (!pMenu || !g_pDealInitStock || !g_pSystermConfig || !g_pSystermConfig->m_nShowSysBlock)
        return 0;
    auto blocks = g_pDealInitStock->LaodSysBlockName(szBlockName, false);
    if (!blocks)
        return 0;
    pMenu->Copy(blocks.get());
    return pMenu->GetCount();
}
