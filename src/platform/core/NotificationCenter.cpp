/*
 * Delivers named notifications to registered handlers and ties each registration to a move-only
 * token. The centre and its tokens meet in one shared state object, which tokens refer to only
 * weakly, so a token that outlives the centre finds nothing to remove. An observer sits in two
 * maps at once, by name for posting and by id for removal, and the two must change together.
 * Removal also sets a flag on the observer itself, which a post already under way tests before
 * calling it.
 */
#include "platform/core/NotificationCenter.h"

#include <vector>

namespace core {

namespace detail {

struct Observer {
    std::uint64_t id = 0;
    std::string name;
    std::uintptr_t object = 0;
    NotificationCenter::Handler handler;
    bool removed = false;
};

struct NotificationCenterState {
    std::map<std::string, std::vector<std::shared_ptr<Observer>>, std::less<>> byName;
    std::map<std::uint64_t, std::shared_ptr<Observer>> byId;
    // Ids start at 1 because a token with id 0 counts as empty.
    std::uint64_t nextId = 1;

    void remove(std::uint64_t id) {
        auto it = byId.find(id);
        if (it == byId.end())
            return;
        // This copy keeps the observer alive once byId lets go of it; its name is still needed for
        // the second lookup.
        auto obs = it->second;
        byId.erase(it);
        obs->removed = true;
        auto list = byName.find(obs->name);
        if (list != byName.end()) {
            auto& v = list->second;
            for (auto i = v.begin(); i != v.end(); ++i) {
                if (*i == obs) {
                    v.erase(i);
                    break;
                }
            }
            if (v.empty())
                byName.erase(list);
        }
    }
};

} // namespace detail

ObserverToken::ObserverToken(ObserverToken&& o) noexcept : m_center(std::move(o.m_center)), m_id(o.m_id) {
    // Moving an integer only copies it, so the id is cleared by hand.
    o.m_id = 0;
}

ObserverToken& ObserverToken::operator=(ObserverToken&& o) noexcept {
    if (this != &o) {
        reset();
        m_center = std::move(o.m_center);
        m_id = o.m_id;
        o.m_id = 0;
    }
    return *this;
}

void ObserverToken::reset() {
    if (m_id) {
        if (auto c = m_center.lock())
            c->remove(m_id);
    }
    m_id = 0;
    m_center.reset();
}

bool ObserverToken::isActive() const {
    auto c = m_center.lock();
    return c && m_id && c->byId.count(m_id);
}

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter c;
    return c;
}

NotificationCenter::NotificationCenter() : m_state(std::make_shared<detail::NotificationCenterState>()) {}

NotificationCenter::~NotificationCenter() {
    removeAll();
}

ObserverToken NotificationCenter::addObserver(std::string name, Handler handler, std::uintptr_t object) {
    auto obs = std::make_shared<detail::Observer>();
    obs->id = m_state->nextId++;
    obs->name = std::move(name);
    obs->object = object;
    obs->handler = std::move(handler);
    m_state->byName[obs->name].push_back(obs);
    m_state->byId.emplace(obs->id, obs);
    return ObserverToken(m_state, obs->id);
}

void NotificationCenter::post(const Notification& n) {
    auto list = m_state->byName.find(n.name);
    if (list == m_state->byName.end())
        return;
    // A snapshot: observers may add or remove observers (themselves included) while called.
    std::vector<std::shared_ptr<detail::Observer>> snapshot = list->second;
    // Keep the state alive even if the centre itself is destroyed by an observer.
    auto keep = m_state;
    // The snapshot's shared pointers also keep a handler alive when it removes its own observer
    // while running.
    for (const auto& obs : snapshot) {
        if (obs->removed)
            continue;
        // An observer for object 7 skips posts from 8 and from 0; one registered with 0 gets them
        // all.
        if (obs->object && obs->object != n.object)
            continue;
        if (obs->handler)
            obs->handler(n);
    }
}

void NotificationCenter::post(std::string_view name, std::uintptr_t object, UserInfo userInfo) {
    Notification n{std::string(name), object, std::move(userInfo)};
    post(n);
}

std::size_t NotificationCenter::observerCount(std::string_view name) const {
    auto list = m_state->byName.find(name);
    return list == m_state->byName.end() ? 0 : list->second.size();
}

void NotificationCenter::removeAll() {
    // The flags matter to a post in progress: it holds its own copies and would still call
    // observers that had merely left the maps.
    for (auto& [id, obs] : m_state->byId)
        obs->removed = true;
    m_state->byId.clear();
    m_state->byName.clear();
}

} // namespace core
