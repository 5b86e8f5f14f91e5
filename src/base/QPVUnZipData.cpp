/*
 * Turns received answer bytes into the answer to process. Plain answers pass straight through,
 * while an envelope has its lengths checked against what arrived, is inflated into a new block,
 * and only then are the block and the record handed over together, so each failure leaves the
 * record as it was.
 */
#include "base/QPVUnZipData.h"

#include <cstring>
#include <new>
#include <zlib.h>

namespace {

int32_t ReadI32(const char* p) {
    int32_t v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}

} // namespace

const char* QPVUnZipData(const char* pData, CNI_ReceiveData* pInfo, std::unique_ptr<char[]>& pUnpacked,
                         int32_t nMaxLength) {
    // The previous block is freed before pData is read, so pData must not point into it.
    pUnpacked.reset();
    if (!pData)
        return pData;
    int64_t received = 0;
    if (pInfo) {
        received = pInfo->m_nDone;
        if (pInfo->m_nTotal < received)
            received = pInfo->m_nTotal;
        if (received < 0)
            received = 0;
    }
    // Fewer than two bytes cannot carry the envelope's type.
    if (received < 2)
        return pData;
    uint16_t type;
    std::memcpy(&type, pData, sizeof(type));
    if (type != 0x8001)
        return pData;
    if (received < QPV_ZIPPED_HEAD_SIZE)
        return nullptr;

    const int32_t unzipLen = ReadI32(pData + 8);
    const int32_t zipLen = ReadI32(pData + 4);
    // Rejecting negative lengths here keeps the later casts to unsigned sizes from turning them
    // into huge values.
    if (unzipLen <= 0 || zipLen <= 0)
        return nullptr;
    // The stream must lie inside what arrived, and the answer within the cap.
    if (zipLen > received - QPV_ZIPPED_HEAD_SIZE || unzipLen > nMaxLength || unzipLen > INT32_MAX - 2)
        return nullptr;

    // Two zero bytes behind the answer, like every buffer of the system.
    std::unique_ptr<char[]> block(new (std::nothrow) char[static_cast<std::size_t>(unzipLen) + 2]);
    if (!block)
        return nullptr;
    block[static_cast<std::size_t>(unzipLen)] = 0;
    block[static_cast<std::size_t>(unzipLen) + 1] = 0;
    uLongf outLen = static_cast<uLongf>(unzipLen);
    const int rc = ::uncompress(reinterpret_cast<Bytef*>(block.get()), &outLen,
                                reinterpret_cast<const Bytef*>(pData + QPV_ZIPPED_HEAD_SIZE),
                                static_cast<uLong>(zipLen));
    // A stream that inflates cleanly to fewer bytes than announced is refused too.
    if (rc != Z_OK || outLen != static_cast<uLongf>(unzipLen))
        return nullptr;

    // pInfo cannot be null here, because a null record counts as 0 bytes and has returned already.
    pInfo->m_nTotal = unzipLen;
    pInfo->m_nDone = unzipLen;
    pInfo->m_pData = block.get();
    pUnpacked = std::move(block);
    return pUnpacked.get();
}
