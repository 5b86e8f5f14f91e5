/*
 * Hands out random numbers from one process-wide generator, created on first use and seeded from
 * the operating system. Every draw takes a whole 64-bit word through next64() and shapes it, so
 * replacing or reseeding the source affects them all. Nothing here locks, so calls must not
 * overlap across threads.
 */
#include "platform/core/Random.h"

#include <random>

namespace core {

namespace {

std::uint64_t splitmix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

std::uint64_t osSeed() {
    std::random_device rd;
    return (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
}

std::unique_ptr<RandomSource>& current() {
    static std::unique_ptr<RandomSource> s = std::make_unique<Xoshiro256>(osSeed());
    return s;
}

} // namespace

Xoshiro256::Xoshiro256(std::uint64_t seed) {
    // Successive mixed words fill the state, which must not be all zeros: next() would then return
    // zero forever.
    for (auto& w : m_s)
        w = splitmix64(seed);
}

std::uint64_t Xoshiro256::next() {
    const std::uint64_t result = rotl(m_s[1] * 5, 7) * 9;
    const std::uint64_t t = m_s[1] << 17;
    m_s[2] ^= m_s[0];
    m_s[3] ^= m_s[1];
    m_s[1] ^= m_s[2];
    m_s[0] ^= m_s[3];
    m_s[2] ^= t;
    m_s[3] = rotl(m_s[3], 45);
    return result;
}

std::uint64_t Random::next64() {
    return current()->next();
}
std::uint32_t Random::next32() {
    return static_cast<std::uint32_t>(next64() >> 32);
}
std::int32_t Random::next31() {
    return static_cast<std::int32_t>(next64() >> 33);
}

std::int64_t Random::uniform(std::int64_t lo, std::int64_t hi) {
    if (hi <= lo)
        return lo;
    // Unsigned arithmetic keeps wide ranges from overflowing. For uniform(-2, 3) span is 5 and
    // range 6, so a word with remainder 4 yields 2.
    const std::uint64_t span = static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo);
    // A full 64-bit span would wrap range to 0 and make the division below undefined.
    if (span == ~0ull)
        return static_cast<std::int64_t>(next64());
    const std::uint64_t range = span + 1;
    // Reject the top partial block so that every value is equally likely.
    const std::uint64_t limit = (~0ull / range) * range;
    for (;;) {
        std::uint64_t r = next64();
        if (r < limit)
            return static_cast<std::int64_t>(static_cast<std::uint64_t>(lo) + r % range);
    }
}

// The top 53 bits fit a double exactly, so the largest result is 1 - 2^-53.
double Random::unit() {
    return static_cast<double>(next64() >> 11) * 0x1.0p-53;
}

void Random::setSource(std::unique_ptr<RandomSource> source) {
    current() = source ? std::move(source) : std::make_unique<Xoshiro256>(osSeed());
}

void Random::setForTests(std::uint64_t seed) {
    current() = std::make_unique<Xoshiro256>(seed);
}

void Random::reset() {
    current() = std::make_unique<Xoshiro256>(osSeed());
}

} // namespace core
