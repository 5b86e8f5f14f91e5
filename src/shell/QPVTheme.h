#pragma once
// The theme of every screen: 1 gives the black theme, any other value the
// white one. The start-up sets it from the host's launch options.
#include <cstdint>

extern int32_t g_nQPVBlackTitle;

inline bool QPVIsBlackTheme() { return g_nQPVBlackTitle == 1; }
