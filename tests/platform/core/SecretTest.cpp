// Secret storage: what it holds, and that memory it gives back is zeroed.
#include "platform/core/Secret.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Checks every buffer handed back: it must hold only zeros by then.
int g_dirtyFrees = 0;
int g_frees = 0;
template <class T> struct CheckingAllocator {
    using value_type = T;
    CheckingAllocator() = default;
    template <class U> CheckingAllocator(const CheckingAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(::operator new(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) {
        ++g_frees;
        const auto* b = reinterpret_cast<const unsigned char*>(p);
        if (std::any_of(b, b + n * sizeof(T), [](unsigned char c) { return c != 0; }))
            ++g_dirtyFrees;
        ::operator delete(p);
    }
    friend bool operator==(const CheckingAllocator&, const CheckingAllocator&) { return true; }
};
using CheckedString = std::basic_string<char, std::char_traits<char>, CheckingAllocator<char>>;

} // namespace

TEST(Secret, AWipedStringGivesBackOnlyZerosAndIsEmpty) {
    g_dirtyFrees = g_frees = 0;
    {
        CheckedString s("a password longer than the short-string buffer");
        s.erase(5); // the tail stays in the spare capacity
        core::secureWipe(s);
        EXPECT_TRUE(s.empty());
        s.shrink_to_fit(); // hands the (wiped) buffer back
        // A short one, held inside the string object itself.
        CheckedString shortOne("123456");
        core::secureWipe(shortOne);
        EXPECT_TRUE(shortOne.empty());
    }
    EXPECT_GE(g_frees, 1);
    EXPECT_EQ(g_dirtyFrees, 0);
}

TEST(Secret, SecretBufferEditsLikeAString) {
    struct Case {
        const char* start;
        std::size_t pos, len;
        const char* with;
        const char* expected;
    } cases[] = {
        {"123456", 6, 0, "7", "1234567"}, {"123456", 2, 2, "", "1256"},   {"123456", 0, 6, "9", "9"},
        {"123456", 9, 3, "x", "123456x"},  {"", 0, 0, "", ""},             {"abc", 1, 99, "Z", "aZ"},
    };
    for (const auto& c : cases) {
        core::SecretBuffer<char> b{std::string_view(c.start)};
        b.replace(c.pos, c.len, c.with);
        EXPECT_EQ(b.view(), c.expected) << c.start << " " << c.pos << "," << c.len;
    }
    core::SecretBuffer<char32_t> w{std::u32string_view(U"浦发")};
    core::SecretBuffer<char32_t> copy = w;
    w.clear();
    EXPECT_TRUE(w.empty());
    EXPECT_EQ(copy.view(), U"浦发");
    core::SecretBuffer<char32_t> moved = std::move(copy);
    EXPECT_EQ(moved.view(), U"浦发");
    EXPECT_TRUE(copy.empty()); // NOLINT: a moved-from buffer is empty by contract
}
