#pragma once
// The message window behind every quote view. This part holds what every pane
// shares through it: number texts with sign and colour, market units,
// decimals and hand sizes, minute index to clock time, the own-stock and
// recently viewed lists, the built-in index codes; and, on the instance, the
// number drawing forms, the chart font and the stock of creation. The page
// side (creation, layout, requests, answers, page events) extends this class.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/QPVCHqDataBuffer.h"
#include "base/QPVCVraRect.h"
#include "base/QPVCVraTime.h"
#include "comm/QPVCCommMsgBase.h"
#include "platform/core/IdRegistry.h"
#include "protocol/QPVhqstruct.h"
#include "quote/QPVCMsgWndView.h"
#include "quote/QPVStockTypeEx.h"

class QPVCBase;
class QPVCFenShiObj;
class QPVCNowAndTrace;
class QPVCReportBase;
class QPVCTraceBox;
class QPVCTraceBottomBox;
class QPVCJyDataParse;
class QPVCVraCDC;
struct RGBData;
namespace ui {
class AlertViewDelegate;
}

// The text shown for a value that does not exist: a blank and an em dash.
inline constexpr const char* szEmptyText = " \u2014";

// Bits of the display mask of the number texts.
enum : int32_t {
    QPV_MASK_NO_PLUS = 0x001,  // a value above the reference gets a blank, not "+"
    QPV_MASK_NO_MINUS = 0x002, // a value below the reference gets a blank, not "-"
    QPV_MASK_PERCENT = 0x004,  // "%" appended
    QPV_MASK_ZERO_BLANK = 0x008,
    QPV_MASK_ZERO_0 = 0x010,
    QPV_MASK_ZERO_1 = 0x020,
    QPV_MASK_ZERO_2 = 0x040,
    QPV_MASK_ZERO_3 = 0x080,
    QPV_MASK_ZERO_4 = 0x100,
    QPV_MASK_ZERO_BY_DECIMALS = 0x1F0, // all five: a zero with the value's own decimals
};

class QPVCMsgWnd : public QPVCCommMsgBase {
public:
    // Where the lists' messages go; by default the one-button message box.
    using Notifier = std::function<void(const char* szText)>;

    QPVCMsgWnd();
    ~QPVCMsgWnd() override;

    // ================================================================ instance
    // The current stock of the page container; null while there is none.
    virtual StockUserInfo* GetCurrentStock();

    // m_ChartFont from the display parameter "FONTNAME" ("Arial" without one).
    void InitChartFont();

    // Draws v as LongToString text at (x, y) and answers the drawn width (0
    // when the text is empty). cl -1 colours by rule: with mask 0x001 or
    // 0x002 by v against the reference, else by the text's sign; a given
    // colour draws an up arrow. The sign is drawn only with bDispAddSub;
    // bPre right-aligns (x moves left by the width + 1); nFlag 1 fills the
    // text's rectangle with the report background first. A price cell gets
    // the text's rectangle and its number.
    int DrawText(QPVCVraCDC* pDC, int32_t value, int32_t lClose, int32_t lUnit, int16_t nDecimal, int32_t x,
                 int32_t y, int32_t cl, bool bArrow, bool bShowText, bool bDispAddSub, bool bPre, int32_t nFlag,
                 int32_t lMask, ClickMaiMaiPrice* pRect);
    int DrawText(QPVCVraCDC* pDC, int32_t value, int32_t lClose, int32_t lUnit, int16_t nDecimal, int32_t x,
                 int32_t y, int32_t cl, bool bArrow, bool bShowText, bool bDispAddSub, bool bPre, int32_t nFlag,
                 int32_t lMask);
    int DrawText(QPVCVraCDC* pDC, int32_t value, int32_t lClose, int32_t lUnit, int16_t nDecimal, int32_t x,
                 int32_t y, int32_t cl, bool bArrow, bool bShowText, bool bDispAddSub, bool bPre, int32_t nFlag);

    // ================================================================ number to text
    // The text is written into the buffer, whose C string is answered ("" for
    // no buffer).
    //
    // Zero (v 0, or a unit of 0 or less): the zero text of the mask, no "%".
    // Otherwise the sign (by v against the reference, signed), then |v| / unit:
    // d < 0 as an integer zero-padded to -d places, d 0 as an integer, d > 0
    // with d decimals of the double quotient; then "%" with mask 0x004; then
    // CheckDataLen at 8.
    static const char* LongToString(int32_t value, int32_t lClose, int32_t lUnit, int16_t nDecimal,
                                    QPVCHqDataBuffer* buffer, int32_t lMask);
    static const char* LongToString(int32_t value, int32_t lClose, int32_t lUnit, int16_t nDecimal,
                                    QPVCHqDataBuffer* buffer);
    // Unsigned volumes: "+", " " or "-" by unsigned comparison; a zero value
    // or a unit of 0 or less gives " 0.00".
    static const char* LongToString2(uint32_t value, int32_t lClose, int32_t lUnit, int16_t nDecimal,
                                     QPVCHqDataBuffer* buffer);
    // The main form on a double (a unit of 0 counts as 1); with 0 decimals the
    // quotient is truncated, and a quotient that truncates to 0 gives one
    // blank (mask 0x008) or szEmptyText.
    static const char* LongToString3(double value, int32_t lClose, int32_t lUnit, int16_t nDecimal,
                                     QPVCHqDataBuffer* buffer, int32_t lMask);
    // Cuts a number longer than the width (negative: 8), never rounding: to
    // the width when the point stands before width - 1, else before the point.
    // Texts without a point, or starting with it, stay.
    static void CheckDataLen(QPVCHqDataBuffer* buffer, int32_t nLen);
    // The same rule on a text.
    static void CheckDataLen(std::string& text, int32_t nLen);

    // Draws a ready text, coloured by its first character ("+" up, "-" down,
    // else white), measured with the canvas font; bPre moves x left by the
    // width. Answers the width; 0 for a NULL or empty text.
    static int DrawText3(QPVCVraCDC* pDC, const char* szValue, int32_t x, int32_t y, int32_t cl, bool bArrow,
                         bool bShowText, bool bDispAddSub, bool bPre, int32_t nFlag);
    static int DrawText2(QPVCVraCDC* pDC, const QPVCHqDataBuffer* strValue, int32_t x, int32_t y, int32_t cl,
                         bool bArrow, bool bShowText, bool bDispAddSub, bool bPre, int32_t nFlag);

    // ================================================================ colours
    static uint32_t VraRGB(int32_t r, int32_t g, int32_t b);
    static uint32_t VraIntToRGB(const RGBData& rgb, int32_t r, int32_t g, int32_t b);
    static uint32_t VraIntToRGBInt(const RGBData& rgb, uint32_t cl);

    // ================================================================ market rules
    static int32_t GetStockPriceUnit(uint16_t nCodeType);
    static int16_t GetStockPriceDecimal(const CodeInfo* pCode, int32_t lPrevClose);
    // 3 or 2 by the code's first characters; -1 for any other code or NULL.
    static int16_t GetStockDecimal(const CodeInfo* pCode);
    static int16_t GetStockPriceDecimal2(uint16_t nCodeType, int32_t lPrevClose);
    static int32_t GetStockHand(uint16_t nCodeType, int16_t nHand);
    static int32_t GetStockHand2(const CodeInfo* pCode, int16_t nHand);
    // The hand size of a per-market real-time record of nLen bytes (a record
    // too short for its hand field counts as none).
    static int32_t GetStockHand3(const CodeInfo* pCode, const char* pData, std::size_t nLen);
    // Mode 0: the value; else the low 28 bits, negative when any of the top
    // four bits is set.
    static int32_t GetOutFundData(int32_t value, int32_t nMode);

    // ================================================================ time
    // The clock time (seconds since 1970, local time) of an intraday minute
    // index by the market block of the code type; 0 when it cannot be
    // computed. With bLast an index within the last ten minutes shows the close.
    static uint32_t GetTimer(uint16_t nCodeType, int32_t nCurTimePos, bool bLast);
    static QPVCVraTime GetTime(int32_t nYear, int32_t nMonth, int32_t nDay, int32_t nHour, int32_t nMin,
                               int32_t nSec, int32_t nDST);
    // The clock minute (minutes since midnight) of a minute index in a
    // market's sessions, or -1 beyond them.
    static int32_t SessionMinute(const StockType& type, int32_t nCurTimePos, bool bLast);

    // Market records of the disk-cache layout: 40 bytes of head (the entry
    // count at byte 32), then StockType entries. Each reads only inside the span.
    static bool GetStockType(std::span<const char> info, uint16_t cCodeType, StockType& out);
    // The session list of that entry; *nSize 11.
    static bool GetTypeTime(std::span<const char> info, uint16_t cCodeType, HqTypeTime (&times)[11],
                            int32_t* nSize);
    // 1 when the minute index falls into one of the sessions (the clock hour
    // and minute then go into tm when given), else 0.
    static int CalcDataTime(std::span<const char> info, struct tm* tm, uint16_t cCodeType, int32_t nCurTimePos,
                            bool bLast);

    // ================================================================ own-stock and recent lists
    // Two process-wide caches. The own-stock cache remembers which list it
    // holds and reloads for another; every change is saved at once.
    static QPVCHqDataBuffer GetUserStockListName(int32_t n);
    static int32_t GetUserStock(int32_t n, bool bRefresh);
    // Refills the list with the 6-character codes of own-stock list 0.
    static int32_t GetUserStockList(std::vector<QPVCHqDataBuffer>* ay);
    // -2 for NULL or code type 0; else the index of the stock in list n (last
    // match) or -1. Mode 1 reloads the list first.
    static int32_t FindUserStock(int32_t nMode, const StockUserInfo* pStock, int32_t n);
    static bool IsUserStock(const StockUserInfo* pStock, int32_t n);
    // 1 when added, 0 when already there (or no stock). A box tells the
    // user unless nPrompt is set.
    static int AddUserStock(int32_t nAny, const StockUserInfo* pStock, int32_t n, int32_t nPrompt);
    // Removes the stock when present (0), else adds it (1); -1 for no stock.
    static int AddDelUserStock(int32_t nAny, const StockUserInfo* pStock, int32_t n, int32_t nPrompt);
    // 1 when the stock swapped places with its neighbour (and was saved).
    static int MoveUserStockUpAndDown(const StockUserInfo* pStock, int32_t n, bool upOrdown);
    static void ClearUserStockList();
    // 1 when the recent list was changed and saved.
    static int AddRecentBrowse(const StockUserInfo* pStock, int32_t nMode);
    static int32_t GetRecentBrowseCount(bool bRefresh);
    static void ClearRecentList();
    // The cached lists as they stand (own stocks: of list UserStockCacheList()).
    static const std::vector<StockUserInfo>& UserStockCache();
    static int32_t UserStockCacheList();
    static const std::vector<StockUserInfo>& RecentCache();

    // ================================================================ index table and messages
    // Fills a zeroed record for a built-in index code (any case); 1, else 0.
    static int GetIndexStockInfo(const QPVCHqDataBuffer* pCode, StockUserInfo* pStock);
    static std::unique_ptr<StockUserInfo> GetStockUserInfo(const char* szCode);
    static void ShowMsg(const char* szMsg);
    static void ShowMsg(const char* szMsg, ui::AlertViewDelegate* pDelegate);
    static StockUserInfo* GetCode(const CodeInfo* pCode);

    // ================================================================ process
    static void SetNotifier(Notifier fn);
    // Empties both caches and restores the default notifier (test fixtures).
    static void ResetClassState();

    // ================================================================ fields
    // The stock given at creation.
    StockUserInfo m_pStock{};
    // The chart font's name (a 260-byte buffer).
    QPVCHqDataBuffer m_ChartFont;

    // ================================================================ page side (QPVCMsgWndPage.cpp)
    // The view, the page object, sending and the answer dispatch, the
    // window's own asks, the kept snapshot of the current stock for the
    // boxes, page events and the busy indicator.

    // Display modes (m_ShowNowAndTrace).
    bool ShowTrend() const { return m_ShowNowAndTrace == 0 || m_ShowNowAndTrace == 5; }
    bool ShowNow() const {
        return m_ShowNowAndTrace == 1 || m_ShowNowAndTrace == 2 || m_ShowNowAndTrace == 9;
    }
    bool ShowTrace() const { return m_ShowNowAndTrace == 1 || m_ShowNowAndTrace == 3; }
    bool ShowNowOrTrace() const { return ShowNow() || ShowTrace(); }
    bool ShowHistoryTrend() const { return m_ShowNowAndTrace == 5; }
    bool ShowSplit() const { return m_ShowNowAndTrace >= 6 && m_ShowNowAndTrace <= 9; }
    bool ShowHorizontal() const { return m_ShowNowAndTrace == 10; }
    bool ShowOutFund() const { return m_ShowNowAndTrace == 11; }
    void setM_ShowNowAndTrace(int16_t n) { m_ShowNowAndTrace = n; }

    // Facts of the shown page the boxes ask for. Neutral while the window has
    // no page container: no page, not the K-line page, no stock chart, no time.
    virtual bool HasPage() const { return m_pPrice != nullptr; }
    virtual bool IsTechPage() const;
    virtual bool IsFenShiPage() const;
    virtual bool IsReportPage() const;
    // Asked of the intraday page's price pane.
    virtual bool IsStockType(int32_t nKind) const;
    // The time text of the last intraday point, and the tick count of the intraday page.
    virtual std::string GetNewTime() const;
    virtual int32_t GetTraceCount() const;
    // The report grid of the page, when it shows one.
    virtual QPVCReportBase* GetReportPane() const;
    // The page container, and the cursor read-out box above the charts, the
    // bottom price box and the detail box, when the window has them.
    QPVCFenShiObj* GetFenShiObj() const;
    virtual QPVCTraceBox* GetTraceBox() const { return m_pTraceBox.get(); }
    virtual QPVCTraceBottomBox* GetTraceBottom() const { return m_pTraceBottom.get(); }
    virtual QPVCNowAndTrace* GetNowAndTrace() const { return m_pNowAndTrace.get(); }

    // ================================================================ hub (QPVCMsgWndHub.cpp)
    // What a quote view calls is virtual, so that shell tests can record it.

    // The page type of the menu id (2 K-line, 3 report, else 1), then the full
    // form. The F10 menu 2679 reaches its page through the page container.
    virtual int Create(const QPVCVraRect& rect, uint32_t nMenuID, const StockUserInfo* pStock, const char* pData,
                       int32_t nLen, int32_t nMask);
    // Makes the page container and, by mode, page type and "WANTHEAD", the
    // boxes; lays them out, hands the container the menu id and the initial
    // answer, and with mask 0 and a stock draws (or, outside a drawing pass,
    // asks the view to). Returns 0.
    int Create(const QPVCVraRect& rect, uint32_t nMenuID, const StockUserInfo* pStock, const char* pData,
               int32_t nLen, int32_t nMask, int32_t nType);
    static int32_t PageTypeOfMenu(uint32_t nMenuID);
    virtual void ChangeDCFontSize();
    // The menu id of an indicator, period or index-chart name; 0 for none.
    // Both spellings found in stored settings count: "VOL"/"VOLUME", "WR"/"W%R".
    virtual int32_t GetTechCmd(const std::string& name);
    void InitPenList();
    void DeletPenList();

    virtual void DrawSelf();
    void Draw(QPVCVraCDC* pDC, const QPVCVraRect& rect, const StockUserInfo* pStock);
    void DrawBack(QPVCVraCDC* pDC, const QPVCVraRect& rect);
    virtual void DrawBack();
    virtual void SetRect(const QPVCVraRect& rect);
    virtual void UpdateRect(const QPVCVraRect& rect, bool bForce);
    QPVCVraRect GetRect() const { return m_rect; }
    void DrawLog(const char* sz);

    // Touches, in integer points. The swipe code: 37 left, 39 right, 38
    // down, 40 up, 0 none.
    virtual int OnLButtonDown(uint32_t nFlags, QPVCVraPoint point);
    virtual int OnMouseMove(uint32_t nFlags, QPVCVraPoint point);
    virtual int OnTwoPointMove(QPVCVraPoint point1, QPVCVraPoint point2);
    virtual int OnLButtonUp(int32_t nCode, QPVCVraPoint point);
    virtual int OnLButtonDblClk(uint32_t nFlags, QPVCVraPoint point);

    virtual void OnMenuMsg(uint32_t nMenuID);
    virtual void OnMenuMsg(uint32_t nMenuID, const StockUserInfo* pStock);
    // Toggle between the intraday and the K-line page.
    virtual void OnTech();
    virtual void OnFenShi();
    virtual void SetStock(const StockUserInfo* pStock);
    virtual void SetCurrentStock(const StockUserInfo* pStock);
    // The neighbours in the report grid of the page container.
    const StockUserInfo* GetNextStock(const StockUserInfo* pStock) const;
    const StockUserInfo* GetPreviousStock(const StockUserInfo* pStock) const;
    StockUserInfo* GetPositionStock();

    // NULL asks for the current stock.
    virtual void RequestData(const StockUserInfo* pStock);
    virtual int GetRequestData(const StockUserInfo* pStock, int nPacketIndex,
                               std::vector<std::vector<char>>* ayReqData, std::vector<int32_t>* ayReqLen,
                               std::vector<const StockUserInfo*>* ayStock);
    // Mode 3 only: 1 the next page of ticks, 2 the previous one.
    virtual void RequestTrace(int32_t nDirection);
    // Drops the page container and the boxes; harmless a second time.
    virtual void CMsgWndRelease();

    // The display object that knows the current list screen (none: null).
    static void SetDisplayObject(std::shared_ptr<QPVDisplayObject> pObj);
    static QPVDisplayObject* GetDisplayObject();

    // Kept with an empty body or a constant result.
    void Default() {}
    void OnRecievedData(const char*, int32_t) {}
    void SetMagin() {}
    void OnKeyDown(uint32_t, uint32_t, uint32_t) {}
    void OnChar(uint32_t, uint32_t, uint32_t) {}
    void OnLogin() {}
    void OnBig() {}
    void OnExit() {}
    void OnDestroy() {}
    void ChangeBar(int32_t) {}
    void OpenStart() {}
    void OnCommDisconnect() {}
    void OnCommConnect() {}
    void StartAutoRefresh() {}
    void PopMenu(int32_t) {}
    void CheckItem() {}
    const char* GetReportMarketName(uint16_t, QPVCHqDataBuffer*) const { return nullptr; }
    StockUserInfo* GetStockUserInfo(const char*, uint16_t, int32_t) const { return nullptr; }
    int32_t GetDataTime(const void*, const void*, const void*) const { return 0; }
    int32_t GetBourseMinute(uint16_t, int32_t) const { return 0; }
    int32_t GetStockTotal(uint16_t) const { return 0; }
    int32_t GetStockBegin(uint16_t) const { return 0; }
    int32_t GetTempletData(const char*, const char*) const { return 1; }
    int32_t FindStockUserInfo(const char*, uint16_t, int32_t) const { return -1; }
    StockUserInfo* GetCodeFromPageType(int32_t) const { return nullptr; }

    // The title line (stock name and code), the whole rectangle last laid
    // out, the stock array and its active position.
    std::string m_Titlebuffer;
    QPVCVraRect m_rcWhole{0, 0, 0, 0};
    std::vector<StockUserInfo> m_psiInfo;
    int32_t m_nTotalStock = 0;
    int32_t m_nActivePos = 0;
    std::map<std::string, int32_t> m_TechMap;
    std::shared_ptr<QPVCVraCDC> m_vraCDC;
    std::shared_ptr<QPVCTraceBox> m_pTraceBox;
    std::shared_ptr<QPVCTraceBottomBox> m_pTraceBottom;
    std::shared_ptr<QPVCNowAndTrace> m_pNowAndTrace;

    void SetView(QPVCMsgWndView* pView) { m_pView = pView; }
    // Redraws the view: all of it for an empty rectangle.
    void RefreshCtrl(const QPVCVraRect& rect);
    // Passes a page event to the installed sink (only logged without one).
    void OnBackMsg(uint16_t nCode, std::uintptr_t wParam, std::intptr_t lParam);
    void StarProcess();
    void StopProcess();
    // The one sink of every window (the shell's; tests install a recording one).
    static void SetPageEventSink(std::shared_ptr<QPVPageEventSink> pSink);
    static QPVPageEventSink* GetPageEventSink();
    void SetAutoPushData(int32_t) {}

    // Through the quote manager, which keeps a copy while the channel is down.
    virtual int SendData(const char* pData, int32_t nLen);
    int SendMessage(uint32_t nMsg, std::uintptr_t wParam, std::intptr_t lParam);
    int OnSendData(std::uintptr_t wParam, std::intptr_t lParam);
    int OnCommNotify(QPVCJyDataParse* pParse, const CNI_General* pRecord) override;

    void RequestPrevStock(const StockUserInfo* pStock);
    void RequestNextStock(const StockUserInfo* pStock);
    void RequestCaiWuLiuTong(const StockUserInfo* pStock, int32_t nKey);
    void FindCode(const CodeInfo* pCode, int32_t nCmd);
    void SendEmptyAutoPush();
    // The 28-byte asks (empty, length untouched, for no stock).
    static std::vector<char> GetWinceFindStock(const StockUserInfo* pStock, int32_t nKey, int32_t nDirect,
                                               int32_t nPackIndex, int16_t* lRetrun);
    static std::vector<char> GetWinceFindNextStock(const StockUserInfo* pStock, int32_t nKey, int32_t nPackIndex,
                                                   int16_t* lRetrun);
    static std::vector<char> GetWinceFindPrevStock(const StockUserInfo* pStock, int32_t nKey, int32_t nPackIndex,
                                                   int16_t* lRetrun);
    static std::vector<char> GetCaiWuLiuTong(const StockUserInfo* pStock, int32_t nKey, int32_t nPackIndex,
                                             int16_t* lRetrun);
    static std::vector<char> GetEmptyAutoPush(int16_t* lRetrun);
    // The 28-byte locate ask of a code with the key of a page (0x0301 intraday, 0x040A K-line, else 0).
    std::vector<char> BuildFindCode(const CodeInfo* pCode) const;

    // The kept snapshot. A record of the code type's size is copied (zeroes for none).
    void SetShareRealTimeData(const ShareRealTimeData* pData, uint16_t nMarket);
    void SetStockOtherData(const StockOtherData* pData);
    void SetIndexNowData(const HqIndexRealTime* pData);
    // Copies the first min(count, 51) ticks of a tick answer of nLen bytes; NULL zeroes them all.
    void SetStockTraceData(const char* pAnswer, int32_t nLen);

    // The 32-bit key of the window's own asks.
    int32_t GetKey() const { return static_cast<int32_t>(m_idKey.id()); }

    static constexpr int kMaxTrace = 51;
    QPVCMsgWndView* m_pView = nullptr;
    StartPageSet m_sStartPage = MakeStartPage();
    int16_t m_ShowNowAndTrace = 0;
    int32_t m_nCmd = 0;
    QPVCVraRect m_rect{0, 0, 0, 0};
    QPVCVraRect m_PromptRect{0, 0, 0, 0};
    // The page object: one pane until the page container exists.
    std::shared_ptr<QPVCBase> m_pPrice;
    ShareRealTimeData m_nowData{};
    StockOtherData m_othData{};
    IndexNowData_Disp m_ABprice{};
    StockTick m_ptraData[kMaxTrace]{};
    int32_t m_nCurTraceDataCount = 0;
    float m_fCaiWuLiuTong = 0;
    int32_t m_nHisActiveDate = 0;

private:
    static StartPageSet MakeStartPage();
    core::RegisteredId m_idKey{this};
};
