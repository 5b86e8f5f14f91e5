/*
 * Checks the static helpers of the stock list screen: the option menus they fill, the report
 * descriptors they build and the list screens they make from those descriptors. Menus are
 * flattened to text, so a whole tree is compared in one string, order included. The descriptor
 * tests need no running app. The screen test uses the shell fixture, where a screen kind must be
 * registered before a screen can be made, and reads back what the made screens recorded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/QPVCMenuData.h"
#include "screens/quote/QPVStocksListInfoViewController.h"
#include "shell/ShellFixture.h"

namespace {

using L = QPVStocksListInfoViewController;

// "name id" per entry; a sub-menu shows as "name>" followed by its entries in brackets.
std::string Dump(const QPVCMenuData& m) {
    // Walks the menu depth first, calling itself for each sub-menu. An empty menu gives an empty
    // string, which is what the unknown kinds below expect.
    std::string s;
    for (int i = 0; i < m.GetCount(); ++i) {
        auto item = m.GetDataAt(i);
        if (!s.empty())
            s += ", ";
        if (QPVCMenuData* sub = item->GetSubMenu())
            s += item->m_strName + ">[" + Dump(*sub) + "]";
        else
            s += item->m_strName + " " + std::to_string(item->m_nID);
    }
    return s;
}

const std::string kSwitch = "画面切换>[最新报价 3418, 分时走势 3401, K线分析 3402, F10资料 3403, 成交明细 3419]";

TEST(QPVStocksListInfoViewControllerTest, OptionMenusOfEveryKind) {
    // Kinds 0 to 11 have menus; the values just outside, 12 and -1, must add nothing. One id can
    // carry different labels: 3405 reads 移出自选 in kind 0, 加入自选 in kind 1 and 增删自选 elsewhere, so ids
    // alone would not catch a wrong text.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "自选设置 3452, 移出自选 3405, " + kSwitch + ", 委托交易 3700, 快速撤单 3805, 返回首页 3400"},
        {1, "我的自选 3404, 加入自选 3405, " + kSwitch + ", 排名参数 3415, 逆向排序 3416, 委托交易 3700"},
        {2, "增删自选 3405, 买入股票 3803, 卖出股票 3804, F10资料 3403, 清空列表 3424, 返回首页 3400"},
        {3, "增删自选 3405, 买入股票 3803, 卖出股票 3804, F10 3403, 返回首页 3400"},
        {4, "我的自选 3404, 增删自选 3405, " + kSwitch + ", 委托交易 3700, 快速撤单 3805, 返回首页 3400"},
        {5, "我的自选 3404, 增删自选 3405, 周期指标 3417, " + kSwitch + ", 股票委托 3700, 返回首页 3400"},
        {6, "我的自选 3404, 返回首页 3400"},
        {7, "我的自选 3404, 返回首页 3400"},
        {8, "我的自选 3404, 增删自选 3405, " + kSwitch + ", 委托交易 3700, 快速撤单 3805, 返回首页 3400"},
        {9, "我的自选 3404, 增删自选 3405, " + kSwitch + ", 委托交易 3700, 快速撤单 3805"},
        {10, "我的自选 3404, 增删自选 3405, 基金交易 3700, 返回首页 3400"},
        {11, "我的自选 3404, 增删自选 3405, 基金交易 3700, 返回首页 3400"},
        {12, ""},
        {-1, ""},
    };
    for (const auto& [kind, want] : cases) {
        // A new menu for each kind, because loading adds to what is already there.
        QPVCMenuData m;
        L::LoadOptional(kind, &m);
        EXPECT_EQ(Dump(m), want) << "kind " << kind;
    }
    L::LoadOptional(0, nullptr); // no menu: nothing to do
}

TEST(QPVStocksListInfoViewControllerTest, MenuIsAppendedToNotEmptied) {
    // A caller that reuses a menu must empty it first, or the entries appear twice.
    QPVCMenuData m;
    L::LoadOptional(6, &m);
    L::LoadOptional(6, &m);
    EXPECT_EQ(Dump(m), "我的自选 3404, 返回首页 3400, 我的自选 3404, 返回首页 3400");
    // Each sub-menu is a menu of its own, hanging under the option menu.
    QPVCMenuData a;
    L::LoadOptional(4, &a);
    L::LoadOptional(4, &a);
    // Kind 4 has six top-level entries, the sub-menu counting as one, so two loads give 12 and put
    // the sub-menus at 2 and 8.
    ASSERT_EQ(a.GetCount(), 12);
    EXPECT_NE(a.GetDataAt(2)->GetSubMenu(), a.GetDataAt(8)->GetSubMenu());
    EXPECT_EQ(a.GetDataAt(2)->GetSubMenu()->m_pParent(), &a);
    EXPECT_EQ(a.GetDataAt(2)->m_nType, QPV_MENU_SUBMENU);
}

TEST(QPVStocksListInfoViewControllerTest, SwitchMenuLeavesOutTicksWhereThereAreNone) {
    // The flag says whether 成交明细 is expected for that type.
    const std::vector<std::pair<uint16_t, bool>> cases = {
        {0x1101, true},  // Shanghai A share
        {0x1201, true},  // Shenzhen A share
        {0x1100, false}, // Shanghai index
        {0x120E, false}, // Shenzhen index of kind E
        {0x2101, false}, // Hong Kong stock
        {0x4604, false}, // open-end fund
        {0x1000, true},  // no exchange bits: no index
    };
    for (auto [type, ticks] : cases) {
        // The code stays the same throughout, so the type alone can make the difference, even for
        // types where 600000 would be no real code.
        StockUserInfo s = shelltest::MakeStock(type, "600000");
        QPVCMenuData m;
        L::LoadSubMenuData(0, &s, &m);
        // An ASSERT, since the entry at index 4 is read below and exists only in the longer menu.
        ASSERT_EQ(m.GetCount(), ticks ? 5 : 4) << std::hex << type;
        // F10 stays at index 3 either way; the optional entry comes last and shifts nothing.
        EXPECT_EQ(m.GetDataAt(3)->m_nID, 3403u);
        if (ticks) {
            EXPECT_EQ(m.GetDataAt(4)->m_strName, "成交明细");
        }
    }
    QPVCMenuData m;
    // Without a stock nothing is left out, so all five entries appear. Without a menu the call
    // just returns.
    L::LoadSubMenuData(0, nullptr, &m);
    EXPECT_EQ(m.GetCount(), 5);
    L::LoadSubMenuData(0, nullptr, nullptr);
}

// A missing buffer and an empty one both read as "", so comparing with "" does not tell them
// apart.
std::string Text(const std::unique_ptr<QPVCHqDataBuffer>& b) {
    return b && b->m_lpszBuffer() ? std::string(b->m_lpszBuffer()) : std::string();
}

TEST(QPVStocksListInfoViewControllerTest, Descriptors) {
    auto own = L::GetUserStockReportInfo();
    ASSERT_TRUE(own);
    EXPECT_EQ(Text(own->m_strName), "我的自选");
    EXPECT_EQ(own->m_nReportType, 0);
    EXPECT_EQ(own->m_nPageItem, 0);
    EXPECT_TRUE(own->IsUserStock());
    EXPECT_EQ(own->m_nCurReportType, 0);
    // Block names: the block functions add the folder and the extension.
    EXPECT_EQ(Text(own->m_strFileName), "UserStock");

    auto recent = L::GetRecentReportInfo();
    ASSERT_TRUE(recent);
    EXPECT_EQ(Text(recent->m_strName), "最近浏览");
    EXPECT_TRUE(recent->IsRecent());
    EXPECT_EQ(Text(recent->m_strFileName), "Recent");

    auto rank = L::GetPaimingReportInfo("上证A股", 0x1101, 3);
    ASSERT_TRUE(rank);
    EXPECT_EQ(Text(rank->m_strName), "上证A股");
    // Compared as 16 unsigned bits, because a type with the top bit set turns negative in a signed
    // 16-bit number: 0xA101 would read as -24319.
    EXPECT_EQ(static_cast<uint16_t>(rank->m_nReportType), 0x1101);
    EXPECT_EQ(rank->m_nPageItem, 3);
    EXPECT_TRUE(rank->IsPaiming() && rank->IsValid());
    EXPECT_EQ(Text(rank->m_strFileName), "");
    // A market above 0x7FFF keeps its 16 bits.
    EXPECT_EQ(static_cast<uint16_t>(L::GetPaimingReportInfo("x", 0xA101, 0)->m_nReportType), 0xA101);

    // No descriptor and no screen come back for a user block, so callers must be ready for null.
    EXPECT_FALSE(L::GetUserBlockReportInfo("a"));
    EXPECT_FALSE(L::GetUserBlockViewControl("a"));
}

class ListFactoryTest : public shelltest::ShellTest {};

TEST_F(ListFactoryTest, ListScreenForADescriptor) {
    EXPECT_FALSE(L::GetReportViewControl(nullptr));
    EXPECT_FALSE(L::GetUserStockViewControl()); // no list screen registered: nothing
    Register({QPVCDisplayObject::kListKind});
    EXPECT_FALSE(L::GetReportViewControl(nullptr));
    // Even with the list kind registered, a null descriptor makes no screen.
    EXPECT_TRUE(made.empty());

    auto vc = L::GetPaimingViewControl("深证A股", 0x1201, 0);
    ASSERT_TRUE(vc);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(vc->title(), "深证A股");
    EXPECT_EQ(made[0]->request.nib, "QPVStockListInfoViewControllerpage");
    // 4609 is 0x1201 in decimal. The log is compared as a sequence, so the "Report" entry must
    // come before the "ViewReport" one.
    EXPECT_EQ(*made[0]->log, (shelltest::Log{"Report 4609", "ViewReport 4609"}));
    EXPECT_EQ(made[0]->quoteView()->window, nullptr); // no engine window, nothing asked

    ASSERT_TRUE(L::GetRecentBrowseViewControl());
    EXPECT_EQ(made.back()->title(), "最近浏览");
    ASSERT_TRUE(L::GetUserStockViewControl());
    EXPECT_EQ(made.back()->title(), "我的自选");
}

} // namespace
