#pragma once
#include <cstdint>

// Sort descriptor of the record sorts: records of m_nRecordSize bytes from
// m_pBase, compared by the key at m_nKeyOffset of type m_nKeyType (see
// QPVsmartcmp), over the inclusive index range m_nFirst..m_nLast.
struct QuickSortInfo {
    void* m_pBase;
    int16_t m_nRecordSize;
    int16_t m_nKeyOffset;
    int16_t m_nKeyType;
    int32_t m_nFirst;
    int32_t m_nLast;
};

// Key types.
constexpr int16_t QPVKeyDouble = -8;
constexpr int16_t QPVKeyFloat = -7;
constexpr int16_t QPVKeyUInt16 = -6;
constexpr int16_t QPVKeyInt16 = -5;
constexpr int16_t QPVKeyUInt32 = -4;
constexpr int16_t QPVKeyInt32 = -3;
constexpr int16_t QPVKeyUInt32b = -2;
constexpr int16_t QPVKeyInt32b = -1;
// n > 0: a character field of n bytes, compared up to the first zero byte
// after offset 0 of either key. 0 or below -8: every key is equal.

// 0 when equal, 1 when the left key is greater, -1 otherwise (character
// fields: the sign of a byte comparison). Keys may sit at any alignment.
int QPVsmartcmp(const void* pLeft, const void* pRight, int16_t nKeyType);

// Records first..last ascending / descending by key, in the order the
// last-record-pivot quick sort leaves them (not stable). Recursion only into
// the shorter side, so sorted or equal keys never recurse deeply; a range
// already in order is left as it is at once. The descriptor is not changed.
void QPVQuickSortAscend(QuickSortInfo* pInfo);
void QPVQuickSortDescend(QuickSortInfo* pInfo);
// Ascending with a bounded iterative quick sort (middle pivot, a stack of at
// most 1000 ranges) finished by one insertion sort; for large arrays.
void QPVQuickSortAscend2(QuickSortInfo* pInfo);
