/*
 * Checks reading and writing of an INI-style settings file through a manager bound to one path.
 * The tests put exact bytes on disk, call the getters or setters, and compare the returned values
 * or the whole file afterwards. A successful set rewrites the file at once with trimmed lines and
 * CRLF ends, so the expected texts differ from the input even where no entry changed. A second
 * manager on the same path shows what reached the disk, apart from what the first one holds in
 * memory.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "SettingsFixture.h"
#include "base/QPVCProfileManager.h"

namespace {

using qpvtest::FileSizeLimit;
using qpvtest::SettingsTest;

class ProfileManagerTest : public SettingsTest {
protected:
    // The base set-up comes first, since dataFile needs the data directory it prepares.
    void SetUp() override {
        SettingsTest::SetUp();
        m_path = dataFile("Config/Test.cfg");
    }
    // A manager on the test file holding `text`.
    std::unique_ptr<QPVCProfileManager> open(std::string_view text) {
        put(m_path, text);
        return openExisting();
    }
    std::unique_ptr<QPVCProfileManager> openExisting() {
        auto p = std::make_unique<QPVCProfileManager>();
        p->SetFileName(m_path.c_str());
        return p;
    }
    // The default "DEF" lets a test tell a lookup that fell back to the default from one that
    // found an empty text.
    static std::string str(QPVCProfileManager& p, const char* sec, const char* key, const char* def = "DEF") {
        return p.GetString(sec, key, def).GetNsString();
    }
    std::string m_path;
};

TEST_F(ProfileManagerTest, LookupRules) {
    // Name stands in [Other] first, so a lookup that ignored the section would return "other".
    auto p = open("[Other]\nName=other\n[Main]\n Name = two  words  \n"
                  "Empty=\nSpaces=   \n;Name=comment\nno equals sign\n");
    EXPECT_EQ(str(*p, "main", "NAME"), "two  words") << "case-insensitive, trimmed, inner spaces kept";
    EXPECT_EQ(str(*p, "Other", "name"), "other");
    EXPECT_EQ(p->GetInt("Main", "Missing", 7), 7);
    EXPECT_EQ(str(*p, "Main", "Empty"), "DEF") << "'=' ending the line gives the default";
    EXPECT_EQ(str(*p, "Main", "Spaces"), "") << "only spaces give the empty text";
    EXPECT_EQ(str(*p, "Main", "no equals sign"), "DEF");
    EXPECT_EQ(str(*p, "Missing", "Name"), "DEF");
    // A null default counts as empty text.
    EXPECT_EQ(p->GetString("Main", "Missing", nullptr).GetLength(), 0);
    QPVCHqDataBuffer def("fallback");
    EXPECT_EQ(p->GetFileString("Main", "Missing", def).GetNsString(), "fallback");
}

TEST_F(ProfileManagerTest, NumbersReadLikeAtoiWithoutOverflow) {
    auto p = open("[S]\nA=12abc\nB=abc\nC=99999999999\nD=-99999999999\nE= -5\n");
    EXPECT_EQ(p->GetInt("S", "A", 1), 12);
    EXPECT_EQ(p->GetInt("S", "B", 1), 0) << "text that is no number reads as 0";
    EXPECT_EQ(p->GetInt("S", "C", 1), INT32_MAX);
    EXPECT_EQ(p->GetInt("S", "D", 1), INT32_MIN);
    EXPECT_EQ(p->GetLong("S", "E", 1), -5);
    // F is missing, so its default 42 comes back; B above is present without digits and gives 0,
    // not its default 1.
    EXPECT_EQ(p->GetLong("S", "F", 42), 42);
}

TEST_F(ProfileManagerTest, HeadersAndLinesOutsideSections) {
    auto p = open("Loose=before any header\n[ Main ]\nA=1\n[Broken\nA=2\n[Main]\nA=3\nB=4\n");
    EXPECT_EQ(str(*p, "", "Loose"), "DEF") << "lines before the first header belong to no section";
    EXPECT_EQ(p->GetInt("Main", "A", 0), 1) << "header name trimmed";
    EXPECT_EQ(p->GetInt("Broken", "A", 0), 0) << "a header without ']' matches nothing";
    // B stands in the second [Main], which lookups do not reach.
    EXPECT_EQ(p->GetInt("Main", "B", 0), 0) << "only the first section of a name counts";
}

TEST_F(ProfileManagerTest, LineEndsOfEveryKindAreReadAndWrittenAsCrLf) {
    // The same six lines with LF, CRLF, CR and mixed ends, the first text without a final line
    // end; they must give one identical result.
    for (std::string_view text :
         {"[S]\nA=1\n\n  ;note  \nnot an entry\nB=2",
          "[S]\r\nA=1\r\n\r\n  ;note  \r\nnot an entry\r\nB=2\r\n",
          "[S]\rA=1\r\r  ;note  \rnot an entry\rB=2\r", "[S]\r\nA=1\n\n  ;note  \rnot an entry\r\nB=2\n"}) {
        auto p = open(text);
        EXPECT_EQ(p->GetInt("S", "B", 0), 2) << text;
        ASSERT_EQ(p->SetInt("S", "A", 5), 1);
        // The rewrite trims the comment line, but keeps the blank line and the line that is no
        // entry.
        EXPECT_EQ(get(m_path), "[S]\r\nA=5\r\n\r\n;note\r\nnot an entry\r\nB=2\r\n") << text;
    }
}

TEST_F(ProfileManagerTest, NewEntriesGoToTheEndOfTheirSection) {
    auto p = open("[First]\nA=1\n\n[Second]\nB=2\n");
    ASSERT_EQ(p->SetString("first", "New", "x"), 1);
    // The blank line counts as part of [First], so the new entry lands after it, directly before
    // [Second].
    EXPECT_EQ(get(m_path), "[First]\r\nA=1\r\n\r\nNew=x\r\n[Second]\r\nB=2\r\n");
    ASSERT_EQ(p->SetString("Second", "Last", "y"), 1);
    EXPECT_EQ(get(m_path), "[First]\r\nA=1\r\n\r\nNew=x\r\n[Second]\r\nB=2\r\nLast=y\r\n");
    // A section that does not exist yet is added at the end of the file, and an empty value is
    // written as "K=".
    ASSERT_EQ(p->SetString("Third", "K", ""), 1);
    EXPECT_EQ(get(m_path), "[First]\r\nA=1\r\n\r\nNew=x\r\n[Second]\r\nB=2\r\nLast=y\r\n[Third]\r\nK=\r\n");
    ASSERT_EQ(p->SetString("FIRST", "a", "changed"), 1);
    // "[First]" with its line end takes 9 bytes and "a=changed" with its own 11, which makes the
    // 20 compared here.
    EXPECT_EQ(get(m_path).substr(0, 20), "[First]\r\na=changed\r\n") << "the key as the caller spelled it";
}

TEST_F(ProfileManagerTest, RemoveAllEntryKeepsHeadersAndOtherSections) {
    auto p = open("[A]\nx=1\n;c\ny=2\n[B]\nz=3\n");
    EXPECT_EQ(p->RemoveAllEntry("a"), 1);
    // The comment ;c goes together with the entries; the header [A] stays.
    EXPECT_EQ(get(m_path), "[A]\r\n[B]\r\nz=3\r\n");
    // A section that is not there still counts as success, whereas a file without content gives 0
    // below.
    EXPECT_EQ(p->RemoveAllEntry("Missing"), 1);
    EXPECT_EQ(get(m_path), "[A]\r\n[B]\r\nz=3\r\n");

    auto empty = open("");
    EXPECT_EQ(empty->RemoveAllEntry("A"), 0);
    EXPECT_EQ(core::fileSize(m_path), 0);
}

TEST_F(ProfileManagerTest, AWriteNeverLosesTheOtherKeys) {
    // Set before any read, a profile without sections, and a second manager.
    auto p = open("loose line\n[Keep]\nK=1\n[S]\nA=1\n");
    // The first call on this manager is a write, so it has to load the file before saving, or the
    // other lines would be lost.
    ASSERT_EQ(p->SetString("S", "B", "2"), 1);
    EXPECT_EQ(get(m_path), "loose line\r\n[Keep]\r\nK=1\r\n[S]\r\nA=1\r\nB=2\r\n");

    auto q = openExisting();
    EXPECT_EQ(q->GetInt("Keep", "K", 0), 1);
    ASSERT_EQ(q->SetInt("New", "N", 3), 1);
    EXPECT_EQ(get(m_path), "loose line\r\n[Keep]\r\nK=1\r\n[S]\r\nA=1\r\nB=2\r\n[New]\r\nN=3\r\n");
}

TEST_F(ProfileManagerTest, ValuesThatWouldBreakTheFileAreRefused) {
    auto p = open("[S]\nA=1\n");
    const std::string before = get(m_path);
    // Written as it is, this value would end its line early and come back as a new section [Evil]
    // with key B.
    EXPECT_EQ(p->SetString("S", "A", "x\r\n[Evil]\r\nB=2"), 0);
    EXPECT_EQ(p->SetString("S", "A", "x\ny"), 0);
    // The line "A=B=v" would read back as key A with value "B=v"; a key starting with '[' or ';'
    // would turn its line into a header or a comment.
    EXPECT_EQ(p->SetString("S", "A=B", "v"), 0);
    EXPECT_EQ(p->SetString("S", "[X", "v"), 0);
    EXPECT_EQ(p->SetString("S", ";X", "v"), 0);
    EXPECT_EQ(p->SetString("S", "", "v"), 0);
    // The section name is written between brackets on one line, so a ']' or a line break in it is
    // refused too.
    EXPECT_EQ(p->SetString("S]x", "A", "v"), 0);
    EXPECT_EQ(p->SetString("S\n", "A", "v"), 0);
    EXPECT_EQ(p->SetString(nullptr, "A", "v"), 0);
    EXPECT_EQ(get(m_path), before);
    // The refused calls must leave the values in memory alone as well as the file.
    EXPECT_EQ(p->GetInt("S", "A", 0), 1);
    EXPECT_EQ(p->GetInt("Evil", "B", 0), 0);
}

TEST_F(ProfileManagerTest, DuplicateKeysReadAndWriteTheFirstOccurrence) {
    auto p = open("[S]\nKey=first\nKEY=second\n[S]\nKey=third\n");
    EXPECT_EQ(str(*p, "S", "key"), "first");
    std::vector<QPVCHqDataBuffer> values;
    std::map<std::string, std::string> map;
    // Both entries of the first [S] are counted and listed in file order, and the second [S] is
    // left out. The map has upper-case keys, so Key and KEY meet in one slot and the first value
    // stays.
    EXPECT_EQ(p->ReadEntryArray("s", &values, &map), 2);
    EXPECT_EQ(values.at(1).GetNsString(), "second");
    EXPECT_EQ(map.at("KEY"), "first") << "the map agrees with GetString";

    ASSERT_EQ(p->SetString("S", "Key", "new"), 1);
    auto fresh = openExisting();
    std::map<std::string, std::string> again;
    fresh->ReadEntryArray("S", nullptr, &again);
    EXPECT_EQ(again.at("KEY"), "new") << "a changed setting must not revert at the next start";
    EXPECT_EQ(str(*fresh, "S", "KEY"), "new");
    EXPECT_EQ(fresh->ReadEntryArray("S", nullptr, nullptr), 0);
}

TEST_F(ProfileManagerTest, ZeroBytesDoNotCutTheFile) {
    // The explicit length 13 (4 + 5 + 4 bytes) carries the text past the zero byte, where a plain
    // C string would end.
    auto p = open(std::string("[S]\nA=1\0\nB=2\n", 13));
    EXPECT_EQ(p->GetInt("S", "B", 0), 2);
    ASSERT_EQ(p->SetInt("S", "C", 3), 1);
    EXPECT_EQ(get(m_path), "[S]\r\nA=1\r\nB=2\r\nC=3\r\n");
}

TEST_F(ProfileManagerTest, AFolderInPlaceOfTheFileReadsAsDefaultsAndIsNotReplaced) {
    // A folder now has the file's name, so reading falls back to defaults and writing has to fail
    // without removing it.
    ASSERT_TRUE(core::makeDirectories(m_path));
    auto p = openExisting();
    EXPECT_EQ(p->GetInt("S", "A", 9), 9);
    EXPECT_EQ(p->SetInt("S", "A", 1), 0);
    EXPECT_TRUE(core::isDirectory(m_path));
    EXPECT_EQ(p->WriteIniFile(), 0);
}

TEST_F(ProfileManagerTest, AFailedWriteLeavesTheOldFile) {
    std::string text = "[S]\r\n";
    for (int i = 0; i < 100; ++i)
        text += "Key" + std::to_string(i) + "=" + std::string(20, 'v') + "\r\n";
    auto p = open(text);
    int written;
    {
        // The text has 5 + 10 * 27 + 90 * 28 = 2795 bytes, so a limit of 512 stops the write
        // part-way. The block ends the limit before the file is checked and written again.
        FileSizeLimit limit(512);
        written = p->SetString("S", "Key0", "changed");
    }
    EXPECT_EQ(written, 0);
    EXPECT_EQ(get(m_path), text);
    EXPECT_EQ(strayTempFiles(dataFile("Config")), 0);
    EXPECT_EQ(p->SetString("S", "Key0", "changed"), 1) << "the next write goes through";
    // Key99 is the last entry; finding it through a new manager shows that the second write
    // reached the end of the file.
    EXPECT_EQ(str(*openExisting(), "S", "Key99"), std::string(20, 'v'));
}

TEST_F(ProfileManagerTest, MissingFileReadsEmptyAndASetCreatesIt) {
    auto p = openExisting();
    // A missing file reports 0 from the read, yet later lookups and sets work as on an empty
    // profile.
    EXPECT_EQ(p->ReadIniFile(), 0);
    EXPECT_EQ(str(*p, "S", "A"), "DEF");
    ASSERT_EQ(p->SetLong("S", "A", -12), 1);
    EXPECT_EQ(get(m_path), "[S]\r\nA=-12\r\n");

    QPVCProfileManager nameless;
    EXPECT_EQ(nameless.SetString("S", "A", "1"), 0) << "no file name, nothing written";
}

} // namespace
