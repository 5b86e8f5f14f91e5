/*
 * Maps ids to objects held weakly or by raw pointer. Adding draws ids from a rising counter, and
 * lookups pass through live(), which erases a dead entry it meets. Lookups can therefore change
 * the map, and an entry pointer holds only until its entry is erased.
 */
#include "platform/core/IdRegistry.h"

namespace core {

IdRegistry& IdRegistry::shared() {
    static IdRegistry r;
    return r;
}

void IdRegistry::sweep() {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->second.alive())
            ++it;
        else
            it = m_entries.erase(it);
    }
    m_addsSinceSweep = 0;
}

// With 5000 entries a sweep waits for 5000 adds, which spreads its cost.
std::uint32_t IdRegistry::addEntry(std::weak_ptr<const void> weak, void* raw, const std::type_info& type) {
    // Sweep now and then so that dead weak entries do not pile up.
    if (++m_addsSinceSweep >= 1024 && m_addsSinceSweep >= m_entries.size())
        sweep();
    // Every id in use is skipped; the loop ends while fewer than 2^31-1 ids are live.
    for (;;) {
        std::uint32_t id = m_next;
        // After kMaxId comes 1, so 0 stays free to mean "no id".
        m_next = m_next >= kMaxId ? 1u : m_next + 1u;
        auto it = m_entries.find(id);
        if (it != m_entries.end()) {
            if (it->second.alive())
                continue;
            // emplace would not replace an existing key.
            m_entries.erase(it);
        }
        m_entries.emplace(id, Entry{std::move(weak), raw, std::type_index(type)});
        return id;
    }
}

void IdRegistry::remove(std::uint32_t id) {
    m_entries.erase(id);
}

const IdRegistry::Entry* IdRegistry::live(std::uint32_t id) {
    auto it = m_entries.find(id);
    if (it == m_entries.end())
        return nullptr;
    if (!it->second.alive()) {
        m_entries.erase(it);
        return nullptr;
    }
    return &it->second;
}

const IdRegistry::Entry* IdRegistry::find(std::uint32_t id, const std::type_info& type) {
    const Entry* e = live(id);
    // Types must match exactly: an object added as a derived type is not found as its base.
    return e && e->type == std::type_index(type) ? e : nullptr;
}

bool IdRegistry::contains(std::uint32_t id) {
    return live(id) != nullptr;
}

std::size_t IdRegistry::size() {
    sweep();
    return m_entries.size();
}

void IdRegistry::clear() {
    m_entries.clear();
    m_next = 1;
    m_addsSinceSweep = 0;
}

} // namespace core
