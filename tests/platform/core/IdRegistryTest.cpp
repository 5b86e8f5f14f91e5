#include "platform/core/IdRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace {

struct Session {
    int n = 0;
};
struct Other {};

TEST(IdRegistry, SharedObjectsLookUpWhileAliveOnly) {
    core::IdRegistry reg;
    auto s = std::make_shared<Session>();
    s->n = 7;
    std::uint32_t id = reg.add(s);
    ASSERT_NE(id, 0u);
    ASSERT_EQ(reg.lookup<Session>(id), s);
    EXPECT_EQ(reg.lookup<Other>(id), nullptr);      // another type is not handed out
    EXPECT_EQ(reg.lookupRaw<Session>(id), nullptr); // nor the other form
    EXPECT_EQ(reg.lookup<Session>(0), nullptr);
    EXPECT_EQ(reg.lookup<Session>(id + 1), nullptr);
    s.reset();
    EXPECT_EQ(reg.lookup<Session>(id), nullptr);
    EXPECT_FALSE(reg.contains(id));
    EXPECT_EQ(reg.add(std::shared_ptr<Session>()), 0u);
}

TEST(IdRegistry, RawObjectsUntilRemoved) {
    core::IdRegistry reg;
    Session a;
    std::uint32_t id;
    {
        core::RegisteredId handle(&a, reg);
        id = handle.id();
        ASSERT_NE(id, 0u);
        EXPECT_EQ(reg.lookupRaw<Session>(id), &a);
        core::RegisteredId moved = std::move(handle);
        EXPECT_EQ(moved.id(), id);
        EXPECT_EQ(reg.lookupRaw<Session>(id), &a); // the move did not unregister
    }
    EXPECT_EQ(reg.lookupRaw<Session>(id), nullptr);
    std::uint32_t id2 = reg.addRaw(&a);
    EXPECT_NE(id2, id); // no reuse straight away either
    reg.remove(id2);
    EXPECT_EQ(reg.lookupRaw<Session>(id2), nullptr);
}

// After the counter wraps, ids of live objects are skipped and 0 is never given.
TEST(IdRegistry, WrapSkipsZeroAndLiveIds) {
    core::IdRegistry reg;
    reg.setNextIdForTests(1);
    auto keep1 = std::make_shared<Session>();
    Session raw2;
    ASSERT_EQ(reg.add(keep1), 1u);
    ASSERT_EQ(reg.addRaw(&raw2), 2u);
    auto dead = std::make_shared<Session>();
    ASSERT_EQ(reg.add(dead), 3u);
    dead.reset(); // id 3 is free again once its object is gone

    // Ids stay positive as signed 32-bit values: the counter wraps after 0x7FFFFFFF.
    reg.setNextIdForTests(0x7FFFFFFEu);
    std::vector<std::shared_ptr<Session>> live;
    std::vector<std::uint32_t> ids;
    for (int i = 0; i < 3; ++i) {
        live.push_back(std::make_shared<Session>());
        ids.push_back(reg.add(live.back()));
    }
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{0x7FFFFFFEu, 0x7FFFFFFFu, 3u}));
    for (std::uint32_t id : ids)
        EXPECT_GT(static_cast<std::int32_t>(id), 0);
    // A counter set past the range starts again at 1.
    reg.setNextIdForTests(0x80000000u);
    live.push_back(std::make_shared<Session>());
    EXPECT_EQ(reg.add(live.back()), 4u);
    EXPECT_EQ(reg.lookup<Session>(1), keep1);
    EXPECT_EQ(reg.lookupRaw<Session>(2), &raw2);
    EXPECT_EQ(reg.lookup<Session>(3), live[2]);
}

TEST(IdRegistry, ManyLiveObjectsGetDistinctIdsAndDeadOnesAreSwept) {
    core::IdRegistry reg;
    std::vector<std::shared_ptr<Session>> live;
    std::set<std::uint32_t> seen;
    for (int i = 0; i < 5000; ++i) {
        auto s = std::make_shared<Session>();
        std::uint32_t id = reg.add(s);
        EXPECT_TRUE(seen.insert(id).second);
        if (i % 2 == 0)
            live.push_back(s);
    }
    EXPECT_EQ(reg.size(), live.size());
}

} // namespace
