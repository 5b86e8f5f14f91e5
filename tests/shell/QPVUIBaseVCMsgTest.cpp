/*
 * Sends function numbers into the dispatcher and reads back which fake pages were made and with
 * what request. A number travels with a typed parameter and a second value that can mark the
 * caller or a menu cell, and wrong combinations open nothing. Without a login, trading numbers are
 * parked on the login screen together with their parameters, to be sent again afterwards. Pages
 * have to be registered by kind before the message; made collects them in order, so tests clear it
 * before counting a new step.
 */
#include "ShellFixture.h"

using namespace shelltest;

namespace {
class Dispatcher : public ShellTest {
protected:
    void setUpPlatform() override {
        ShellTest::setUpPlatform();
        StartShell();
    }
    // Sets the login state directly, with no login screen and no server involved.
    void Login() { QPVServerListDeal::SetTradeLogState(true, 1); }
};
} // namespace

TEST_F(Dispatcher, NothingBeforeTheServiceStarts) {
    g_navigationController.reset();
    // The page is registered on purpose, so that an empty list can only come from the dispatcher
    // stopping without a navigation controller.
    Register({"QPVStockQueryViewController"});
    QPVUIBaseVCMsg::OnMsg(3408);
    EXPECT_TRUE(made.empty());
}

TEST_F(Dispatcher, EveryNumberButPageEventsForgetsTheAwaitedPage) {
    for (int32_t n : {3597, 3598, 3599, 3448, 1, 3400, 3413, 3802, 9999}) {
        // Set again for each number, since most of them wipe it. The unknown 9999 wipes it too, so
        // forgetting does not depend on the number having a screen.
        g_pDisplayObj->m_nDisplayObjID = 5;
        QPVUIBaseVCMsg::OnMsg(n, QPVMsgParam::Integer(7), QPVUIBaseVCMsg::kFromHost);
        bool keeps = n == 3597 || n == 3598 || n == 3599 || n == 3448;
        EXPECT_EQ(g_pDisplayObj->m_nDisplayObjID, keeps ? 5 : -1) << n;
    }
}

TEST_F(Dispatcher, TradingNumbersWaitForTheLoginWithTheirOwnCopy) {
    Register({"QPVLoginViewController"});
    {
        StockUserInfo s = MakeStock(0x1101, "600000");
        QPVUIBaseVCMsg::OnMsg(3806, QPVMsgParam::Stock(s), 9);
        s = MakeStock(0x1201, "000001"); // the caller's record changes after the call
    }
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(TopKind(), "QPVLoginViewController");
    EXPECT_EQ(Last()->request.title, "登录");
    EXPECT_EQ(Last()->pending, 3806);
    ASSERT_NE(Last()->pendingW.GetStock(), nullptr);
    EXPECT_EQ(CodeOf(*Last()->pendingW.GetStock()), "600000");
    EXPECT_EQ(Last()->pendingL, 9u);

    // Numbers past the gate, with and without a login.
    for (int32_t n : {3802, 4018, 4019, 4201})
        QPVUIBaseVCMsg::OnMsg(n, {}, QPVUIBaseVCMsg::kFromHost);
    EXPECT_EQ(made.size(), 1u);
    Login();
    // Only the login page is registered, so an unchanged count shows that the gate no longer opens
    // a second login screen once the user is in.
    QPVUIBaseVCMsg::OnMsg(3806);
    EXPECT_EQ(made.size(), 1u);
}

TEST_F(Dispatcher, PasswordChangeOfTheSecondKindWaitsForTheLoginAsItself) {
    Register({"QPVLoginViewController", "QPVChangePWViewController"});
    QPVUIBaseVCMsg::OnMsg(3446);
    ASSERT_EQ(made.size(), 1u);
    // 3446 is parked as 3807 with the integer 2, so the kind of password survives the wait. 3831
    // below is parked under its own number.
    EXPECT_EQ(Last()->pending, 3807);
    EXPECT_EQ(Last()->pendingW.GetInteger(), 2);
    QPVUIBaseVCMsg::OnMsg(3831);
    EXPECT_EQ(Last()->pending, 3831);

    // After the login the pending request runs: the form opens with type 2.
    Login();
    // Held here because Last() moves on to the password form as soon as that is made, while the
    // pending values still belong to the login page.
    auto login = Last();
    QPVUIBaseVCMsg::OnMsg(login->pending, login->pendingW, login->pendingL);
    EXPECT_EQ(Last()->kind, "QPVChangePWViewController");
    EXPECT_EQ(Last()->request.nQuestType, 2);
    EXPECT_EQ(Last()->request.title, "密码修改");
}

TEST_F(Dispatcher, HomeGridMenusShowABlockOfTheHomeScreen) {
    Register({"QPVRootViewController", "QPVStockQueryViewController"});
    // Puts the search screen on the stack first, so the menu has something to pop before it adds
    // the home screen. Depth 2 is then the root plus that new screen.
    QPVUIBaseVCMsg::OnMsg(3408);
    QPVUIBaseVCMsg::OnMsg(3799);
    // Home first (the search screen goes), then a new home screen with the block.
    EXPECT_EQ(Depth(), 2u);
    EXPECT_EQ(TopKind(), "QPVRootViewController");
    EXPECT_EQ(*Last()->log, Log{"Cell 3799"});
    // Home is the plain root here, so the next menu makes a new home screen again.
    QPVUIBaseVCMsg::OnMsg(3702);
    EXPECT_EQ(Last()->log->back(), "Cell 3702");
    EXPECT_EQ(Depth(), 2u);
}

TEST_F(Dispatcher, AScreenNotBuiltYetShowsTheNotice) {
    QPVUIBaseVCMsg::OnMsg(3410);
    EXPECT_EQ(AlertText(), "该功能暂未开通。");
    EXPECT_EQ(Depth(), 1u);
}

TEST_F(Dispatcher, StockRows) {
    RegisterQuotePages();
    struct Case {
        int32_t n;
        uint16_t type;
        const char* kind; // "" = nothing made
    } cases[] = {
        {3401, 0x1101, QPVCDisplayObject::kTrendKind},
        {3401, 0x4604, QPVCDisplayObject::kKLineKind}, // an open-end fund goes to its K-line
        {3402, 0x1101, QPVCDisplayObject::kKLineKind},
        {3419, 0x1101, QPVCDisplayObject::kDetailKind},
        {3419, 0x1100, ""}, // an index
        {3419, 0x120E, ""},
        {3419, 0x2101, ""}, // not Shanghai or Shenzhen
        {3418, 0x1201, QPVCDisplayObject::kNewPriceKind},
    };
    for (auto& c : cases) {
        made.clear();
        // The code is the same in every row, so the type alone decides which page opens, if any.
        QPVUIBaseVCMsg::OnMsg(c.n, QPVMsgParam::Stock(MakeStock(c.type, "600000")), 0);
        if (*c.kind == 0) {
            EXPECT_TRUE(made.empty()) << c.n << " " << c.type;
            continue;
        }
        ASSERT_EQ(made.size(), 1u) << c.n;
        EXPECT_EQ(Last()->kind, c.kind) << c.n;
    }
    // Without a stock (and no quote view on top) nothing opens.
    made.clear();
    QPVUIBaseVCMsg::OnMsg(3401);
    QPVUIBaseVCMsg::OnMsg(3402);
    EXPECT_TRUE(made.empty());
    EXPECT_NE(std::find(console.begin(), console.end(), "OnMsgDelay HQ_TREAD pStock==NULL"), console.end());
}

TEST_F(Dispatcher, OnlyAStockRecordIsTheStock) {
    RegisterQuotePages();
    // A cell and an integer are valid parameters of another kind. They must not be read as a stock
    // record, or the K-line would open on garbage.
    QPVUIBaseVCMsg::OnMsg(3402, QPVMsgParam::Cell({"自选", "x", ""}), 5);
    QPVUIBaseVCMsg::OnMsg(3402, QPVMsgParam::Integer(1), 0);
    EXPECT_TRUE(made.empty());
}

TEST_F(Dispatcher, CellsMakeReportDescriptions) {
    Register({QPVCDisplayObject::kListKind, QPVCDisplayObject::kOutFundKind});
    QPVUIBaseVCMsg::OnMsg(1504, QPVMsgParam::Cell({"沪A涨幅", "1101", ""}), 5);
    ASSERT_EQ(made.size(), 1u);
    // The cell's second text is read as hexadecimal: "1101" becomes 0x1101, which the log shows in
    // decimal as 4353.
    EXPECT_EQ(Last()->log->front(), "Report " + std::to_string(0x1101));
    EXPECT_EQ(TopKind(), QPVCDisplayObject::kListKind);
    EXPECT_EQ(Last()->title(), "沪A涨幅");

    // Wrong markers or parameters do nothing.
    made.clear();
    // Four refusals in turn: a good cell with marker 4 instead of 5, a cell without its second
    // text, an integer in place of a cell, and a report not marked as an internal call.
    QPVUIBaseVCMsg::OnMsg(1502, QPVMsgParam::Cell({"板块", "a.blk", ""}), 4);
    QPVUIBaseVCMsg::OnMsg(1502, QPVMsgParam::Cell({"板块", "", ""}), 5);
    QPVUIBaseVCMsg::OnMsg(1502, QPVMsgParam::Integer(5), 5);
    QPVReportInfo r;
    QPVUIBaseVCMsg::OnMsg(1501, QPVMsgParam::Report(r), 0);
    EXPECT_TRUE(made.empty());

    // A fund market goes to the fund list.
    r.m_nReportType = 0x4604;
    QPVUIBaseVCMsg::OnMsg(1501, QPVMsgParam::Report(r), QPVUIBaseVCMsg::kInternalCall);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(TopKind(), QPVCDisplayObject::kOutFundKind);
}

TEST_F(Dispatcher, BuyAndSellOpenTheOrderForm) {
    // Without the login the gate would answer 3803 with the login screen and the form would not be
    // made.
    Login();
    Register({"QPVStockSealOfferViewController"});
    // Called without a parameter, the form still gets a full record: direction 1 for buying, price
    // 0 and an empty stock, so it can read the fields without a null check.
    QPVUIBaseVCMsg::OnMsg(3803);
    ASSERT_EQ(made.size(), 1u);
    const ClickMaiMaiPrice* rec = Last()->request.wParam.GetMaiMaiPrice();
    ASSERT_NE(rec, nullptr);
    // Packed record: read the fields by value.
    int direction = rec->m_cValid;
    double price = rec->m_dPrice;
    int type = rec->m_stockInfo.m_ciStockCode.m_cCodeType;
    EXPECT_EQ(direction, 1);
    EXPECT_EQ(price, 0.0);
    EXPECT_EQ(type, 0);
    EXPECT_EQ(isBuyStock, 1);
    EXPECT_EQ(Last()->request.nib, "QPVStockSealOfferViewControllerNOPNG");

    QPVUIBaseVCMsg::OnMsg(3804, QPVMsgParam::Stock(MakeStock(0x1100, "000001")), 0);
    EXPECT_EQ(isBuyStock, 0);
    EXPECT_FALSE(Last()->request.bFlag); // an index: no code or price

    ClickMaiMaiPrice bad{};
    // A direction of 3 is refused before the form is made.
    bad.m_cValid = 3;
    made.clear();
    QPVUIBaseVCMsg::OnMsg(3813, QPVMsgParam::MaiMaiPrice(bad), 0);
    EXPECT_TRUE(made.empty());
}

TEST_F(Dispatcher, LogoutFromTheHostIsSilent) {
    Login();
    // Both calls log the account out, but only the one without the host marker tells the user. The
    // silent one goes first, while no alert has been shown yet.
    QPVUIBaseVCMsg::OnMsg(3802, {}, QPVUIBaseVCMsg::kFromHost);
    EXPECT_FALSE(QPVServerListDeal::IsTradeLogin(1));
    EXPECT_EQ(AlertText(), "");
    Login();
    QPVUIBaseVCMsg::OnMsg(3802);
    EXPECT_EQ(AlertText(), "账号已经登出。");
}

TEST_F(Dispatcher, AccountQueryNeedsTheHostsCardAndPassword) {
    Register({"QPVFundAccountQueryWY"});
    // Neither the card number nor the password is set yet, so the query stops without a page.
    QPVUIBaseVCMsg::OnMsg(4018);
    EXPECT_TRUE(made.empty());
    g_nsUserCardID.Set("110101199001011234");
    g_nsUserInquiryPW.Set("135790");
    QPVUIBaseVCMsg::OnMsg(4018);
    ASSERT_EQ(made.size(), 1u);
    const std::string& extend = Last()->request.strExtend;
    EXPECT_NE(extend.find("Account=110101199001011234"), std::string::npos);
    EXPECT_NE(extend.find("password=135790"), std::string::npos);
    EXPECT_EQ(Last()->request.title, "柯翎客户账号查询");
    // The password belongs in the request alone: no console line written on the way may contain
    // it.
    for (auto& line : console)
        EXPECT_EQ(line.find("135790"), std::string::npos);
}

TEST_F(Dispatcher, IndexTrendsAskForTheirIndex) {
    Register({QPVCDisplayObject::kTrendKind});
    QPVUIBaseVCMsg::OnMsg(1711);
    ASSERT_EQ(made.size(), 1u);
    // One number drives two steps: the list object is asked for index 2C01, and the new trend page
    // is told the menu number it came from.
    EXPECT_EQ(lists->log, Log{"Index 2C01"});
    EXPECT_NE(std::find(Last()->log->begin(), Last()->log->end(), "Menu 1711"), Last()->log->end());
    // No code: nothing.
    QPVUIBaseVCMsg::OnMsg(1710);
    QPVUIBaseVCMsg::OnMsg(1701);
    EXPECT_EQ(made.size(), 1u);
}

TEST_F(Dispatcher, HomePopsToTheRoot) {
    Register({"QPVStockQueryViewController"});
    QPVUIBaseVCMsg::OnMsg(3408);
    QPVUIBaseVCMsg::OnMsg(3408);
    EXPECT_EQ(Depth(), 3u);
    // The two identical searches are stacked and not merged, so home has to pop both at once.
    QPVUIBaseVCMsg::OnMsg(3400);
    EXPECT_EQ(Depth(), 1u);
}

// A low byte of 00 counts as an index for 0x11 and 0x12 only, not for 0x10 or 0x21, and 0x120E
// counts as well.
TEST(MakeIndexMarket, Table) {
    for (auto [code, want] : std::initializer_list<std::pair<uint32_t, int>>{
             {0x1100, 1}, {0x120E, 1}, {0x1101, 0}, {0x1000, 0}, {0x2100, 0}, {0x1200, 1}})
        EXPECT_EQ(MakeIndexMarket(code), want) << std::hex << code;
}

TEST(QPVMsgParam, KindsAndCopies) {
    QPVMsgParam none;
    EXPECT_TRUE(none.IsNone());
    // A null record gives an empty parameter and not a stock parameter holding null, so callers
    // can rely on IsNone alone.
    EXPECT_EQ(QPVMsgParam::Stock(nullptr).kind(), QPVMsgParam::Kind::None);
    QPVMsgParam cell = QPVMsgParam::Cell({"a", "b", "c"});
    EXPECT_EQ(cell.GetStock(), nullptr);
    // Asking for the wrong kind is allowed: pointer getters give null, and GetInteger gives the
    // fallback passed in.
    EXPECT_EQ(cell.GetInteger(-1), -1);
    ClickMaiMaiPrice rec{};
    rec.m_stockInfo = MakeStock(0x1101, "600000");
    QPVMsgParam price = QPVMsgParam::MaiMaiPrice(rec);
    EXPECT_EQ(price.GetStock(), nullptr); // a price record is not "the stock"
    // Declared outside the block so that it outlives the stock it was made from; the code read
    // afterwards has to come from its own copy.
    QPVMsgParam copy;
    {
        StockUserInfo s = MakeStock(0x1101, "600036");
        copy = QPVMsgParam::Stock(s);
    }
    ASSERT_NE(copy.GetStock(), nullptr);
    EXPECT_EQ(CodeOf(*copy.GetStock()), "600036");
    EXPECT_EQ(QPVMsgParam::Integer(2).GetInteger(), 2);
}
