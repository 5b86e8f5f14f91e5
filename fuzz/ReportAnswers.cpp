// A list page and a ranking page fed random answers: list answers, ranking
// answers and pushes whose counts and records need not match their bytes
// must be read inside what arrived, and the cells prepared from whatever
// landed in the rows.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "base/QPVCDisStyleObj.h"
#include "platform/core/Clock.h"
#include "quote/QPVCMsgWnd.h"
#include "quote/QPVCReportBase.h"

namespace {

struct Pages {
    Pages() {
        core::Clock::useVirtual();
        wnd = std::make_unique<QPVCMsgWnd>();
        ranking = std::make_shared<QPVCReportBase>(QPVCVraRect{0, 0, 320, 416}, wnd.get());
        ranking->SetSize(QPVCVraRect{0, 0, 320, 416});
        ranking->Load(0x1101, nullptr, 0, nullptr);
        // A list page over the ranking's 20 rows, so no list file is needed.
        list = std::make_shared<QPVCReportBase>(QPVCVraRect{0, 0, 320, 416}, wnd.get());
        list->SetSize(QPVCVraRect{0, 0, 320, 416});
        list->Load(0x1101, nullptr, 0, nullptr);
        list->SetPageType(3);
    }
    std::unique_ptr<QPVCMsgWnd> wnd;
    std::shared_ptr<QPVCReportBase> ranking, list;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static Pages pages;
    if (size < 1)
        return 0;
    QPVCReportBase& pane = (data[0] & 1) ? *pages.ranking : *pages.list;
    pane.RequestData(nullptr);
    // Addressed to the pane, so it is read and not only dropped.
    std::vector<char> answer(data + 1, data + size);
    if (answer.size() >= 8 && (data[0] & 2)) {
        answer[2] = static_cast<char>(pane.GetLastPacketIndex());
        const int32_t key = pane.GetKey();
        std::memcpy(answer.data() + 4, &key, 4);
    }
    pane.OnUpdateData(answer.data(), static_cast<int32_t>(answer.size()));
    pane.m_cSendAutoPush = static_cast<int8_t>(data[0] >> 6);
    pane.m_cReceiveData = 1;
    if (answer.size() >= 2 && (data[0] & 4)) {
        answer[0] = static_cast<char>(RT_AUTOPUSH_ASK & 0xFF);
        answer[1] = static_cast<char>(RT_AUTOPUSH_ASK >> 8);
        pane.OnUpdateData(answer.data(), static_cast<int32_t>(answer.size()));
    }
    pane.GetGridData();
    if (pane.HasActivePage()) {
        const PAGEINFO& pg = pane.m_PageInfoT[static_cast<std::size_t>(pane.m_nActivePage)];
        pane.SortPaimingRow(pg.first, pg.last + 1);
    }
    return 0;
}
