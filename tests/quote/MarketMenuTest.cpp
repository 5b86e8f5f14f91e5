// The market menus: admission of boards, filing order, the union menu and
// the menus of a market kind.
#include "QuoteRefFixture.h"

#include <memory>

using namespace qreftest;

namespace {

// The helpers reduce menus to plain codes and ids, so that one comparison checks content and order
// together.
class MarketMenu : public QuoteRefTest {
protected:
    static std::vector<uint16_t> Codes(const QPVCDealInitStock::MarketList& l) {
        std::vector<uint16_t> out;
        for (const auto& p : l)
            out.push_back(p->m_nMarket);
        return out;
    }
    static std::vector<uint32_t> Ids(const QPVCMenuData& m) {
        std::vector<uint32_t> out;
        for (const auto& it : m.m_ayMenuInfo)
            out.push_back(it->m_nID);
        return out;
    }
    // The id marks an entry, which lets a test tell two entries of the same market apart. The
    // result is handed over as a unique_ptr, so the menu list becomes its owner.
    static std::unique_ptr<QPVStockMarketData> Entry(uint16_t market, uint32_t id = 1) {
        auto p = std::make_unique<QPVStockMarketData>();
        p->m_nMarket = market;
        p->m_pMenu->AppendMenu(0, id, std::string("x"));
        return p;
    }
};

TEST_F(MarketMenu, ShanghaiAndShenzhenListInOrderBehindTheUnion) {
    Take(InitAnswer({ShBlock(), SzBlock()}));
    D().InitMarketMenu(true);
    EXPECT_EQ(Codes(D().m_pHQMarketMenu), (std::vector<uint16_t>{0x1140, 0x1101, 0x1201}));
    EXPECT_EQ(D().m_pHQMarketMenu[1]->m_pMenu->m_strName, "Shanghai");
    // These ids belong to the union entry itself. LoadMenu below puts them first and then adds one
    // item for each exchange: 5 + 2 = 7.
    EXPECT_EQ(Ids(*D().m_pHQMarketMenu[0]->m_pMenu), (std::vector<uint32_t>{0x1300, 0x1301, 0x1302, 0x1304, 0x130A}));
    std::string name;
    auto m = D().LoadMenu(0x1000, 0, &name);
    ASSERT_TRUE(m);
    EXPECT_EQ(name, "沪深股市");
    EXPECT_EQ(Ids(*m), (std::vector<uint32_t>{0x1300, 0x1301, 0x1302, 0x1304, 0x130A, 0x1101, 0x1201}));
    EXPECT_FALSE(D().LoadMenu(0x3000, 0, &name));
    EXPECT_FALSE(D().LoadMenu(0x2000, 0, &name)); // no Hong Kong entry
}

// With m_nApplyCode 0, six of the ten boards pass. 0x4601, 0x5270, the 0x1102 without a name and
// the 0x1104 with a zero third field are dropped, while 0x527F and the named 0x1102 stay. With 1,
// the boards 0x1105, 0x1106 and 0x110B go as well, leaving three.
TEST_F(MarketMenu, BoardAdmission) {
    const std::vector<TestBoard> boards = {
        {0x1101, "A股"}, {0x1105, "三板"}, {0x1106, "中小板"}, {0x110B, "创业板"}, {0x4601, "开放式基金"},
        {0x5270, "x"},   {0x527F, "y"},    {0x1102, "", 1},    {0x1104, "基金", 0}, {0x1102, "B股"},
    };
    const std::string block = Block(0x1101, boards, {});
    for (int apply : {0, 1}) {
        g_pSystermConfig->m_nApplyCode = apply;
        QPVCMenuData menu;
        const int n = QPVCDealInitStock::GetCommBourseInfoMenu(block.data(), static_cast<int32_t>(block.size()), &menu);
        const std::vector<uint32_t> want =
            apply == 1 ? std::vector<uint32_t>{0x1101, 0x527F, 0x1102}
                       : std::vector<uint32_t>{0x1101, 0x1105, 0x1106, 0x110B, 0x527F, 0x1102};
        EXPECT_EQ(Ids(menu), want) << apply;
        EXPECT_EQ(n, static_cast<int>(want.size()));
        EXPECT_EQ(menu.m_ayMenuInfo[0]->m_strName, "A股");
        QPVCMenuData u;
        // The union menu moves the other way: it has 8 items when the setting is 1 and 5 when it
        // is 0.
        EXPECT_EQ(QPVCDealInitStock::GetUnionMenu(0x1140, &u), apply == 1 ? 8 : 5);
    }
    // Boards beyond the block's bytes are not read.
    EXPECT_EQ(QPVCDealInitStock::GetCommBourseInfoMenu(block.data(), 32 + 80 + 10, nullptr), 0);
    // 32 + 80 + 10 = 122 bytes hold one whole board and ten bytes of the second, so one item is
    // added although the block has ten boards. The call without a menu returned 0 for the same
    // bytes.
    QPVCMenuData menu;
    EXPECT_EQ(QPVCDealInitStock::GetCommBourseInfoMenu(block.data(), 32 + 80 + 10, &menu), 1);
}

TEST_F(MarketMenu, FilingReplacesSortsAndDropsUnknownKinds) {
    D().AddMarketMenuData(Entry(0x2100, 1), 0);
    D().AddMarketMenuData(Entry(0x2100, 2), 0);
    ASSERT_EQ(D().m_pHKMarketMenu.size(), 1u);
    // Id 2 shows that the later entry won; the size alone would also fit a filing that ignored the
    // second one.
    EXPECT_EQ(Ids(*D().m_pHKMarketMenu[0]->m_pMenu), std::vector<uint32_t>{2});
    D().AddMarketMenuData(Entry(0x5500), 0);
    D().AddMarketMenuData(Entry(0x5100), 0);
    D().AddMarketMenuData(Entry(0x5300), 0);
    EXPECT_EQ(Codes(D().m_pWPMarketMenu), (std::vector<uint16_t>{0x5100, 0x5300, 0x5500}));
    D().AddMarketMenuData(Entry(0x5200), 1); // mode 1 appends
    // Sorted filing would place 0x5200 between 0x5100 and 0x5300; mode 1 leaves it at the end,
    // behind 0x5500.
    EXPECT_EQ(Codes(D().m_pWPMarketMenu).back(), 0x5200);
    for (uint16_t c : {0x3000, 0x6000, 0x7000, 0x9000, 0xF000})
        D().AddMarketMenuData(Entry(c), 0);
    std::size_t total = 0;
    for (const auto* l : D().m_pMarketMenu)
        total += l->size();
    // One entry for 0x2100 and four of the 0x5000 kind; the five codes filed in the loop appear in
    // no list.
    EXPECT_EQ(total, 5u);
    EXPECT_EQ(QPVCDealInitStock::GetMainMarketName(0x8101), "外汇市场");
    EXPECT_EQ(QPVCDealInitStock::GetMainMarketName(0x9000), "");
}

TEST_F(MarketMenu, MissingShenzhenBuildsNothing) {
    Take(InitAnswer({ShBlock()}));
    // Clearing the menus first means that whatever stands afterwards was built by InitMarketMenu
    // and not left over from Take.
    D().RemoveAllMarketMenu();
    D().InitMarketMenu(true);
    EXPECT_FALSE(D().IsHaveValidMenu());
    EXPECT_FALSE(D().IsHaveShSz());
}

TEST_F(MarketMenu, SystemBlockMenuCanBeCarriedAndKeptAcrossARebuild) {
    Write(DataFile("Block/block.def"), Gbk("[行业]\r\n1=银行\r\n[概念]\r\n1=芯片\r\n"));
    std::shared_ptr<QPVCMenuData> root = D().LaodSysBlockName(nullptr, false);
    // Two sections give three entries, because the root menu holds one item besides its sections.
    ASSERT_EQ(root->GetCount(), 3);
    // A list menu carries the whole system block menu as one submenu entry.
    QPVCMenuData list;
    list.AppendMenu(QPV_MENU_SUBMENU, root, root->m_strName);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetDataAt(0)->GetSubMenu(), root.get());

    // A screen keeps a section while a new file rebuilds the menu.
    std::shared_ptr<QPVCMenuData> kept = D().LaodSysBlockName("行业", false);
    ASSERT_TRUE(kept);
    Write(DataFile("Block/block.def"), Gbk("[地区]\r\n1=上海\r\n"));
    // The rebuild refills the same root object, so the submenu pointer in the list above stays
    // valid. The sections are replaced: the old one lives on only through the shared pointer in
    // kept and can no longer be found by name.
    EXPECT_EQ(D().LaodSysBlockName(nullptr, true), root);
    EXPECT_EQ(kept->m_strName, "行业");
    EXPECT_EQ(D().LaodSysBlockName("行业", false), nullptr);
    ASSERT_NE(D().LaodSysBlockName("地区", false), nullptr);
    EXPECT_EQ(D().LaodSysBlockName("地区", false)->GetDataAt(0)->m_strName, "上海");
}

} // namespace
