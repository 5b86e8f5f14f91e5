#pragma once
// A dispatcher call saved for later: function number and its two parameters.
// The parameters are pointer-sized, as the dispatcher's are.
#include <cstdint>

class QPVUIMessage {
public:
    QPVUIMessage() = default; // all three 0

    uint32_t m_nMsgType = 0;
    std::uintptr_t m_wParam = 0;
    std::uintptr_t m_lParam = 0;

    void setM_nMsgType(uint32_t n) { m_nMsgType = n; }
    void setM_wParam(std::uintptr_t w) { m_wParam = w; }
    void setM_lParam(std::uintptr_t l) { m_lParam = l; }
};
