// Customer information over the trading simulator: opened by its function
// number, which asks for the trading login first.
#include <gtest/gtest.h>

#include "TradeFixture.h"
#include "platform/ui/ActionSheet.h"
#include "screens/fund/QPVFundChangeUserInfotViewController.h"
#include "screens/fund/QPVFundForm.h"
#include "screens/trade/QPVLoginViewController.h"

using namespace tradetest;
using Info = QPVFundChangeUserInfotViewController;

namespace {

constexpr const char* kIdCard = "310101198001010011";

class CustomerInfoTest : public TradeTest {
protected:
    Info* LoginToInfo(bool black = true) {
        EXPECT_EQ(StartService("3400", black), 1);
        QPVUIBaseVCMsg::OnMsg(3834, {}, 0);
        auto* login = Top<QPVLoginViewController>();
        EXPECT_TRUE(login);
        if (!login)
            return nullptr;
        EXPECT_TRUE(WaitFor([&] { return login->tfAccount->text() == kAccount; }, 10));
        login->tfPasswd->setText(kPassword);
        DismissAlerts();
        tap(*login->btLogin);
        EXPECT_TRUE(WaitFor([&] { return Top<Info>() != nullptr; }, 10));
        Info* s = Top<Info>();
        EXPECT_TRUE(s && WaitFor([&] { return s->m_dataArray[Info::kName] == "林晓"; }));
        DismissAlerts();
        return s;
    }
    ui::TextField* Field(Info* s, int row) {
        display();
        return dynamic_cast<ui::TextField*>(s->view()->viewWithTag(QPVFormTag(row)));
    }
    void Pick(Info* s, int row, int choice) {
        tap(*Field(s, row));
        display();
        QPVCMyComboxView* c = nullptr;
        for (auto& v : s->view()->subviews())
            if (auto* x = dynamic_cast<QPVCMyComboxView*>(v.get()))
                c = x;
        ASSERT_NE(c, nullptr);
        c->m_PickerView->selectRow(choice, 0, false);
        auto sheets = ui::ActionSheet::visibleSheets();
        ASSERT_FALSE(sheets.empty());
        ui::Rect r = sheets.back()->buttonFrameInWindow(QPVCMyComboxView::kOKIndex);
        tap(ui::Point(r.midX(), r.midY()));
        Idle(0.3);
    }
    const tradesim::Brokerage::Customer& Stored() { return *trade->brokerage().customer(kAccount); }
};

TEST_F(CustomerInfoTest, ReadPickAndStoreOneLineAddress) {
    Info* s = LoginToInfo();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->m_dataArray[Info::kMobile], "13800000001");
    EXPECT_EQ(s->m_dataArray[Info::kProvince], "上海市");
    // The reply's province and city are chosen in the pickers.
    ASSERT_GE(s->m_nSelectProvince, 0);
    EXPECT_EQ(s->m_ayProvince[static_cast<std::size_t>(s->m_nSelectProvince)].m_strName, "上海市");
    EXPECT_GE(s->m_nSelectCity, 0);
    // The identity-card number is shown masked.
    EXPECT_TRUE(findText("3101**********0011"));
    EXPECT_FALSE(findText(kIdCard));
    snapshot("fund-userinfo-black");

    Pick(s, Info::kProvince, 19); // 广东省
    EXPECT_EQ(s->m_dataArray[Info::kProvince], "广东省");
    EXPECT_EQ(s->m_dataArray[Info::kCity], "") << "a new province empties the city";
    Pick(s, Info::kCity, 2);
    EXPECT_EQ(s->m_dataArray[Info::kCity], "深圳市");
    Pick(s, Info::kProvince, 19);
    EXPECT_EQ(s->m_dataArray[Info::kCity], "深圳市") << "the same province keeps the city";

    // A pasted two-line address becomes one line.
    ui::TextField* street = Field(s, Info::kStreet);
    ASSERT_TRUE(street);
    tap(*street);
    street->setSelectedRange({0, street->text().size() * 4});
    street->replaceRange(street->selectedRange(), "南山区科技园\n深南大道1号");
    EXPECT_EQ(s->m_dataArray[Info::kStreet], "南山区科技园 深南大道1号");
    // The read-only rows cannot be edited.
    EXPECT_FALSE(s->textFieldShouldBeginEditing(*Field(s, Info::kName)));

    DismissAlerts();
    ASSERT_TRUE(tapText("修改"));
    ASSERT_TRUE(WaitForAlert("个人信息修改成功"));
    auto info = Stored().info;
    EXPECT_EQ(info["state"], "广东省");
    EXPECT_EQ(info["city"], "深圳市");
    EXPECT_EQ(info["street"], "南山区科技园 深南大道1号");
    EXPECT_EQ(info["mobile"], "13800000001");
    ExpectNoPasswordShown();
    for (const auto& line : serverLog)
        EXPECT_EQ(line.find(kIdCard), std::string::npos) << "the card number is in the simulator's log";
}

TEST_F(CustomerInfoTest, ValuesThatDoNotFitAreRefusedAndNothingIsSent) {
    Info* s = LoginToInfo(false);
    ASSERT_TRUE(s);
    snapshot("fund-userinfo-white");
    const std::size_t before = trade->answered();
    // 63 bytes fit the mobile number's field, 64 do not.
    s->m_dataArray[Info::kMobile] = std::string(64, '1');
    DismissAlerts();
    ASSERT_TRUE(tapText("修改"));
    Idle(1);
    EXPECT_EQ(AlertText(), Info::kBadInputText);
    EXPECT_EQ(trade->answered(), before);
    DismissAlerts();
    // An address of 85 Chinese characters is 255 bytes: it fits; one more does not.
    s->m_dataArray[Info::kMobile] = "13900000002";
    std::string street;
    for (int i = 0; i < 86; ++i)
        street += "路";
    s->m_dataArray[Info::kStreet] = street;
    DismissAlerts();
    ASSERT_TRUE(tapText("修改"));
    Idle(1);
    EXPECT_EQ(AlertText(), Info::kBadInputText);
    EXPECT_EQ(trade->answered(), before);
    DismissAlerts();
    street.resize(street.size() - 3);
    s->m_dataArray[Info::kStreet] = street;
    DismissAlerts();
    ASSERT_TRUE(tapText("修改"));
    ASSERT_TRUE(WaitForAlert("个人信息修改成功"));
    auto info = Stored().info;
    EXPECT_EQ(info["street"], street);
    EXPECT_EQ(info["mobile"], "13900000002");
}

} // namespace
