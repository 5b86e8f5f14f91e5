// The home grid: its file read into cells and blocks, the integer layout, the
// hit test and levels, and the home screen tapped from where a user starts.
#include "HomeFixture.h"

#include "platform/core/File.h"
#include "platform/gfx/Canvas.h"
#include "shell/QPVCZZNineCell.h"

#include <gtest/gtest.h>

using namespace shelltest;

namespace {

// Runs the grid model without the shell: the test's text is written to a file, the model reads it,
// and cells are inspected or clicked directly.
class NineCellFile : public qpvtest::UiTest {
protected:
    // The count cache is static and outlives the model, so it is emptied here to keep one test's
    // counts out of the next.
    void tearDownPlatform() override {
        QPVCZZNineCell::ResetCountCache();
        UiTest::tearDownPlatform();
    }
    // Every load writes to the same path. The cache therefore has to be emptied before the new
    // model reads the file, or counts remembered from the previous contents could be used.
    std::unique_ptr<QPVCZZNineCell> Load(const std::string& ini) {
        const std::string path = documentsFile("grid.ini");
        core::writeFileAtomic(path, ini);
        QPVCZZNineCell::ResetCountCache();
        auto m = std::make_unique<QPVCZZNineCell>();
        m->SetCfgFilePath(path);
        return m;
    }
    // Draws the grid once into a canvas, as the view does, so the hit areas exist.
    void Draw(QPVCZZNineCell& m) {
        // The canvas has the 320 x 416 size that the layout numbers in these tests are based on.
        QPVCVraCDC dc("Arial", 15);
        gfx::Canvas canvas(320, 416);
        dc.InitDC(&canvas.context());
        m.Draw(&dc, nullptr);
    }
};

// The fields of a cell entry are image, text, number, sub-block flag, sub-block name and
// parameter, and the image name is the key that ReadLineList refers to. The sample includes
// awkward cases on purpose: two entries for one image, missing and empty fields, a surplus field,
// an image that is not in the bundle, a listed name without an entry, and a block without cells.
const char* kGrid = R"(
[NINECELL_SCREEN_SET]
Across = 3
Erect = 3
[NineBmp]
a=QPVCellUserStock.png|自选股|3404|1
b=QPVCellSearch.png|查询||0
c=QPVCellRanking.png
d=QPVCellNews.png|资讯|3412|0|MoreBlock|p1|extra
e=QPVCellUserStock.png|自选股二|3406
f=NoSuchImage.png|无图|3429
[PageCellInfo]
3701=Wide
3705=Empty
[FirstNineCellBlock]
ReadLineList=QPVCellUserStock.png|Unknown.png|QPVCellSearch.png|QPVCellRanking.png|QPVCellNews.png|NoSuchImage.png|QPVCellSearch.png|QPVCellSearch.png|QPVCellSearch.png|QPVCellSearch.png
[Wide]
Title=宽
Across=4
HaveText=1
ReadLineList=QPVCellSearch.png|QPVCellRanking.png
[Empty]
Title=空
)";

TEST_F(NineCellFile, CellsFromTheFileInOrderWithTheirDefaults) {
    auto m = Load(kGrid);
    m->ChangeToExistLevel(QPVCZZNineCell::kFirstBlock, false, -1);
    const auto& l = m->m_ayButtonList;
    // Ten names are listed and Unknown.png has no entry, which leaves nine.
    ASSERT_EQ(l.size(), 9u); // the unknown name is skipped
    // The later entry of an image name replaces the earlier one.
    EXPECT_EQ(l[0]->m_nsText, "自选股二");
    EXPECT_EQ(l[0]->m_nID, 3406u);
    // Entry e has no flag field, and the 1 of the replaced entry a must not carry over.
    EXPECT_EQ(l[0]->m_bHaveSub, 0);
    EXPECT_EQ(l[1]->m_nsText, "查询");
    EXPECT_EQ(l[1]->m_nID, 0u); // an empty number field
    // A missing number field gives all bits set, which differs from the 0 of an empty field.
    EXPECT_EQ(l[2]->m_nID, 0xFFFFFFFFu);
    EXPECT_TRUE(l[2]->m_nsText.empty());
    EXPECT_EQ(l[3]->m_nsSubBlock, "MoreBlock");
    // The parameter ends at the next separator; the surplus seventh field is not joined to it.
    EXPECT_EQ(l[3]->m_nsParam, "p1");
    EXPECT_TRUE(l[3]->m_pImg);
    EXPECT_FALSE(l[4]->m_pImg); // not in the bundle
    EXPECT_EQ(l[4]->m_nID, 3429u);

    // A value of four fields: text, number and flag, no sub-block name.
    auto four = Load(
        "[NineBmp]\nx=QPVCellSearch.png|四|3404|1\n[FirstNineCellBlock]\nReadLineList=QPVCellSearch.png\n");
    four->ChangeToExistLevel(QPVCZZNineCell::kFirstBlock, false, -1);
    ASSERT_EQ(four->m_ayButtonList.size(), 1u);
    EXPECT_EQ(four->m_ayButtonList[0]->m_bHaveSub, 1);
    EXPECT_EQ(four->m_ayButtonList[0]->m_nID, 3404u);
    EXPECT_TRUE(four->m_ayButtonList[0]->m_nsSubBlock.empty());
}

TEST_F(NineCellFile, IntegerLayoutAndTheBlocksOwnCounts) {
    auto m = Load(kGrid);
    m->ChangeToExistLevel(QPVCZZNineCell::kFirstBlock, false, -1);
    // Integer division gives cells of 320 / 3 = 106 by 416 / 3 = 138. Index 4 is row 1, column 1,
    // hence left 106 and top 138; index 8 is in row 2, hence top 2 x 138 = 276.
    const QPVCVraRect fifth = m->m_ayButtonList[4]->m_rcDraw;
    EXPECT_EQ(fifth.left, 106);
    EXPECT_EQ(fifth.top, 138);
    EXPECT_EQ(fifth.right, 212);
    EXPECT_EQ(fifth.bottom, 276);
    EXPECT_EQ(m->m_ayButtonList[8]->m_rcDraw.top, 276);

    m->ChangeToExistLevel("Wide", false, -1);
    // The block sets its own Across but no Erect, so 3 rows come from the screen section. Four
    // columns are 320 / 4 = 80 wide.
    EXPECT_EQ(m->m_nAcrossNumber, 4);
    EXPECT_EQ(m->m_nErectNumber, 3);
    EXPECT_EQ(m->m_ayButtonList[1]->m_rcDraw.left, 80);
    EXPECT_EQ(m->GetSectionTitle("Wide").value_or(""), "宽");
    // The file's general count, not the 4 of the block being shown.
    EXPECT_EQ(m->GetAcrossCount(), 3);

    auto big =
        Load("[NINECELL_SCREEN_SET]\nAcross=2\nErect=1\n[NineBmp]\na=QPVCellSearch.png|a|1\n"
             "[FirstNineCellBlock]\nReadLineList=QPVCellSearch.png|QPVCellSearch.png|QPVCellSearch.png\n");
    // Two columns and one row make cells 416 high. Index 2 falls into row 1 and so starts at 416,
    // the lower edge of the area.
    big->ChangeToExistLevel(QPVCZZNineCell::kFirstBlock, false, -1);
    EXPECT_EQ(big->m_ayButtonList[2]->m_rcDraw.top, 416); // beyond the capacity: below the area
}

TEST_F(NineCellFile, BadCountsAndMissingPartsGiveAnEmptyOrUnlaidGrid) {
    // Zero, negative, the largest 32-bit integer, text, and a number too large for 32 bits. None
    // may cause a division by zero or a wild rectangle: the cell is still read, but its rectangle
    // stays empty.
    const char* counts[] = {"0", "-3", "2147483647", "abc", "99999999999"};
    for (const char* c : counts) {
        auto m = Load(std::string("[NINECELL_SCREEN_SET]\nAcross=") + c +
                      "\nErect=3\n[NineBmp]\na=QPVCellSearch.png|a|1\n"
                      "[FirstNineCellBlock]\nReadLineList=QPVCellSearch.png\n");
        m->ChangeToExistLevel(QPVCZZNineCell::kFirstBlock, false, -1);
        ASSERT_EQ(m->m_ayButtonList.size(), 1u) << c;
        EXPECT_TRUE(QPVIsRectEmpty(&m->m_ayButtonList[0]->m_rcDraw)) << c;
        Draw(*m);
        // Even after drawing, a cell without a rectangle offers nothing to hit.
        EXPECT_FALSE(m->Click(1, {50, 50})) << c;
    }
    // No text, a section without entries, a list of bare separators, and bytes that are no
    // configuration at all must each give an empty grid that can still be drawn.
    for (const char* ini :
         {"", "[NineBmp]\n", "[FirstNineCellBlock]\nReadLineList=|||\n", "garbage\n\x01\x02"}) {
        auto m = Load(ini);
        m->ChangeToExistLevel(QPVCZZNineCell::kFirstBlock, true, -1);
        EXPECT_TRUE(m->m_ayButtonList.empty());
        Draw(*m);
    }
    auto missing = std::make_unique<QPVCZZNineCell>();
    // A path without a file behaves like an empty one.
    missing->SetCfgFilePath(documentsFile("none.ini"));
    missing->ChangeToExistLevel(QPVCZZNineCell::kFirstBlock, true, -1);
    EXPECT_TRUE(missing->m_ayButtonList.empty());
}

TEST_F(NineCellFile, HitAreasComeFromTheDrawingAndLiftRunsTheCellUnderIt) {
    auto m = Load(kGrid);
    std::vector<uint32_t> ran;
    // The runner replaces the real dispatch, so the test sees which number a lift would have
    // started.
    m->m_runner = [&](uint32_t id, const QPVNineCellItem&) { ran.push_back(id); };
    m->ChangeToExistLevel(QPVCZZNineCell::kFirstBlock, false, -1);
    Draw(*m);
    // An image-less cell is the cell less 15 x 30, centred.
    const QPVCVraRect noImage = m->m_ayButtonList[4]->m_rcImgDraw;
    EXPECT_EQ(noImage.right - noImage.left, 106 - 15);
    EXPECT_EQ(noImage.bottom - noImage.top, 138 - 30);
    const QPVCVraRect r = m->m_ayButtonList[0]->m_rcImgDraw;
    // The first argument is 1 for a press and 2 for a lift. A press on a cell returns true and
    // sets the focus to its index.
    EXPECT_TRUE(m->Click(1, {r.left, r.top})); // edges count
    EXPECT_EQ(m->m_nFocus, 0);
    EXPECT_FALSE(m->Click(2, {r.right, r.bottom}));
    // The cell runs about 0.05 seconds after the lift: not yet at 0.049, but done at 0.051. The
    // focus is gone by then.
    advance(0.049);
    EXPECT_TRUE(ran.empty());
    advance(0.002);
    EXPECT_EQ(ran, std::vector<uint32_t>{3406});
    EXPECT_EQ(m->m_nFocus, -1);
    // Lifting over no cell runs nothing; a cell with number 0 runs nothing.
    EXPECT_FALSE(m->Click(2, {319, 415}));
    const QPVCVraRect zero = m->m_ayButtonList[1]->m_rcImgDraw;
    m->Click(2, {zero.left + 1, zero.top + 1});
    // Far longer than the delay, so a run started by either lift would have been counted.
    advance(1);
    EXPECT_EQ(ran.size(), 1u);
}

TEST_F(NineCellFile, LevelsAndBack) {
    auto m = Load(kGrid);
    std::vector<std::pair<std::string, bool>> levels;
    // Records each change as title and whether the level is below the first block; a dash marks a
    // level without a title.
    m->m_levelChanged = [&](const std::optional<std::string>& t, bool below) {
        levels.emplace_back(t.value_or("-"), below);
    };
    m->ChangeToExistLevel(QPVCZZNineCell::kFirstBlock, true, -1);
    m->ChangeToExistLevel("Wide", true, -1);
    EXPECT_EQ(m->m_ayHistory, (std::vector<std::string>{QPVCZZNineCell::kFirstBlock, "Wide"}));
    // Going back drops the last name from the history and loads the one before it, which reports
    // the change again.
    m->ReturnBack();
    EXPECT_EQ(m->m_ayHistory, std::vector<std::string>{QPVCZZNineCell::kFirstBlock});
    EXPECT_EQ(m->m_ayButtonList.size(), 9u);
    m->ReturnBack(); // nothing above the first block
    EXPECT_EQ(m->m_ayHistory.size(), 1u);
    // Three entries for four calls: the second ReturnBack found nothing above and reported no
    // change.
    EXPECT_EQ(levels, (std::vector<std::pair<std::string, bool>>{{"-", false}, {"宽", true}, {"-", false}}));

    std::string block;
    // The number is looked up in PageCellInfo, which says nothing about the block's contents.
    // Empty is found although it has no cells, so IsValidNineCell has to be asked as well.
    EXPECT_TRUE(m->FindFuctionIDCell(3705, block));
    EXPECT_EQ(block, "Empty");
    EXPECT_FALSE(m->IsValidNineCell("Empty"));
    EXPECT_FALSE(m->FindFuctionIDCell(3799, block));
}

TEST_F(HomeTest, HomeGridShowsTheFirstBlockAndRunsTappedCells) {
    // Has to come before StartHome, or the real screens would take these two kinds and the last
    // made page could not be inspected.
    Register({QPVCDisplayObject::kSearchKind, "QPVCustomerServiceCenter"});
    StartHome();
    ASSERT_TRUE(Home());
    EXPECT_EQ(Home()->title(), "鹿墨证券");
    EXPECT_FALSE(HasBackButton());
    EXPECT_EQ(Captions().size(), 12u);
    for (const char* caption : {"自选股", "综合排名", "行情板块", "证券交易", "系统设置"})
        EXPECT_TRUE(findText(caption)) << caption;
    const std::string path = snapshot("home_grid");
    EXPECT_FALSE(path.empty());

    TapCell("股票查询");
    ASSERT_EQ(TopKind(), QPVCDisplayObject::kSearchKind);
    // Popped without animation and drawn again, so the grid is on top with its hit areas in place
    // for the drag.
    g_navigationController->popViewControllerAnimated(false);
    display();

    // Press on one cell, slide onto another, lift: the second runs.
    drag(CellPoint("自选股"), CellPoint("系统设置"));
    // Longer than the delay of about 0.05 seconds between lifting and running.
    advance(0.06);
    ASSERT_EQ(TopKind(), "QPVCustomerServiceCenter");
    // The screen is told which cell opened it through the cell's own number.
    EXPECT_EQ(Last()->request.nFunction, 3429);
}

TEST_F(HomeTest, SubBlocksHaveABackButtonAndCellsGoAsCells) {
    RegisterQuotePages();
    StartHome();
    TapCell("行情板块");
    EXPECT_EQ(Home()->title(), "行情板块");
    EXPECT_TRUE(HasBackButton());
    EXPECT_EQ(Captions().front(), "上证A股");
    EXPECT_TRUE(findText("市场快讯"));
    snapshot("home_grid_market");

    // A ranking cell: the market of its parameter, as a cell of the grid.
    TapCell("上证A股");
    ASSERT_EQ(TopKind(), QPVCDisplayObject::kListKind);
    const Log& log = *Last()->log;
    // The log holds the market in decimal, so 0x1101 is looked for as 4353.
    EXPECT_NE(std::find(log.begin(), log.end(), "Report " + std::to_string(0x1101)), log.end());
    g_navigationController->popViewControllerAnimated(false);
    display();
    EXPECT_EQ(Home()->title(), "行情板块"); // coming back keeps the level

    // The back button climbs one level.
    tap(*TopScreen()->navigationItem().leftBarButtonItem()->customView());
    advance(0.5);
    display();
    EXPECT_EQ(Home()->title(), "鹿墨证券");
    EXPECT_FALSE(HasBackButton());
    EXPECT_EQ(Captions().size(), 12u);
}

TEST_F(HomeTest, BlackTheme) {
    // Set before StartHome, which reads the theme when it picks the tint of the bar.
    g_nQPVBlackTitle = 1;
    StartHome();
    EXPECT_TRUE(findText("自选股"));
    snapshot("home_grid_black");
}

TEST_F(HomeTest, TradingBlocksOpenThroughTheirNumbers) {
    StartHome();
    // The number reaches the home screen as a message, without a tap, and the grid changes level
    // in place.
    QPVUIBaseVCMsg::OnMsg(3701, {}, 0);
    display();
    EXPECT_EQ(Home()->title(), "证券交易");
    EXPECT_EQ(Captions().size(), 8u);
    // A number whose block is unknown or empty shows the first block.
    Home()->rootView()->ChangeToCellByID(3705);
    // Back at the twelve cells of the first block, which also puts the cell tapped next on the
    // screen.
    EXPECT_EQ(Captions().size(), 12u);
    TapCell("证券交易"); // 3700 without a fund: the securities block
    EXPECT_EQ(Home()->title(), "证券交易");
    TapCell("查询");
    EXPECT_EQ(Home()->title(), "查询");
    EXPECT_EQ(Captions().size(), 9u);
    // Leads to the block the user came from, not straight to the first one, since each level
    // opened is remembered.
    Home()->ReturnBack();
    EXPECT_EQ(Home()->title(), "证券交易");
}

} // namespace
