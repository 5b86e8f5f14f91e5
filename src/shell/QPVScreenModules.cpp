/*
 * Runs the modules' registration calls in a fixed order; QPVScreenTable::Register replaces an
 * existing entry, so for a kind registered twice through it the later call wins.
 */
#include "shell/QPVScreenTable.h"
#include "shell/QPVShellScreenKinds.h"
#include "screens/quote/QPVQuoteScreenKinds.h"
#include "screens/fund/QPVFundScreenKinds.h"
#include "screens/trade/QPVTradeScreenKinds.h"
#include "screens/trade/QPVSecuritiesQueries.h"

// Each screen module adds its registration call here.
void QPVRegisterAllScreens() {
    QPVRegisterShellScreens();
    QPVRegisterQuoteScreens();
    QPVRegisterFundScreens();
    QPVRegisterTradeScreens();
    QPVRegisterSearchScreens();
}
