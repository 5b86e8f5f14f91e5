// Text pages: HTML shown as text in a scroll view; nothing runs, nothing is fetched.
#include "Kit2Fixture.h"
#include "platform/ui/WebView.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace ui;

namespace {

class WebViewTest : public Kit2Test {};

TEST_F(WebViewTest, ShowsTheTextAndScrollsLongPages) {
    auto web = std::make_shared<WebView>(Rect(0, 0, 320, 416));
    screen()->addSubview(web);
    std::string html = "<html><body><h3>客户服务</h3><p>服务热线：<b>95555</b></p>";
    // Forty paragraphs make the page taller than the 416-point view. Paragraph 39 therefore starts
    // out of sight, and the drags below have something to scroll.
    for (int i = 0; i < 40; ++i)
        html += "<p>第" + std::to_string(i) + "条</p>";
    html += "</body></html>";
    web->loadHTMLString(html);
    display();
    // The bold tag splits this line in the markup, so the match holds only if the plain text joins
    // both runs with no gap.
    EXPECT_NE(web->plainText().find("服务热线：95555"), std::string::npos);
    ASSERT_TRUE(findText("客户服务"));
    EXPECT_FALSE(findText("第39条")) << "below the fold";
    EXPECT_GT(web->contentHeight(), 416);
    // The finger travels from y 400 up to y 40, which moves the content up and makes the offset
    // grow.
    drag(Point(160, 400), Point(160, 40), 10);
    drag(Point(160, 400), Point(160, 40), 10);
    drag(Point(160, 400), Point(160, 40), 10);
    drag(Point(160, 400), Point(160, 40), 10);
    EXPECT_GT(web->contentOffset().y, 0);
    // Reloading starts at the top again.
    web->loadHTMLString("<p>新页</p>");
    EXPECT_FLOAT_EQ(web->contentOffset().y, 0);
    EXPECT_TRUE(findText("新页"));
}

TEST_F(WebViewTest, NoScriptsNoFetchesNoLinks) {
    // A local file the page names as an image: it must not be read.
    std::string img = documentsFile("secret.png");
    std::ofstream(img) << "not really an image";
    auto web = std::make_shared<WebView>(Rect(0, 0, 320, 416));
    screen()->addSubview(web);
    web->loadHTMLString("<p>前</p><script>document.write('脚本')</script><img src=\"file://" + img +
                        "\" width=100 height=100><p><a href=\"tel:95555\">拨打</a></p>");
    display();
    EXPECT_EQ(web->plainText().find("脚本"), std::string::npos);
    auto link = findText("拨打");
    ASSERT_TRUE(link);
    bool opened = false;
    // The handler sets the captured flag and returns it, so any attempt to open an address leaves
    // a trace.
    Application::shared().setOpenURLHandler([&](const std::string&) { return opened = true; });
    // The tap lands in the middle of the drawn link words, where a live link would react.
    tap(Point(link->rect.midX(), link->rect.midY()));
    EXPECT_FALSE(opened);
}

} // namespace
