/*
 * Computes repeatable quotes for a fixed list of securities. Elapsed clock time becomes a step
 * number, and a price depends on nothing but the seed, the security and that step. quote takes the
 * current step and hands it to quoteAt, which adds the order book and the day's high and low.
 * Those extremes are the one thing remembered between calls, in m_tracks, and are extended as
 * steps advance.
 */
#include "PriceSource.h"

#include "platform/core/Clock.h"

#include <algorithm>
#include <cmath>

namespace tradesim {

namespace {

std::uint64_t mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

std::uint64_t hashText(const std::string& s) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

double roundTo(double v, int decimals) {
    double f = std::pow(10.0, decimals);
    return std::round(v * f) / f;
}

// Steps looked at when the running high and low are brought up to date; a
// very long run keeps the extremes of its recent steps only.
constexpr long long kMaxCatchUp = 20000;

} // namespace

// A step length of zero or less becomes 60 seconds, which keeps currentStep from dividing by zero.
// If a code occurs twice, the later security replaces the earlier.
SeededPrices::SeededPrices(std::uint64_t seed, std::vector<Security> securities, double stepSeconds)
    : m_seed(seed), m_stepSeconds(stepSeconds > 0 ? stepSeconds : 60), m_origin(core::Clock::now()) {
    for (auto& s : securities)
        m_securities[s.code] = std::move(s);
}

long long SeededPrices::currentStep() const {
    double t = core::Clock::now() - m_origin;
    if (t < 0)
        return 0;
    return static_cast<long long>(t / m_stepSeconds);
}

// The salt separates the draws made for one code and step, so price and volumes don't move
// together. The top 53 bits divided by 2^53 fit a double exactly.
double SeededPrices::unitNoise(const std::string& code, long long step, std::uint64_t salt) const {
    std::uint64_t h = mix(m_seed ^ mix(hashText(code) + salt) ^ mix(static_cast<std::uint64_t>(step) * 7919u));
    return static_cast<double>(h >> 11) / 9007199254740992.0 * 2.0 - 1.0; // [-1, 1)
}

// A slow sine wave, about 145 steps long with a phase per code, plus a small jitter per step.
// Together they stay within 6 % of the previous close. The one-tick floor keeps very low prices
// above zero.
double SeededPrices::priceAt(const Security& s, long long step) const {
    double phase = (unitNoise(s.code, 0, 1) + 1.0) * 3.14159;
    double drift = 0.045 * std::sin(phase + static_cast<double>(step) / 23.0) + 0.015 * unitNoise(s.code, step, 2);
    drift = std::clamp(drift, -0.095, 0.095);
    double p = roundTo(s.prevClose * (1.0 + drift), s.decimals);
    double tick = std::pow(10.0, -s.decimals);
    return std::max(p, tick);
}

std::optional<PriceQuote> SeededPrices::quote(const std::string& code) {
    return quoteAt(code, currentStep());
}

std::optional<PriceQuote> SeededPrices::quoteAt(const std::string& code, long long step) {
    auto it = m_securities.find(code);
    if (it == m_securities.end())
        return std::nullopt;
    const Security& s = it->second;
    if (step < 0)
        step = 0;
    PriceQuote q;
    q.name = s.name;
    q.decimals = s.decimals;
    q.prevClose = roundTo(s.prevClose, s.decimals);
    q.open = priceAt(s, 0);
    q.last = priceAt(s, step);

    Track& t = m_tracks[code];
    // A new code or a step back in time starts again from the opening price, since extremes of
    // later steps must not show.
    if (t.step < 0 || step < t.step) {
        t.step = 0;
        t.high = t.low = q.open;
    }
    // Looks at just the steps since the last call; asking for the same step again does nothing.
    // From step 5 to 30000 it starts at 10000.
    for (long long k = std::max(t.step + 1, step - kMaxCatchUp); k <= step; ++k) {
        double p = priceAt(s, k);
        t.high = std::max(t.high, p);
        t.low = std::min(t.low, p);
    }
    t.step = step;
    q.high = t.high;
    q.low = t.low;

    double tick = std::pow(10.0, -s.decimals);
    // The best ask equals the last price and the best bid is one tick lower: at 10.00 with two
    // decimals, asks run 10.00 to 10.04 and bids 9.99 to 9.95. Bids stop at one tick. Volumes are
    // round hundreds from 100 to 50000.
    for (int k = 0; k < 5; ++k) {
        q.ask[k] = roundTo(q.last + k * tick, s.decimals);
        q.bid[k] = roundTo(std::max(q.last - (k + 1) * tick, tick), s.decimals);
        q.askVolume[k] = 100 * (1 + static_cast<long long>((unitNoise(code, step, 10u + static_cast<unsigned>(k)) + 1) * 250));
        q.bidVolume[k] = 100 * (1 + static_cast<long long>((unitNoise(code, step, 20u + static_cast<unsigned>(k)) + 1) * 250));
    }
    q.lastVolume = 100 * (1 + static_cast<long long>((unitNoise(code, step, 30) + 1) * 50));
    // One book per step; adding 1 keeps it different from the default 0.
    q.book = static_cast<std::uint64_t>(step) + 1;
    return q;
}

} // namespace tradesim
