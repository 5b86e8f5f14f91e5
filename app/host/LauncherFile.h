#pragma once
// The launcher's test values (trading account, card number, query password,
// account type), read from a settings file so that none is built into the
// program: section [Launcher], keys Account, Card, Password, Type.
#include <string>

#include "base/QPVSecret.h"

struct LauncherValues {
    std::string account;
    std::string card;
    QPVSecret password;
    std::string type = "Card";
};

// The file named by $QPV_LAUNCHER_FILE, else "launcher.ini" in the documents
// folder. A missing file gives empty values.
std::string LauncherFilePath();
void LoadLauncherValues(const std::string& path, LauncherValues& out);
