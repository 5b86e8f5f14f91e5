#pragma once
#include <cstdint>
#include <memory>

namespace core {

// A source of random 64-bit words. The process uses one, reachable through
// Random; tests replace or reseed it.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual std::uint64_t next() = 0;
};

// xoshiro256** seeded through splitmix64: fast, small, and the same sequence
// for the same seed on every machine. Not for secrets.
class Xoshiro256 final : public RandomSource {
public:
    explicit Xoshiro256(std::uint64_t seed);
    std::uint64_t next() override;

private:
    std::uint64_t m_s[4];
};

class Random {
public:
    static std::uint64_t next64();
    static std::uint32_t next32();
    // 0 .. 2^31-1, like POSIX random().
    static std::int32_t next31();
    // Uniform in [lo, hi] (inclusive, no modulo bias); lo when hi <= lo.
    static std::int64_t uniform(std::int64_t lo, std::int64_t hi);
    // Uniform in [0, 1).
    static double unit();

    // Installs a source (null restores the default one).
    static void setSource(std::unique_ptr<RandomSource> source);
    // A deterministic default source with this seed (fixtures).
    static void setForTests(std::uint64_t seed);
    // The default source, seeded once from the operating system.
    static void reset();
};

} // namespace core
