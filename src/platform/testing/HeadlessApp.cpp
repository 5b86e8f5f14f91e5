/*
 * Gives a test a clean platform by resetting the process-wide services before and after it, around
 * a temporary documents folder that lasts as long as the test. Helpers move the virtual clock,
 * pump the run loop and locate the resources and source folders, from the environment first and
 * then from the path this code was compiled at.
 */
#include "platform/testing/HeadlessApp.h"

#include "platform/core/Clock.h"
#include "platform/core/DateTime.h"
#include "platform/core/File.h"
#include "platform/core/IdRegistry.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Timer.h"
#include "platform/core/UserDefaults.h"

#include <cstdlib>

namespace qpvtest {

namespace {

std::string parentOf(const std::string& p) {
    auto pos = p.find_last_of('/');
    // Only a slash after the first character counts: "/a/b" gives "/a", while "/a" and "a" give
    // "".
    return pos == std::string::npos || pos == 0 ? std::string() : p.substr(0, pos);
}

} // namespace

std::string HeadlessApp::projectResourcesDir() {
    if (const char* env = std::getenv("QPV_BUNDLE"); env && *env && core::isDirectory(env))
        return env;
    // This file lives in <project>/src/platform/testing/.
    std::string dir = parentOf(parentOf(parentOf(parentOf(__FILE__))));
    // An empty dir must stay empty, or the lookup would go to "/resources" at the file system
    // root.
    std::string res = dir.empty() ? std::string() : dir + "/resources";
    return core::isDirectory(res) ? res : std::string();
}

std::string HeadlessApp::projectSourceDir() {
    if (const char* env = std::getenv("QPV_SOURCE_DIR"); env && *env && core::isDirectory(env))
        return env;
    return parentOf(projectResourcesDir());
}

void HeadlessApp::SetUp() {
    core::Timer::invalidateAll();
    core::Clock::useVirtual(0.0);
    core::Clock::useSystemWallTime();
    m_docs = core::makeTempDirectory("qpv-test-");
    // A failed assertion returns from SetUp(), so none of the steps below run, setUpPlatform()
    // included.
    ASSERT_FALSE(m_docs.empty()) << "cannot create a temporary documents directory";
    core::Paths::setDocumentsDir(m_docs);
    core::Paths::setBundleDir(projectResourcesDir());
    core::UserDefaults::resetForTests();
    core::NotificationCenter::defaultCenter().removeAll();
    core::IdRegistry::shared().clear();
    core::Random::setForTests(kRandomSeed);
    setUpPlatform();
}

void HeadlessApp::TearDown() {
    // Runs first, while the temporary folder and the bundle path are still in place for the
    // subclass.
    tearDownPlatform();
    core::Timer::invalidateAll();
    core::Clock::useReal();
    core::Clock::useSystemWallTime();
    core::NotificationCenter::defaultCenter().removeAll();
    core::IdRegistry::shared().clear();
    core::UserDefaults::resetForTests();
    core::Paths::setDocumentsDir({});
    core::Paths::setBundleDir({});
    // Empty when SetUp() could not create the folder; gtest calls TearDown() even then.
    if (!m_docs.empty())
        core::removeRecursively(m_docs);
    m_docs.clear();
}

void HeadlessApp::setToday(int yyyymmdd, int hhmmss) {
    core::DateTime d = core::DateTime::fromYmd(yyyymmdd);
    // The default 93000 splits into 93000 / 10000 = 9, 930 % 100 = 30 and 93000 % 100 = 0, so
    // 09:30:00.
    d.hour = hhmmss / 10000;
    d.minute = hhmmss / 100 % 100;
    d.second = hhmmss % 100;
    core::Clock::setWallTime(static_cast<double>(d.toTime(core::DateTime::localZone())));
}

void HeadlessApp::advance(double seconds) {
    core::Clock::advance(seconds);
}

bool HeadlessApp::runUntil(const std::function<bool()>& pred, double realTimeout) {
    return core::RunLoop::runUntil(
        [&pred] {
            // Flushing before pred() lets it see the work of timers already due in the same pass.
            if (core::Clock::isVirtual())
                core::Clock::flush();
            return pred();
        },
        realTimeout);
}

std::string HeadlessApp::documentsFile(std::string_view name) const {
    return core::Paths::join(m_docs, name);
}

std::string HeadlessApp::bundleDir() {
    return core::Paths::bundleDir();
}

} // namespace qpvtest
