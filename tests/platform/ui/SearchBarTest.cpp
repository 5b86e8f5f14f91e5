// The search bar as a table's header: typing, Return, the clear and cancel
// buttons, and what its delegate hears.
#include "platform/testing/UiTest.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ui;

namespace {

// A screen of hits under a search bar: it filters on every change, and
// Cancel empties the text and puts the keyboard away.
class Finder : public TableViewDataSource, public SearchBarDelegate {
public:
    // Three of these start with "60" and two with "600", so each typed digit can be seen to narrow
    // the list.
    std::vector<std::string> all{"600000", "600036", "601398", "000001"};
    std::vector<std::string> hits;
    std::vector<std::string> log;
    // The test sets table and bar before it makes this object the bar's delegate, because
    // textDidChange uses both without a null check.
    std::shared_ptr<TableView> table;
    std::shared_ptr<SearchBar> bar;

    int numberOfRowsInSection(TableView&, int) override { return int(hits.size()); }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, const IndexPath& ip) override {
        auto cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "hit");
        cell->textLabel().setText(hits[std::size_t(ip.row)]);
        return cell;
    }
    void textDidChange(SearchBar&, const std::string& text) override {
        log.push_back("change " + text);
        // The hits are rebuilt from the full list on each change, so a shorter prefix brings codes
        // back. The reload comes last because the cells index into hits.
        hits.clear();
        if (text.empty())
            bar->resignFirstResponder();
        else
            for (auto& c : all)
                if (c.rfind(text, 0) == 0)
                    hits.push_back(c);
        table->reloadData();
    }
    void searchBarTextDidBeginEditing(SearchBar&) override { log.push_back("begin"); }
    void searchBarTextDidEndEditing(SearchBar&) override { log.push_back("end"); }
    void searchBarSearchButtonClicked(SearchBar& b) override {
        log.push_back("search");
        // Giving up the keyboard here is what puts "end" after "search" in the log.
        b.resignFirstResponder();
    }
    void searchBarCancelButtonClicked(SearchBar& b) override {
        log.push_back("cancel");
        b.setText("");
        b.resignFirstResponder();
        // Setting the text from code reports no change, so textDidChange does not run and the list
        // has to be emptied and reloaded here.
        hits.clear();
        table->reloadData();
    }
};

class SearchBarTest : public qpvtest::UiTest {};

} // namespace

TEST_F(SearchBarTest, AsATableHeaderItFiltersOnTypingAndAnswersSearchAndCancel) {
    Finder f;
    f.table = std::make_shared<TableView>(Rect(0, 20, 320, 460));
    f.table->setBackgroundColor(View::viewFlipsideBackgroundColor());
    f.bar = std::make_shared<SearchBar>(Rect(0, 0, 320, 44));
    f.bar->setPlaceholder("搜索股票...");
    f.bar->setBarStyle(BarStyle::Black);
    f.bar->setShowsCancelButton(true);
    f.bar->setAutocorrectionType(TextAutocorrectionType::No);
    f.bar->setAutocapitalizationType(TextAutocapitalizationType::None);
    f.bar->setDelegate(&f);
    f.table->setTableHeaderView(f.bar);
    f.table->setDataSource(&f);
    window().addSubview(f.table);
    display();
    EXPECT_TRUE(findText("搜索股票..."));
    EXPECT_TRUE(findText("取消"));
    // The field leaves room for the cancel button.
    ASSERT_NE(f.bar->cancelButton(), nullptr);
    EXPECT_LT(f.bar->textField().frame().maxX(), f.bar->cancelButton()->frame().minX());

    tap(f.bar->textField());
    ASSERT_TRUE(f.bar->isEditing());
    // Each character is its own change, which is why the log below has "change 6" before "change
    // 60".
    typeText("60");
    EXPECT_EQ(f.hits, (std::vector<std::string>{"600000", "600036", "601398"}));
    typeText("0");
    EXPECT_TRUE(findText("600036"));
    EXPECT_FALSE(findText("601398"));
    snapshot("kit_search_bar");
    pressKey(Key::Return);
    EXPECT_FALSE(f.bar->isEditing());
    EXPECT_EQ(f.log, (std::vector<std::string>{"begin", "change 6", "change 60", "change 600", "search", "end"}));

    // Backspacing to nothing puts the keyboard away; Cancel empties the text.
    f.log.clear();
    tap(f.bar->textField());
    // Three presses for the three characters. The last one reports an empty text, and Finder
    // resigns from inside that callback, so "end" follows "change " directly.
    for (int i = 0; i < 3; ++i)
        pressKey(Key::Backspace);
    EXPECT_FALSE(f.bar->isEditing());
    EXPECT_EQ(f.log, (std::vector<std::string>{"begin", "change 60", "change 6", "change ", "end"}));
    f.bar->setText("601");
    // Cleared after the text is set, so that the log holds the effect of the cancel tap alone.
    f.log.clear();
    tapText("取消");
    // There is no "end" because the field was not being edited when the button was tapped.
    EXPECT_EQ(f.log, std::vector<std::string>{"cancel"});
    EXPECT_EQ(f.bar->text(), "");
    EXPECT_TRUE(findText("搜索股票..."));
}
