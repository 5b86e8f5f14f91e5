#pragma once
#include <cstdint>
#include <memory>

#include "base/QPVCMenuData.h"

// One market menu: the boards of one market block (or the fixed union of
// Shanghai and Shenzhen boards, market 0x1140).
class QPVStockMarketData {
public:
    QPVStockMarketData() : m_pMenu(std::make_unique<QPVCMenuData>()) {}

    // True when the menu holds at least one item.
    bool IsValidMenu() const { return m_pMenu && m_pMenu->GetCount() > 0; }

    uint16_t m_nMarket = 0;
    std::unique_ptr<QPVCMenuData> m_pMenu;
};
