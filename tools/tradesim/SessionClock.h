#pragma once
#include <memory>

namespace tradesim {

// What the brokerage's clock says: the civil date (YYYYMMDD) and the
// seconds after midnight, in exchange (Beijing) time.
struct ClockReading {
    int date = 0;
    int seconds = 0;
};

// The clock and calendar the brokerage trades by. A host plugs in the quote
// market's, so that both simulators share one simulated clock; the default
// is the machine's Beijing time (or the fixed date and time of the options),
// with every weekday a trading day.
class SessionClock {
public:
    virtual ~SessionClock() = default;
    virtual ClockReading now() const = 0;
    virtual bool isTradingDate(int yyyymmdd) const = 0;
};

} // namespace tradesim
