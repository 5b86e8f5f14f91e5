// Start-up data answers come from the network and INITInfo.dat from disk:
// any bytes must be taken whole or not at all, and every block held after
// them must be well formed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/QPVCMacFilePath.h"
#include "base/QPVCNIRecord.h"
#include "platform/core/File.h"
#include "platform/core/Paths.h"
#include "quote/QPVCDealInitStock.h"
#include "quote/QPVStockTypeEx.h"

namespace {

void CheckHeld(const QPVCDealInitStock& d) {
    for (const QPVCHqDataBuffer& b : d.m_pObjList)
        if (QPVMarketBlockSize(b.m_lpszBuffer(), static_cast<std::size_t>(b.m_cbBuffer())) != b.m_cbBuffer())
            std::abort();
    // A market-info block holds its answer head, its market head and all its boards.
    for (const QPVCHqDataBuffer& b : d.m_pMarketInfoList)
        if (b.m_cbBuffer() < 48 || QPVGetI16(b.m_lpszBuffer() + 38) < 0 ||
            48 + 80 * static_cast<int64_t>(QPVGetI16(b.m_lpszBuffer() + 38)) > b.m_cbBuffer())
            std::abort();
}

void Deliver(QPVCDealInitStock& d, const std::vector<char>& packet) {
    CNI_ReceiveData rec;
    rec.m_nType = CNI_TYPE_RECEIVE;
    rec.m_nStatus = CNI_STATUS_COMPLETE;
    rec.m_nTotal = rec.m_nDone = static_cast<int32_t>(packet.size());
    rec.m_pData = packet.data();
    d.OnCommNotify(nullptr, &rec);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string home = core::makeTempDirectory("qpv-fuzz-init-");
    core::Paths::setDocumentsDir(home);
    core::Paths::setBundleDir(home + "/none");
    QPVCMacFilePath::ResetCachedPaths();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (!g_pStockTypeEx)
        g_pStockTypeEx = std::make_unique<QPVStockTypeEx>();
    const char* bytes = reinterpret_cast<const char*>(data);
    QPVCDealInitStock d;

    // As the body of an answer of each start-up type, after a 16-byte head.
    for (uint16_t type : {uint16_t{0x0101}, uint16_t{0x070A}, uint16_t{0x0709}, uint16_t{0x8FFE}}) {
        std::vector<char> packet(16, 0);
        std::memcpy(packet.data(), &type, 2);
        packet.insert(packet.end(), bytes, bytes + size);
        const std::size_t before = d.m_pObjList.size();
        Deliver(d, packet);
        CheckHeld(d);
        if (type == 0x0101 && d.m_pObjList.size() < before)
            std::abort();
    }
    // The walker directly, as it arrived.
    d.DealAllInitData(bytes, static_cast<int32_t>(size));
    CheckHeld(d);

    // As a stored INITInfo.dat and MarketInfo.dat.
    const std::string setting = QPVCMacFilePath::GetAppDataPath() + "Setting/";
    core::writeFileAtomic(setting + "INITInfo.dat", bytes, size);
    core::writeFileAtomic(setting + "MarketInfo.dat", bytes, size);
    core::writeFileAtomic(setting + "NetINITInfo.dat", bytes, size);
    QPVCDealInitStock fresh;
    fresh.LoadInitData();
    fresh.SaveAndLoadMarketInfo(0, 0);
    CheckHeld(fresh);
    QPVCDealInitStock::QueriedData rows;
    QPVCDealInitStock::QueriedStocks stocks;
    fresh.Search(rows, stocks, size > 0 && (data[0] & 1) ? "6" : "A", 0);
    return 0;
}
