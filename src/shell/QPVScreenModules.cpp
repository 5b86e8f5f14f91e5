#include "shell/QPVScreenTable.h"
#include "shell/QPVShellScreenKinds.h"

// Each screen module adds its registration call here.
void QPVRegisterAllScreens() {
    QPVRegisterShellScreens();
}
