#include "shell/QPVRootViewController.h"
#include "shell/QPVScreenTable.h"

// Each screen module adds its registration call here.
void QPVRegisterAllScreens() {
    QPVRegisterRootScreen();
}
