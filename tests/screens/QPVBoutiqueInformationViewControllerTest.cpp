// Information lists and articles over the trading simulator, opened by
// function number as the home grid and the quote screens open them.
#include <gtest/gtest.h>

#include <cstring>

#include "QuoteScreenFixture.h"
#include "platform/core/Codec.h"
#include "platform/gfx/TextLayout.h"
#include "screens/quote/QPVBoutiqueInformationViewController.h"
#include "screens/quote/QPVStockInfoContentViewController.h"
#include "shell/QPVUIBaseVCMsg.h"

using namespace screentest;
using List = QPVBoutiqueInformationViewController;
using Content = QPVStockInfoContentViewController;

namespace {

StockUserInfo Stock(uint16_t type, const char* code, const std::string& utf8Name) {
    StockUserInfo s{};
    s.m_ciStockCode.m_cCodeType = type;
    std::memcpy(s.m_ciStockCode.m_cCode, code, 6);
    std::string gb;
    EXPECT_TRUE(core::utf8ToGb18030(utf8Name, gb));
    std::memcpy(s.m_cStockName, gb.data(), std::min(gb.size(), sizeof(s.m_cStockName)));
    return s;
}

class InformationTest : public QuoteScreenTest {
protected:
    // The list on top has its answer: not busy, rows of the server.
    // The article on top starts with this text.
    bool ArticleShows(const std::string& head) {
        return Settle([&] {
            auto* c = Top<Content>();
            return c && !c->IsBusy() && c->tvContent->text().rfind(head, 0) == 0;
        });
    }
    bool ListReady(std::size_t rows) {
        return Settle([&] {
            auto* l = Top<List>();
            return l && !l->IsBusy() && l->m_myarray.size() == rows &&
                   (rows == 0 || l->m_myarray[0]->m_nIsIndex != QPVImforItem::kMessage);
        });
    }
};

TEST_F(InformationTest, NewsMenusPageAndOpenArticles) {
    ASSERT_EQ(StartService("3412"), 1);
    ASSERT_NE(Top<List>(), nullptr);
    EXPECT_TRUE(findText("正在请求数据，请稍候...")); // before the answer
    ASSERT_TRUE(ListReady(3));
    EXPECT_TRUE(findText("资讯"));
    EXPECT_TRUE(findText("市场快讯") && findText("(28)")); // the count after the title, in yellow
    EXPECT_EQ(Top<List>()->m_myarray[0]->m_nIsIndex, QPVImforItem::kMenu);
    Shot("info-news-menu-black");

    ASSERT_TRUE(Tap("市场快讯"));
    ASSERT_TRUE(ListReady(19));
    List* level = Top<List>();
    EXPECT_EQ(level->m_pInfoBase->m_sMenuID, "1001");
    EXPECT_EQ(level->m_myarray[0]->m_newscontent, "沪深两市早盘小幅高开");
    EXPECT_FALSE(level->m_myarray[0]->m_newsSubCount.size());

    // The last page, then nothing more.
    ASSERT_TRUE(Tap("下页"));
    ASSERT_TRUE(ListReady(9));
    std::size_t answered = trade->answered();
    ASSERT_TRUE(Tap("下页"));
    Idle();
    EXPECT_EQ(trade->answered(), answered);
    EXPECT_FALSE(level->IsBusy());
    // Back to the first page; "上页" there sends nothing.
    ASSERT_TRUE(Tap("上页"));
    ASSERT_TRUE(ListReady(19));
    answered = trade->answered();
    ASSERT_TRUE(Tap("上页"));
    Idle();
    EXPECT_EQ(trade->answered(), answered);
    // Fetching the same page again does not use up the pages.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Tap("刷新"));
        ASSERT_TRUE(ListReady(19));
    }
    ASSERT_TRUE(Tap("下页"));
    ASSERT_TRUE(ListReady(9));
    ASSERT_TRUE(Tap("上页"));
    ASSERT_TRUE(ListReady(19));

    // An article, stepped through; its end is above the toolbar.
    ASSERT_TRUE(Tap("沪深两市早盘小幅高开"));
    ASSERT_TRUE(ArticleShows("沪深两市早盘小幅高开。"));
    Content* c = Top<Content>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->tvContent->frame().height(), 372);
    EXPECT_EQ(c->m_pInfoBase->m_nHaveMax, 28);
    Shot("info-news-article-black");
    answered = trade->answered();
    ASSERT_TRUE(Tap("上条"));
    Idle();
    EXPECT_EQ(trade->answered(), answered); // the first article
    ASSERT_TRUE(Tap("下条"));
    ASSERT_TRUE(ArticleShows("午间市场回顾。"));
    EXPECT_EQ(c->m_pInfoBase->m_nStartPos, 2);
    ASSERT_TRUE(Tap("上条"));
    ASSERT_TRUE(ArticleShows("沪深两市早盘小幅高开。"));

    // Back: the page is asked again and still pages on.
    ASSERT_TRUE(Tap("返回"));
    ASSERT_TRUE(ListReady(19));
    EXPECT_EQ(Top<List>(), level);
    ASSERT_TRUE(Tap("下页"));
    ASSERT_TRUE(ListReady(9));
}

TEST_F(InformationTest, NewsInTheWhiteTheme) {
    ASSERT_EQ(StartService("3412", false), 1);
    ASSERT_TRUE(ListReady(3));
    Shot("info-news-menu-white");
}

TEST_F(InformationTest, StockF10ListAndArticle) {
    ASSERT_EQ(StartService("3400", false), 1);
    StockUserInfo s = Stock(0x1101, "600000", "泰山传媒");
    QPVUIBaseVCMsg::OnMsg(3403, QPVMsgParam::Stock(&s), 0);
    ASSERT_NE(Top<List>(), nullptr);
    EXPECT_EQ(Top<List>()->GetPageType(), 0);
    ASSERT_TRUE(ListReady(3));
    Idle(1); // the flip to the screen
    // The stock's title, its name read from the record's GBK bytes.
    EXPECT_TRUE(findText("泰山传媒[600000]"));
    EXPECT_TRUE(findText("公司概况") && findText("委托"));
    Shot("info-f10-white");
    ASSERT_TRUE(Tap("财务数据"));
    ASSERT_TRUE(ArticleShows("泰山传媒（600000）最近三年主要财务数据。"));
    EXPECT_TRUE(findText("下单"));
    ASSERT_TRUE(Tap("下条"));
    ASSERT_TRUE(ArticleShows("泰山传媒（600000）股本结构与股东情况。"));
    Shot("info-f10-article-white");
}

TEST_F(InformationTest, ServerErrorShowsItsMessageAndGoesBack) {
    ASSERT_EQ(StartService("3400"), 1);
    auto* home = g_navigationController->topViewController();
    StockUserInfo s = Stock(0x1101, "999999", "无名");
    QPVUIBaseVCMsg::OnMsg(3403, QPVMsgParam::Stock(&s), 0);
    ASSERT_NE(Top<List>(), nullptr);
    ASSERT_TRUE(Settle([&] { return !AlertText().empty(); }));
    EXPECT_EQ(AlertText(), "没有该证券的资讯");
    EXPECT_EQ(g_navigationController->topViewController(), home);
    DismissAlert();
}

// Scripted faults of the server while a list waits: the wait ends, what the
// screen showed stays, and a refresh afterwards works.
TEST_F(InformationTest, FaultsMidScreenEndTheWaitAndKeepTheRows) {
    ASSERT_EQ(StartService("3412"), 1);
    ASSERT_TRUE(ListReady(3));
    List* l = Top<List>();
    for (const char* fault : {"silent times=1", "garbage 64 times=1", "close-before-reply times=1",
                              "wrong-key times=1", "ragged-rows times=1", "no-maxcount times=1"}) {
        SCOPED_TRACE(fault);
        trade->script().clear();
        ASSERT_TRUE(trade->script().add(fault));
        ASSERT_TRUE(Tap("刷新"));
        ASSERT_TRUE(Settle([&] { return !l->IsBusy(); }, 70, 1.0));
        DismissAlert();
        EXPECT_EQ(Top<List>(), l);
        EXPECT_FALSE(l->m_myarray.empty());
        trade->script().clear();
        ASSERT_TRUE(Tap("刷新"));
        ASSERT_TRUE(ListReady(3));
    }
}

TEST(QPVtablecellviewTest, HeightsAndLayout) {
    EXPECT_EQ(QPVtablecellview::GetCellHeightForItem(nullptr), 60);
    QPVImforItem one, many;
    one.m_newscontent = "市场快讯";
    many.m_newscontent = std::string(60, 'x') + " " + std::string(60, 'y') + " " + std::string(60, 'z');
    const float line = gfx::layoutText("x", gfx::Font::systemFont(13), 167, gfx::TextAlignment::Left).lineHeight;
    EXPECT_FLOAT_EQ(QPVtablecellview::GetCellHeightForItem(&one), line + 23);
    EXPECT_EQ(QPVtablecellview::GetCellHeightForItem(&many), 100); // more lines than the box holds

    QPVtablecellview cell(ui::Rect(), "Cell");
    auto menu = std::make_shared<QPVImforItem>(one);
    menu->m_newsSubCount = "(28)";
    cell.setCommunityItem(menu);
    const float w = gfx::measureLine("市场快讯", gfx::Font::boldSystemFont(18)).width;
    EXPECT_FLOAT_EQ(cell.CountLabel()->frame().x(), w + 7);
    EXPECT_EQ(cell.TitleLabel()->frame(), ui::Rect(4, 5, 220, line + 18));
    EXPECT_FALSE(cell.DetailButton()->isHidden());
    EXPECT_EQ(cell.DetailButton()->frame(), ui::Rect(280, 5, 40, line + 18));
    auto longTitle = std::make_shared<QPVImforItem>(many);
    cell.setCommunityItem(longTitle);
    EXPECT_FLOAT_EQ(cell.CountLabel()->frame().x(), 227); // the width is cut to 220
    auto message = std::make_shared<QPVImforItem>();
    message->m_nIsIndex = QPVImforItem::kMessage;
    cell.setCommunityItem(message);
    EXPECT_TRUE(cell.DetailButton()->isHidden());
    EXPECT_FLOAT_EQ(cell.CountLabel()->frame().x(), 17); // no title
}

} // namespace
