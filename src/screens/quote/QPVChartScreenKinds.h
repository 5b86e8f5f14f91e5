#pragma once
// The chart, tick-deal, history, index-list and stock-search screens in the
// table of screen kinds, with the layouts of their interface names. A kind
// or layout already registered (a test's stand-in) stays.
void QPVRegisterChartScreens();
