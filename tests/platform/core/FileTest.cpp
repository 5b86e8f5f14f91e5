/*
 * Checks the file layer against real files: open handles, whole-file reads, atomic replacement,
 * directory helpers, and the rules for names and paths. The fixture supplies a documents folder,
 * and tests that compare a full listing of it need it to start empty. A typical test writes
 * through the core functions, then inspects the result with slurp, stat or a listing, so wrong
 * contents and left-over temporary files both show. The plain-name test touches no disk and does
 * without the fixture.
 */
#include "platform/core/File.h"
#include "platform/core/Paths.h"
#include "platform/testing/HeadlessApp.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

using FileTest = qpvtest::HeadlessApp;

// Uses EXPECT because the ASSERT macros return without a value, which a function returning a
// string cannot do. A failed read is recorded with its path and the test goes on with whatever s
// holds.
std::string slurp(const std::string& path) {
    std::string s;
    EXPECT_TRUE(core::readFile(path, s)) << path;
    return s;
}

TEST_F(FileTest, HandleReadsWritesSeeksAndTruncates) {
    const std::string path = documentsFile("a.bin");
    {
        core::File f(path, core::File::WriteNew);
        ASSERT_TRUE(f.isOpen());
        ASSERT_TRUE(f.writeAll("hello world"));
        EXPECT_EQ(f.tell(), 11);
        EXPECT_EQ(f.seek(6), 6);
        // Overwrites bytes 6 to 10 in place, so the size stays 11; truncate(5) then cuts the file
        // back to "hello".
        ASSERT_TRUE(f.writeAll("WORLD"));
        EXPECT_EQ(f.size(), 11);
        ASSERT_TRUE(f.truncate(5));
        EXPECT_EQ(f.size(), 5);
        EXPECT_TRUE(f.flush());
    }
    EXPECT_EQ(slurp(path), "hello");

    core::File r(path, core::File::ReadWrite);
    ASSERT_TRUE(r.isOpen());
    char buf[16] = {};
    EXPECT_EQ(r.read(buf, sizeof buf), 5); // short file: the count read, not the count asked
    EXPECT_EQ(r.read(buf, sizeof buf), 0); // end of file
    EXPECT_EQ(r.seek(-2, core::File::Origin::End), 3);
    EXPECT_EQ(r.read(buf, 2), 2);
    EXPECT_EQ(std::string(buf, 2), "lo");
    EXPECT_TRUE(r.close());
    // A closed handle fails quietly.
    EXPECT_EQ(r.read(buf, 1), -1);
    EXPECT_FALSE(r.writeAll("x"));
    EXPECT_EQ(r.size(), -1);

    // Append mode writes at the end whatever the position; ReadOnly never creates.
    {
        core::File a(path, core::File::AppendCreate);
        // In any other mode this seek would make the next write replace the "h"; here the byte
        // must land at offset 5 instead.
        a.seek(0);
        ASSERT_TRUE(a.writeAll("!"));
    }
    EXPECT_EQ(slurp(path), "hello!");
    core::File missing(documentsFile("nope"), core::File::ReadOnly);
    EXPECT_FALSE(missing.isOpen());
    EXPECT_FALSE(core::fileExists(documentsFile("nope")));
    core::File excl(path, core::File::WriteNew | core::File::Exclusive);
    EXPECT_FALSE(excl.isOpen());
}

TEST_F(FileTest, ReadFileBoundsAndBinaryContent) {
    const std::string path = documentsFile("b.bin");
    const std::string bytes("a\0b\xff", 4);
    ASSERT_TRUE(core::writeFileAtomic(path, bytes));
    std::vector<std::uint8_t> v;
    ASSERT_TRUE(core::readFile(path, v));
    EXPECT_EQ(v, (std::vector<std::uint8_t>{'a', 0, 'b', 0xff}));
    std::string s = "kept";
    // The file has 4 bytes and the limit is 3. A refused read must leave the caller's string as it
    // was.
    EXPECT_FALSE(core::readFile(path, s, 3)); // larger than the caller allows
    EXPECT_EQ(s, "kept");
    EXPECT_FALSE(core::readFile(documentsDir(), s)); // a folder is not a file
    EXPECT_FALSE(core::readFile(documentsFile("missing"), s));
}

TEST_F(FileTest, AtomicWriteReplacesWholeAndKeepsMode) {
    const std::string path = documentsFile("settings.ini");
    ASSERT_TRUE(core::writeFileAtomic(path, std::string("old contents, rather long")));
    // 0640 differs from both the common 0644 default and the 0600 of mkstemp files, so finding it
    // after the replacement shows that the old file's mode was carried over.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(core::writeFileAtomic(path, std::string("new")));
    EXPECT_EQ(slurp(path), "new");
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    ASSERT_TRUE(core::writeFileAtomic(path, std::string()));
    EXPECT_EQ(core::fileSize(path), 0);
    EXPECT_EQ(core::listDirectory(documentsDir()), std::vector<std::string>{"settings.ini"});
}

// A write that fails half-way (the file-size limit stops it) must leave the old
// file as it was and no temporary file behind.
TEST_F(FileTest, AtomicWriteFailureLeavesOldFileIntact) {
    const std::string path = documentsFile("table.dat");
    ASSERT_TRUE(core::writeFileAtomic(path, std::string("original")));

    struct rlimit old;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // A write past the size limit raises SIGXFSZ, which by default ends the process. With the
    // signal ignored the write returns an error instead, which writeFileAtomic can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit drops, so the process may raise it again without privileges. The 100000
    // bytes written below cannot fit under 4096.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept so that the process-wide limit and signal handler are put back before the
    // expectations run.
    bool ok = core::writeFileAtomic(path, std::string(100000, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    EXPECT_EQ(slurp(path), "original");
    EXPECT_EQ(core::listDirectory(documentsDir()), std::vector<std::string>{"table.dat"});

    // Nowhere to put the temporary file: fails, touches nothing.
    EXPECT_FALSE(core::writeFileAtomic(documentsFile("no/such/dir/x"), std::string("x")));
    EXPECT_FALSE(core::writeFileAtomic(path + "/child", std::string("x"))); // parent is a file
    // A folder in the way is not replaced.
    ASSERT_TRUE(core::makeDirectories(documentsFile("dir")));
    EXPECT_FALSE(core::writeFileAtomic(documentsFile("dir"), std::string("x")));
    EXPECT_TRUE(core::isDirectory(documentsFile("dir")));
}

TEST_F(FileTest, DirectoryHelpers) {
    const std::string deep = documentsFile("a/b/c");
    ASSERT_TRUE(core::makeDirectories(deep));
    EXPECT_TRUE(core::makeDirectories(deep)); // existing is fine
    ASSERT_TRUE(core::writeFileAtomic(deep + "/f", std::string("1")));
    ASSERT_TRUE(core::writeFileAtomic(documentsFile("a/z"), std::string("2")));
    EXPECT_EQ(core::listDirectory(documentsFile("a")), (std::vector<std::string>{"b", "z"}));
    EXPECT_TRUE(core::renameFile(documentsFile("a/z"), documentsFile("a/y")));
    EXPECT_TRUE(core::isRegularFile(documentsFile("a/y")));
    EXPECT_FALSE(core::removeFile(documentsFile("a/b"))); // not empty
    EXPECT_TRUE(core::removeRecursively(documentsFile("a")));
    EXPECT_FALSE(core::fileExists(documentsFile("a")));
    // A missing folder lists as empty, just like an existing one with no entries, so it is the
    // existence check above that proves the removal.
    EXPECT_TRUE(core::listDirectory(documentsFile("a")).empty());
    EXPECT_EQ(core::fileSize(documentsFile("a")), -1);
}

// Only the exact names "." and ".." are special, so "..a" passes. A backslash is refused although
// POSIX allows it in names.
TEST(FileNames, PlainFileNameRefusesPathParts) {
    struct Case {
        std::string name;
        bool plain;
    } cases[] = {
        {"block.def", true},
        {"UserStock3", true},
        {"..a", true},
        {"浦发银行.blk", true},
        {"", false},
        {".", false},
        {"..", false},
        {"a/b", false},
        {"/etc", false},
        {"a\\b", false},
        {std::string("a\0b", 3), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::isPlainFileName(c.name), c.plain) << c.name;
}

TEST_F(FileTest, PathsJoinAndRefuseEscapes) {
    EXPECT_EQ(core::Paths::documentsDir(), documentsDir());
    EXPECT_EQ(core::Paths::documentsFile("Config/SysParam.cfg"), documentsDir() + "/Config/SysParam.cfg");
    // A refused path gives an empty string, not a normalised one, so callers have to check for it.
    // "a/../b" is refused even though it would stay inside the folder.
    for (const char* bad : {"../x", "a/../b", "/abs", "a//b", "", "a/./b"}) {
        EXPECT_EQ(core::Paths::documentsFile(bad), "") << bad;
        EXPECT_EQ(core::Paths::bundleFile(bad), "") << bad;
    }
    ASSERT_FALSE(core::Paths::bundleDir().empty());
    EXPECT_TRUE(core::isDirectory(core::Paths::bundleDir()));

    // The documents folder is created on demand.
    core::Paths::setDocumentsDir(documentsDir() + "/nested/home/");
    // The trailing slash is dropped. The fixture's own documentsDir() still names the original
    // folder, so it can build the expected value.
    EXPECT_EQ(core::Paths::documentsDir(), documentsDir() + "/nested/home");
    EXPECT_TRUE(core::isDirectory(documentsDir() + "/nested/home"));
}

// Any name the folder takes can be replaced atomically, the longest included:
// the temporary file beside it must not need a longer name.
TEST_F(FileTest, AtomicWriteTakesNamesUpToTheFolderLimit) {
    // 255 bytes is the usual limit for one name on Unix file systems, so a temporary name made by
    // adding a suffix would be too long there. The first write creates the file, the second
    // replaces it.
    for (std::size_t len : {200u, 243u, 255u}) {
        const std::string name(len, 'n');
        const std::string path = documentsFile(name);
        ASSERT_TRUE(core::writeFileAtomic(path, std::string("first"))) << len;
        ASSERT_TRUE(core::writeFileAtomic(path, std::string("second"))) << len;
        std::string back;
        ASSERT_TRUE(core::readFile(path, back));
        EXPECT_EQ(back, "second");
        EXPECT_EQ(core::listDirectory(documentsDir()), std::vector<std::string>{name}) << "temporary left";
        core::removeFile(path);
    }
}

} // namespace
