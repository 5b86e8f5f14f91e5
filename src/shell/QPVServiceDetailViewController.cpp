/*
 * Shows a prepared HTML body in a transparent web view over a white page, and turns plain log text
 * into such a body. The body is loaded once, in viewDidLoad, so setListInfo has to be called
 * before the view loads.
 */
#include "shell/QPVServiceDetailViewController.h"

QPVServiceDetailViewController::QPVServiceDetailViewController(std::string nibName)
    : QPVUIBaseTitleVC(std::move(nibName)) {}

void QPVServiceDetailViewController::viewDidLoad() {
    QPVUIBaseTitleVC::viewDidLoad();
    m_webView = std::make_shared<ui::WebView>(ui::Rect(0, 20, 320, 396));
    m_webView->setBackgroundColor(gfx::Color::clear());
    m_webView->setOpaque(false);
    m_webView->loadHTMLString(m_listInfo);
    view()->addSubview(m_webView);
    view()->setBackgroundColor(gfx::Color::white());
}

std::string QPVServiceDetailViewController::EscapeHTML(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    // Works byte by byte; the bytes of multi-byte UTF-8 characters never equal these ASCII marks,
    // so they pass through unchanged.
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Escapes the pieces between markers and copies the markers as they are: "a<b<br>c" becomes
// "a&lt;b<br>c" inside the page. Escaping the whole log at once would turn the markers into
// visible text.
std::string QPVServiceDetailViewController::LogPage(const std::string& log) {
    static const std::string kMarker = "<br>";
    std::string body;
    std::size_t from = 0;
    for (std::size_t at = log.find(kMarker); at != std::string::npos; at = log.find(kMarker, from)) {
        body += EscapeHTML(log.substr(from, at - from));
        body += kMarker;
        from = at + kMarker.size();
    }
    body += EscapeHTML(log.substr(from));
    return "<html><body>" + body + "</body></html>";
}
