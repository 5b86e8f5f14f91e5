#pragma once
#include "platform/ui/Control.h"

namespace ui {

// A row of dots, one per page, the current one bright. A tap left of the
// current dot goes back a page, right of it forward one, and sends
// ValueChanged; setting the page in code sends nothing.
class PageControl : public Control {
public:
    explicit PageControl(const Rect& frame = {});

    int numberOfPages() const { return m_pages; }
    void setNumberOfPages(int n);
    int currentPage() const { return m_current; }
    // Clamped to the pages there are.
    void setCurrentPage(int page);
    bool hidesForSinglePage() const { return m_hidesForSingle; }
    void setHidesForSinglePage(bool h);

    // Width and height the dots of `pages` pages need.
    static Size sizeForNumberOfPages(int pages);

    void drawRect(const Rect& rect) override;
    void endTrackingWithTouch(const Touch* touch, const Event* event) override;

    static constexpr float kDot = 7;
    static constexpr float kSpacing = 9;

private:
    // Left edge of the first dot, bounds coordinates.
    float firstDotX() const;
    int m_pages = 0;
    int m_current = 0;
    bool m_hidesForSingle = false;
};

} // namespace ui
