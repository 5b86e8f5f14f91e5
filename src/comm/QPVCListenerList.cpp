/*
 * Keeps listeners in registration order with rising serials, so ForEach can walk a copy and check
 * each entry against the live list before calling it.
 */
#include "comm/QPVCListenerList.h"

#include <algorithm>

bool QPVCListenerList::Add(CCommMsg* p) {
    if (!p || Contains(p))
        return false;
    // Removing an entry never rewinds the counter: p added as 1, removed and added again gets 2,
    // so a walk holding 1 skips it.
    m_ayEntry.push_back({p, ++m_nSerial});
    return true;
}

bool QPVCListenerList::Remove(CCommMsg* p) {
    auto it = std::find_if(m_ayEntry.begin(), m_ayEntry.end(), [p](const Entry& e) { return e.p == p; });
    if (!p || it == m_ayEntry.end())
        return false;
    m_ayEntry.erase(it);
    return true;
}

bool QPVCListenerList::Contains(const CCommMsg* p) const {
    return std::any_of(m_ayEntry.begin(), m_ayEntry.end(), [p](const Entry& e) { return e.p == p; });
}

std::vector<CCommMsg*> QPVCListenerList::GetAll() const {
    std::vector<CCommMsg*> ay;
    ay.reserve(m_ayEntry.size());
    for (const Entry& e : m_ayEntry)
        ay.push_back(e.p);
    return ay;
}

bool QPVCListenerList::IsCurrent(const Entry& e) const {
    // Only compares the pointer, since e.p may be gone by now.
    return std::any_of(m_ayEntry.begin(), m_ayEntry.end(),
                       [&e](const Entry& x) { return x.p == e.p && x.nSerial == e.nSerial; });
}

void QPVCListenerList::ForEach(const std::function<void(CCommMsg&)>& fn) const {
    // fn may call Add or Remove, which can invalidate iterators into m_ayEntry.
    const std::vector<Entry> snapshot = m_ayEntry;
    for (const Entry& e : snapshot)
        if (IsCurrent(e))
            fn(*e.p);
}
