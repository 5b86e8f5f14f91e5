#pragma once
// The query screen with the drawn grid: a fixed first column and a part
// that scrolls sideways over the other columns, one selection in both.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "screens/trade/QPVCSearchGrid.h"

class QPVdrawTestView;

class OnScrollViewSelectDelegate {
public:
    virtual ~OnScrollViewSelectDelegate() = default;
    // Row number: 1 = the first data row.
    virtual void OnSelectLine(void* sender, int32_t nRow) = 0;
};

class INscrollviewDelegate {
public:
    virtual ~INscrollviewDelegate() = default;
    virtual void tapOnviewSelectRow(void* sender, int32_t nRow) { (void)sender, (void)nRow; }
    virtual void tapOnviewSelectRow(void* sender, const std::vector<int32_t>& rows) { (void)sender, (void)rows; }
};

// The scrolling columns.
class QPVINscrollview : public ui::View {
public:
    explicit QPVINscrollview(const ui::Rect& frame);
    static int32_t GetMaxWidth(int32_t nCols);
    void drawRect(const ui::Rect& rect) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override;
    void DoselectRow(const std::vector<int32_t>& rows);

    std::vector<std::vector<std::string>> stringArray;
    int32_t indexRow = 1;
    int32_t preIndexRow = 1;
    int32_t m_nMaxColWidth = 84;
    std::vector<int32_t> storeTaps;
    INscrollviewDelegate* delegate = nullptr;
    int32_t m_nDrawFormat = 1;
};

// The fixed first column.
class QPVdrawTestView : public ui::View, public INscrollviewDelegate {
public:
    explicit QPVdrawTestView(const ui::Rect& frame);
    void drawRect(const ui::Rect& rect) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override;
    void tapOnviewSelectRow(void* sender, int32_t nRow) override;
    void tapOnviewSelectRow(void* sender, const std::vector<int32_t>& rows) override;

    int32_t lableIndex = 1;
    int32_t preIndexRow = 1;
    std::vector<std::string> testStringArray;
    std::vector<int32_t> selectRow{1};
    QPVINscrollview* inscrollview = nullptr;
    OnScrollViewSelectDelegate* delegate = nullptr;
    int32_t m_nDrawFormat = 1;
};

class QPVNewSearchGird : public QPVCSearchGrid, public OnScrollViewSelectDelegate, public ui::ScrollViewDelegate {
public:
    explicit QPVNewSearchGird(std::string nibName = {});
    ~QPVNewSearchGird() override;

    void viewDidLoad() override;
    void CreateGridData(QPVCJyDataParse& parse) override;
    void GetArrayDataFromReceivedData();
    void CreateTitleAndScrollerView();
    void ClearSubViewArray();
    void OnSelectLine(void* sender, int32_t nRow) override;

    QPVINscrollview* ScrollPart() const { return m_scrollerView.get(); }
    QPVdrawTestView* FirstColumn() const { return m_TitleView.get(); }
    ui::ScrollView* Scroller() const { return m_scror.get(); }

    std::shared_ptr<QPVINscrollview> m_scrollerView;
    std::shared_ptr<QPVdrawTestView> m_TitleView;
    std::shared_ptr<ui::ScrollView> m_scror;
    std::vector<std::vector<std::string>> m_scrollerData;
    std::vector<std::string> m_FirstColData;
    int32_t m_nDrawInFirstCol = 0;
    int32_t m_nNotDrawIndex = -1;

protected:
    // The shared grid steps of the answer: rows with " " for empty cells,
    // padded or cut to the titles, and the first-column field of page 0.
    void FillGridRows(QPVCJyDataParse& parse);
    // Split, draw and unlock after the rows are in.
    void ShowRows();
};
