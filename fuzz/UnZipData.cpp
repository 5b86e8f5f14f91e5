// Quote answers arrive from the network and may carry the compressed
// envelope: any bytes, with any announced lengths, must be unpacked or
// dropped without reading past what arrived.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <zlib.h>

#include "base/QPVUnZipData.h"

namespace {

void Check(const std::vector<char>& packet) {
    CNI_ReceiveData info;
    info.m_nType = CNI_TYPE_RECEIVE;
    info.m_nStatus = CNI_STATUS_COMPLETE;
    info.m_nTotal = info.m_nDone = static_cast<int32_t>(packet.size());
    info.m_pData = packet.data();
    std::unique_ptr<char[]> owned;
    // A small cap keeps the fuzzer from spending its time on huge allocations.
    const char* out = QPVUnZipData(packet.data(), &info, owned, 1 << 20);
    if (!out)
        return;
    if (!owned) {
        if (out != packet.data())
            std::abort();
        return;
    }
    if (out != owned.get() || info.m_pData != out || info.m_nTotal != info.m_nDone || info.m_nTotal <= 0 ||
        out[info.m_nTotal] != 0 || out[info.m_nTotal + 1] != 0)
        std::abort();
    unsigned sum = 0;
    for (int32_t i = 0; i < info.m_nTotal; ++i)
        sum += static_cast<unsigned char>(out[i]);
    if (sum == 0xFFFFFFFFu)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    // As it arrived.
    Check(std::vector<char>(bytes, bytes + size));

    // As the payload of a well-formed head, so the fuzzer reaches inflation:
    // the first byte nudges the stream length, the next two give the answer length.
    if (size >= 3) {
        const int32_t zip = static_cast<int32_t>(size - 3) + (static_cast<int8_t>(data[0]) % 4);
        const int32_t unzip = static_cast<int32_t>(data[1] | (data[2] << 8));
        std::vector<char> packet(12);
        packet[0] = '\x01';
        packet[1] = '\x80';
        std::memcpy(&packet[4], &zip, 4);
        std::memcpy(&packet[8], &unzip, 4);
        packet.insert(packet.end(), bytes + 3, bytes + size);
        Check(packet);

        // And a real stream of the rest, with the announced length right or wrong.
        uLongf len = compressBound(size - 3);
        std::vector<char> stream(len);
        if (compress(reinterpret_cast<Bytef*>(stream.data()), &len, data + 3, size - 3) == Z_OK) {
            stream.resize(len);
            const int32_t z = static_cast<int32_t>(len);
            const int32_t u =
                static_cast<int32_t>(size - 3) + ((data[0] & 1) ? 0 : (static_cast<int8_t>(data[1]) % 3));
            std::vector<char> good(12);
            good[0] = '\x01';
            good[1] = '\x80';
            std::memcpy(&good[4], &z, 4);
            std::memcpy(&good[8], &u, 4);
            good.insert(good.end(), stream.begin(), stream.end());
            Check(good);
        }
    }
    return 0;
}
