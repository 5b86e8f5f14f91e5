/*
 * Holds a length of time as one count of seconds, built from days, hours, minutes and seconds and
 * split again by integer division. The GetTotal methods and GetDays truncate the whole span, while
 * GetHours, GetMinutes and GetSeconds give what is left below the next larger unit. Comparisons
 * are unsigned, so a negative difference ranks as a very large span.
 */
#pragma once
#include <cstdint>

// A duration in whole seconds (unsigned 32-bit; arithmetic wraps modulo 2^32).
class QPVCVraTimeSpan {
public:
    uint32_t m_timeSpan = 0;

    QPVCVraTimeSpan() = default;
    explicit QPVCVraTimeSpan(uint32_t nSeconds) : m_timeSpan(nSeconds) {}
    // Negative parts work through the unsigned casts: 0, 0, -1, 30 gives 30 - 60, stored as
    // 4294967266, and adding that to a time moves it back 30 seconds.
    QPVCVraTimeSpan(int32_t nDays, int32_t nHours, int32_t nMins, int32_t nSecs)
        : m_timeSpan(static_cast<uint32_t>(nSecs) + static_cast<uint32_t>(nMins) * 60u +
                     static_cast<uint32_t>(nHours) * 3600u + static_cast<uint32_t>(nDays) * 86400u) {}

    void setM_timeSpan(uint32_t n) { m_timeSpan = n; }
    uint32_t GetTimeSpan() const { return m_timeSpan; }
    uint32_t GetTotalSeconds() const { return m_timeSpan; }
    uint32_t GetTotalMinutes() const { return m_timeSpan / 60u; }
    uint32_t GetTotalHours() const { return m_timeSpan / 3600u; }
    uint32_t GetDays() const { return m_timeSpan / 86400u; }
    // For 90061 seconds the total is 1501 minutes, and 90061 - 90060 leaves 1.
    uint32_t GetSeconds() const { return GetTotalSeconds() - GetTotalMinutes() * 60u; }
    uint32_t GetMinutes() const { return GetTotalMinutes() - GetTotalHours() * 60u; }
    uint32_t GetHours() const { return GetTotalHours() - GetDays() * 24u; }

    bool big(const QPVCVraTimeSpan& o) const { return m_timeSpan > o.m_timeSpan; }
    bool small(const QPVCVraTimeSpan& o) const { return m_timeSpan < o.m_timeSpan; }
    bool bigequa(const QPVCVraTimeSpan& o) const { return m_timeSpan >= o.m_timeSpan; }
    bool smallequa(const QPVCVraTimeSpan& o) const { return m_timeSpan <= o.m_timeSpan; }
    bool equa(const QPVCVraTimeSpan& o) const { return m_timeSpan == o.m_timeSpan; }
    bool noequa(const QPVCVraTimeSpan& o) const { return m_timeSpan != o.m_timeSpan; }

    QPVCVraTimeSpan add(const QPVCVraTimeSpan& o) const { return QPVCVraTimeSpan(m_timeSpan + o.m_timeSpan); }
    // Subtracts; 5 less 8 wraps to 4294967293.
    QPVCVraTimeSpan mul(const QPVCVraTimeSpan& o) const { return QPVCVraTimeSpan(m_timeSpan - o.m_timeSpan); }
    QPVCVraTimeSpan& opadd(const QPVCVraTimeSpan& o) {
        m_timeSpan += o.m_timeSpan;
        return *this;
    }
    QPVCVraTimeSpan& opmul(const QPVCVraTimeSpan& o) {
        m_timeSpan -= o.m_timeSpan;
        return *this;
    }
};
