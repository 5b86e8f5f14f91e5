// Compound answers come from the network: any count, part lengths and
// nesting must be split inside the answer or not at all.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "comm/QPVCCommMsgBase.h"
#include "comm/QPVCCommRecords.h"

namespace {

class Splitter : public QPVCCommMsgBase {
public:
    const char* begin = nullptr;
    const char* end = nullptr;
    std::size_t checksum = 0;
    int OnCommNotify(QPVCJyDataParse*, const CNI_General* p) override {
        auto* r = QPVRecordAs<CNI_ReceiveData>(p, CNI_TYPE_RECEIVE);
        if (!r || r->m_nTotal < 16 || r->m_pData < begin || r->m_pData + r->m_nTotal > end)
            std::abort();
        for (int32_t i = 0; i < r->m_nTotal; ++i)
            checksum += static_cast<unsigned char>(r->m_pData[i]);
        uint16_t type;
        std::memcpy(&type, r->m_pData, 2);
        if (type == 0x8FFE)
            DealCompAsk(0, r->m_pData, r);
        return 0;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // An exact copy, so that any read past the answer hits the sanitizer.
    std::vector<char> answer(data, data + size);
    Splitter s;
    s.begin = answer.data();
    s.end = answer.data() + answer.size();
    CNI_ReceiveData rec;
    rec.m_nType = CNI_TYPE_RECEIVE;
    rec.m_nStatus = CNI_STATUS_COMPLETE;
    rec.m_nTotal = rec.m_nDone = static_cast<int32_t>(answer.size());
    rec.m_pData = answer.data();
    s.DealCompAsk(0, answer.data(), &rec);
    return 0;
}
