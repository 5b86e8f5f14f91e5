#pragma once

namespace core {

// The single clock behind every timer and animation. Real mode follows a
// monotonic system clock; virtual mode (tests) stands still until advanced.
class Clock {
public:
    // Seconds since an arbitrary origin; never goes backwards.
    static double now();

    static bool isVirtual();
    // Switches to virtual time starting at `start`. Pending timers keep their
    // remaining delays relative to the new origin.
    static void useVirtual(double start = 0.0);
    static void useReal();

    // Virtual mode only: moves time forward by `seconds`, firing every timer
    // that falls due, in deadline order (ties in scheduling order), with now()
    // equal to each timer's deadline while it runs. Timers scheduled by those
    // callbacks fire too if they fall due inside the interval.
    static void advance(double seconds);

    // Virtual mode only: fires everything already due at now() (zero-delay work).
    static void flush() { advance(0.0); }

    // The calendar time in POSIX seconds, for dates only ("today"), never for
    // timing. The system's, unless a test set it: from then on it runs with
    // now(), so advancing virtual time moves it too.
    static double wallTime();
    static void setWallTime(double posixSeconds);
    static void useSystemWallTime();
};

} // namespace core
