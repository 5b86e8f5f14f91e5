// F10 answers come from the network: any item count and text length must be
// read inside the answer. The first byte picks the type and the pane's mode;
// the answer carries the pane's key so that it is read, not dropped.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "comm/QPVCCommRecords.h"
#include "quote/QPVCMsgWnd.h"
#include "quote/QPVRealInfoF10.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    static const uint16_t kTypes[] = {RT_F10_LIST, RT_F10_CONTENT, RT_NO_DATA, RT_REPORT_DATA};
    QPVCMsgWnd wnd;
    auto f10 = std::make_shared<QPVRealInfoF10>(QPVCVraRect{0, 0, 320, 480}, &wnd);
    f10->SetRequestContent(data[0] & 0x10);
    wnd.m_pPrice = f10;

    // An exact copy, so that any read past the answer hits the sanitizer.
    std::vector<char> answer(data + 1, data + size);
    if (answer.size() >= 8) {
        const uint16_t type = kTypes[data[0] & 3];
        const int32_t key = f10->GetKey();
        std::memcpy(answer.data(), &type, 2);
        std::memcpy(answer.data() + 4, &key, 4);
    }
    CNI_ReceiveData rec;
    rec.m_nType = CNI_TYPE_RECEIVE;
    rec.m_nStatus = CNI_STATUS_COMPLETE;
    rec.m_nTotal = rec.m_nDone = static_cast<int32_t>(answer.size());
    rec.m_pData = answer.data();
    wnd.OnCommNotify(nullptr, &rec);
    return 0;
}
