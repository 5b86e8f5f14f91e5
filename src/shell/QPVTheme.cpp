/*
 * Defines the theme flag; it starts at 0, the white theme.
 */
#include "shell/QPVTheme.h"

int32_t g_nQPVBlackTitle = 0;
