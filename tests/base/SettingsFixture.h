#pragma once
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <string>
#include <string_view>

#include "base/QPVCMacFilePath.h"
#include "base/QPVSettingsState.h"
#include "platform/core/File.h"
#include "platform/testing/HeadlessApp.h"

namespace qpvtest {

// A fresh documents directory and bundle, and the settings classes back at
// their start-up state, for every test.
class SettingsTest : public HeadlessApp {
protected:
    void setUpPlatform() override {
        HeadlessApp::setUpPlatform();
        QPVResetSettingsState();
    }
    void tearDownPlatform() override {
        QPVResetSettingsState();
        HeadlessApp::tearDownPlatform();
    }

    // A file of the data directory ("Config/SysParam.cfg"); the tree exists.
    static std::string dataFile(std::string_view name) {
        return QPVCMacFilePath::GetAppDataPath() + std::string(name);
    }
    static void put(const std::string& path, std::string_view bytes) {
        ASSERT_TRUE(core::writeFileAtomic(path, bytes)) << path;
    }
    static std::string get(const std::string& path) {
        std::string s;
        core::readFile(path, s);
        return s;
    }
    // Temporary files of the atomic writer left in a folder.
    static int strayTempFiles(const std::string& dir) {
        int n = 0;
        for (const std::string& name : core::listDirectory(dir))
            n += name.find(".tmp-") != std::string::npos;
        return n;
    }
};

// While alive, no file of the process can grow beyond `bytes`: a write that
// crosses the limit fails part-way, as on a full disk or when the process is
// killed in the middle of it.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = SIG_DFL;
};

} // namespace qpvtest
