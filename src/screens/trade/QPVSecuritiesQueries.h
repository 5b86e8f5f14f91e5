#pragma once
// The securities account's query screens on the drawn grid: each differs
// in its Action, the answer fields it reads and its operator button.
#include <cstdint>
#include <string>

#include "screens/trade/QPVNewSearchGird.h"

// Holdings, with "卖出" for the selected one.
class QPVCSeachStock : public QPVNewSearchGird {
public:
    static constexpr const char* kKind = "QPVCSeachStock";
    explicit QPVCSeachStock(std::string nibName = {});
    void CreateToolbar() override;
    void LockInterface(bool unlock) override { QPVNewSearchGird::LockInterface(unlock); }
    void DealOtherSearchData(QPVCJyDataParse& parse) override;
    void Operator() override;
    int32_t m_nStockCodeIndex = -1;
};

// Today's orders (flag "是"/"否", empty as "否") and the cancellable orders
// (an empty flag stays blank), both with "撤单".
class QPVSearchDRWT : public QPVNewSearchGird {
public:
    static constexpr const char* kKind = "QPVSearchDRWT";
    static constexpr const char* kCannotCancelText = "该委托不可撤！";
    explicit QPVSearchDRWT(std::string nibName = {}, bool bWithdraw = false);
    void CreateToolbar() override;
    void DealOtherSearchData(QPVCJyDataParse& parse) override;
    void CreateGridData(QPVCJyDataParse& parse) override;
    void DealOtherData(QPVCJyDataParse& parse) override;
    bool GetOperatorAndShowMessage(int32_t nStep, QPVCHqDataBuffer* pMessage, int32_t nKey) override;
    void Operator() override { AskAndCancel(); }

    int32_t m_nDrawIndex = -1;
    int32_t m_nContactIndex = -1;
    int32_t m_nAccountIndex = -1;
    int32_t m_nStockIndex = -1;

private:
    bool m_bWithdraw;
};

class QPVSearchWithdraw : public QPVSearchDRWT {
public:
    static constexpr const char* kKind = "QPVSearchWithdraw";
    explicit QPVSearchWithdraw(std::string nibName = {}) : QPVSearchDRWT(std::move(nibName), true) {}
};

// Plain and dated grids that only differ by their Action.
class QPVSimpleSearch : public QPVNewSearchGird {
public:
    QPVSimpleSearch(const char* szAction, bool bDated, std::string nibName = {});
};
#define QPV_SIMPLE_SEARCH(Name, Action, Dated)                                                                        \
    class Name : public QPVSimpleSearch {                                                                              \
    public:                                                                                                            \
        static constexpr const char* kKind = #Name;                                                                    \
        explicit Name(std::string nibName = {}) : QPVSimpleSearch(Action, Dated, std::move(nibName)) {}                \
    };
QPV_SIMPLE_SEARCH(QPVSearchDRCJ, "114", false)
QPV_SIMPLE_SEARCH(QPVSearchDGZL, "122", false)
QPV_SIMPLE_SEARCH(QPVSearchPH, "123", true)
QPV_SIMPLE_SEARCH(QPVSearchLSCJ, "115", true)
QPV_SIMPLE_SEARCH(QPVSearchFundLS, "125", true)
QPV_SIMPLE_SEARCH(QPVSearchJG, "121", true)
#undef QPV_SIMPLE_SEARCH

// The query screens in the table of screen kinds.
void QPVRegisterSearchScreens();
