/*
 * Covers three holders of report data: a grid of coloured text cells, a row for one stock, and the
 * description of a report. The grid tests follow its cell buffer through sizing, writing and
 * clearing, where colour -1 marks an emptied cell and colour 0 a cleared or unused one. The row
 * and description tests check which stored fields survive a new code, a missing buffer or a call
 * to Empty.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/QPVReportInfo.h"
#include "base/QPVUserReportData.h"
#include "base/QPVUserReportGridData.h"

namespace {

TEST(ReportGrid, InitAndResize) {
    QPVUserReportGridData grid;
    EXPECT_FALSE(grid.IsValid());
    EXPECT_EQ(grid.GetColorDataAt(0, 0), -1);
    grid.InitSize(3, 4);
    ASSERT_TRUE(grid.IsValid());
    EXPECT_EQ(grid.GetMaxSize(), 12);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(grid.GetColorDataAt(r, c), -1);
            EXPECT_STREQ(grid.GetDataAt(r, c)->m_szText, "");
            EXPECT_EQ(grid.IsChangeAt(r, c), 0);
        }
    EXPECT_EQ(grid.GetDataAt(3, 0), nullptr);
    EXPECT_EQ(grid.GetDataAt(0, 4), nullptr);
    EXPECT_EQ(grid.GetDataAt(-1, 0), nullptr);
    grid.SetColorDataAt(0x123456, 3, 0); // out of range: ignored
    EXPECT_EQ(grid.GetColorDataAt(3, 0), -1);

    // This cell is index 2 * 4 + 3 = 11, the last in the buffer, so the resize below has something
    // to wipe there.
    grid.SetDataAt("x", 5, 2, 3);
    // 2 * 5 = 10 cells fit into the 12 already there, so the buffer size stays. The 10 in use get
    // colour -1 and the two left over are zero.
    grid.SetSize(2, 5);
    EXPECT_EQ(grid.GetMaxSize(), 12);
    EXPECT_EQ(grid.GetMnRow(), 2);
    EXPECT_EQ(grid.GetMnCol(), 5);
    const ReportContent* cells = grid.m_pDataPtr();
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(cells[i].m_lColor, i < 10 ? -1 : 0) << i;
        EXPECT_EQ(cells[i].m_szText[0], 0);
    }
    grid.SetSize(4, 4);
    EXPECT_EQ(grid.GetMaxSize(), 16);
    grid.InitSize(0, 4); // not positive: nothing
    EXPECT_EQ(grid.GetMaxSize(), 16);
    // 0x10000 * 0x10000 is 2^32, which would wrap to 0 in 32 bits; the call is refused and the 16
    // cells stay.
    grid.InitSize(0x10000, 0x10000); // the product does not fit 32 bits
    EXPECT_EQ(grid.GetMaxSize(), 16);
}

TEST(ReportGrid, ClearLeavesColourZero) {
    QPVUserReportGridData grid;
    grid.InitSize(3, 4);
    grid.SetDataAt("1.00", 0xFF0000, 1, 1);
    // A row number clears that row, and -1 below clears the whole grid.
    grid.ClearData(1);
    EXPECT_EQ(grid.GetColorDataAt(1, 1), 0);
    EXPECT_EQ(grid.GetColorDataAt(0, 0), -1);
    grid.ClearData(-1);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(grid.m_pDataPtr()[i].m_lColor, 0);
    // Emptying one cell sets colour -1, unlike ClearData, which leaves 0.
    grid.SetDataEmptyAt(0, 0);
    EXPECT_EQ(grid.GetColorDataAt(0, 0), -1);
}

TEST(ReportGrid, ChangeFlagAndTextLimit) {
    QPVUserReportGridData grid;
    grid.InitSize(1, 1);
    grid.SetAndChangeDataAt("10.50", 1, 0, 0);
    EXPECT_EQ(grid.IsChangeAt(0, 0), 0); // the cell was empty
    grid.SetAndChangeDataAt("10.60", 1, 0, 0);
    EXPECT_EQ(grid.IsChangeAt(0, 0), 1);
    // The flag follows the text alone: the same text with a new colour resets it to 0, but the
    // colour is stored.
    grid.SetAndChangeDataAt("10.60", 2, 0, 0);
    EXPECT_EQ(grid.IsChangeAt(0, 0), 0);
    EXPECT_EQ(grid.GetColorDataAt(0, 0), 2);
    grid.SetDataAt(nullptr, 9, 0, 0); // NULL text: nothing
    EXPECT_EQ(grid.GetColorDataAt(0, 0), 2);

    ReportContent cell;
    ReportContentEmpty(&cell);
    // At most 31 bytes of text are kept.
    ReportContentSetChar(&cell, std::string(40, 'a').c_str());
    EXPECT_EQ(std::string(cell.m_szText), std::string(31, 'a'));
    // Ten Chinese characters and two letters (32 bytes): the cut does not split a character.
    std::string chinese;
    for (int i = 0; i < 10; ++i)
        chinese += "\xE4\xB8\x8A";
    // 10 * 3 + 2 = 32 bytes is one too many, so the b is dropped.
    ReportContentSetChar(&cell, (chinese + "ab").c_str());
    EXPECT_EQ(std::string(cell.m_szText), chinese + "a");
    ReportContentSetChar(&cell, (std::string("a") + chinese).c_str());
    EXPECT_EQ(std::string(cell.m_szText), "a" + chinese); // exactly 31 bytes
    // 2 + 30 = 32 bytes: a cut at 31 would leave two of the last character's three bytes, so the
    // whole character goes and 2 + 27 = 29 remain.
    ReportContentSetChar(&cell, (std::string("ab") + chinese).c_str());
    EXPECT_EQ(std::string(cell.m_szText), "ab" + chinese.substr(0, 27));
    EXPECT_EQ(ReportContentEmpty(nullptr), nullptr);
}

TEST(ReportRow, StockCodeAndValues) {
    QPVUserReportData row;
    row.Stock.m_ciStockCode = QPVMakeCodeInfo(0x1101, "600000");
    std::memcpy(row.Stock.m_cStockName, "\xC9\xCF", 2);
    row.SetPreClose(1000);
    // Setting the code the row already has keeps its name and values; the different code further
    // down empties the name.
    row.SetStockCode(QPVMakeCodeInfo(0x1101, "600000"));
    EXPECT_TRUE(row.IsStock());
    // The stored name bytes C9 CF are GBK and come out as the UTF-8 bytes E4 B8 8A.
    EXPECT_STREQ(row.GetStockName().m_lpszBuffer(), "\xE4\xB8\x8A");
    row.SetStockCode(QPVMakeCodeInfo(0x1101, "600001"));
    EXPECT_FALSE(row.IsStock());
    EXPECT_EQ(row.Stock.m_cStockName[0], 0);
    EXPECT_STREQ(row.GetStockCode().m_lpszBuffer(), "600001");
    row.Data(5);
    ASSERT_NE(row.pValue(), nullptr);
    // Index 4 is the last of the five values requested, and new values start at zero.
    EXPECT_EQ(row.pValue()[4], 0);
    row.Empty();
    EXPECT_EQ(row.pValue(), nullptr);
    EXPECT_EQ(row.Stock.m_ciStockCode.m_cCodeType, 0);
}

TEST(ReportInfo, ValidityAndCopy) {
    QPVReportInfo info;
    EXPECT_FALSE(info.IsValid());
    QPVCHqDataBuffer name("Recent"), file("Recent.blk");
    info.SetData(&name, 0x11101, 0, 4, 3, &file);
    EXPECT_TRUE(info.IsValid());
    EXPECT_TRUE(info.IsRecent());
    EXPECT_TRUE(info.IsUserBlock());
    EXPECT_EQ(info.m_nReportType, 0x1101); // cut to 16 bits
    QPVReportInfo other;
    other.CopyData(&info);
    EXPECT_STREQ(other.m_strFileName->m_lpszBuffer(), "Recent.blk");
    EXPECT_STREQ(other.m_strName->m_lpszBuffer(), "Recent");
    other.SetData(nullptr, 1, 1, 1, 1, nullptr); // missing buffers leave the stored ones
    EXPECT_STREQ(other.m_strName->m_lpszBuffer(), "Recent");
    // The numbers of that call were taken even though both buffers were null.
    EXPECT_TRUE(other.IsPaiming());
    other.Empty();
    EXPECT_FALSE(other.IsValid());
    EXPECT_EQ(other.m_nReportType, -1);
    // Empty clears the text but keeps the buffer object, so m_strName can still be dereferenced.
    EXPECT_TRUE(other.m_strName->IsEmpty());
}

} // namespace
