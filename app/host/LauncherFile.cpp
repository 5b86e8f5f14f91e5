/*
 * Finds the launcher's settings file and copies its values into a LauncherValues, leaving the
 * default type in place when the file names none.
 */
#include "host/LauncherFile.h"

#include <cstdlib>

#include "base/QPVCHqDataBuffer.h"
#include "base/QPVCProfileManager.h"
#include "platform/core/Paths.h"

std::string LauncherFilePath() {
    // A variable that is set but empty counts as unset.
    if (const char* p = std::getenv("QPV_LAUNCHER_FILE"); p && *p)
        return p;
    return core::Paths::documentsFile("launcher.ini");
}

void LoadLauncherValues(const std::string& path, LauncherValues& out) {
    QPVCProfileManager ini;
    ini.SetFileName(path.c_str());
    auto get = [&](const char* key) {
        QPVCHqDataBuffer v = ini.GetString("Launcher", key, "");
        return v.IsValid() && v.m_lpszBuffer() ? std::string(v.m_lpszBuffer()) : std::string();
    };
    out.account = get("Account");
    out.card = get("Card");
    std::string pw = get("Password");
    out.password.Set(pw);
    // Set has taken the password, so the plain local copy is wiped here.
    QPVWipeString(pw);
    if (std::string t = get("Type"); !t.empty())
        out.type = t;
}
