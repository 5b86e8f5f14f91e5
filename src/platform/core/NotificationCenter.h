#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace core {

struct Notification {
    std::string name;
    // Identity of the sender (an id or an address); 0 for none. Never dereferenced here.
    std::uintptr_t object = 0;
    std::map<std::string, std::string> userInfo;
};

namespace detail {
struct NotificationCenterState;
}

// Observer registration; removes the observer when destroyed (move-only).
// Safe to outlive its centre.
class ObserverToken {
public:
    ObserverToken() = default;
    ~ObserverToken() { reset(); }
    ObserverToken(ObserverToken&& o) noexcept;
    ObserverToken& operator=(ObserverToken&& o) noexcept;
    ObserverToken(const ObserverToken&) = delete;
    ObserverToken& operator=(const ObserverToken&) = delete;

    // Removes the observer now.
    void reset();
    bool isActive() const;
    std::uint64_t id() const { return m_id; }

private:
    friend class NotificationCenter;
    ObserverToken(std::weak_ptr<detail::NotificationCenterState> c, std::uint64_t id)
        : m_center(std::move(c)), m_id(id) {}
    std::weak_ptr<detail::NotificationCenterState> m_center;
    std::uint64_t m_id = 0;
};

// Synchronous notifications by name, on the main thread. A post walks a
// snapshot of the observers: one removed during the post (by itself or by
// another observer) is not called; one added during the post is not called
// until the next post.
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;
    using UserInfo = std::map<std::string, std::string>;

    static NotificationCenter& defaultCenter();

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // Observes `name` from `object` (0 = from any sender). Keep the token: the
    // observer lives as long as it does.
    [[nodiscard]] ObserverToken addObserver(std::string name, Handler handler, std::uintptr_t object = 0);
    void removeObserver(ObserverToken& token) { token.reset(); }
    // Observers of the same name are called in the order they were added.
    void post(const Notification& n);
    void post(std::string_view name, std::uintptr_t object = 0, UserInfo userInfo = {});
    template <class T> void post(std::string_view name, const T* object, UserInfo userInfo = {}) {
        post(name, reinterpret_cast<std::uintptr_t>(object), std::move(userInfo));
    }

    std::size_t observerCount(std::string_view name) const;
    // Drops every observer (their tokens become inactive).
    void removeAll();

private:
    std::shared_ptr<detail::NotificationCenterState> m_state;
};

} // namespace core
