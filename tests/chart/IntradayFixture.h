/*
 * Builds an intraday page on the fixture window and feeds it answers assembled byte by byte. Make
 * has to run first, because Key, Code, Feed, Values and the answer builders all read the page it
 * creates. Feed hands the bytes straight to the page, past the window's dispatch, and Values then
 * copies out what the page stored.
 */
#pragma once
// The intraday page on the fixture window, and builders of its answers.
#include "ChartFixture.h"

#include "chart/QPVCDrawBase.h"
#include "chart/QPVCFenshiAnalysis.h"
#include "chart/QPVCLiangBi.h"
#include "chart/QPVCPriceAVG.h"
#include "chart/QPVCVolume.h"

namespace charttest {

struct Pt {
    int32_t price;
    uint32_t cum;
};

// The asks of a compound request, in order.
inline std::vector<std::string> Parts(const std::string& pack) {
    // The count stands at byte 16, followed by one 16-bit length per ask and then the asks
    // themselves. With two asks of 44 and 30 bytes, the first starts at 18 + 4 = 22 and the second
    // at 66. A pack of another type comes back whole as the single part.
    std::vector<std::string> out;
    if (pack.size() < 18 || Get<uint16_t>(pack, 0) != RT_COMPOUND_ASK)
        return {pack};
    const uint16_t n = Get<uint16_t>(pack, 16);
    std::size_t at = 18 + 2u * n;
    for (uint16_t i = 0; i < n; ++i) {
        const uint16_t len = Get<uint16_t>(pack, 18 + 2u * i);
        out.push_back(pack.substr(at, len));
        at += len;
    }
    return out;
}

class IntradayTest : public ChartTest {
protected:
    static constexpr QPVCVraRect kBox{0, 0, 320, 20};
    static constexpr QPVCVraRect kPage{0, 20, 320, 320};

    void setUpPlatform() override {
        ChartTest::setUpPlatform();
        // The base class makes the host 300 high, but kPage reaches down to 320.
        host->setFrame(ui::Rect(0, 20, 320, 320));
        wnd->traceBox->SetSize(kBox);
        wnd->fenShi = true;
    }
    void tearDownPlatform() override {
        // The base then drops the window's own reference before the window, so the page is gone
        // while the window it points to still exists.
        page.reset();
        ChartTest::tearDownPlatform();
    }
    QPVCFenshiAnalysis& Make(const StockUserInfo& s, int16_t sub = 0) {
        page = std::make_shared<QPVCFenshiAnalysis>(kPage, wnd.get());
        wnd->SetPage(page);
        // The window may ask after the fixture has let go of the page, hence the null test.
        wnd->chartKind = [this] { return page ? page->ChartKind() : -1; };
        page->SetStock(&s, sub);
        page->SetCurrentStock(&s);
        page->m_pPrice->SetLiangBi(sub);
        page->ReqSetStockType(&s.m_ciStockCode);
        page->SetSize(kPage);
        return *page;
    }
    const CodeInfo& Code() const { return page->m_stockInfo.m_ciStockCode; }
    int32_t Key() const { return page->GetKey(); }

    // Security answers: i16 n, StockOtherData, the 112-byte slot, then the points.
    std::string Security(uint16_t type, int32_t preClose, const std::string& points, int16_t n,
                         const std::string& extra = std::string(8, '\0'), int32_t open = 0) {
        StockOtherData oth{};
        oth.m_lPreClose = static_cast<uint32_t>(preClose);
        ShareRealTimeData rt{};
        rt.m_nowData.m_lOpen = open;
        std::string s =
            Head(type, Key(), Code()) + Le16(static_cast<uint16_t>(n)) + Le16(0) + Bytes(oth) + Bytes(rt);
        // Types other than RT_TREND carry one more block before the points, 8 zero bytes unless
        // the test passes its own.
        if (type != RT_TREND)
            s += extra;
        return s + points;
    }
    // Lies beyond the 16-bit range of n, so a test can still announce any count, even a negative
    // one, that disagrees with the points sent.
    static constexpr int32_t kCount = 1 << 20; // the count of the points given
    std::string Trend(const std::vector<Pt>& pts, int32_t preClose, int32_t n = kCount) {
        std::string p;
        for (const auto& x : pts)
            p += Le32(static_cast<uint32_t>(x.price)) + Le32(x.cum);
        return Security(RT_TREND, preClose, p,
                        static_cast<int16_t>(n == kCount ? static_cast<int32_t>(pts.size()) : n));
    }
    // Index answers: HqIndexRealTime, i16 n, 2 bytes, the points.
    std::string Index(uint16_t type, const HqIndexRealTime& ind, const std::vector<std::string>& pts) {
        std::string s =
            Head(type, Key(), Code()) + Bytes(ind) + Le16(static_cast<uint16_t>(pts.size())) + Le16(0);
        for (const auto& x : pts)
            s += x;
        return s;
    }
    int Feed(const std::string& a) { return page->OnUpdateData(a.data(), static_cast<int32_t>(a.size())); }
    // The caller must keep n within the length of the page's array.
    std::vector<int32_t> Values(int array, int n) const {
        const int32_t* p = page->Array(array);
        return std::vector<int32_t>(p, p + n);
    }

    std::shared_ptr<QPVCFenshiAnalysis> page;
};

} // namespace charttest
