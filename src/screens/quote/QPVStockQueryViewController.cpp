/*
 * Turns presses on two keypads into a query text, and the query into two parallel lists:
 * queriedData for the table and m_queriedDataStock for the records behind it. Digits search at
 * once, while letters wait for a timer, because a second press may still change the last letter.
 * The OK key asks the server, whose answer is appended to the rows already there. A chosen row
 * goes through TakeHit, which lets DealKeyboard act on a command before treating the hit as a
 * stock. Both lists must grow and shrink together, because one row index serves both.
 */
#include "screens/quote/QPVStockQueryViewController.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/QPVCHqDataBuffer.h"
#include "base/QPVCMacFilePath.h"
#include "base/QPVUserDefineBlock.h"
#include "base/QPVVraFunc.h"
#include "quote/QPVCDealInitStock.h"
#include "screens/quote/QPVSearchGridTableCell.h"
#include "screens/quote/QPVStocksListInfoViewController.h"
#include "shell/QPVAppObj.h"
#include "shell/QPVMsgParam.h"
#include "shell/QPVUIBaseStyle.h"
#include "shell/QPVUIBaseVCMsg.h"
#include "shell/QPVUIBaseView.h"
#include "platform/core/Clock.h"
#include "platform/gfx/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"

namespace {

// The position in the list is the tag of the key. A pad needs exactly kKeyCount entries, or
// LoadNameOfKey ignores it, and backspace, OK and the pad switch sit at the same positions in all
// three lists.
const std::vector<std::string> kNum = {"600", "7", "8", "9", "601", "4", "5", "6", "000", "1",
                                       "2",   "3", "002", "00", "0", "⌫", "300", "确定", "字母"};
// A letter key types its first or last character, so the blank inside "a b" is only for show.
const std::vector<std::string> kWord = {"a b", "c d", "e f", "g h", "i j", "k l", "m n",  "o p", "q r", "s t",
                                        "u v", "w x", "空格", "y z", "*", "⌫", "大写", "确定", "数字"};
const std::vector<std::string> kBigWord = {"A B", "C D", "E F", "G H", "I J", "K L", "M N",  "O P", "Q R", "S T",
                                           "U V", "W X", "空格", "Y Z", "*", "⌫", "小写", "确定", "数字"};
// kSpace, kStar and kCase have this meaning on the letter pad only; on the digit pad 12, 14 and 16
// are the keys "002", "0" and "300".
constexpr int kBackspace = 15, kSpace = 12, kStar = 14, kCase = 16, kOk = 17, kSwitchPad = 18;

// The first 12 bytes of a record's name (GBK, else UTF-8); nothing when neither reads.
bool NameOf(const StockInitInfo& r, std::string& out) {
    const char* p = r.m_cStockName;
    // strnlen bounds the read, because a name that fills its field has no terminating zero.
    const auto n = static_cast<int32_t>(strnlen(p, 12));
    // An empty name counts as read, so such a record is still listed; only undecodable bytes give
    // false.
    if (n == 0) {
        out.clear();
        return true;
    }
    QPVCHqDataBuffer b;
    if (ChangeGBKToUTF8(p, n, &b) && b.m_lpszBuffer()) {
        out = b.m_lpszBuffer();
        return true;
    }
    std::string raw(p, static_cast<std::size_t>(n));
    if (AllocMultChar(raw) == raw) { // valid UTF-8 comes back unchanged
        out = raw;
        return true;
    }
    return false;
}

// The code may fill all six bytes without a terminating zero, hence the bounded length.
std::string CodeOf(const StockInitInfo& r) {
    return std::string(r.m_ciStockCode.m_cCode, strnlen(r.m_ciStockCode.m_cCode, 6));
}

// Changes ASCII letters only; the bytes of multi-byte characters lie outside a to z and pass
// through.
std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

} // namespace

QPVStockQueryViewController::QPVStockQueryViewController(std::string nibName)
    : QPVMyTimerViewController(std::move(nibName)) {
    setTitle("个股查询");
    // Drops whichever asker was registered before this screen was made.
    if (g_pDealInitStock)
        g_pDealInitStock->setM_pUITableView({});
}

QPVStockQueryViewController::~QPVStockQueryViewController() {
    StopDelay();
    // The comparison leaves the registration of another asker alone.
    if (g_pDealInitStock && g_pDealInitStock->GetUITableView().get() == this)
        g_pDealInitStock->setM_pUITableView({});
    // The table and the field are shared and may outlive this object, so they must not keep
    // pointing to it.
    if (m_table) {
        m_table->setDelegate(nullptr);
        m_table->setDataSource(nullptr);
    }
    if (m_text)
        m_text->setDelegate(nullptr);
}

void QPVStockQueryViewController::viewDidLoad() {
    QPVMyTimerViewController::viewDidLoad();
    // The pads must be filled before LoadNameOfKey runs at the end, since it rejects a list
    // without 19 entries.
    NumArray = kNum;
    WordArray = kWord;
    B_wordArray = kBigWord;
    view()->setBackgroundColor(gfx::Color::black());
    if (m_table) {
        m_table->setBackgroundColor(gfx::Color::clear());
        m_table->setIndicatorStyle(ui::ScrollIndicatorStyle::White);
        QPVUIBaseStyle::SetTableViewStyleQuery(m_table.get(), -1);
        m_table->setDataSource(this);
        m_table->setDelegate(this);
        m_table->setFrame(ui::Rect(0, 60, 320, 186));
    }
    if (delButton) {
        delButton->setImage(gfx::Image::named("QPVdelete.png"));
        delButton->setImage(gfx::Image::named("QPVdelete_press.png"), ui::ControlStateHighlighted);
        delButton->addTarget(ui::ControlEventTouchUpInside, [this](ui::Control&, const ui::Event*) { doClearText(); });
        ui::Rect f = delButton->frame();
        delButton->setFrame(ui::Rect(f.x() + 2, f.y() + 2, f.width(), f.height()));
    }
    if (m_view)
        m_view->setFrame(ui::Rect(0, 179, 320, 281));
    switchWord = -1;
    selectKeyBoardType = 0;
    if (m_text) {
        m_text->setFont(gfx::Font::systemFont(20));
        m_text->setPlaceholder("代码或拼音");
        m_text->setDelegate(this);
    }
    LoadNameOfKey(GetKeyNameArray(0));
    m_btransform = 1;
}

void QPVStockQueryViewController::InitProgressView(ui::Size) {
    // The size passed in is ignored in favour of a fixed page.
    QPVMyTimerViewController::InitProgressView(ui::Size(320, 416));
}

// Refusing to edit keeps the system keyboard closed; the text comes from the keypads through
// SetText.
bool QPVStockQueryViewController::textFieldShouldBeginEditing(ui::TextField&) { return false; }

const std::vector<std::string>& QPVStockQueryViewController::GetKeyNameArray(int nPad) const {
    // Pad 0 is the digits; any other number means the letters, in the case chosen by
    // BigOrSmallWord.
    if (nPad == 0)
        return NumArray;
    return BigOrSmallWord ? B_wordArray : WordArray;
}

void QPVStockQueryViewController::LoadNameOfKey(const std::vector<std::string>& titles) {
    if (titles.size() != static_cast<std::size_t>(kKeyCount))
        return;
    for (int i = 0; i < kKeyCount; ++i) {
        const std::shared_ptr<ui::Button>& key = buttonArray[static_cast<std::size_t>(i)];
        // A missing button ends the loop, so the keys after it keep their old titles and targets.
        if (!key)
            return;
        const bool blue = i == kOk || i == kSwitchPad;
        key->setBackgroundImage(gfx::Image::named(blue ? "QPVNormalButton.png" : "QPVWhiteButtons.png"),
                                ui::ControlStateNormal, 10, 20);
        key->setTitleColor(blue ? gfx::Color::white() : gfx::Color(0.27f, 0.27f, 0.27f, 1));
        key->setTitleColor(gfx::Color::fromRGB255(211, 211, 211), ui::ControlStateHighlighted);
        key->setTitle(titles[static_cast<std::size_t>(i)]);
        key->setTitle(titles[static_cast<std::size_t>(i)], ui::ControlStateHighlighted);
        key->setTag(i);
        key->titleLabel().setFont(gfx::Font::boldSystemFont(22));
        // This runs again at each pad switch and backspace. Without removing the old targets, a
        // key loaded three times would call doSelect three times for one press.
        key->removeAllTargets();
        // The index is captured by value, so a key keeps its own tag after the loop has moved on.
        key->addTarget(ui::ControlEventTouchUpInside, [this, i](ui::Control&, const ui::Event*) { doSelect(i); });
    }
}

void QPVStockQueryViewController::SetText(const std::string& t) {
    if (m_text)
        m_text->setText(t);
}

void QPVStockQueryViewController::doClearText() {
    SetText("");
    // Querying with an empty text is what empties the rows.
    doQueryWithString("");
}

void QPVStockQueryViewController::cancelQuery() { QPVUIBaseVCMsg::OnMsg(3413); }
void QPVStockQueryViewController::backToRootView() { QPVUIBaseVCMsg::OnMsg(3400); }

void QPVStockQueryViewController::Backspace() {
    std::string t = Text();
    if (!t.empty()) {
        // The field holds ASCII only: the keypads type nothing else.
        t.pop_back();
        SetText(t);
    }
    // Searches without waiting, also when the text was already empty. On the letter pad doSelect
    // has by now stored the backspace tag in preTag, so the next letter starts a new run instead
    // of replacing the one before it.
    doQueryWithString(t);
    LoadNameOfKey(GetKeyNameArray(selectKeyBoardType));
}

void QPVStockQueryViewController::doSelect(int nTag) {
    if (nTag < 0 || nTag >= kKeyCount)
        return;
    // The screen may be closed by what a key does: stay alive until the end.
    auto self = shared_from_this();
    if (selectKeyBoardType == 0) {
        // Ends any run of letter presses, so the first key after a change to the letter pad starts
        // afresh.
        switchWord = -1;
        if (nTag == kBackspace) {
            Backspace();
        } else if (nTag == kOk) {
            doNetQueryWithString(Text());
        } else if (nTag == kSwitchPad) {
            selectKeyBoardType = 1;
            LoadNameOfKey(GetKeyNameArray(1));
        } else {
            doCatTheString(NumArray[static_cast<std::size_t>(nTag)]);
        }
        return;
    }
    // -1 means that no run is open. Clearing preTag makes the next test see a different key, which
    // sets the count to 1, even if the same key was pressed last.
    if (switchWord == -1)
        preTag = -1;
    nowTag = nTag;
    // switchWord counts presses of the same key in a row. Key "a b" gives "a" on press 1, "b" on
    // press 2 and "a" again on press 3.
    if (nTag != preTag) {
        preTag = nTag;
        switchWord = 1;
    } else {
        ++switchWord;
    }
    if ((nTag >= 0 && nTag <= 11) || nTag == 13 || nTag == kSpace) {
        // The parity picks the letter and also the time stamp to overwrite, so the two stamps hold
        // the last two presses of a run.
        const bool odd = switchWord % 2 == 1;
        if (nTag == kSpace) {
            // Both parities give the same character, so two quick presses leave a single space.
            strbuf = " ";
        } else {
            const std::string& pair = (BigOrSmallWord ? B_wordArray : WordArray)[static_cast<std::size_t>(nTag)];
            strbuf = std::string(1, odd ? pair.front() : pair.back());
        }
        (odd ? currentTime1 : currentTime2) = core::Clock::now();
        doCatWordString(strbuf, 1, nTag);
    } else if (nTag == kStar) {
        strbuf = "*";
    } else if (nTag == kBackspace) {
        Backspace();
    } else if (nTag == kCase) {
        BigOrSmallWord = !BigOrSmallWord;
        SetText("");
        LoadNameOfKey(GetKeyNameArray(1));
    } else if (nTag == kOk) {
        // A delayed local search would clear the lists and with them any rows the server answer
        // had added by then.
        StopDelay();
        doNetQueryWithString(Text());
    } else if (nTag == kSwitchPad) {
        selectKeyBoardType = 0;
        LoadNameOfKey(GetKeyNameArray(0));
    }
}

void QPVStockQueryViewController::doCatTheString(const std::string& key) {
    // A letter search may still be waiting; this method searches at once, so the timer is no
    // longer needed.
    StopDelay();
    std::string t = Text();
    // A key adds its whole title, so "600" enters three digits with one press. A text of six or
    // more characters takes no further key and is cut to six.
    if (t.size() < 6)
        t += key;
    else
        t = t.substr(0, 6);
    SetText(t);
    doQueryWithString(t);
}

void QPVStockQueryViewController::doCatWordString(const std::string& letter, int nDelay, int nTag) {
    (void)nTag;
    StopDelay();
    if (letter.empty())
        return;
    std::string t = Text();
    // The stamps alternate, so either may be the later one, hence the absolute value.
    const double gap = currentTime1 == currentTime2 ? 0 : std::abs(currentTime1 - currentTime2);
    // Only a key that continues its own run turns its last letter into the next one.
    const bool sameRun = switchWord > 1;
    // Presses of "a b" at 10.0 and 10.3 seconds are 0.3 apart, and "a" is replaced by "b". With
    // the second press at 10.8 the gap is 0.8 and the text becomes "ab".
    if (gap < kRunGap && sameRun && !t.empty()) {
        t.back() = letter.front();
        if (nDelay == 0)
            t += letter;
    } else {
        t += letter;
    }
    m_nsDelay = t;
    SetText(t);
    // Each letter restarts the wait, so a quick sequence of letters causes one search, after the
    // last of them.
    StarDelay();
}

void QPVStockQueryViewController::StarDelay() {
    StopDelay();
    // The timer holds only a weak pointer: it neither keeps a closed screen alive nor calls one
    // that is gone. While the callback runs, the locked pointer keeps the screen alive even if the
    // search opens a stock. kQueryDelay is longer than kRunGap, so a letter can no longer be
    // replaced once its search has started.
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    m_pDelayTimer = core::Timer::once(kQueryDelay, [weak] {
        if (auto s = std::dynamic_pointer_cast<QPVStockQueryViewController>(weak.lock()))
            s->OnDelayQuery();
    });
}

void QPVStockQueryViewController::StopDelay() { m_pDelayTimer.invalidate(); }

void QPVStockQueryViewController::OnDelayQuery() {
    m_pDelayTimer = core::Timer();
    // Reads the field as it is now, so a backspace during the wait is respected.
    doQueryWithString(Text());
    StopDelay();
}

void QPVStockQueryViewController::doQueryWithString(const std::string& text) {
    if (!g_pDealInitStock)
        return;
    // Both lists are emptied before the text is looked at, so an empty text leaves an empty table.
    queriedData.clear();
    m_queriedDataStock.clear();
    int nFound = 0;
    if (!text.empty()) {
        // The search text is put in capitals, so both letter cases find the same hits.
        const std::string upper = Upper(text);
        std::vector<const StockInitInfo*> wizard;
        // Wizard hits come first, followed by those of the code tables.
        QPVUserDefineBlock::SearchInitStock(upper.c_str(), &g_ayKeyboard, &wizard);
        for (const StockInitInfo* r : wizard) {
            std::string name;
            // An unreadable name skips the record in both lists, which keeps their indexes equal.
            if (!r || !NameOf(*r, name))
                continue;
            queriedData.emplace_back(CodeOf(*r), name);
            m_queriedDataStock.push_back(*r);
        }
        QPVCDealInitStock::QueriedData rows;
        QPVCDealInitStock::QueriedStocks records;
        nFound = g_pDealInitStock->Search(rows, records, upper, 0);
        // The two results are read in step up to the shorter one. A null record is skipped with
        // its row, and the others are copied, so later changes to the tables do not touch them.
        for (std::size_t i = 0; i < rows.size() && i < records.size(); ++i) {
            if (!records[i])
                continue;
            queriedData.push_back(rows[i]);
            m_queriedDataStock.push_back(*records[i]);
        }
    }
    if (m_table)
        m_table->reloadData();
    // Opens the stock without a tap only if six characters leave a single row and that row came
    // from the code tables. One wizard hit beside it makes two rows, and the user has to choose.
    if (text.size() == 6 && queriedData.size() == 1 && nFound == 1)
        LocalSearchOne(0);
}

void QPVStockQueryViewController::doNetQueryWithString(const std::string& text) {
    if (!g_pDealInitStock)
        return;
    // The asker is registered before the request goes out, so an answer can find it. The dynamic
    // cast is needed to cross from the controller base to the separate QPVNetSearchAsker base.
    g_pDealInitStock->setM_pUITableView(
        std::dynamic_pointer_cast<QPVNetSearchAsker>(std::static_pointer_cast<QPVMyTimerViewController>(shared_from_this())));
    g_pDealInitStock->NetSearchCode(text.c_str(), this);
    if (m_table)
        m_table->reloadData();
}

int QPVStockQueryViewController::NetSearchResult(const QPVCHqDataBuffer* pBuffer) {
    // The answer ends the registration, but only if it still belongs to this screen.
    if (g_pDealInitStock && g_pDealInitStock->GetUITableView().get() == this)
        g_pDealInitStock->setM_pUITableView({});
    if (!pBuffer || !g_pDealInitStock)
        return 0;
    const int32_t n = QPVCDealInitStock::GetSearchAnswerCount(pBuffer);
    const char* base = pBuffer->m_lpszBuffer();
    // Rows are added to those of the local search, not put in their place. The result is 1 for a
    // buffer that was processed, even if no row came out of it.
    for (int32_t i = 0; i < n; ++i) {
        StockInitInfo r{};
        // Records start 20 bytes in and are 32 bytes apart, so record 2 begins at byte 84. Copying
        // avoids reading a struct from an unaligned address.
        std::memcpy(&r, base + 20 + static_cast<std::ptrdiff_t>(i) * 32, sizeof r);
        if (g_pDealInitStock->SearchStock(&r, true) == 1)
            continue;
        std::string name;
        const auto len = static_cast<int32_t>(strnlen(r.m_cStockName, 16));
        QPVCHqDataBuffer b;
        // Unlike NameOf, this takes up to 16 bytes and falls back to AllocMultChar without a
        // check, so an odd name does not lose the row.
        if (len > 0 && ChangeGBKToUTF8(r.m_cStockName, len, &b) && b.m_lpszBuffer())
            name = b.m_lpszBuffer();
        else
            name = AllocMultChar(std::string_view(r.m_cStockName, static_cast<std::size_t>(len)));
        queriedData.emplace_back(CodeOf(r), name);
        m_queriedDataStock.push_back(r);
    }
    if (m_table)
        m_table->reloadData();
    return 1;
}

int QPVStockQueryViewController::numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(queriedData.size());
}

std::shared_ptr<ui::TableViewCell> QPVStockQueryViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                     const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<QPVSearchGridTableCell>(table.dequeueReusableCellWithIdentifier("Query"));
    if (!cell)
        cell = std::make_shared<QPVSearchGridTableCell>(ui::Rect(0, 0, 320, 40), "Query");
    const auto row = static_cast<std::size_t>(path.row);
    if (row < queriedData.size())
        cell->SetContentText(queriedData[row].second, queriedData[row].first);
    // The last of several rows is styled with -1 instead of its index: three rows get 0, 1 and -1.
    // A single row keeps 0.
    const bool last = queriedData.size() > 1 && row + 1 == queriedData.size();
    QPVUIBaseStyle::SetTableCellStyleQuery(cell.get(), last ? -1 : path.row);
    return cell;
}

float QPVStockQueryViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) { return 40; }

void QPVStockQueryViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    // The negative test must come before the cast, which would turn -1 into a huge index.
    if (path.row < 0 || static_cast<std::size_t>(path.row) >= m_queriedDataStock.size())
        return;
    TakeHit(static_cast<std::size_t>(path.row));
}

void QPVStockQueryViewController::LocalSearchOne(std::size_t nRow) {
    QPVCMacFilePath::WriteLog("开始查询个股");
    TakeHit(nRow);
}

bool QPVStockQueryViewController::DealKeyboard(const StockInitInfo& record) {
    // Commands work only in search mode; when stocks are being added, the hit goes on as a stock.
    if (!searchOrAddSotck)
        return false;
    const std::string code = CodeOf(record);
    // Anything but exactly one wizard match is left to the caller as an ordinary stock.
    if (QPVUserDefineBlock::SearchInitStock(code.c_str(), &g_ayKeyboard, nullptr) != 1)
        return false;
    // atoi drops leading zeros, so the code "06" reaches case 6.
    const int n = std::atoi(code.c_str());
    // The messages below may close this screen; the extra reference keeps it alive until the
    // method returns.
    auto self = shared_from_this();
    switch (n) {
    case 3: QPVUIBaseVCMsg::OnMsg(1704); break;
    case 4: QPVUIBaseVCMsg::OnMsg(1713); break;
    case 6:
        // Sends the message of backToRootView first, then 3404; the order matters because the
        // first may take this screen away.
        QPVUIBaseVCMsg::OnMsg(3400);
        QPVUIBaseVCMsg::OnMsg(3404);
        break;
    case 10: {
        QPVUIBaseView* v = QPVUIBaseView::GetTopUIView();
        // The stock of the top view is passed along only if that view has a message window and a
        // stock with a non-zero code type; otherwise 3412 goes out without a stock.
        if (v && v->GetMsgWnd() && v->GetStock()->m_ciStockCode.m_cCodeType != 0)
            QPVUIBaseVCMsg::OnMsg(3403, QPVMsgParam::Stock(*v->GetStock()), 0);
        else
            QPVUIBaseVCMsg::OnMsg(3412);
        break;
    }
    default:
        if (n == 31 || (n >= 60 && n <= 69)) {
            std::string name;
            // The result is not needed: an unreadable name leaves the string empty and the report
            // is still asked for.
            NameOf(record, name);
            std::unique_ptr<QPVReportInfo> info =
                QPVStocksListInfoViewController::GetPaimingReportInfo(name, record.m_ciStockCode.m_cCodeType, 0);
            // Without a report no message is sent, yet the method still returns true, so the hit
            // is not opened as a stock.
            if (info)
                QPVUIBaseVCMsg::OnMsg(1501, QPVMsgParam::Report(*info), QPVUIBaseVCMsg::kInternalCall);
        } else if (navigationController()) {
            // Any other command code just closes this screen, without animation.
            navigationController()->popViewControllerAnimated(false);
        }
        break;
    }
    return true;
}

void QPVStockQueryViewController::TakeHit(std::size_t nRow) {
    if (nRow >= m_queriedDataStock.size())
        return;
    // Both the command and the stock message may release the screen while this method is still
    // running.
    auto self = shared_from_this();
    // The rows are rebuilt by what the calls below do: work on a copy.
    const StockInitInfo record = m_queriedDataStock[nRow];
    // Commands come first, since a wizard record would otherwise be turned into a stock.
    if (DealKeyboard(record))
        return;
    StockUserInfo s{};
    QPVCDealInitStock::MakeStockUserInfo(record, s);
    if (searchOrAddSotck) {
        QPVUIBaseVCMsg::OnMsg(3409, QPVMsgParam::Stock(s), 0);
    } else {
        QPVUIBaseVCMsg::OnMsg(3459, QPVMsgParam::Stock(s), 0);
        // In add mode the field is emptied for the next entry. No search follows, so the rows stay
        // in the table.
        SetText("");
    }
}
