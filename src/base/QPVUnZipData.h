#pragma once
#include <cstdint>
#include <memory>

#include "base/QPVCNIRecord.h"

// The compressed answer envelope (RT_ZIPPED_ANSWER, packed little-endian):
// u16 type 0x8001, 2 bytes, i32 compressed length at 4, i32 answer length at
// 8, zlib stream at 12.
constexpr int32_t QPV_ZIPPED_HEAD_SIZE = 12;
// Largest answer an envelope may announce (the quote packet cap).
constexpr int32_t QPV_UNZIP_MAX_LENGTH = 64 * 1024 * 1024;

// Answer bytes as they arrived (their length is the record's m_nDone, or
// m_nTotal when smaller) -> the answer to process:
//  - not an envelope: pData itself, pUnpacked stays empty;
//  - an envelope: the inflated answer, owned by pUnpacked (the caller's
//    "free it" flag is pUnpacked != nullptr; the block has 2 zero bytes
//    behind it), and the record then reports its length as total and done
//    and points at it;
//  - a damaged envelope (short head, lengths not positive, a stream that does
//    not fit what arrived, an answer over nMaxLength, inflation failure or a
//    different length): NULL, pUnpacked empty, record unchanged.
// A NULL record is treated as 0 bytes received.
const char* QPVUnZipData(const char* pData, CNI_ReceiveData* pInfo, std::unique_ptr<char[]>& pUnpacked,
                         int32_t nMaxLength = QPV_UNZIP_MAX_LENGTH);
