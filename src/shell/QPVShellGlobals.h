#pragma once
// Process-wide state of the shell: the shared navigation controller, the
// theme, the accounts the host handed over and the page flags.
#include <cstdint>
#include <memory>
#include <string>

#include "base/QPVSecret.h"
#include "platform/ui/NavigationController.h"

class QPVCDisplayObject;

// The shared navigation controller every screen is pushed on; null until the
// service first starts (it doubles as the mark that the globals exist).
extern std::shared_ptr<ui::NavigationController> g_navigationController;
extern int32_t g_nQPVBlackTitle; // 1 black title bar, otherwise the white theme
extern int32_t g_nQPVOpenFirst;  // 1 until the first page opens
extern std::string g_nsJyAccount; // trading account from the host ("" none)
extern QPVSecret g_nsUserCardID;      // wealth-product card number from the host
extern QPVSecret g_nsUserInquiryPW;   // its query password
extern int32_t g_keyType;            // system keyboard type of the add-account fields
extern std::unique_ptr<QPVCDisplayObject> g_pDisplayObj;
// Bit 0: the landscape K-line page has been requested; bit 4 (0x10): a return is under way.
extern uint32_t g_cTransToHor;
// The screen function 3400 returns to (set by the home screen; none: the root).
extern std::weak_ptr<ui::ViewController> QPVg_pTopVC;
// Function number of a tapped left button waiting to be sent; -1 none.
extern int32_t g_nLeftButtonInfo;
// 1 when the order screen opens for buying, 0 for selling.
extern int8_t isBuyStock;

// The white flag screens get: 1 unless the black theme is on.
inline int32_t QPVWhiteFlag() { return g_nQPVBlackTitle != 1 ? 1 : 0; }

// Back to the state at load (test fixtures).
void QPVResetShellGlobals();
