#pragma once
#include <memory>

namespace ui {

class Trackable;
namespace detail {
// A shared hold on `t` when it is also a view or a screen (both shared-owned),
// else null: a delegate that is a view or a screen may drop its last owner
// from inside its own callback.
std::shared_ptr<const void> keepAlive(const Trackable* t);
} // namespace detail

// Base of delegates and data sources: the kit holds them without owning them,
// and a delegate that dies before the control (a screen popped while its alert
// or chooser is still up) is simply no longer called.
class Trackable {
public:
    Trackable() : m_token(std::make_shared<char>(0)) {}
    // A copy is a new object with a life of its own.
    Trackable(const Trackable&) : Trackable() {}
    Trackable& operator=(const Trackable&) { return *this; }
    virtual ~Trackable() = default;

    std::weak_ptr<const void> lifeToken() const { return m_token; }

private:
    std::shared_ptr<char> m_token;
};

// A non-owning reference to a Trackable that reads as null once the object is gone.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* p) : m_ptr(p) { // NOLINT: implicit on purpose, like a raw pointer
        if (p)
            m_token = static_cast<const Trackable*>(p)->lifeToken();
    }
    T* get() const { return m_ptr && !m_token.expired() ? m_ptr : nullptr; }

    // The object for the length of one call: a view or screen stays alive
    // until the hold goes out of scope, whatever the call does to its owners.
    class Held {
    public:
        Held() = default;
        Held(T* p, std::shared_ptr<const void> keep) : m_p(p), m_keep(std::move(keep)) {}
        T* get() const { return m_p; }
        T* operator->() const { return m_p; }
        explicit operator bool() const { return m_p != nullptr; }

    private:
        T* m_p = nullptr;
        std::shared_ptr<const void> m_keep;
    };
    Held lock() const {
        T* p = get();
        if (!p)
            return {};
        return Held(p, detail::keepAlive(static_cast<const Trackable*>(p)));
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        m_ptr = nullptr;
        m_token.reset();
    }

private:
    T* m_ptr = nullptr;
    std::weak_ptr<const void> m_token;
};

} // namespace ui
