/*
 * Checks how a configuration object reads an INI file: the values taken, the corrections made to
 * bad ones and the defaults used when the file gives nothing. A test writes a file into the
 * documents directory, loads it and then reads both the members of the object and the globals that
 * loading also sets, such as ports, server addresses and the local time zone. Since loading works
 * once per process, the static helper clears the loaded flag and the globals before it builds each
 * new object. A test that skips this helper depends on the flag being clear already, or tests the
 * very rule that a second load does nothing.
 */
#include <gtest/gtest.h>

#include <string>

#include "SettingsFixture.h"
#include "base/QPVCSystermConfig.h"
#include "base/QPVCommGlobals.h"
#include "platform/core/Clock.h"
#include "platform/core/DateTime.h"

namespace {

using qpvtest::SettingsTest;

std::string text(const QPVCHqDataBuffer& b) {
    return b.GetNsString();
}

class SystermConfigTest : public SettingsTest {
protected:
    // A configuration loaded from a file holding the section with these lines.
    std::unique_ptr<QPVCSystermConfig> loadLines(const std::string& lines) {
        // Each call overwrites the same file, so a later call in one test sees only its own lines
        // and nothing of the earlier ones.
        const std::string file = documentsDir() + "/QPVSystermSetting.ini";
        put(file, "[SystemSetting]\r\n" + lines);
        return load(file);
    }
    // Both resets must come before InitPath: with the loaded flag still set the new object would
    // stay as constructed, and without the second reset the globals could still hold values of an
    // earlier load.
    static std::unique_ptr<QPVCSystermConfig> load(const std::string& file) {
        QPVCSystermConfig::ResetLoadedFlag();
        QPVResetCommGlobals();
        auto c = std::make_unique<QPVCSystermConfig>();
        c->InitPath(file);
        return c;
    }
};

TEST_F(SystermConfigTest, TheBundleFileConfiguresTheLocalServers) {
    const std::string file = QPVCMacFilePath::GetFilePath(105, 0x80000000);
    ASSERT_TRUE(core::isRegularFile(file)) << file;
    QPVCHqDataBuffer path(file.c_str());
    QPVCSystermConfig c;
    // This goes round the load helper, so it reads the file only if the loaded flag is clear when
    // the test starts.
    c.InitPath(&path);
    EXPECT_EQ(text(c.m_strMainTitle), "鹿墨证券");
    EXPECT_EQ(text(c.m_strDefURLSTR), "127.0.0.1");
    EXPECT_EQ(c.m_nHQServerPort, 8001);
    EXPECT_EQ(c.m_nJYServerPort, 7778);
    EXPECT_EQ(text(c.m_strJYCipherKey), "83451627");
    EXPECT_FALSE(c.m_strClientFrom.IsEmpty());
    EXPECT_EQ(text(c.m_strAboutCopyright).find("[-"), std::string::npos);
    EXPECT_NE(text(c.m_strAboutCopyright).find("\r\n当前版本1.5。\r\n内部版本1.00.[100618]01。"),
              std::string::npos);
    EXPECT_EQ(c.m_pPhoneArray.size(), 1u);
}

TEST_F(SystermConfigTest, WithoutTheFileEveryDefaultHolds) {
    auto c = load(documentsDir() + "/missing.ini");
    EXPECT_EQ(text(c->m_strMainTitle), "鹿墨证券");
    EXPECT_EQ(text(c->m_strCompanyName), "鹿墨证券");
    EXPECT_EQ(text(c->m_strSystemVer), "1.5");
    EXPECT_EQ(c->m_nApplyCode, 0);
    EXPECT_EQ(c->m_cJiZhongJY, 0);
    EXPECT_EQ(text(c->m_sYYBCode), "16384");
    EXPECT_EQ(c->m_nInquireBeg, 1);
    EXPECT_EQ(c->m_nInquireEnd, 1);
    EXPECT_EQ(c->m_cStockPHDays, 5);
    EXPECT_EQ(text(c->m_strDefWAPURL), "127.0.0.1");
    EXPECT_EQ(text(c->m_strDefURLSTR), "127.0.0.1");
    EXPECT_EQ(c->m_nHQServerPort, 8001);
    EXPECT_EQ(c->m_nJYServerPort, 7778);
    EXPECT_EQ(g_nHQPort, 8001);
    EXPECT_EQ(g_nJYPort, 7778);
    ASSERT_TRUE(g_curHQConnect && g_curJYConnect);
    EXPECT_EQ(g_curHQConnect->GetNsString(), "127.0.0.1");
    EXPECT_EQ(g_curJYConnect->GetNsString(), "127.0.0.1");
    ASSERT_EQ(c->m_pPhoneArray.size(), 1u);
    EXPECT_FALSE(c->m_pPhoneArray[0].empty());
    EXPECT_EQ(text(c->m_strAboutCopyright).substr(0, 2), "\r\n");
    EXPECT_NE(text(c->m_strAboutCopyright).find("内部版本1.00.[100618]01。"), std::string::npos);
    EXPECT_EQ(text(c->m_strFundGSDM), "94");
    EXPECT_EQ(c->m_nOpenReportSplit, 1);
    EXPECT_EQ(c->m_nShowSysBlock, 0);
    EXPECT_TRUE(c->m_strJYCipherKey.IsEmpty()) << "no key is built in";
    EXPECT_EQ(c->m_clNineCellBG, 0x091023u);
    EXPECT_EQ(c->m_cLimitPasswordMax, 65);
    EXPECT_EQ(c->m_nDownLoadUserStock, 1);
    EXPECT_TRUE(c->m_strAboutSoftName.IsEmpty());
}

// InquireBeg is stored as 1 but reads back as 3, equal to InquireEnd. The phone list splits at
// each '&': the gap between the two separators stays as an empty entry, while the one after the
// last separator is dropped, which gives three entries.
TEST_F(SystermConfigTest, StoredValuesAreCorrected) {
    auto c = loadLines("SystemVer=\r\nInquireBeg=1\r\nInquireEnd=3\r\nStockPHDays=200\r\n"
                       "PhoneList=95555&&123&\r\nHQServerPort=70000\r\nJYServerPort=0\r\n");
    EXPECT_EQ(text(c->m_strSystemVer), "1.5");
    EXPECT_EQ(c->m_nInquireBeg, 3);
    EXPECT_EQ(c->m_nInquireEnd, 3);
    EXPECT_EQ(c->m_cStockPHDays, 5);
    EXPECT_EQ(c->m_pPhoneArray, (std::vector<std::string>{"95555", "", "123"}));
    EXPECT_EQ(c->m_nHQServerPort, 8001) << "a port outside 1..65535 keeps the default";
    EXPECT_EQ(c->m_nJYServerPort, 7778);

    c = loadLines("SystemVer=   \r\nStockPHDays=-3\r\nHQServerPort=9001\r\nDefURLSTR=10.0.0.1\r\n"
                  "AboutCopyright=v[-systermver-]\\r\\nx\r\nSYSTEMVER=9\r\n");
    EXPECT_EQ(text(c->m_strSystemVer), "1.5");
    EXPECT_EQ(c->m_cStockPHDays, 5);
    EXPECT_EQ(g_nHQPort, 9001);
    EXPECT_EQ(g_curHQConnect->GetNsString(), "10.0.0.1");
    EXPECT_EQ(text(c->m_strAboutCopyright), "v1.5\r\nx");
}

// The zone of the dates the user sees is a setting; a name that is no zone
// name keeps the default.
TEST_F(SystermConfigTest, TheTimeZoneSettingSetsTheDatesZone) {
    struct Case {
        const char* line;
        const char* zone;
    } cases[] = {
        {"TimeZone=UTC\r\n", "UTC"},
        {"TimeZone=Asia/Shanghai\r\n", "Asia/Shanghai"},
        {"TimeZone=../../etc/passwd\r\n", "Asia/Shanghai"},
        {"", "Asia/Shanghai"},
    };
    for (const auto& c : cases) {
        // The object is dropped at once because the zone is process-wide state that outlives it.
        loadLines(c.line);
        EXPECT_EQ(core::DateTime::localZone(), c.zone) << c.line;
    }
    core::Clock::setWallTime(1709308800.0); // 2024-03-01 16:00 UTC
    // The last case left the zone at Asia/Shanghai, eight hours ahead of UTC, so 16:00 on 1 March
    // is already midnight of 2 March there.
    EXPECT_EQ(core::DateTime::today().ymd(), 20240302);
}

TEST_F(SystermConfigTest, LoadsOncePerProcess) {
    auto first = loadLines("ApplyCode=1\r\n");
    EXPECT_EQ(first->m_nApplyCode, 1);
    put(documentsDir() + "/other.ini", "[SystemSetting]\r\nApplyCode=2\r\n");
    first->InitPath(documentsDir() + "/other.ini");
    // This object never loads anything, so it shows the constructed state: code 0 and an empty
    // title, not the default title that a load fills in.
    QPVCSystermConfig second;
    second.InitPath(documentsDir() + "/other.ini");
    EXPECT_EQ(first->m_nApplyCode, 1);
    EXPECT_EQ(second.m_nApplyCode, 0) << "a second InitPath, on any instance, changes nothing";
    EXPECT_TRUE(second.m_strMainTitle.IsEmpty());
}

TEST_F(SystermConfigTest, DamagedFilesGiveDefaults) {
    auto c = loadLines("");
    EXPECT_EQ(c->m_nHQServerPort, 8001);
    // A directory stands where the file should be, so the path exists but cannot be read as
    // settings.
    const std::string dir = documentsDir() + "/dir.ini";
    ASSERT_TRUE(core::makeDirectories(dir));
    c = load(dir);
    EXPECT_EQ(text(c->m_strSystemVer), "1.5");
    // Keys that stand before any section header belong to no section and are ignored, even though
    // their names are right.
    put(documentsDir() + "/nosection.ini", "ApplyCode=1\nHQServerPort=9\n");
    c = load(documentsDir() + "/nosection.ini");
    EXPECT_EQ(c->m_nApplyCode, 0);
    EXPECT_EQ(c->m_nHQServerPort, 8001);
    // This differs from a missing file, which still fills in the defaults: here the version stays
    // empty instead of becoming 1.5.
    c = load("");
    EXPECT_TRUE(c->m_strSystemVer.IsEmpty()) << "an empty path loads nothing";
}

} // namespace
