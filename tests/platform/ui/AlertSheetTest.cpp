// Alerts and action sheets as modal overlays: fixed button indexes, the
// queue of alerts, and a picker laid over a sheet as the choosers do.
#include "Kit2Fixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/PickerView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ui;

namespace {

struct Answers : AlertViewDelegate, ActionSheetDelegate {
    std::vector<std::string> log;
    void clickedButtonAtIndex(AlertView& a, int i) override {
        log.push_back("alert " + std::to_string(a.tag()) + " clicked " + std::to_string(i));
    }
    void didDismissWithButtonIndex(AlertView& a, int i) override {
        log.push_back("alert " + std::to_string(a.tag()) + " gone " + std::to_string(i));
    }
    void clickedButtonAtIndex(ActionSheet&, int i) override { log.push_back("sheet clicked " + std::to_string(i)); }
    void didDismissWithButtonIndex(ActionSheet&, int i) override { log.push_back("sheet gone " + std::to_string(i)); }
};

class AlertSheetTest : public Kit2Test {
protected:
    void tapButton(const AlertView& a, int i) { tap(centerInWindow(a.buttonFrameInWindow(i))); }
    void tapButton(const ActionSheet& s, int i) { tap(centerInWindow(s.buttonFrameInWindow(i))); }
};

TEST_F(AlertSheetTest, TwoAlertsQueueAndAreAnsweredInOrderByIndex) {
    Answers d;
    auto root = screen();
    int behind = 0;
    auto b = std::make_shared<Button>(Rect(0, 0, 320, 460));
    b->addTarget(ControlEventTouchUpInside, [&](Control&, const Event*) { ++behind; });
    root->addSubview(b);

    auto first = std::make_shared<AlertView>("系统提示", "第一个", &d, "确定", std::vector<std::string>{"取消"});
    first->setTag(1);
    auto second = std::make_shared<AlertView>("系统提示", "第二个", &d, "是", std::vector<std::string>{"否", "以后"});
    second->setTag(2);
    first->show();
    second->show();
    first.reset(); // shown boxes keep themselves
    auto shownFirst = AlertView::visibleAlert();
    ASSERT_TRUE(shownFirst);
    EXPECT_EQ(shownFirst->tag(), 1);
    EXPECT_EQ(AlertView::queuedAlerts().size(), 2u);
    EXPECT_TRUE(findText("第一个"));
    EXPECT_FALSE(findText("第二个"));
    EXPECT_FALSE(second->isVisible());

    // The screen behind is blocked; a tap off the buttons does nothing.
    tap(Point(160, 40));
    EXPECT_EQ(behind, 0);
    EXPECT_TRUE(d.log.empty());

    tapButton(*shownFirst, 1); // "取消"
    ASSERT_TRUE(second->isVisible());
    EXPECT_EQ(second->buttonTitleAtIndex(0), "是");
    EXPECT_EQ(second->cancelButtonIndex(), 0);
    tapButton(*second, 2); // "以后"
    EXPECT_EQ(d.log, (std::vector<std::string>{"alert 1 clicked 1", "alert 1 gone 1", "alert 2 clicked 2",
                                               "alert 2 gone 2"}));
    EXPECT_FALSE(AlertView::visibleAlert());
    tap(Point(160, 40));
    EXPECT_EQ(behind, 1) << "the screen takes touches again";
}

TEST_F(AlertSheetTest, AlertsAboveSheetsAndDelegateGoneMeansNoCall) {
    auto d = std::make_unique<Answers>();
    auto sheet = std::make_shared<ActionSheet>("选项", d.get(), "取消", "", std::vector<std::string>{"一", "二"});
    EXPECT_EQ(sheet->cancelButtonIndex(), 2);
    sheet->showInView(nullptr);
    auto alert = std::make_shared<AlertView>("系统提示", "网络中断", d.get(), "确定");
    alert->show();
    // The alert covers the sheet: a tap on the sheet's button goes nowhere.
    tapButton(*sheet, 0);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(d->log.empty());
    d.reset(); // the screen went away with its boxes up
    tapButton(*alert, 0);
    EXPECT_FALSE(alert->isVisible());
    tapButton(*sheet, 1);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_TRUE(ActionSheet::visibleSheets().empty());
}

// What the list chooser builds: four blank buttons to make room for a wheel,
// then "确定" and "取消", the wheel at (0, 33) 320 x 220 in the sheet.
class Chooser : public ActionSheetDelegate, public PickerViewDataSource, public PickerViewDelegate {
public:
    std::vector<std::string> rows{"上海", "深圳", "北京", "广州", "杭州", "南京", "成都", "武汉"};
    std::vector<std::string> log;
    std::shared_ptr<ActionSheet> sheet;
    std::shared_ptr<PickerView> wheel;
    int blanks[4] = {};
    int ok = -1, cancel = -1;

    void open() {
        sheet = std::make_shared<ActionSheet>("  ", this);
        for (int& b : blanks)
            b = sheet->addButtonWithTitle("");
        ok = sheet->addButtonWithTitle("确定");
        cancel = sheet->addButtonWithTitle("取消");
        sheet->setCancelButtonIndex(cancel);
        wheel = std::make_shared<PickerView>(Rect(0, 33, 320, 220));
        wheel->setDataSource(this);
        wheel->setDelegate(this);
        wheel->setShowsSelectionIndicator(true);
        sheet->addSubview(wheel);
        sheet->showInView(nullptr);
    }
    void clickedButtonAtIndex(ActionSheet&, int i) override {
        log.push_back(std::to_string(i) + ":" + (i == ok ? rows[std::size_t(wheel->selectedRowInComponent(0))] : ""));
    }
    int numberOfComponentsInPickerView(PickerView&) override { return 1; }
    int numberOfRowsInComponent(PickerView&, int) override { return int(rows.size()); }
    std::string titleForRow(PickerView&, int r, int) override { return rows[std::size_t(r)]; }
};

TEST_F(AlertSheetTest, SheetHostsAPickerAndKeepsItsButtonIndexes) {
    Chooser c;
    c.open();
    EXPECT_EQ((std::vector<int>{c.blanks[0], c.blanks[1], c.blanks[2], c.blanks[3]}), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(c.ok, 4);
    EXPECT_EQ(c.cancel, 5);
    ASSERT_TRUE(c.sheet->isVisible());
    // The wheel lies over the title's edge and exactly over the four blank slots.
    Rect sheetFrame = c.sheet->frame();
    EXPECT_FLOAT_EQ(sheetFrame.maxY(), 480);
    EXPECT_EQ(c.wheel->convertRectToView(c.wheel->bounds(), nullptr),
              Rect(0, sheetFrame.y() + 33, 320, 220));
    Rect ok = c.sheet->buttonFrameInWindow(4);
    EXPECT_GE(ok.minY(), sheetFrame.y() + 33 + 220);
    for (int i = 0; i < 4; ++i) {
        Rect blank = c.sheet->buttonFrameInWindow(i);
        EXPECT_GE(blank.minY(), sheetFrame.y() + 33);
        EXPECT_LE(blank.maxY(), sheetFrame.y() + 33 + 220);
    }
    // A tap on a blank slot reaches the wheel, not the sheet.
    tap(centerInWindow(c.sheet->buttonFrameInWindow(3)));
    EXPECT_TRUE(c.log.empty());
    EXPECT_TRUE(c.sheet->isVisible());

    // Choose by dragging the wheel inside the sheet, then "确定".
    Rect w = c.wheel->convertRectToView(c.wheel->bounds(), nullptr);
    int before = c.wheel->selectedRowInComponent(0);
    Point mid(w.midX(), w.midY());
    drag(mid, Point(mid.x, mid.y - 2 * PickerView::kDefaultRowHeight), 8);
    int chosen = c.wheel->selectedRowInComponent(0);
    EXPECT_EQ(chosen, before + 2);
    EXPECT_TRUE(findText("确定"));
    snapshot("kit2_sheet_with_picker");
    tap(centerInWindow(ok));
    EXPECT_EQ(c.log, std::vector<std::string>{"4:" + c.rows[std::size_t(chosen)]});
    EXPECT_FALSE(c.sheet->isVisible());

    // "取消" keeps index 5.
    Chooser again;
    again.open();
    tap(centerInWindow(again.sheet->buttonFrameInWindow(5)));
    EXPECT_EQ(again.log, std::vector<std::string>{"5:"});
}

TEST_F(AlertSheetTest, ProgrammaticDismissalAndStaleWindows) {
    Answers d;
    auto a = std::make_shared<AlertView>("t", "m", &d, "确定");
    a->setTag(7);
    a->show();
    a->dismissWithClickedButtonIndex(0, false);
    EXPECT_EQ(d.log, std::vector<std::string>{"alert 7 gone 0"}) << "a dismissal is not a click";
    a->dismissWithClickedButtonIndex(0, false);
    EXPECT_EQ(d.log.size(), 1u);

    // A box left up in a window that closes goes with it.
    auto b = std::make_shared<AlertView>("t", "left over", nullptr, "确定");
    b->show();
    auto other = std::make_shared<Window>();
    other->makeKeyAndVisible();
    std::weak_ptr<View> weakWindow = windowPtr();
    auto c = std::make_shared<AlertView>("t", "next", nullptr, "确定");
    c->show();
    EXPECT_FALSE(c->isVisible()) << "waits behind the first";
    ASSERT_FALSE(weakWindow.expired());
    AlertView::resetAll();
    c->show();
    EXPECT_TRUE(c->isVisible());
    EXPECT_EQ(c->window(), other.get());
}

} // namespace

namespace {
// A menu that is a view of its screen and the delegate of its sheet and of
// its confirmation box, and that takes itself away when answered: only its
// superview owns it.
class SelfRemovingMenu : public View, public ActionSheetDelegate, public AlertViewDelegate {
public:
    SelfRemovingMenu(std::vector<std::string>* log) : View(Rect(0, 20, 320, 460)), m_log(log) {}
    ~SelfRemovingMenu() override { m_log->push_back("menu released"); }
    void clickedButtonAtIndex(ActionSheet&, int i) override {
        removeFromSuperview();
        // Still alive for the rest of its own call.
        m_chosen = i;
        m_log->push_back("sheet chose " + std::to_string(m_chosen));
    }
    void clickedButtonAtIndex(AlertView&, int i) override {
        removeFromSuperview();
        m_chosen = i;
        m_log->push_back("alert chose " + std::to_string(m_chosen));
    }

private:
    std::vector<std::string>* m_log;
    int m_chosen = -1;
};
} // namespace

TEST_F(AlertSheetTest, ADelegateThatRemovesItselfInItsCallbackLivesToTheEndOfTheCall) {
    std::vector<std::string> log;
    {
        auto menu = std::make_shared<SelfRemovingMenu>(&log);
        window().addSubview(menu);
        auto sheet = std::make_shared<ActionSheet>("菜单", menu.get(), "取消");
        sheet->addButtonWithTitle("加入自选");
        sheet->showInView(menu.get());
        menu.reset();
        tapButton(*sheet, 0);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"sheet chose 0", "menu released"}));
    log.clear();
    {
        auto menu = std::make_shared<SelfRemovingMenu>(&log);
        window().addSubview(menu);
        auto box = std::make_shared<AlertView>("提示", "确定删除？", menu.get(), "取消",
                                               std::vector<std::string>{"确定"});
        box->show();
        menu.reset();
        tapButton(*box, 1);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"alert chose 1", "menu released"}));
}
