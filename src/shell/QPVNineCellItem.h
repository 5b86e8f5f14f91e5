#pragma once
// One cell of the home grid: its image and caption, the function number it
// opens (0 opens nothing) or the block it opens, its parameter, and where it
// was laid out and drawn.
#include "base/QPVCMacImage.h"
#include "base/QPVCVraRect.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ui {
class Button;
}

class QPVNineCellItem {
public:
    QPVNineCellItem() { NineCellItem_(); }
    void NineCellItem_() {
        m_pImg.reset();
        m_nsText.clear();
        m_nID = 0xFFFFFFFFu;
        m_rcDraw = {0, 0, 0, 0};
        m_szImg = {0, 0};
        m_bHaveSub = 0;
        m_nsSubBlock.clear();
        m_rcImgDraw = {0, 0, 0, 0};
        m_nsParam.clear();
    }
    void InitButton() {}

    std::shared_ptr<QPVCMacImage> m_pImg;
    std::string m_nsText;
    uint32_t m_nID = 0xFFFFFFFFu;
    QPVCVraRect m_rcDraw{0, 0, 0, 0};
    QPVCVraSize m_szImg{0, 0};
    int8_t m_bHaveSub = 0;
    std::string m_nsSubBlock;
    std::shared_ptr<ui::Button> m_pButton; // never made by the grid
    QPVCVraRect m_rcImgDraw{0, 0, 0, 0};
    std::string m_nsParam;
};
