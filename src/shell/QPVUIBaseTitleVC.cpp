#include "shell/QPVUIBaseTitleVC.h"

#include <cstring>

#include "base/QPVCHqDataBuffer.h"
#include "base/QPVVraFunc.h"
#include "shell/QPVConsole.h"
#include "shell/QPVUIBaseView.h"

QPVUIBaseTitleVC::QPVUIBaseTitleVC(std::string nibName) : ui::ViewController(std::move(nibName)) {}

QPVUIBaseTitleVC::~QPVUIBaseTitleVC() = default;

void QPVUIBaseTitleVC::viewDidLoad() { ui::ViewController::viewDidLoad(); }

int QPVUIBaseTitleVC::SetStock(const StockUserInfo* pStock) {
    if (!pStock) {
        QPVConsole("TitleVc Stock NULL");
        m_lTitleNum = 1;
        return 0;
    }
    if (QPVComCodeInfo(&pStock->m_ciStockCode, &m_pStock.m_ciStockCode) == 0)
        return 0;
    m_pStock = *pStock;
    SetTitleView(&m_pStock);
    if (isViewLoaded())
        if (auto* v = dynamic_cast<QPVUIBaseView*>(view().get()))
            v->SetStock(pStock);
    return 1;
}

void QPVUIBaseTitleVC::ViewControlSetTitle() { SetTitleView(&m_pStock); }

void QPVUIBaseTitleVC::SetTitleView(const StockUserInfo* pStock) {
    if (pStock && pStock->m_cStockName[0] != 0) {
        QPVCHqDataBuffer name = GetStockInfoName(*pStock);
        char code[7] = {};
        std::memcpy(code, pStock->m_ciStockCode.m_cCode, 6);
        SetTitleView(name.IsValid() && name.m_lpszBuffer() ? std::string(name.m_lpszBuffer()) : std::string(), code);
        return;
    }
    if (!title().empty())
        SetTitleView(title(), std::string());
}

void QPVUIBaseTitleVC::SetTitleView(const std::string& first, const std::string& second) {
    (void)second;
    navigationItem().setTitle(first);
}
