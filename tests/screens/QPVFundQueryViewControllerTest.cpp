// The open-end fund list, opened by its function number over both simulators:
// the company file comes from the quote simulator by "更新".
#include <gtest/gtest.h>

#include "QuoteScreenFixture.h"
#include "platform/ui/ActionSheet.h"
#include "screens/fund/QPVFundQueryViewController.h"
#include "screens/quote/QPVKLineViewController.h"

using namespace screentest;
using List = QPVFundQueryViewController;

namespace {

class FundListTest : public QuoteScreenTest {
protected:
    QPVCMyComboxView* Chooser() {
        auto* l = Top<List>();
        if (!l)
            return nullptr;
        for (auto& v : l->view()->subviews())
            if (auto* c = dynamic_cast<QPVCMyComboxView*>(v.get()))
                return c;
        return nullptr;
    }
    // Opens a picker by its field and takes the row.
    void Pick(bool company, int row) {
        auto* l = Top<List>();
        ASSERT_NE(l, nullptr);
        while (ui::AlertView::visibleAlert())
            DismissAlert();
        ui::View& b = company ? *l->m_btnFundGSMC : *l->m_btnFundMarket;
        tap(b);
        display();
        QPVCMyComboxView* c = Chooser();
        ASSERT_NE(c, nullptr);
        c->m_PickerView->selectRow(row, 0, false);
        auto sheets = ui::ActionSheet::visibleSheets();
        ASSERT_FALSE(sheets.empty());
        ui::Rect r = sheets.back()->buttonFrameInWindow(QPVCMyComboxView::kOKIndex);
        tap(ui::Point(r.midX(), r.midY()));
        Idle(0.5);
    }
};

TEST_F(FundListTest, UpdateThenCompanyAndCategoryListTheFile) {
    ASSERT_EQ(StartService("3462"), 1);
    DismissAlert();
    List* l = Top<List>();
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(findText("开放式基金查询"));

    // No stored file yet: the company picker says so.
    if (!l->Model().HasCompanies()) {
        tap(*l->m_btnFundGSMC);
        display();
        EXPECT_EQ(AlertText(), List::kNoCompanyText);
        DismissAlert();
    }

    ASSERT_TRUE(Tap("更新"));
    ASSERT_TRUE(Settle([&] { return l->Model().HasCompanies(); }));
    DismissAlert();

    // The screen shows the companies of the simulator's file, in its order.
    const std::vector<QPVFundCompany> expect = QPVParseFundComClass(market->fundComClassFile());
    ASSERT_FALSE(expect.empty());
    ASSERT_EQ(l->Model().CompanyNames().size(), expect.size() + 1);
    EXPECT_EQ(l->Model().CompanyNames()[1], expect[0].m_strName);

    Pick(true, 1);
    EXPECT_TRUE(l->Model().Rows().empty()) << "no category yet";
    EXPECT_EQ(l->m_txtFundGSMC->text(), expect[0].m_strName);
    Pick(false, 0);
    EXPECT_EQ(l->m_txtFundMarket->text(), "全部分类");
    ASSERT_EQ(l->Model().Rows().size(), std::min<std::size_t>(expect[0].m_ayFund.size(), 101));
    const std::string code = QPVFundCode(expect[0].m_ayFund[0]);
    const std::string name = QPVFundName(expect[0].m_ayFund[0]);
    EXPECT_TRUE(findText(code));
    EXPECT_TRUE(findText(name));
    Shot("fund-list-black");

    // A tapped fund becomes the screen's stock and opens its chart.
    ASSERT_TRUE(Tap(name));
    Idle(0.5);
    EXPECT_EQ(std::string(l->GetStock()->m_ciStockCode.m_cCode, 6), code);
    const uint16_t shown = l->GetStock()->m_ciStockCode.m_cCodeType; // packed: copied out
    const uint16_t listed = expect[0].m_ayFund[0].m_ciStockCode.m_cCodeType;
    EXPECT_EQ(shown, listed);
    ASSERT_TRUE(Settle([&] { return Top<QPVKLineViewController>() != nullptr; })) << "the fund's K-line page";
    // Back to the list, which keeps its choices.
    g_navigationController->popToViewController(l, false);
    Idle(0.5);
    EXPECT_EQ(Top<List>(), l);
    EXPECT_EQ(l->Model().Rows().size(), std::min<std::size_t>(expect[0].m_ayFund.size(), 101));
}

TEST_F(FundListTest, WhiteTheme) {
    ASSERT_EQ(StartService("3462", false), 1);
    DismissAlert();
    List* l = Top<List>();
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(Tap("更新"));
    ASSERT_TRUE(Settle([&] { return l->Model().HasCompanies(); }));
    DismissAlert();
    Pick(true, 0);
    Pick(false, 0);
    EXPECT_FALSE(l->Model().Rows().empty());
    EXPECT_TRUE(findText("所有公司"));
    Shot("fund-list-white");
}

} // namespace
