/*
 * Checks how file ids become paths and how whole files, file handles, the log and property lists
 * behave, using real files below the fixture's documents directory. GetAppDataPath creates the
 * data folders on its first call and caches the path, which the absolute paths of the data files
 * start with. A test that moves the documents directory must therefore reset the cache before
 * asking again. Logging also depends on the global g_pDefStyle, which has to exist and have
 * m_nDebugInfo set. The file calls report success as 1 and failure as 0.
 */
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "SettingsFixture.h"
#include "base/QPVCDisStyleObj.h"
#include "base/QPVCMacFilePath.h"
#include "base/QPVCVraFile.h"
#include "base/QPVConsole.h"
#include "platform/core/Paths.h"

namespace {

using qpvtest::FileSizeLimit;
using qpvtest::SettingsTest;

class MacFilePathTest : public SettingsTest {
protected:
    static std::string path(int32_t id, uint32_t flag) { return QPVCMacFilePath::GetFilePath(id, flag); }
    static void logOn() {
        // WriteLog needs both the style object and its switch, so a new object is put in place
        // before the flag is set.
        g_pDefStyle = std::make_unique<QPVCDisStyleObj>();
        g_pDefStyle->m_nDebugInfo = 1;
    }
    std::string logPath() const { return dataFile("Log/QPVlog.dat"); }
};

TEST_F(MacFilePathTest, FileIdsMapToTheirPaths) {
    const std::string data = QPVCMacFilePath::GetAppDataPath();
    const std::string bundle = QPVCMacFilePath::GetAppProfilePath();
    // The absolute paths expected below start with this folder, so a mismatch ends the test here
    // instead of failing row by row.
    ASSERT_EQ(data, documentsDir() + "/QpvData/");
    struct Case {
        int32_t id;
        uint32_t flag;
        std::string want;
    };
    // Bit 0x10000000 asks for a path below the data folder and 0x80000000 for one in the bundle;
    // without them the path is relative. For id 0 the low bits give the block number: with
    // 0x01000000 a zero is left out ("UserStock"), with 0x02000000 it is written ("UserStock0").
    // The unknown id 999 gives the bare data folder or an empty string.
    const Case cases[] = {
        {0, 0, "UserStock"},
        {0, 0x01000000, "UserStock"},
        {0, 0x02000000, "UserStock0"},
        {0, 0x01000003, "UserStock3"},
        {0, 0x18000000, data + "Block/"},
        {0, 0x11000002, data + "Block/UserStock2"},
        {100, 0, "Recent"},
        {103, 0, "Keyboard"},
        {102, 0x10000000, data + "Config/SysParam.cfg"},
        {101, 0x10000000, data + "Config/Systerm.cfg"},
        {109, 0, "Log/QPVlog.dat"},
        {110, 0x10000000, data + "Setting/NetINITInfo.dat"},
        {105, 0x80000000, bundle + "QPVSystermSetting.ini"},
        {106, 0x10000000, data + "QPVNineCell.ini"},
        {2001, 0, "Setting/"},
        {2003, 0x10000000, data + "Log/"},
        {999, 0x10000000, data},
        {999, 0x02000005, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(path(c.id, c.flag), c.want) << "id " << c.id << " flag " << std::hex << c.flag;
        // GetFileName must agree with GetFilePath; it hands the path back in a buffer.
        EXPECT_EQ(QPVCMacFilePath::GetFileName(c.id, c.flag, 0).GetNsString(), c.want);
    }
}

TEST_F(MacFilePathTest, DataTreeIsCreatedOnceAndTheCachedPathKept) {
    const std::string root = documentsDir() + "/QpvData";
    // Makes sure the folders come from the call below and not from the fixture.
    ASSERT_FALSE(core::fileExists(root));
    const std::string data = QPVCMacFilePath::GetAppDataPath();
    for (const char* dir : {"", "/Block", "/Setting", "/Log", "/Config"})
        EXPECT_TRUE(core::isDirectory(root + dir)) << dir;

    // Removing a folder makes a second creation visible: if the next call did more than return the
    // cached path, Log would be back.
    ASSERT_TRUE(core::removeFile(root + "/Log"));
    EXPECT_EQ(QPVCMacFilePath::GetAppDataPath(), data);
    EXPECT_FALSE(core::fileExists(root + "/Log")) << "later calls must not touch the disk";
}

// The user directory is named once, on the console (never on stdout).
TEST_F(MacFilePathTest, UserDirectoryIsNamedOnceOnTheConsole) {
    std::vector<std::string> lines;
    QPVSetConsoleSink([&](const std::string& line) { lines.push_back(line); });
    // The message comes with the first lookup only, so a directory cached earlier would leave the
    // sink with nothing to see.
    QPVCVraFileBase::ResetCachedDirectories();
    testing::internal::CaptureStdout();
    const std::string user = QPVCVraFileBase::GetAppUserDirectory();
    EXPECT_EQ(QPVCVraFileBase::GetAppUserDirectory(), user);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // The sink refers to the local vector, so it has to go before that vector does.
    QPVSetConsoleSink(nullptr);
    EXPECT_EQ(user, documentsDir() + "/");
    // One line for two calls shows that the second was answered from the cache.
    EXPECT_EQ(lines, std::vector<std::string>{"APP User:" + user});
}

TEST_F(MacFilePathTest, WithoutDocumentsDirectoryNothingGetsAPath) {
    // A documents folder below a plain file cannot be created.
    put(documentsDir() + "/plain", "x");
    core::Paths::setDocumentsDir(documentsDir() + "/plain/docs");
    // Without this the path cached for the earlier documents directory could still be returned.
    QPVCMacFilePath::ResetCachedPaths();

    EXPECT_EQ(QPVCMacFilePath::GetAppDataPath(), "");
    // The missing base folder gives an empty path, not a relative "Config/SysParam.cfg" that would
    // land in the working directory. OpenWriteFileData then refuses the empty path.
    EXPECT_EQ(path(102, 0x10000000), "");
    EXPECT_EQ(QPVCMacFilePath::OpenWriteFileData("x", 1, path(102, 0x10000000).c_str()), 0);
    // Joining an empty documents directory with "/QpvData" would name a folder at the root of the
    // disk; none may appear there.
    EXPECT_FALSE(core::fileExists("/QpvData"));
    EXPECT_FALSE(
        QPVCMacFilePath::writeApplicationData(core::PlistValue(core::PlistValue::Dict{}), "a.plist"));
}

TEST_F(MacFilePathTest, WholeFileRead) {
    const std::string file = dataFile("Setting/a.dat");
    std::unique_ptr<char[]> data;
    // Starts at -1 so that the 0 reported for the empty file can be told from a value never set.
    int32_t len = -1;

    EXPECT_EQ(QPVCMacFilePath::OpenReadFileData(data, len, file.c_str()), 0) << "missing";
    EXPECT_EQ(QPVCMacFilePath::OpenReadFileData(data, len, ""), 0);
    EXPECT_EQ(QPVCMacFilePath::OpenReadFileData(data, len, nullptr), 0);
    EXPECT_EQ(QPVCMacFilePath::OpenReadFileData(data, len, dataFile("Setting").c_str()), 0) << "a folder";

    put(file, "");
    // An empty file is a success with a null block, so callers must go by the return value and not
    // by the pointer.
    EXPECT_EQ(QPVCMacFilePath::OpenReadFileData(data, len, file.c_str()), 1);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(len, 0);

    put(file, std::string("ab\0c", 4));
    ASSERT_EQ(QPVCMacFilePath::OpenReadFileData(data, len, file.c_str()), 1);
    ASSERT_EQ(len, 4);
    // Reads one byte more than len: the block ends in an extra zero that the length does not
    // count.
    EXPECT_EQ(std::string(data.get(), 5), std::string("ab\0c\0", 5)) << "zero-terminated copy";

    char* held = data.get();
    // The out pointer must be empty on entry. A block still held there is kept and the read
    // refused, so a caller has to reset it before reading again.
    EXPECT_EQ(QPVCMacFilePath::OpenReadFileData(data, len, file.c_str()), 0) << "out pointer holds a block";
    EXPECT_EQ(data.get(), held);
}

TEST_F(MacFilePathTest, WholeFileWriteIsAtomic) {
    const std::string file = dataFile("Config/x.cfg");
    EXPECT_EQ(QPVCMacFilePath::OpenWriteFileData("old", 3, file.c_str()), 1);
    EXPECT_EQ(get(file), "old");

    const std::string big(4096, 'n');
    int written;
    {
        // Caps file size at 1024 bytes, so the 4096-byte write breaks off part-way. The inner
        // scope lifts the cap before the results are checked.
        FileSizeLimit limit(1024);
        written = QPVCMacFilePath::OpenWriteFileData(big.data(), 4096, file.c_str());
    }
    EXPECT_EQ(written, 0);
    EXPECT_EQ(get(file), "old") << "a write that fails part-way leaves the old file";
    // The failed attempt must not leave its temporary file next to the target either.
    EXPECT_EQ(strayTempFiles(dataFile("Config")), 0);

    // The same write succeeds once the cap is gone, so the cap was what made it fail.
    EXPECT_EQ(QPVCMacFilePath::OpenWriteFileData(big.data(), 4096, file.c_str()), 1);
    EXPECT_EQ(get(file), big);
    // With null data the length of 5 is disregarded and the file is emptied, which counts as
    // success.
    EXPECT_EQ(QPVCMacFilePath::OpenWriteFileData(nullptr, 5, file.c_str()), 1);
    EXPECT_EQ(core::fileSize(file), 0) << "no bytes leave an empty file";
    EXPECT_EQ(QPVCMacFilePath::OpenWriteFileData("x", 1, dataFile("Config").c_str()), 0) << "a folder";
}

TEST_F(MacFilePathTest, FileHandle) {
    const std::string file = dataFile("Setting/f.dat");
    QPVCVraFile f;
    EXPECT_FALSE(f.IsValid());
    EXPECT_EQ(f.GetLength(), -1);
    EXPECT_EQ(f.GetPosition(), -1);
    // Mode 0x10001 opens an existing file only. Of the modes used below, 0x11000 creates the file
    // or truncates it, and 0x3002 creates it or keeps its contents.
    EXPECT_EQ(f.Open(file.c_str(), 0x10001), 0) << "reading needs the file";
    EXPECT_EQ(f.Open(nullptr, 0x11000), 0);
    EXPECT_EQ(f.Open(dataFile("Setting").c_str(), 0x10001), 0) << "a folder is no file";

    ASSERT_EQ(f.Open(file.c_str(), 0x11000), 1);
    EXPECT_NE(f.getFileHandle(), nullptr);
    EXPECT_EQ(f.Write("hello", 5), 1);
    EXPECT_EQ(f.GetLength(), 5);
    // Origin 1 counts from the current position: 5 after the write, less 2, is 3.
    EXPECT_EQ(f.Seek(-2, 1), 3);
    char buf[8] = {};
    // Read returns the bytes it got, here the 2 left of the 8 asked for. The buffer was zeroed, so
    // it can be compared as a string.
    EXPECT_EQ(f.Read(buf, 8), 2);
    EXPECT_STREQ(buf, "lo");
    EXPECT_EQ(f.Read(nullptr, 8), 0);
    EXPECT_EQ(f.Write(nullptr, 0), 1);
    EXPECT_EQ(f.GetLength(), 0) << "writing nothing truncates";
    // Extends the emptied file to 7 bytes. The reopening below finds the same 7, so the length
    // lasts beyond Close.
    EXPECT_EQ(f.SetLength(7), 1);
    EXPECT_EQ(f.SeekToEnd(), 7);
    f.Close();
    EXPECT_EQ(f.getFileHandle(), nullptr);
    EXPECT_EQ(f.Read(buf, 1), 0);

    ASSERT_EQ(f.Open(file.c_str(), 0x3002), 1) << "create, keep";
    EXPECT_EQ(f.GetLength(), 7);
    f.Close();
    ASSERT_EQ(f.Open(file.c_str(), 0x11000), 1) << "create, truncate";
    EXPECT_EQ(f.GetLength(), 0);
}

TEST_F(MacFilePathTest, LogIsOffWithoutStyleOrSwitch) {
    // There is no style object yet, and logging must answer 0 without one. The second half has the
    // object with its switch off.
    EXPECT_EQ(QPVCMacFilePath::WriteLog("line"), 0);
    g_pDefStyle = std::make_unique<QPVCDisStyleObj>();
    g_pDefStyle->m_nDebugInfo = 0;
    EXPECT_EQ(QPVCMacFilePath::WriteLog("line"), 0);
    EXPECT_EQ(QPVCMacFilePath::WriteLog("line", 4), 0);
    EXPECT_EQ(QPVCMacFilePath::ShowLog(), nullptr);
    EXPECT_EQ(QPVCMacFilePath::ClearLog(), 0);
    // The refused calls must not even create an empty log file.
    EXPECT_FALSE(core::fileExists(logPath()));
}

TEST_F(MacFilePathTest, LogLinesAreStampedAndAppended) {
    logOn();
    EXPECT_EQ(QPVCMacFilePath::ShowLog(), nullptr) << "no log yet";
    EXPECT_EQ(QPVCMacFilePath::WriteLog("连接 127.0.0.1:8001"), 1);
    // The two bytes are not valid UTF-8, so each becomes a character of its own: B2 is logged as
    // C2 B2 and E2 as C3 A2, as the pattern below expects.
    EXPECT_EQ(QPVCMacFilePath::WriteLog("\xB2\xE2", 2), 1) << "bytes that are not UTF-8";
    EXPECT_EQ(QPVCMacFilePath::WriteLog("x", 0), 0);

    const std::string log = get(logPath());
    const std::regex line(R"(<br>\d{4}-\d\d-\d\d \d\d:\d\d:\d\d [+-]\d{4}:连接 127\.0\.0\.1:8001\r\n)"
                          R"(<br>\d{4}-\d\d-\d\d \d\d:\d\d:\d\d [+-]\d{4}:\xC2\xB2\xC3\xA2\r\n)");
    // The whole file has to match, so the call with length 0 left no third line.
    EXPECT_TRUE(std::regex_match(log, line)) << log;
    std::unique_ptr<QPVCHqDataBuffer> shown = QPVCMacFilePath::ShowLog();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetNsString(), log);

    EXPECT_EQ(QPVCMacFilePath::ClearLog(), 1);
    // Clearing keeps the file and cuts it to zero bytes.
    EXPECT_EQ(core::fileSize(logPath()), 0);
    EXPECT_EQ(QPVCMacFilePath::ShowLog(), nullptr) << "an empty log shows nothing";
}

TEST_F(MacFilePathTest, LogStartsAgainAtItsLimit) {
    logOn();
    // The sizes lie one below the limit, on it and above it, so the restart is shown to begin at
    // the limit itself.
    for (int64_t size : {kQPVLogMaxSize - 1, kQPVLogMaxSize, kQPVLogMaxSize + 100}) {
        {
            // Sets the size without writing that many bytes. The inner scope closes the file
            // before WriteLog opens it.
            core::File f(logPath(), core::File::WriteNew);
            ASSERT_TRUE(f.truncate(size));
        }
        ASSERT_EQ(QPVCMacFilePath::WriteLog("next"), 1);
        const std::int64_t now = core::fileSize(logPath());
        if (size < kQPVLogMaxSize) {
            // The size is looked at before the line is written, so a log one byte short of the
            // limit still takes a full line and ends up beyond it.
            EXPECT_GT(now, size) << "appended below the limit";
        } else {
            const std::string log = get(logPath());
            // The search at position 0 only accepts a match at the very start; the next one, from
            // position 1, shows that there is no second line.
            EXPECT_EQ(log.rfind("<br>", 0), 0u) << "the new line stands alone at the start";
            EXPECT_EQ(log.find("<br>", 1), std::string::npos);
            EXPECT_EQ(log.substr(log.size() - 6), "next\r\n");
        }
    }
}

TEST_F(MacFilePathTest, PropertyListsInTheDocumentsDirectory) {
    const std::string file = documentsDir() + "/ipDkData.plist";
    // Reading a missing list returns nothing but creates the file, so a read does change the disk.
    EXPECT_FALSE(QPVCMacFilePath::readApplicationData("ipDkData.plist"));
    EXPECT_TRUE(core::isRegularFile(file)) << "a missing file is created empty";
    EXPECT_FALSE(QPVCMacFilePath::readApplicationData("ipDkData.plist")) << "and reads as nothing";

    core::PlistValue dict = core::PlistValue(core::PlistValue::Dict{});
    dict.set("servers", core::PlistValue::stringArray({"127.0.0.1", "8001"}));
    ASSERT_TRUE(QPVCMacFilePath::writeApplicationData(dict, "ipDkData.plist"));
    std::optional<core::PlistValue> back = QPVCMacFilePath::readApplicationData("ipDkData.plist");
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, dict);
    // Reads the file again and returns just the entry under the key; a key that is not there gives
    // no value.
    std::optional<core::PlistValue> servers = QPVCMacFilePath::GetNSArrayByDict("ipDkData.plist", "servers");
    ASSERT_TRUE(servers);
    EXPECT_EQ(servers->asArray().at(1).asString(), "8001");
    EXPECT_FALSE(QPVCMacFilePath::GetNSArrayByDict("ipDkData.plist", "missing"));

    // Names that lead out of the documents directory are refused both ways. This matters for
    // reading too, since a read creates a missing file.
    EXPECT_FALSE(QPVCMacFilePath::writeApplicationData(dict, "../escape.plist"));
    EXPECT_FALSE(QPVCMacFilePath::readApplicationData("../escape.plist"));
}

} // namespace
