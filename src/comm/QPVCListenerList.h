#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "comm/CCommMsg.h"

// An ordered list of listeners, not owned, that is safe to change while it is
// being walked: a walk calls the listeners registered when it began, in
// order, each only if it is still registered when its turn comes. A listener
// added during a walk is called from the next walk on; nobody else misses
// the record.
class QPVCListenerList {
public:
    // Appends unless already listed; NULL is ignored. True when added.
    bool Add(CCommMsg* p);
    // True when it was listed.
    bool Remove(CCommMsg* p);
    bool Contains(const CCommMsg* p) const;
    std::size_t GetCount() const { return m_ayEntry.size(); }
    std::vector<CCommMsg*> GetAll() const;
    void Clear() { m_ayEntry.clear(); }

    void ForEach(const std::function<void(CCommMsg&)>& fn) const;

private:
    struct Entry {
        CCommMsg* p;
        uint64_t nSerial; // tells a listener removed and added again from the one the walk saw
    };
    bool IsCurrent(const Entry& e) const;

    std::vector<Entry> m_ayEntry;
    uint64_t m_nSerial = 0;
};
