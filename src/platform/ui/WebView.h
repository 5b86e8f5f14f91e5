#pragma once
#include "platform/ui/ScrollView.h"

#include <memory>
#include <string>

namespace ui {

// A page of HTML shown in a scroll view. Only the text and its formatting are
// shown: nothing is fetched (no images, style sheets or frames from anywhere),
// no script runs, and links are not followed.
class WebView : public ScrollView {
public:
    explicit WebView(const Rect& frame = {});
    ~WebView() override;

    // `baseURL` is accepted for the screens' sake and not used: nothing is loaded.
    void loadHTMLString(const std::string& html, const std::string& baseURL = {});
    // The page as plain text (what a reader sees).
    std::string plainText() const;
    // Height of the laid-out page in points.
    float contentHeight() const;

    void setFrame(const Rect& frame) override;
    void layoutSubviews() override;

private:
    class Page;
    void relayout();
    std::shared_ptr<Page> m_page;
};

} // namespace ui
