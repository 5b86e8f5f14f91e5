#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace qpvtest {

// Base fixture for tests that need the platform: every test starts from the
// same clean state whatever ran before it.
//
// SetUp: cancels every timer, switches the one clock to virtual time at 0,
// points the documents directory at a fresh temporary folder, the bundle at
// the project's resources/ ($QPV_BUNDLE, else the source tree's), resets user
// defaults, the shared notification centre, the id registry and the random
// source (fixed seed), then calls setUpPlatform().
// TearDown: tearDownPlatform(), cancels timers, back to real time, removes the
// temporary folder and restores the defaults.
//
// Later layers (fonts, key window, gestures) extend the fixture by overriding
// the hooks in a subclass; they must call the base hook first.
class HeadlessApp : public ::testing::Test {
public:
    // Seed of the random source at the start of every test.
    static constexpr std::uint64_t kRandomSeed = 20240601;
    // The project's source folder (QPV_SOURCE_DIR, else the bundle's parent),
    // for tests that read files kept beside the code.
    static std::string projectSourceDir();

protected:
    void SetUp() override;
    void TearDown() override;

    // Extension points, run at the end of SetUp and the start of TearDown.
    virtual void setUpPlatform() {}
    virtual void tearDownPlatform() {}

    // Sets the wall clock (the calendar "now" of core::DateTime::now()) to that
    // local time of the dates' zone; it then runs with virtual time. Each test
    // starts with the system's wall clock.
    void setToday(int yyyymmdd, int hhmmss = 93000);
    // Moves virtual time forward, firing the timers that fall due.
    void advance(double seconds);
    // Loopback tests: processes socket and posted events until pred() holds or
    // realTimeout seconds of wall time pass. Virtual-time timers already due
    // (zero-delay work) are fired between event batches; later ones still need
    // advance(). Answers pred() at the end. The default limit is generous: a
    // wait for a socket event returns as soon as it arrives, and a loaded CI
    // machine may take seconds to deliver it.
    static constexpr double kSocketWait = 30.0;
    bool runUntil(const std::function<bool()>& pred, double realTimeout = kSocketWait);

    const std::string& documentsDir() const { return m_docs; }
    std::string documentsFile(std::string_view name) const;
    static std::string bundleDir();

    // The project's resources/ folder ("" when not found).
    static std::string projectResourcesDir();

private:
    std::string m_docs;
};

} // namespace qpvtest
