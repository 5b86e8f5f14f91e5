// The system list and the text pages, opened from the home grid and tapped.
#include "HomeFixture.h"

#include "base/QPVCMacFilePath.h"
#include "shell/QPVCustomerServiceCenter.h"
#include "shell/QPVReflashAndVChangeViewController.h"
#include "shell/QPVServiceDetailViewController.h"

#include <gtest/gtest.h>

using namespace shelltest;

namespace {

// List() and Page() give null when another kind of screen is on top, so asserting on them also
// checks which screen was opened.
class ServicePages : public HomeTest {
protected:
    QPVCustomerServiceCenter* List() { return dynamic_cast<QPVCustomerServiceCenter*>(TopScreen()); }
    QPVServiceDetailViewController* Page() {
        return dynamic_cast<QPVServiceDetailViewController*>(TopScreen());
    }
    // The setting is stored before InitStyle runs, so that the style is set up with the new value.
    void SetDebug(int on) {
        g_pDefStyle->m_pParam->SetDebugInfo(on);
        g_pDefStyle->InitStyle();
    }
    // Pops without animation, so the screen below is on top at once, and lays it out for the next
    // tap.
    void Back() {
        g_navigationController->popViewControllerAnimated(false);
        display();
    }
};

TEST_F(ServicePages, RowsFollowTheDebugSettingEachTimeTheListIsShown) {
    StartHome();
    TapCell("系统设置");
    ASSERT_TRUE(List());
    EXPECT_EQ(List()->title(), "系统设置");
    // Four entries fill the first rows; the table still has nine, the rest being blank.
    EXPECT_EQ(List()->m_pData->GetCount(), 4);
    EXPECT_EQ(List()->m_tableView->numberOfRowsInSection(0), 9);
    for (const char* row : {"版本信息", "行情设置", "服务器设置", "手工初始化"})
        EXPECT_TRUE(findText(row)) << row;
    EXPECT_FALSE(findText("查看日志"));
    snapshot("system_list");

    // An empty row does nothing.
    auto* list = List();
    // Rows are 43 points high, so y = 43 * 7 + 20 = 321 falls inside row 7, well past the four
    // filled ones.
    tap(list->m_tableView->convertPointToView(ui::Point(160, 43 * 7 + 20), nullptr));
    advance(0.5);
    EXPECT_EQ(List(), list);

    // The setting changes while the list is open; the new rows are looked for after leaving and
    // opening it again. The two extra entries take over blank rows, so the total stays nine.
    SetDebug(1);
    Back();
    TapCell("系统设置");
    EXPECT_EQ(List()->m_pData->GetCount(), 6);
    EXPECT_EQ(List()->m_tableView->numberOfRowsInSection(0), 9);
    EXPECT_TRUE(findText("清空日志"));
}

TEST_F(ServicePages, VersionRowOpensTheAboutTextAsAPage) {
    Register({"QPVSystermSettingViewController"});
    StartHome();
    TapCell("系统设置");
    ASSERT_TRUE(tapText("版本信息"));
    ASSERT_TRUE(Page());
    EXPECT_EQ(Page()->title(), "关于我们");
    const std::string& body = Page()->listInfo();
    // rfind from position 0 can match only at the start, which makes this a test of the prefix.
    EXPECT_EQ(body.rfind("<html><head><meta name=viewport content=width=320/></head><body>", 0), 0u);
    EXPECT_NE(body.find("<br>欢迎使用鹿墨证券移动行情交易系统。<br>"), std::string::npos);
    // The sentence is looked for twice: in the markup between its breaks, and in the text the web
    // view shows.
    EXPECT_NE(Page()->m_webView->plainText().find("欢迎使用鹿墨证券移动行情交易系统。"), std::string::npos);
    Back();
    ASSERT_TRUE(tapText("行情设置"));
    EXPECT_EQ(TopKind(), "QPVSystermSettingViewController");
}

TEST_F(ServicePages, TheLogIsShownAsTextWithOnlyItsMarkersAsBreaks) {
    StartHome();
    // Debug goes on before the list opens, because the log row is not listed without it.
    SetDebug(1);
    QPVCMacFilePath::WriteLog("<script>alert('x')</script> & <b>bold</b>");
    QPVCMacFilePath::WriteLog("second line");
    TapCell("系统设置");
    ASSERT_TRUE(tapText("查看日志"));
    ASSERT_TRUE(Page());
    EXPECT_EQ(Page()->title(), "日志信息");
    const std::string text = Page()->m_webView->plainText();
    EXPECT_NE(text.find("<script>alert('x')</script> & <b>bold</b>"), std::string::npos);
    // Each entry starts on a line of its own.
    const std::size_t first = text.find("</b>"), second = text.find("second line");
    // Both ends must be found before the text between the two entries is cut out and searched for
    // a line break.
    ASSERT_NE(second, std::string::npos);
    EXPECT_NE(text.substr(first, second - first).find('\n'), std::string::npos) << text;
    // Only the exact lower-case marker stays markup. The upper-case one, the quote and the
    // unfinished "<br" come out escaped.
    EXPECT_EQ(QPVServiceDetailViewController::LogPage("a<br>b<BR>c\"<br"),
              "<html><body>a<br>b&lt;BR&gt;c&quot;&lt;br</body></html>");
}

TEST(WaitingPage, ASpinnerInTheMiddle) {
    QPVReflashAndVChangeViewController page;
    page.performAction();
    ASSERT_TRUE(page.m_subActiveview);
    EXPECT_TRUE(page.m_subActiveview->isAnimating());
    // The centre is half of a 320 by 416 page.
    EXPECT_EQ(page.m_subActiveview->center(), ui::Point(160, 208));
}

} // namespace
