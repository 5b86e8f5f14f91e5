#include "base/QPVQuickSort.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

template <class T> int CompareAs(const void* l, const void* r) {
    T a;
    T b;
    std::memcpy(&a, l, sizeof(T));
    std::memcpy(&b, r, sizeof(T));
    if (a == b)
        return 0;
    return a > b ? 1 : -1;
}

// The records of one sort: address arithmetic and swaps through one scratch record.
class Records {
public:
    Records(const QuickSortInfo& info, char* scratch)
        : m_base(static_cast<char*>(info.m_pBase)), m_size(static_cast<std::size_t>(info.m_nRecordSize)),
          m_keyOffset(info.m_nKeyOffset), m_keyType(info.m_nKeyType), m_scratch(scratch) {}

    char* At(int32_t i) const { return m_base + static_cast<std::size_t>(i) * m_size; }
    int Cmp(int32_t i, int32_t j) const {
        return QPVsmartcmp(At(i) + m_keyOffset, At(j) + m_keyOffset, m_keyType);
    }
    int CmpKey(int32_t i, const char* key) const { return QPVsmartcmp(At(i) + m_keyOffset, key, m_keyType); }
    void Swap(int32_t i, int32_t j) const {
        if (i == j)
            return;
        std::memcpy(m_scratch, At(i), m_size);
        std::memcpy(At(i), At(j), m_size);
        std::memcpy(At(j), m_scratch, m_size);
    }
    char* Scratch() const { return m_scratch; }
    std::size_t Size() const { return m_size; }
    int16_t KeyOffset() const { return m_keyOffset; }

private:
    char* m_base;
    std::size_t m_size;
    int16_t m_keyOffset;
    int16_t m_keyType;
    char* m_scratch;
};

// Bytes a key of this type occupies (0: compares nothing).
int KeyWidth(int16_t nKeyType) {
    switch (nKeyType) {
    case -8:
        return 8;
    case -7:
    case -4:
    case -3:
    case -2:
    case -1:
        return 4;
    case -6:
    case -5:
        return 2;
    default:
        return nKeyType > 0 ? nKeyType : 0;
    }
}

// The key must lie inside the record, or the comparisons would read the next
// record (or past the array for the last one).
bool Usable(const QuickSortInfo* pInfo) {
    return pInfo && pInfo->m_pBase && pInfo->m_nRecordSize >= 1 && pInfo->m_nFirst >= 0 &&
           pInfo->m_nKeyOffset >= 0 &&
           pInfo->m_nKeyOffset + KeyWidth(pInfo->m_nKeyType) <= pInfo->m_nRecordSize;
}

// The last-record-pivot quick sort. `dir` is 1 for ascending, -1 for
// descending: a record "goes after" the pivot when dir * cmp > 0.
//
// The partition continues its scans after a swap instead of restarting them
// at `first`: the records already passed stay on their side, so the result is
// the same record for record, in linear time. A range that is already in
// order is left alone at once, which is exactly what the procedure would do
// with it (every record is "not after" the last one, so nothing moves), so
// sorted and equal keys cost one pass. The sort recurses into the shorter side
// and loops on the longer one; the sides are disjoint, so the order of work
// does not change the result.
void SortRange(const Records& rec, int32_t first, int32_t last, int dir) {
    while (first < last) {
        if (last == first + 1) {
            if (dir * rec.Cmp(first, last) > 0)
                rec.Swap(first, last);
            return;
        }
        bool ordered = true;
        for (int32_t k = first; k < last; ++k) {
            if (dir * rec.Cmp(k, k + 1) > 0) {
                ordered = false;
                break;
            }
        }
        if (ordered)
            return;

        // The pivot record stays at `last` until the final swap.
        int32_t i = first;
        int32_t j = last;
        for (;;) {
            while (i < last && dir * rec.Cmp(i, last) <= 0)
                ++i;
            while (j > i && dir * rec.Cmp(j, last) >= 0)
                --j;
            if (j > i)
                rec.Swap(i, j);
            else
                break;
        }
        rec.Swap(last, i);

        if (i - first < last - i) {
            SortRange(rec, first, i - 1, dir);
            first = i + 1;
        } else {
            SortRange(rec, i + 1, last, dir);
            last = i - 1;
        }
    }
}

void QuickSort(QuickSortInfo* pInfo, int dir) {
    if (!Usable(pInfo) || pInfo->m_nFirst >= pInfo->m_nLast)
        return;
    std::unique_ptr<char[]> scratch(new (std::nothrow) char[static_cast<std::size_t>(pInfo->m_nRecordSize)]);
    if (!scratch)
        return;
    Records rec(*pInfo, scratch.get());
    SortRange(rec, pInfo->m_nFirst, pInfo->m_nLast, dir);
}

} // namespace

int QPVsmartcmp(const void* pLeft, const void* pRight, int16_t nKeyType) {
    if (!pLeft || !pRight)
        return 0;
    switch (nKeyType) {
    case -8:
        return CompareAs<double>(pLeft, pRight);
    case -7:
        return CompareAs<float>(pLeft, pRight);
    case -6:
        return CompareAs<uint16_t>(pLeft, pRight);
    case -5:
        return CompareAs<int16_t>(pLeft, pRight);
    case -4:
    case -2:
        return CompareAs<uint32_t>(pLeft, pRight);
    case -3:
    case -1:
        return CompareAs<int32_t>(pLeft, pRight);
    default:
        break;
    }
    if (nKeyType <= 0)
        return 0;
    const auto* l = static_cast<const unsigned char*>(pLeft);
    const auto* r = static_cast<const unsigned char*>(pRight);
    std::size_t len = static_cast<std::size_t>(nKeyType);
    for (std::size_t p = 1; p < len; ++p) {
        if (l[p] == 0) {
            len = p;
            break;
        }
    }
    for (std::size_t q = 1; q < len; ++q) {
        if (r[q] == 0) {
            len = q;
            break;
        }
    }
    const int c = std::memcmp(l, r, len);
    return c == 0 ? 0 : (c > 0 ? 1 : -1);
}

void QPVQuickSortAscend(QuickSortInfo* pInfo) {
    QuickSort(pInfo, 1);
}

void QPVQuickSortDescend(QuickSortInfo* pInfo) {
    QuickSort(pInfo, -1);
}

void QPVQuickSortAscend2(QuickSortInfo* pInfo) {
    if (!Usable(pInfo) || pInfo->m_nLast - pInfo->m_nFirst < 1)
        return;
    std::unique_ptr<char[]> scratch(
        new (std::nothrow) char[static_cast<std::size_t>(pInfo->m_nRecordSize) * 2]);
    if (!scratch)
        return;
    Records rec(*pInfo, scratch.get());
    char* hold = scratch.get() + pInfo->m_nRecordSize; // the record being inserted
    const int32_t first = pInfo->m_nFirst;
    const int32_t last = pInfo->m_nLast;
    if (last == first + 1) {
        if (rec.Cmp(first, last) > 0)
            rec.Swap(first, last);
        return;
    }

    struct Range {
        int32_t lo;
        int32_t hi;
    };
    constexpr std::size_t kMaxRanges = 1000;
    std::vector<Range> stack;
    stack.reserve(kMaxRanges);
    stack.push_back({first, last});
    bool stopped = false;
    while (!stack.empty() && !stopped) {
        const Range r = stack.back();
        stack.pop_back();
        const int32_t lo = r.lo;
        const int32_t hi = r.hi;
        if (hi <= lo)
            continue;
        rec.Swap(lo + (hi - lo) / 2, hi);
        // Both scans stop on keys equal to the pivot and step past every swapped
        // pair, so equal keys split evenly instead of stalling the partition.
        int32_t i = lo;
        int32_t j = hi - 1;
        for (;;) {
            while (i < hi && rec.Cmp(i, hi) < 0)
                ++i;
            while (j > lo && rec.Cmp(j, hi) > 0)
                --j;
            if (i >= j)
                break;
            rec.Swap(i, j);
            ++i;
            --j;
        }
        rec.Swap(i, hi);

        // The larger side goes on the stack first, so the smaller one is worked
        // next and the stack stays within log2(n) ranges.
        const bool pushLeft = i - lo > 9;
        const bool pushRight = hi - i > 9;
        const Range left{lo, i - 1};
        const Range right{i + 1, hi};
        const Range* order[2] = {&left, &right};
        if (i - lo < hi - i)
            std::swap(order[0], order[1]);
        for (const Range* pr : order) {
            const bool want = (pr == &left) ? pushLeft : pushRight;
            if (!want)
                continue;
            if (stack.size() >= kMaxRanges) {
                stopped = true;
                break;
            }
            stack.push_back(*pr);
        }
    }

    // Insertion sort over the whole range: each record moves left past the
    // neighbours whose key is strictly greater.
    const std::size_t size = rec.Size();
    const char* holdKey = hold + rec.KeyOffset();
    for (int32_t k = first + 1; k <= last; ++k) {
        if (rec.Cmp(k - 1, k) <= 0)
            continue;
        std::memcpy(hold, rec.At(k), size);
        int32_t m = k;
        while (m > first && rec.CmpKey(m - 1, holdKey) > 0) {
            std::memcpy(rec.At(m), rec.At(m - 1), size);
            --m;
        }
        std::memcpy(rec.At(m), hold, size);
    }
}
