#pragma once
// The console lines live in the base library so the engine writes them the same way.
#include "base/QPVConsole.h"
