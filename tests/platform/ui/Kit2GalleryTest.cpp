// Tables, pickers, bars, alerts, sheets and a web page in the two themes of
// the system, written as PNG snapshots for a person to look at.
#include "Kit2Fixture.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/WebView.h"

#include <gtest/gtest.h>


using namespace ui;

namespace {

// Draws the larger controls in a dark and a light run, saving a picture at each stage and looking
// up a few texts to show that the content arrived. One object supplies the rows, headers and wheel
// titles for both tables and both plain pickers, and its theme flag is set before any of them is
// drawn. The first test moves through one navigation stack: a grouped table, the same table in
// editing, a second screen of wheels and web text, then sheets and an alert on top. The second
// test lays out named images in rows below a search bar.
class Content : public TableViewDataSource, public TableViewDelegate, public PickerViewDataSource,
                public PickerViewDelegate {
public:
    // Read when a header view is built, so it has to match the run before a table first asks for
    // its headers.
    bool black = true;
    int numberOfSectionsInTableView(TableView&) override { return 2; }
    int numberOfRowsInSection(TableView&, int s) override { return s == 0 ? 3 : 4; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& t, const IndexPath& ip) override {
        // A recycled cell may still carry another row's texts and accessory, so all of them are
        // set again below. Cells under "g" are all made as Value1, the style whose detail label is
        // used here.
        auto c = t.dequeueReusableCellWithIdentifier("g");
        if (!c)
            c = std::make_shared<TableViewCell>(TableViewCellStyle::Value1, "g");
        static const char* names[] = {"分时K线设置", "网络选择", "报价排名设置", "颜色设置"};
        // Section 0 takes names 0 to 2. Section 1 starts at 3 and wraps: its row 1 gives (3 + 1) %
        // 4 = 0.
        c->textLabel().setText(names[(ip.section * 3 + ip.row) % 4]);
        c->detailTextLabel()->setText(std::to_string(ip.row * 5));
        c->setAccessoryType(TableViewCellAccessoryType(ip.row % 4));
        return c;
    }
    std::string titleForHeaderInSection(TableView&, int s) override { return s ? "端口地址" : ""; }
    std::shared_ptr<View> viewForHeaderInSection(TableView&, int s) override {
        if (s)
            return nullptr;
        auto v = std::make_shared<View>(Rect(0, 0, 320, 34));
        auto l = std::make_shared<Label>(Rect(20, 0, 280, 34));
        l->setText("服务器地址");
        l->setFont(gfx::Font::boldSystemFont(20));
        l->setTextColor(black ? gfx::Color::white() : gfx::Color::fromRGB255(10, 10, 10));
        v->addSubview(l);
        return v;
    }
    // The 34 matches the header view built above for section 0. Section 1 supplies only a title
    // and returns -1, and EveryControl checks that this title still appears.
    float heightForHeaderInSection(TableView&, int s) override { return s ? -1 : 34; }
    int numberOfComponentsInPickerView(PickerView&) override { return 1; }
    int numberOfRowsInComponent(PickerView&, int) override { return 6; }
    std::string titleForRow(PickerView&, int r, int) override {
        // The index goes in unchecked, so this array must have at least as many entries as
        // numberOfRowsInComponent reports, here 6.
        static const char* rows[] = {"上海证券", "深圳证券", "北京", "广州", "杭州", "成都"};
        return rows[r];
    }
};

class Kit2GalleryTest : public Kit2Test, public ::testing::WithParamInterface<bool> {
protected:
    gfx::Color background(bool black) {
        return black ? gfx::Color::fromRGB255(0x1D, 0x1D, 0x1D) : gfx::Color::fromRGB255(0xF5, 0xF5, 0xF5);
    }
    // A failed ASSERT returns only from this helper, so the calling test goes on to its other
    // pictures. Reading the file back shows that it decodes as an image.
    void check(const std::string& name) {
        std::string path = snapshot(name);
        ASSERT_FALSE(path.empty());
        gfx::Image img = gfx::Image::fromFile(path);
        EXPECT_FALSE(img.isNull());
    }
};

TEST_P(Kit2GalleryTest, EveryControl) {
    const bool black = GetParam();
    const std::string theme = black ? "black" : "white";
    Content content;
    content.black = black;

    // A settings screen: grouped table under a navigation bar, a toolbar below.
    auto home = std::make_shared<ViewController>();
    home->setTitle("首页");
    auto screenVc = std::make_shared<ViewController>();
    screenVc->setTitle("行情设置");
    auto nav = std::make_shared<NavigationController>(home);
    nav->navigationBar().setBarStyle(black ? BarStyle::Black : BarStyle::Default);
    window().addSubview(nav->view());
    // Pushed without animation, like the later screen, so that the picture shows the settled state
    // and not a transition.
    nav->pushViewController(screenVc, false);
    screenVc->navigationItem().setRightBarButtonItem(BarButtonItem::withSystemItem(BarButtonSystemItem::Save));
    auto& v = *screenVc->view();
    v.setBackgroundColor(background(black));
    auto table = std::make_shared<TableView>(Rect(0, 0, 320, 372), TableViewStyle::Grouped);
    table->setDataSource(&content);
    table->setDelegate(&content);
    v.addSubview(table);
    auto bar = std::make_shared<Toolbar>(Rect(0, 372, 320, 44));
    bar->setBarStyle(black ? BarStyle::Black : BarStyle::Default);
    auto ok = BarButtonItem::withTitle("确定", BarButtonItemStyle::Bordered);
    auto off = BarButtonItem::withTitle("取消", BarButtonItemStyle::Bordered);
    off->setEnabled(false);
    bar->setItems({ok, BarButtonItem::withSystemItem(BarButtonSystemItem::FlexibleSpace), off});
    v.addSubview(bar);
    display();
    table->selectRowAtIndexPath(IndexPath(1, 1), false, TableViewScrollPosition::None);
    EXPECT_TRUE(findText("服务器地址"));
    EXPECT_TRUE(findText("端口地址"));
    check("kit2_gallery_table_" + theme);

    // Editing: delete, insert and move controls, and a delete waiting for confirmation.
    table->setEditing(true, false);
    auto cell = table->cellForRowAtIndexPath(IndexPath(0, 1));
    Rect minus = cell->editingControlRect();
    // The control's rectangle is in the cell's coordinates while tap takes window ones; a null
    // target converts to the window. The tap is expected to ask for confirmation first.
    tap(cell->convertPointToView(Point(minus.midX(), minus.midY()), nullptr));
    EXPECT_TRUE(cell->showingDeleteConfirmation());
    check("kit2_gallery_table_editing_" + theme);
    table->setEditing(false, false);

    // Wheels and a page of text on a plain screen.
    auto other = std::make_shared<ViewController>();
    other->setTitle("选择");
    nav->pushViewController(other, false);
    auto& w = *other->view();
    w.setBackgroundColor(background(black));
    auto picker = std::make_shared<PickerView>(Rect(0, 0, 160, 180));
    picker->setDataSource(&content);
    picker->setDelegate(&content);
    picker->setShowsSelectionIndicator(true);
    picker->selectRow(1, 0, false);
    w.addSubview(picker);
    auto date = std::make_shared<DatePicker>(Rect(160, 0, 160, 180));
    date->setDatePickerMode(DatePickerMode::Date);
    // A fixed date, not the current one, keeps the picture the same from day to day.
    date->setDate(1718000000);
    w.addSubview(date);
    auto plain = std::make_shared<TableView>(Rect(0, 184, 320, 110), TableViewStyle::Plain);
    plain->setDataSource(&content);
    w.addSubview(plain);
    auto web = std::make_shared<WebView>(Rect(0, 298, 320, 118));
    web->loadHTMLString("<h4>关于</h4><p>客户服务热线 <b>95555</b>，<i>交易时间</i> 9:30-15:00。</p>");
    w.addSubview(web);
    display();
    EXPECT_TRUE(findText("深圳证券"));
    check("kit2_gallery_pickers_" + theme);

    // An action sheet carrying a picker, the way the choosers show it.
    auto sheet = std::make_shared<ActionSheet>("服务器地址选择", nullptr);
    // The untitled buttons take indexes 0 to 3, which puts the next two at 4 and 5. They make the
    // room that the wheel covers, from y = 33 to 253.
    for (int i = 0; i < 4; ++i)
        sheet->addButtonWithTitle("");
    sheet->addButtonWithTitle("确定");
    sheet->setCancelButtonIndex(sheet->addButtonWithTitle("取消"));
    sheet->setActionSheetStyle(black ? ActionSheetStyle::BlackOpaque : ActionSheetStyle::Default);
    auto wheel = std::make_shared<PickerView>(Rect(0, 33, 320, 220));
    wheel->setDataSource(&content);
    wheel->setDelegate(&content);
    wheel->setShowsSelectionIndicator(true);
    sheet->addSubview(wheel);
    sheet->showInView(&w);
    check("kit2_gallery_sheet_" + theme);
    // 5 is the cancel button's index. The sheet has to go now, or it would still be up in the next
    // picture.
    sheet->dismissWithClickedButtonIndex(5, false);

    // A plain sheet and, above it, an alert.
    auto menu = std::make_shared<ActionSheet>("  ", nullptr, "取消", "删除自选", std::vector<std::string>{"我的自选", "返回首页"});
    menu->setActionSheetStyle(black ? ActionSheetStyle::BlackTranslucent : ActionSheetStyle::Default);
    menu->showInView(&w);
    auto alert = std::make_shared<AlertView>("系统提示", "通信中断：本次通信可能中断，请重试。", nullptr, "确定",
                                             std::vector<std::string>{"取消"});
    // Neither the menu nor the alert is dismissed here, because the fixture's teardown resets both
    // kinds of box.
    alert->show();
    EXPECT_TRUE(findText("系统提示"));
    check("kit2_gallery_alert_" + theme);
}

// The shell's artwork as the screens show it, each image at its own size on
// the theme's background, under a search bar.
TEST_P(Kit2GalleryTest, ShellArtworkUnderASearchBar) {
    const bool black = GetParam();
    const std::string theme = black ? "black" : "white";
    auto page = std::make_shared<View>(Rect(0, 20, 320, 460));
    page->setBackgroundColor(background(black));
    window().addSubview(page);
    auto bar = std::make_shared<SearchBar>(Rect(0, 0, 320, 44));
    bar->setPlaceholder("搜索股票...");
    bar->setBarStyle(black ? BarStyle::Black : BarStyle::Default);
    bar->setShowsCancelButton(true);
    page->addSubview(bar);

    const std::vector<std::vector<std::string>> rows = {
        {black ? "QPVnavbarbg" : "QPVnavbarbgwhite"},
        {black ? "QPVnavbarbackbg" : "QPVnavbarbackbgwhite", black ? "QPVnavbarbackDownbg" : "QPVnavbarbackDownbgwhite",
         "QPVnavbarleftbg", "QPVnavbarleftDownbg", "QPVnavbarrightbg"},
        {"QPVnavbarrightDownbg", "QPVtoolbarBG", "QPVDialogButton2", "QPVBaseDetailLeft"},
        {"QPVSysSettingButton", "QPVServerSettingModify", "QPVServerSettingModify1"},
        {"QPVReportTitleBG"},
        {"QPVReportContentBG"},
        {"QPVReportUpBG", "QPVReportDownBG", "QPVTradeSelectAccount", "QPVTradeSelectAccount1", "QPVTradeValueUp",
         "QPVTradeValueUp1"},
        {"QPVcontrolBackgroud", "QPVdown", "QPVup", "QPVdelete", "QPVdelete_press", "QPVBaseTextFieldCmbBG"},
        {"QPVTableGroupCellSectionWhite"},
        {"QPVDefaultBackground", "QPVTradeBuySaleBG", "QPVTradeDateSelect", "QPVTradeDateSelectWhite",
         "QPVServerSetting"},
    };
    // Starts below the 44-high search bar plus a gap of 6, the gap also used between images and
    // between rows.
    float y = 50;
    for (const auto& row : rows) {
        float x = 4, h = 0;
        for (const auto& name : row) {
            gfx::Image img = gfx::Image::named(name + ".png");
            ASSERT_TRUE(img) << name;
            // Pattern tiles and page backgrounds show a patch of their pattern.
            const bool tile = name == "QPVDefaultBackground" || name == "QPVServerSetting" ||
                              name.rfind("QPVTradeDate", 0) == 0 || name == "QPVTradeBuySaleBG";
            // QPVServerSetting is matched in full so that the two QPVServerSettingModify images
            // keep their own size. Tiles are 56 square: the five in the last row start at 4, 66,
            // 128, 190 and 252 and end at 308, inside the page's 320.
            const Size s = tile ? Size(56, 56) : img.size();
            std::shared_ptr<View> v;
            if (tile) {
                v = std::make_shared<View>();
                v->setBackgroundPatternImage(img);
            } else {
                v = std::make_shared<ImageView>(img);
            }
            // The width stops at the page's right edge: an image 320 wide starting at x = 4 gets
            // 316. Since x then moves on by the uncut width, a list row must keep each start left
            // of 320.
            v->setFrame(Rect(x, y, std::min(s.width, 320 - x), s.height));
            page->addSubview(v);
            x += s.width + 6;
            h = std::max(h, s.height);
        }
        // The tallest image sets the step down, so none reaches into the next row.
        y += h + 6;
    }
    display();
    EXPECT_TRUE(findText("搜索股票..."));
    // Nothing in this test sets this word, so finding it shows that the search bar put up its own
    // cancel button.
    EXPECT_TRUE(findText("取消"));
    check("kit2_gallery_shell_artwork_" + theme);
}

// Each test above runs once per value. The generator names the runs Black and White in place of an
// index, and gtest needs those names to be unique.
INSTANTIATE_TEST_SUITE_P(Themes, Kit2GalleryTest, ::testing::Values(true, false),
                         [](const auto& p) { return p.param ? "Black" : "White"; });

} // namespace
