#pragma once
// What the quote views that host a message window share: making the one
// window (mode, menu id, stock, optional request, then the view), reaching
// the engine's window and page object, and drawing through the window. The
// window sees the view through a small bridge, so the engine's view
// interfaces do not mix with the UI kit's.
#include <cstdint>
#include <optional>

#include "quote/QPVCMsgWndView.h"
#include "chart/QPVCTechAnalysis.h"
#include "shell/QPVUIBaseView.h"

class QPVCMsgWnd;
class QPVCFenShiObj;

class QPVUIQuoteView : public QPVUIBaseView {
public:
    QPVUIQuoteView();
    ~QPVUIQuoteView() override;

    // The engine's window; null before the first NewDispObject.
    QPVCMsgWnd* Wnd() const;
    // The window's page object, when it has one.
    QPVCFenShiObj* PageObj() const;
    // The K-line pane of the page object, when it is one.
    QPVCTechAnalysis* TechPane() const;

    // Told by the list pane when rows arrived; by the K-line pane after a new visible range.
    virtual void LoadData() {}
    virtual void SetVCData() {}

protected:
    // Steps of making the window. Begin: nothing (null) when the view has one
    // already; else a new window with the quote manager, in `mode` when given.
    QPVCMsgWnd* BeginWindow(std::optional<int16_t> mode);
    void CreateWindow(QPVCMsgWnd& w, const QPVCVraRect& rc, uint32_t nMenuID);
    void RequestIfAsked(int nRefresh);
    void AttachView();
    // Draws the window into the current pass.
    void DrawWindow();

private:
    class Bridge : public QPVCMsgWndView, public QPVListDataView, public QPVKLineTitleView {
    public:
        explicit Bridge(QPVUIQuoteView& v) : m_view(v) {}
        void setNeedsDisplay() override;
        void setNeedsDisplayInRect(const QPVCVraRect& rect) override;
        void LoadData() override { m_view.LoadData(); }
        void SetVCData() override { m_view.SetVCData(); }

    private:
        QPVUIQuoteView& m_view;
    };
    Bridge m_bridge{*this};
};
