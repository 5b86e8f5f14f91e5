// The message window's page side: its own asks byte for byte, the answer
// dispatch to its page, the kept snapshot, the view and the event sink.
#include "ReportFixture.h"

#include "base/QPVCNIRecord.h"
#include "comm/QPVCCommRecords.h"
#include "quote/QPVCBase.h"

#include <zlib.h>

using namespace reporttest;

namespace {

// A page that records the answers it is offered.
class RecordingPage : public QPVCBase {
public:
    explicit RecordingPage(QPVCMsgWnd* w) : QPVCBase(QPVCVraRect{0, 0, 10, 10}, w, nullptr) {}
    // Keeps only the type and length, as the bytes belong to the caller. The type is copied out
    // with memcpy because an answer inside a larger packet may sit at an odd address. The length
    // is not checked, so an answer needs at least two bytes.
    int OnUpdateData(const char* pData, int32_t nLen) override {
        uint16_t t;
        std::memcpy(&t, pData, 2);
        types.push_back(t);
        lengths.push_back(nLen);
        return 1;
    }
    std::vector<uint16_t> types;
    // Runs parallel to types: the same index describes the same answer.
    std::vector<int32_t> lengths;
};

class MsgWndPage : public ReportTest {
protected:
    // Hands the window one receive record and returns its result. The record points into the
    // string, which therefore has to live until the call is over. Both byte counts show the full
    // size even for a partial status, so the status alone marks an unfinished answer.
    int Notify(const std::string& answer, int32_t status = CNI_STATUS_COMPLETE) {
        CNI_ReceiveData rec;
        rec.m_nType = CNI_TYPE_RECEIVE;
        rec.m_nStatus = status;
        rec.m_nTotal = rec.m_nDone = static_cast<int32_t>(answer.size());
        rec.m_pData = answer.data();
        return wnd->OnCommNotify(nullptr, &rec);
    }
    // Packs an answer into the zipped envelope: type, a zero word, packed length, plain length,
    // then the zlib stream. The buffer starts at the worst-case size and is cut to what compress
    // really wrote, so that the packed length is exact.
    static std::string Zip(const std::string& plain) {
        uLongf n = compressBound(plain.size());
        std::string z(n, '\0');
        compress(reinterpret_cast<Bytef*>(z.data()), &n, reinterpret_cast<const Bytef*>(plain.data()), plain.size());
        z.resize(n);
        return Le16(RT_ZIPPED_ANSWER) + Le16(0) + Le32(static_cast<uint32_t>(z.size())) +
               Le32(static_cast<uint32_t>(plain.size())) + z;
    }
    // Joins several answers into one: a head, a 16-bit count, all the 16-bit lengths, then the
    // parts in the same order. A part must stay below 65536 bytes or its length would wrap.
    static std::string Compound(const std::vector<std::string>& parts) {
        std::string s = Head(RT_COMPOUND_ASK, 0, 0) + Le16(static_cast<uint16_t>(parts.size()));
        for (const auto& p : parts)
            s += Le16(static_cast<uint16_t>(p.size()));
        for (const auto& p : parts)
            s += p;
        return s;
    }
    // Installs a recording page as the window's price page. The window keeps it alive, so the
    // reference holds only until m_pPrice is replaced.
    RecordingPage& Page() {
        auto p = std::make_shared<RecordingPage>(wnd.get());
        wnd->m_pPrice = p;
        return *p;
    }
};

TEST_F(MsgWndPage, OwnAsksByteForByte) {
    const StockUserInfo s = MakeStock(0x1101, "600036", "招商银行", 33000);
    std::string code(reinterpret_cast<const char*>(&s.m_ciStockCode), 8);
    auto str = [](const std::vector<char>& v) { return std::string(v.data(), v.size()); };
    // Next and previous differ in a single field, the direction word 1 or 2 just before the code.
    // The fields add up to 2 + 1 + 1 + 4 + 2 + 6 + 2 + 2 + 8 = 28 bytes.
    for (int dir : {1, 2}) {
        int16_t n = 0;
        const std::vector<char> b = dir == 1 ? QPVCMsgWnd::GetWinceFindNextStock(&s, 77, 5, &n)
                                             : QPVCMsgWnd::GetWinceFindPrevStock(&s, 77, 5, &n);
        EXPECT_EQ(n, 28);
        EXPECT_EQ(str(b), Le16(RT_SEARCH_CODE) + std::string(1, 5) + std::string(1, 0) + Le32(77) + Le16(1) +
                              std::string(6, '\0') + Le16(1) + Le16(static_cast<uint16_t>(dir)) + code);
    }
    // The odd starting value shows that a null stock leaves the length untouched as well as giving
    // no bytes.
    int16_t n = -5;
    EXPECT_TRUE(QPVCMsgWnd::GetWinceFindNextStock(nullptr, 1, 1, &n).empty());
    EXPECT_EQ(n, -5);
    EXPECT_EQ(str(QPVCMsgWnd::GetCaiWuLiuTong(&s, 99, 3, &n)),
              Le16(RT_CIRCULATING_CAPITAL) + std::string(1, 3) + std::string(1, 0) + Le32(99) + code + Le16(1) +
                  Le16(0) + code);
    // The push request carries a running packet number, so the counter is reset to make its third
    // byte a known 1.
    QPVResetPacketIndex();
    EXPECT_EQ(str(QPVCMsgWnd::GetEmptyAutoPush(&n)), Le16(RT_AUTOPUSH_ASK) + std::string(1, 1) + std::string(25, '\0'));
    EXPECT_EQ(n, 28);

    // Locate a code: the page's command key, no sequence number; it becomes the window's command.
    wnd->bFenShi = true;
    wnd->FindCode(&s.m_ciStockCode, 1234);
    // Cleared so that the second request gets its key from bTech alone.
    wnd->bFenShi = false;
    wnd->bTech = true;
    wnd->FindCode(&s.m_ciStockCode, 1);
    ASSERT_EQ(wnd->sent.size(), 2u);
    EXPECT_EQ(str(wnd->sent[0]), Le16(RT_FIND_CODE) + Le16(0) + Le32(0x0301) + std::string(8, '\0') + Le16(1) +
                                     Le16(0) + code);
    EXPECT_EQ(str(wnd->sent[1]).substr(4, 4), Le32(0x040A));
    EXPECT_EQ(wnd->m_nCmd, 1);

    // The window's next/previous asks carry its own key.
    wnd->RequestNextStock(&s);
    EXPECT_EQ(static_cast<int32_t>(U32(str(wnd->sent.back()), 4)), wnd->GetKey());
    // No stock, nothing sent: the count stays at two locate requests plus one for the next stock.
    wnd->RequestPrevStock(nullptr);
    EXPECT_EQ(wnd->sent.size(), 3u);
}

// Follows answers through the window to the page. Partial ones and the listed types stop at the
// window, a zipped one is unpacked first, and a compound one is split so that the page sees each
// part as its own answer. Zipped and compound can be nested, as the last packet shows.
TEST_F(MsgWndPage, DispatchByAnswerType) {
    RecordingPage& page = Page();
    const std::string rt = Head(RT_REPORT_DATA, 1, 2) + Le16(0) + Le16(0);
    EXPECT_EQ(Notify(rt, CNI_STATUS_PARTIAL), 0); // still arriving
    EXPECT_TRUE(page.types.empty());
    for (uint16_t ignored : {uint16_t{0x0105}, RT_FIND_CODE, uint16_t{0x020C}, uint16_t{0x00FF}, uint16_t{0x9000}})
        Notify(Head(ignored, 0, 0) + Le32(0));
    EXPECT_TRUE(page.types.empty());
    Notify(rt);
    Notify(Zip(rt + std::string(500, '\0')));
    Notify(Compound({Head(RT_RANKING, 0, 0) + Le32(0), Head(RT_TREND, 0, 0)}));
    Notify(Zip(Compound({Head(RT_AUTOPUSH_ASK, 0, 0) + Le32(0)})));
    EXPECT_EQ(page.types, (std::vector<uint16_t>{RT_REPORT_DATA, RT_REPORT_DATA, RT_RANKING, RT_TREND, RT_AUTOPUSH_ASK}));
    // 16 bytes of head, two words and 500 bytes of padding make 520.
    EXPECT_EQ(page.lengths[1], 520); // the unpacked answer with its own length
    // A damaged envelope is dropped.
    std::string bad = Zip(rt);
    // The envelope still promises the full packed length, but three bytes of it are gone.
    bad.resize(bad.size() - 3);
    Notify(bad);
    EXPECT_EQ(page.types.size(), 5u);
}

// A search answer counts as a found neighbour only if it carries the window's own key, exactly one
// entry, and the bytes of that entry. Each of the first three answers breaks one of these
// conditions and must raise no event; the fourth meets them all and arrives zipped.
TEST_F(MsgWndPage, NeighbourFoundByTheServer) {
    Page();
    StockInitInfo info{};
    std::memcpy(info.m_cStockName, "ABC", 3);
    info.m_ciStockCode = QPVMakeCodeInfo(0x1101, "600037");
    const std::string rec = Bytes(&info, sizeof info);
    const int32_t key = wnd->GetKey();
    Notify(Head(RT_SEARCH_CODE, 0, key) + Le16(2) + Le16(0) + rec + rec); // two entries: a code search
    Notify(Head(RT_SEARCH_CODE, 0, key + 1) + Le16(1) + Le16(0) + rec);   // someone else's
    Notify(Head(RT_SEARCH_CODE, 0, key) + Le16(1) + Le16(0));             // the entry is missing
    EXPECT_EQ(sink->Count(QPV_BACK_SERVER_NEIGHBOUR), 0);
    Notify(Zip(Head(RT_SEARCH_CODE, 0, key) + Le16(1) + Le16(0) + rec));
    ASSERT_EQ(sink->Count(QPV_BACK_SERVER_NEIGHBOUR), 1);
}

// The result is 0 without a login answer, 1 when the word after the head is 0, and -1 when it is
// not.
TEST_F(MsgWndPage, ConnectedRecordResult) {
    CNI_Connected c;
    EXPECT_EQ(wnd->OnCommNotify(nullptr, &c), 0);
    const std::string ok = Head(RT_SERVER_LOGIN, 0, 0) + Le16(0);
    const std::string refused = Head(RT_SERVER_LOGIN, 0, 0) + Le16(3);
    c.m_pAnswer = ok.data();
    c.m_nAnswerLen = static_cast<int32_t>(ok.size());
    EXPECT_EQ(wnd->OnCommNotify(nullptr, &c), 1);
    // The length stays as set, since both answers have the same size.
    c.m_pAnswer = refused.data();
    EXPECT_EQ(wnd->OnCommNotify(nullptr, &c), -1);
    c.m_nExtra = -1;
    EXPECT_EQ(wnd->OnCommNotify(nullptr, &c), -1);
}

TEST_F(MsgWndPage, KeptTicksAreBounded) {
    // The announced count and the number of ticks really appended are separate, so that a packet
    // can promise more than it holds.
    auto ticks = [](int count, int have, int32_t price) {
        std::string s = Head(RT_LIMITTICK_ANSWER, 0, 0) + Le32(static_cast<uint32_t>(count));
        for (int i = 0; i < have; ++i) {
            StockTick t{};
            t.m_nTime = static_cast<int16_t>(i);
            t.m_lNewPrice = price;
            s += Bytes(&t, sizeof t);
        }
        return s;
    };
    std::string a = ticks(60, 60, 5);
    wnd->SetStockTraceData(a.data(), static_cast<int32_t>(a.size()));
    EXPECT_EQ(wnd->m_ptraData[50].m_lNewPrice, 5);
    a = ticks(0, 0, 6);
    wnd->SetStockTraceData(a.data(), static_cast<int32_t>(a.size()));
    EXPECT_EQ(wnd->m_ptraData[0].m_lNewPrice, 5); // none copied, the old kept
    // Forty are announced but two arrive, so slots 0 and 1 change and slot 2 keeps the 5 from the
    // first packet.
    a = ticks(40, 2, 7); // a count beyond what arrived
    wnd->SetStockTraceData(a.data(), static_cast<int32_t>(a.size()));
    EXPECT_EQ(wnd->m_ptraData[1].m_lNewPrice, 7);
    EXPECT_EQ(wnd->m_ptraData[2].m_lNewPrice, 5);
    // A null packet clears the kept ticks, unlike the zero count above, which leaves them alone.
    wnd->SetStockTraceData(nullptr, 0);
    EXPECT_EQ(wnd->m_ptraData[50].m_lNewPrice, 0);

    HqStockRealTime d = StockTail(1, 2);
    ShareRealTimeData share{};
    share.m_nowData = d;
    wnd->SetShareRealTimeData(&share, 0x1101);
    EXPECT_EQ(wnd->m_nowData.m_nowData.m_lNewPrice, 1);
    wnd->SetShareRealTimeData(&share, 0x3000); // an unknown kind copies nothing
    // The earlier price of 1 is gone as well: an unknown kind leaves a cleared snapshot, not the
    // old one.
    EXPECT_EQ(wnd->m_nowData.m_nowData.m_lNewPrice, 0);
}

TEST_F(MsgWndPage, ViewAndSink) {
    // An empty rectangle asks for a full repaint, and one with an area for a partial repaint.
    wnd->RefreshCtrl(QPVCVraRect{0, 0, 0, 0});
    wnd->RefreshCtrl(QPVCVraRect{1, 2, 30, 40});
    EXPECT_EQ(view.full, 1);
    EXPECT_EQ(view.parts, 1);
    wnd->StarProcess();
    wnd->StopProcess();
    wnd->OnBackMsg(QPV_BACK_DATA_ARRIVED, 3, 0);
    EXPECT_EQ(sink->started, 1);
    EXPECT_EQ(sink->stopped, 1);
    ASSERT_EQ(sink->events.size(), 1u);
    // The sink is set on the class, not on this one window. The calls that follow have to work
    // with none attached.
    QPVCMsgWnd::SetPageEventSink(nullptr);
    wnd->OnBackMsg(QPV_BACK_DATA_ARRIVED, 3, 0); // only logged
    wnd->StarProcess();
    wnd->SetView(nullptr);
    wnd->RefreshCtrl(QPVCVraRect{0, 0, 0, 0});
    // Still the 1 from the first repaint, because the detached view no longer hears of the second.
    EXPECT_EQ(view.full, 1);
    // The start page of the list screens.
    const QPVReportInfo& ri = wnd->m_sStartPage.m_riReportInfo;
    EXPECT_EQ(ri.m_nReportType, 0x1101);
    EXPECT_EQ(ri.m_nPageType, 1);
    EXPECT_EQ(ri.m_strName->GetNsString(), "上证A股");
}

} // namespace
