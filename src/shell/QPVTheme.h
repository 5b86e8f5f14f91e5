#pragma once
// The theme test every screen makes: 1 gives the black theme, any other value
// the white one (the flag lives with the shell's globals).
#include <cstdint>

extern int32_t g_nQPVBlackTitle;

inline bool QPVIsBlackTheme() {
    return g_nQPVBlackTitle == 1;
}
