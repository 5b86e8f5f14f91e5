/*
 * Checks the text rules behind the fund forms as plain functions, with no screen or simulator. One
 * table drives the edit filter, which turns the old text and a proposed edit into the new text and
 * a flag for ending the edit. The other tests cover the mapping between view tags and rows and the
 * checks on codes, amounts and field lengths.
 */
#include "screens/fund/QPVFundForm.h"

#include <gtest/gtest.h>

namespace {

struct EditCase {
    const char* what;
    const char* text;
    // Start, length to replace, and new text, counted in characters: {5, 1, ""} on "123456"
    // removes the 6 and leaves "12345".
    QPVFormEdit edit;
    std::size_t limit;
    bool digits;
    const char* expect;
    // Expected true when the resulting text has reached the limit, even if the edit itself added
    // nothing.
    bool resign;
};

TEST(QPVFundForm, EditFilterTable) {
    const EditCase cases[] = {
        {"digit appended", "12345", {5, 0, "6"}, 6, true, "123456", true},
        {"fifth digit keeps editing", "1234", {4, 0, "5"}, 6, true, "12345", false},
        {"letter dropped in a code field", "12", {2, 0, "a"}, 6, true, "12", false},
        {"insertion into a full field only ends editing", "123456", {6, 0, "7"}, 6, true, "123456", true},
        {"paste cut to the limit", "12", {2, 0, "3456789"}, 6, true, "123456", true},
        {"deletion always applied", "123456", {5, 1, ""}, 6, true, "12345", false},
        {"replacement in the middle", "1299", {2, 2, "34"}, 6, true, "1234", false},
        {"range past the end is clamped", "12", {9, 4, "3"}, 6, true, "123", false},
        {"free text counts characters, not bytes", "北京", {2, 0, "市朝阳"}, 4, false, "北京市朝", true},
        {"free text in a digit-less field", "a", {1, 0, "b c"}, 300, false, "ab c", false},
    };
    for (const EditCase& c : cases) {
        QPVFormEditResult r = QPVFormFilterEdit(c.text, c.edit, c.limit, c.digits);
        EXPECT_EQ(r.m_strText, c.expect) << c.what;
        EXPECT_EQ(r.m_bResign, c.resign) << c.what;
        EXPECT_EQ(r.m_bApplied, r.m_strText != c.text) << c.what;
    }
}

TEST(QPVFundForm, TagsNameRowsInsideTheForm) {
    EXPECT_EQ(QPVFormTag(0), 990);
    // Tags start at 990 for row 0, so 997 is row 7, the last of eight; 998 would be row 8 and
    // gives -1.
    EXPECT_EQ(QPVFormRow(997, 8), 7);
    EXPECT_EQ(QPVFormRow(998, 8), -1);
    EXPECT_EQ(QPVFormRow(989, 8), -1);
}

TEST(QPVFundForm, CodesAndAmountsThatMayGoOut) {
    for (const char* ok : {"000001", "519999"}) {
        EXPECT_TRUE(QPVIsFundCode(ok)) << ok;
    }
    // "12345\n" and " 12345" are six characters long, so a length check alone would let them
    // through.
    for (const char* bad : {"", "12345", "1234567", "12a456", "12345\n", " 12345", "１２３４５６"}) {
        EXPECT_FALSE(QPVIsFundCode(bad)) << bad;
    }
    for (const char* ok : {"1000", "0.5", "10.25", "007"}) {
        EXPECT_TRUE(QPVIsPositiveAmount(ok)) << ok;
    }
    for (const char* bad : {"", "0", "0.00", "-5", "1e3", "1.", ".5", "1.2.3", "1,000", " 10", "10\n"}) {
        EXPECT_FALSE(QPVIsPositiveAmount(bad)) << bad;
    }
    // The text must be shorter than the field: 63 characters fit into 64, but 64 do not.
    EXPECT_TRUE(QPVFitsField(std::string(63, 'x'), 64));
    EXPECT_FALSE(QPVFitsField(std::string(64, 'x'), 64));
}

} // namespace
