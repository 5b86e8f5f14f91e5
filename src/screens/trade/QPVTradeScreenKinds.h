#pragma once
// The trading screens in the table of screen kinds. A kind already
// registered (a test's stand-in) stays.
void QPVRegisterTradeScreens();
