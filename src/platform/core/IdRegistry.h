#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace core {

// 32-bit ids for objects whose identity travels in 32-bit fields (request
// keys, session ids). Ids lie in 1..0x7FFFFFFF, so that a key read back as a
// signed 32-bit value is always positive (callers treat 0 and below as "no
// key"). An id is never given to another object while
// its object is registered: ids come from a rising counter that, after
// wrapping, skips ids still in use. A lookup answers the live object of the
// very type it was registered with, or null.
//
// Shared-owned objects are held weakly and drop out by themselves when they
// die; raw pointers stay registered until remove(id) (or RegisteredId) runs.
class IdRegistry {
public:
    static IdRegistry& shared();

    IdRegistry() = default;
    IdRegistry(const IdRegistry&) = delete;
    IdRegistry& operator=(const IdRegistry&) = delete;

    template <class T> std::uint32_t add(const std::shared_ptr<T>& obj) {
        return obj ? addEntry(std::weak_ptr<const void>(obj), nullptr, typeid(T)) : 0;
    }
    template <class T> std::uint32_t add(const std::weak_ptr<T>& obj) { return add(obj.lock()); }
    // Raw form: the caller must remove(id) before the object dies.
    template <class T> std::uint32_t addRaw(T* obj) {
        return obj ? addEntry({}, const_cast<void*>(static_cast<const void*>(obj)), typeid(T)) : 0;
    }

    void remove(std::uint32_t id);

    // The live shared-owned object, or null (unknown id, object gone, other type).
    template <class T> std::shared_ptr<T> lookup(std::uint32_t id) {
        const Entry* e = find(id, typeid(T));
        if (!e || e->raw)
            return nullptr;
        auto strong = e->weak.lock();
        return strong ? std::shared_ptr<T>(std::const_pointer_cast<void>(strong),
                                           static_cast<T*>(const_cast<void*>(strong.get())))
                      : nullptr;
    }
    // The raw-registered object, or null.
    template <class T> T* lookupRaw(std::uint32_t id) {
        const Entry* e = find(id, typeid(T));
        return e && e->raw ? static_cast<T*>(e->raw) : nullptr;
    }

    bool contains(std::uint32_t id);
    // Live entries (expired weak entries are swept first).
    std::size_t size();
    // Drops every entry and restarts the counter (tests).
    void clear();
    // Tests: the next id the counter will try.
    void setNextIdForTests(std::uint32_t next) { m_next = next && next <= kMaxId ? next : 1; }

    static constexpr std::uint32_t kMaxId = 0x7FFFFFFFu;

private:
    struct Entry {
        std::weak_ptr<const void> weak;
        void* raw = nullptr;
        std::type_index type = typeid(void);
        bool alive() const { return raw || !weak.expired(); }
    };
    std::uint32_t addEntry(std::weak_ptr<const void> weak, void* raw, const std::type_info& type);
    // The entry of a live object (a dead one is dropped on the way), or null.
    const Entry* live(std::uint32_t id);
    const Entry* find(std::uint32_t id, const std::type_info& type);
    void sweep();

    std::unordered_map<std::uint32_t, Entry> m_entries;
    std::uint32_t m_next = 1;
    std::size_t m_addsSinceSweep = 0;
};

// Registers a raw pointer for the handle's lifetime (move-only).
class RegisteredId {
public:
    RegisteredId() = default;
    template <class T>
    explicit RegisteredId(T* obj, IdRegistry& reg = IdRegistry::shared())
        : m_reg(&reg), m_id(reg.addRaw(obj)) {}
    ~RegisteredId() { reset(); }
    RegisteredId(RegisteredId&& o) noexcept : m_reg(o.m_reg), m_id(o.m_id) { o.m_id = 0; }
    RegisteredId& operator=(RegisteredId&& o) noexcept {
        if (this != &o) {
            reset();
            m_reg = o.m_reg;
            m_id = o.m_id;
            o.m_id = 0;
        }
        return *this;
    }
    RegisteredId(const RegisteredId&) = delete;
    RegisteredId& operator=(const RegisteredId&) = delete;

    std::uint32_t id() const { return m_id; }
    explicit operator bool() const { return m_id != 0; }
    void reset() {
        if (m_id && m_reg)
            m_reg->remove(m_id);
        m_id = 0;
    }

private:
    IdRegistry* m_reg = nullptr;
    std::uint32_t m_id = 0;
};

} // namespace core
