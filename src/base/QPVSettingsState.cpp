/*
 * Drops the shared settings objects and resets the load flag, font size, ports and cached folders
 * in one call.
 */
#include "base/QPVSettingsState.h"

#include "base/QPVCDisStyleObj.h"
#include "base/QPVCMacFilePath.h"
#include "base/QPVCSystermConfig.h"
#include "base/QPVCommGlobals.h"

void QPVResetSettingsState() {
    g_pDefStyle.reset();
    g_pSystermConfig.reset();
    m_szFont = QPVCVraSize{0, 0};
    QPVCSystermConfig::ResetLoadedFlag();
    QPVResetCommGlobals();
    QPVCMacFilePath::ResetCachedPaths();
}
