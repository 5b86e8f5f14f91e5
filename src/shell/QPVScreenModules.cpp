#include "shell/QPVScreenTable.h"
#include "shell/QPVShellScreenKinds.h"
#include "screens/quote/QPVQuoteScreenKinds.h"

// Each screen module adds its registration call here.
void QPVRegisterAllScreens() {
    QPVRegisterShellScreens();
    QPVRegisterQuoteScreens();
}
