#pragma once

// Returns the process-wide state of the file, log and settings classes to its
// start-up value: the cached folders and the one-time creation of the data
// tree, the one-time load of the system configuration, g_pDefStyle (the log is
// off), g_pSystermConfig, m_szFont, and the server ports and addresses. Test
// fixtures call it after pointing the platform at a fresh documents directory.
void QPVResetSettingsState();
