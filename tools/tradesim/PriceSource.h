#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tradesim {

// The market as the brokerage sees it at one moment: enough to judge an order
// and to fill the order screen's price strip.
struct PriceQuote {
    std::string name;  // UTF-8
    int decimals = 2;  // price decimals (3 for funds and B shares)
    double prevClose = 0;
    double open = 0;
    double high = 0;
    double low = 0;
    double last = 0;
    // The day's price limits; 0: 10 % around the previous close.
    double upper = 0;
    double lower = 0;
    long long lastVolume = 0; // shares of the latest deal
    double bid[5] = {};
    long long bidVolume[5] = {};
    double ask[5] = {};
    long long askVolume[5] = {};
    // Names the state of the book: a new value whenever the market has dealt
    // since, so that one book fills a resting order once only.
    std::uint64_t book = 0;
};

// Where the brokerage takes its prices from: "the market of code X now".
// The default is SeededPrices; a host may plug in another market (the quote
// simulator's, when both run from one seed).
class PriceSource {
public:
    virtual ~PriceSource() = default;
    // The quote of the code now, or nothing for a code the market does not know.
    virtual std::optional<PriceQuote> quote(const std::string& code) = 0;
    // An open-end fund's net value (1/10000 yuan) of a trading day, when the
    // market has the fund and the day has come; nothing otherwise.
    virtual std::optional<long long> fundNav(const std::string& code, int yyyymmdd) {
        (void)code;
        (void)yyyymmdd;
        return std::nullopt;
    }
};

// Deterministic prices from a seed: each security wanders within its daily
// limits, one step every stepSeconds of the one clock from construction on.
class SeededPrices : public PriceSource {
public:
    struct Security {
        std::string code;
        std::string name;
        int decimals = 2;
        double prevClose = 0;
    };

    SeededPrices(std::uint64_t seed, std::vector<Security> securities, double stepSeconds = 60);
    std::optional<PriceQuote> quote(const std::string& code) override;

    // The quote at a given step (for tests and for the step of now()).
    std::optional<PriceQuote> quoteAt(const std::string& code, long long step);
    long long currentStep() const;

private:
    struct Track {
        long long step = -1;
        double high = 0;
        double low = 0;
    };
    double priceAt(const Security& s, long long step) const;
    double unitNoise(const std::string& code, long long step, std::uint64_t salt) const;

    std::uint64_t m_seed;
    std::map<std::string, Security> m_securities;
    std::map<std::string, Track> m_tracks;
    double m_stepSeconds;
    double m_origin;
};

} // namespace tradesim
