#pragma once
// What the message window needs of the things around it: the on-screen view
// it redraws (and tells that list data arrived), the start page of the list
// screens, and the one sink the shell installs for page events and the busy
// indicator. Tests install recording ones.
#include <cstdint>
#include <optional>

#include "base/QPVCVraRect.h"
#include "base/QPVReportInfo.h"
#include "protocol/QPVhqstruct.h"

// The view a message window draws into.
class QPVCMsgWndView {
public:
    virtual ~QPVCMsgWndView() = default;
    virtual void setNeedsDisplay() = 0;
    virtual void setNeedsDisplayInRect(const QPVCVraRect& rect) = 0;
};

// A list view that reloads the prepared page when the list pane says data
// arrived; a view that is not one is simply not told.
class QPVListDataView {
public:
    virtual ~QPVListDataView() = default;
    virtual void LoadData() = 0;
};

// Where page events and the busy indicator go: the shell hands them to the
// dispatcher and the top screen, whatever screen that is.
class QPVPageEventSink {
public:
    virtual ~QPVPageEventSink() = default;
    // A pointer in wParam is valid only during the call.
    virtual void OnBackMsg(uint16_t nCode, std::uintptr_t wParam, std::intptr_t lParam) = 0;
    virtual void StarProcess() = 0;
    virtual void StopProcess() = 0;
};

// The display object of the shell: it knows the current list screen and
// gives the previous or next stock of its list (nothing without one, or at
// the list's ends).
class QPVDisplayObject {
public:
    virtual ~QPVDisplayObject() = default;
    virtual std::optional<StockUserInfo> GetPreviousStock(const StockUserInfo* pStock) = 0;
    virtual std::optional<StockUserInfo> GetNextStock(const StockUserInfo* pStock) = 0;
};

// The start page of the list screens.
struct StartPageSet {
    int32_t m_nID = 0;
    int16_t m_nPageType = 1;
    int16_t m_nRadioSel = 1;
    QPVReportInfo m_riReportInfo;
};

// Page events a message window passes up.
enum : uint16_t {
    QPV_BACK_OPEN_STOCK = 3401,
    QPV_BACK_REALINFO_LIST = 3450,
    QPV_BACK_REALINFO_TEXT = 3451,
    QPV_BACK_LOCAL_NEIGHBOUR = 3441,
    QPV_BACK_SERVER_NEIGHBOUR = 3460,
    QPV_BACK_SWIPE_RIGHT = 3597,
    QPV_BACK_SWIPE_LEFT = 3598,
    QPV_BACK_DATA_ARRIVED = 3599,
    QPV_BACK_PRICE_TAPPED = 3813,
};
