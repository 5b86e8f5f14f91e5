#pragma once
// A text page: a title and a body shown in a web view (no scripts, nothing
// fetched). The dispatcher opens it for the text pages 3432-3436, whose
// bodies are pages of the system, and for the log page 3595, whose text is
// shown escaped with only its line markers as breaks.
#include "platform/ui/WebView.h"
#include "shell/QPVUIBaseTitleVC.h"

#include <memory>
#include <string>

class QPVServiceDetailViewController : public QPVUIBaseTitleVC {
public:
    static constexpr const char* kKind = "QPVServiceDetailViewController";

    explicit QPVServiceDetailViewController(std::string nibName = {});

    void setListInfo(const std::string& body) { m_listInfo = body; }
    const std::string& listInfo() const { return m_listInfo; }
    void viewDidLoad() override;

    // Text made safe for a page: the five markup characters escaped.
    static std::string EscapeHTML(const std::string& text);
    // The log as a page: escaped, its "<br>" markers as the only breaks.
    static std::string LogPage(const std::string& log);

    std::shared_ptr<ui::WebView> m_webView;

private:
    std::string m_listInfo;
};
