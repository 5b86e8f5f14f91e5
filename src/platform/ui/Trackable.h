#pragma once
#include <memory>

namespace ui {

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
