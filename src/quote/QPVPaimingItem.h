#pragma once
#include <cstdint>

class QPVCMenuData;

// The vocabulary of the ranking lists: the items a market offers, how an item
// is clamped to what the market supports, the server sort column an item is
// asked by, and the market-selection menus of the list screens.
class QPVPaimingItem {
public:
    QPVPaimingItem() = delete;

    // Appends the ranking items of the market (ids 1741-1747, 1761); the count appended.
    static int GetPaimingMenu(QPVCMenuData* pMenu, uint16_t nMarketType);
    // The item itself when the market supports it, else the market's default.
    static int32_t CalPaimingItem(int32_t nItem, uint16_t nMarket);
    // The server sort column of the ranking ask; never -1.
    static int32_t GetPaimingCol(int32_t nItem, uint16_t nMarket);
    // The market menu of a selector (1 stocks, 2 futures, 3 Hong Kong, 4 forex,
    // 5 outer markets, anything else all of them); the menu's item count.
    static int GetMarketMenu(QPVCMenuData* pMenu, uint16_t nMarketType);
    // The system block menu of that name copied into the menu; its count, else 0.
    static int GetMarketMenu(QPVCMenuData* pMenu, const char* szBlockName);
    static int PopMenu(QPVCMenuData*, uint16_t) { return 0; }

    // Menu ids of the items.
    static constexpr uint32_t kFirstItemId = 1741;
    static constexpr uint32_t kSpeedItemId = 1761;
};
