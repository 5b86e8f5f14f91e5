/*
 * Defines the shell's shared variables with their starting values. QPVResetShellGlobals repeats
 * those values by hand, so a new variable or a changed starting value has to be entered there too,
 * or a reset leaves a different state.
 */
#include "shell/QPVShellGlobals.h"

#include "shell/QPVCDisplayObject.h"

std::shared_ptr<ui::NavigationController> g_navigationController;
int32_t g_nQPVBlackTitle = 0;
int32_t g_nQPVOpenFirst = 1;
std::string g_nsJyAccount;
QPVSecret g_nsUserCardID;
QPVSecret g_nsUserInquiryPW;
int32_t g_keyType = 0;
std::unique_ptr<QPVCDisplayObject> g_pDisplayObj;
uint32_t g_cTransToHor = 0;
std::weak_ptr<ui::ViewController> QPVg_pTopVC;
int32_t g_nLeftButtonInfo = -1;
int8_t isBuyStock = 0;

void QPVResetShellGlobals() {
    g_pDisplayObj.reset();
    g_navigationController.reset();
    g_nQPVBlackTitle = 0;
    g_nQPVOpenFirst = 1;
    g_nsJyAccount.clear();
    g_nsUserCardID.Clear();
    g_nsUserInquiryPW.Clear();
    g_keyType = 0;
    g_cTransToHor = 0;
    QPVg_pTopVC.reset();
    g_nLeftButtonInfo = -1;
    isBuyStock = 0;
}
