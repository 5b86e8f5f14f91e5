#pragma once
// A strip that hosts no window: its height is the room the quote pages
// leave for it below their charts.
#include "shell/QPVUIBaseView.h"

class QPVUIIndexReportView : public QPVUIBaseView {
public:
    void drawRect(const ui::Rect& rect) override;
};
