#pragma once
// What the quote views hand their screens, as typed records: a list view
// the prepared page of its list pane, the landscape K-line view the period
// and range text of its visible bars. A screen implements what it shows.
#include <string>

#include "platform/ui/Geometry.h"
#include "quote/QPVCReportBase.h"

class QPVUIReportView;
class QPVUIKLineHorView;

class QPVReportViewDelegate {
public:
    virtual ~QPVReportViewDelegate() = default;
    // The page is valid during the call only: copy what is kept.
    virtual void QPVUIBaseViewSetData(QPVUIReportView& view, const QPVReportGridPage& page) = 0;
};

class QPVKLineHorViewDelegate {
public:
    virtual ~QPVKLineHorViewDelegate() = default;
    virtual void QPVUIBaseViewSetData(QPVUIKLineHorView& view, const std::string& text) = 0;
};

// The fund and stock ranking list takes the list view's single taps itself.
class QPVReportTapTarget {
public:
    virtual ~QPVReportTapTarget() = default;
    virtual void OnMouseDown(ui::Point point) = 0;
};
