/*
 * Pins the byte layout, record sizes and bounds handling of the quote protocol structs. The tests
 * build requests and answers by hand, as a 32-byte prefix followed by a tail whose size depends on
 * the market type, and then walk them with the stepping helper and the record reader. A market
 * type without a known size gives no way to find the next record, so the walk has to end there.
 * The packet counter is shared between tests, so the fixture resets it around each one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "protocol/QPVhqstruct.h"

namespace {

class HqStruct : public ::testing::Test {
protected:
    // The counter outlives a test. The wrap test needs it to start at 0, since its first 128 steps
    // must land exactly on -128.
    void SetUp() override { QPVResetPacketIndex(); }
    void TearDown() override { QPVResetPacketIndex(); }
};

TEST_F(HqStruct, FieldOffsetsOnTheWire) {
    // The sizes are asserted in the header; the layout of a request is spelled out here.
    AskData ask{};
    // Almost every field gets distinct bytes, so a shifted or swapped field shows up. 0x0201 must
    // appear as 01 02, low byte first.
    ask.m_nType = 0x0201;
    ask.m_nIndex = 0x7F;
    ask.m_lKey = 0x11223344;
    // The code info takes bytes 8 to 15: two for the market type and six for the digits, with no
    // terminator.
    ask.m_nPrivateKey.m_pCode = QPVMakeCodeInfo(0x1101, "600000");
    ask.m_nSize = 1;
    ask.m_nOption = 0xABCD;
    unsigned char bytes[20];
    std::memcpy(bytes, &ask, sizeof(bytes));
    // The index sits at byte 2, and byte 3 stays zero because the struct was value-initialised.
    // The key fills bytes 4 to 7, the size starts at 16 and the option at 18.
    const unsigned char expect[20] = {0x01, 0x02, 0x7F, 0x00, 0x44, 0x33, 0x22, 0x11, 0x01, 0x11,
                                      '6',  '0',  '0',  '0',  '0',  '0',  0x01, 0x00, 0xCD, 0xAB};
    EXPECT_EQ(std::memcmp(bytes, expect, sizeof(expect)), 0);
    EXPECT_EQ(offsetof(HqIndexRealTime, m_nTotalStock2), 58u);
    EXPECT_EQ(offsetof(HqIndexRealTime, m_lADL), 60u);
    EXPECT_EQ(offsetof(ClickMaiMaiPrice, m_dPrice), 20u);
    EXPECT_EQ(offsetof(HqQHRealTime, m_nHand), 68u);
}

TEST_F(HqStruct, PacketIndexWrapsModulo256) {
    int8_t last = 0;
    for (int i = 0; i < 128; ++i)
        last = QPVPacketIndex(1);
    // The counter is a signed byte: it reaches 127 after 127 steps, and the next step wraps to
    // -128.
    EXPECT_EQ(last, -128);
    // Arguments 0 and 2 return the current value without advancing it.
    EXPECT_EQ(QPVPacketIndex(0), -128);
    EXPECT_EQ(QPVPacketIndex(2), -128);
    AskData ask{};
    // The request field is unsigned, so -128 travels as 0x80.
    ask.m_nIndex = static_cast<uint8_t>(QPVPacketIndex(0));
    EXPECT_EQ(ask.m_nIndex, 0x80);
    // Another 128 steps climb from -128 back to 0, completing the cycle of 256.
    for (int i = 0; i < 128; ++i)
        last = QPVPacketIndex(1);
    EXPECT_EQ(last, 0);
}

TEST_F(HqStruct, MarketHelpersAndStructSize) {
    struct Case {
        uint16_t type;
        int size;
        int index;
    };
    // A size of 0 marks a market type with no known tail. The index flag is separate from the size
    // family: 0x1100 and 0x110E are indexes, while 0x1000 is not.
    for (const Case& tc :
         {Case{0x1100, 80, 1}, Case{0x110E, 80, 1}, Case{0x1101, 112, 0}, Case{0x1001, 112, 0},
          Case{0x1000, 112, 0}, Case{0x2101, 108, 0}, Case{0x4600, 96, 0}, Case{0x4500, 96, 0},
          Case{0x5110, 96, 0}, Case{0x8001, 24, 0}, Case{0x8F00, 24, 0}, Case{0x9000, 0, 0},
          Case{0x3000, 0, 0}, Case{0x0000, 0, 0}, Case{0x6000, 0, 0}}) {
        const CodeInfo code = QPVMakeCodeInfo(tc.type, "000001");
        EXPECT_EQ(QPVCCommRealUnPack::GetStructSize(&code, 0), tc.size) << std::hex << tc.type;
        // Extra bytes count only on top of a known size: 112 becomes 116, but an unknown market
        // stays 0 so that callers can still detect it.
        EXPECT_EQ(QPVCCommRealUnPack::GetStructSize(&code, 4), tc.size ? tc.size + 4 : 0)
            << std::hex << tc.type;
        EXPECT_EQ(MakeIndexMarket(tc.type), tc.index) << std::hex << tc.type;
    }
    EXPECT_EQ(QPVCCommRealUnPack::GetStructSize(nullptr, 4), 0);
    EXPECT_EQ(MakeSubMarketPos(0x120B), 0xB);
    EXPECT_EQ(QPVCCommRealUnPack::GetAddSize(), 32);
}

TEST_F(HqStruct, GetNextStepsByCodeOrStopsOnUnknownMarkets) {
    char buf[256] = {};
    const CodeInfo stock = QPVMakeCodeInfo(0x1101, "600000");
    const CodeInfo unknown = QPVMakeCodeInfo(0x3000, "000000");
    int32_t size = -1, total = 10;
    // One step is the 32-byte prefix plus the 112-byte tail, 144 in all, and the running total
    // goes from 10 to 154.
    EXPECT_EQ(QPVCCommRealUnPack::GetNext(buf, &stock, &size, &total, 0), buf + 144);
    EXPECT_EQ(size, 112);
    EXPECT_EQ(total, 154);
    // With no size and no fallback the pointer and total stay put, so a loop has to test for this
    // or it would never advance.
    EXPECT_EQ(QPVCCommRealUnPack::GetNext(buf, &unknown, &size, &total, 0), buf);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(total, 154);
    // The last argument serves as the tail size for an unknown market: 32 + 20 = 52. A null total
    // is accepted.
    EXPECT_EQ(QPVCCommRealUnPack::GetNext(buf, &unknown, &size, nullptr, 20), buf + 52);
    EXPECT_EQ(QPVCCommRealUnPack::GetNext(buf, nullptr, &size, &total, 0), buf);
    EXPECT_EQ(QPVCCommRealUnPack::GetShareData(buf), buf + 32);
}

std::vector<char> RealRecord(uint16_t type, const char* code, int32_t newPrice) {
    const CodeInfo ci = QPVMakeCodeInfo(type, code);
    const int32_t tail = QPVCCommRealUnPack::GetStructSize(&ci, 0);
    // An unknown market gets a 16-byte tail, just enough for the four price bytes written at tail
    // offset 12.
    std::vector<char> rec(32 + static_cast<size_t>(tail > 0 ? tail : 16), '\0');
    std::memcpy(rec.data(), &ci, sizeof(ci));
    std::memcpy(rec.data() + 32 + 12, &newPrice, 4); // m_lNewPrice of every tail
    return rec;
}

TEST_F(HqStruct, RealReaderCopiesOnlyWholeRecords) {
    std::vector<char> answer(20, '\0'); // a DataHead and a count
    for (auto rec : {RealRecord(0x1101, "600000", 1234), RealRecord(0x1100, "000001", 3000),
                     RealRecord(0x8001, "USDCNY", 7)}) {
        answer.insert(answer.end(), rec.begin(), rec.end());
    }
    QPVCommRealReader reader(answer.data(), answer.size(), 20, 3);
    QPVCommRealRecord rec;
    ASSERT_TRUE(reader.Next(rec));
    EXPECT_EQ(QPVCodeInfoText(rec.m_ciStockCode), "600000");
    EXPECT_EQ(rec.m_share.m_nowData.m_lNewPrice, 1234);
    EXPECT_EQ(rec.m_nShareSize, 112);
    ASSERT_TRUE(reader.Next(rec));
    EXPECT_EQ(rec.m_share.m_indData.m_lNewPrice, 3000);
    // Offsets count from the start of the answer: the 20 leading bytes plus the first record of 32
    // + 112.
    EXPECT_EQ(rec.m_nOffset, 20u + 144u);
    ASSERT_TRUE(reader.Next(rec));
    EXPECT_EQ(rec.m_share.m_whData.m_lNewPrice, 7);
    EXPECT_EQ(rec.m_share.m_nowData.m_lTotal, 0u); // bytes beyond the tail are zero
    // The count of 3 is used up here, which is a normal end and not a truncation.
    EXPECT_FALSE(reader.Next(rec));
    EXPECT_FALSE(reader.Truncated());

    struct Case {
        const char* name;
        size_t len;
        int64_t count;
        int64_t read;
    };
    // The three records take 144, 112 and 56 bytes, so the answer holds 332. Cutting one byte
    // leaves 55 for the last record, which is then not delivered at all. With 31 bytes after the
    // start, not even a prefix fits.
    for (const Case& tc : {Case{"count beyond the answer", answer.size(), 1000, 3},
                           Case{"last tail cut", answer.size() - 1, 3, 2}, Case{"prefix cut", 20 + 31, 3, 0},
                           Case{"negative count", answer.size(), -5, 0}, Case{"empty", 0, 3, 0}}) {
        // An allocation of exactly the cut length means a read past the cut leaves the buffer
        // instead of finding the rest of the answer.
        std::vector<char> heap(answer.begin(), answer.begin() + static_cast<std::ptrdiff_t>(tc.len));
        QPVCommRealReader r(heap.data(), heap.size(), 20, tc.count);
        int64_t n = 0;
        while (r.Next(rec))
            ++n;
        EXPECT_EQ(n, tc.read) << tc.name;
    }
    // An unknown market stops the walk.
    std::vector<char> mixed(20, '\0');
    for (auto rec2 :
         {RealRecord(0x1101, "600000", 1), RealRecord(0x3000, "999999", 2), RealRecord(0x1101, "600001", 3)})
        mixed.insert(mixed.end(), rec2.begin(), rec2.end());
    QPVCommRealReader r(mixed.data(), mixed.size(), 20, 3);
    EXPECT_TRUE(r.Next(rec));
    EXPECT_FALSE(r.Next(rec));
    // The third record is valid but cannot be located behind one of unknown length, so the reader
    // reports the walk as cut short.
    EXPECT_TRUE(r.Truncated());
}

TEST_F(HqStruct, BoundedReadsAndCodeText) {
    const char bytes[20] = {0x01, 0x0E};
    DataHead head{};
    EXPECT_TRUE(QPVReadDataHead(bytes, 16, head));
    EXPECT_EQ(head.m_nType, RT_SEARCH_CODE);
    EXPECT_FALSE(QPVReadDataHead(bytes, 15, head));
    int32_t v = 0;
    // Four bytes at offset 16 end exactly at 20, while offset 17 would need 21.
    EXPECT_TRUE(QPVReadRecord(bytes, 20, 16, v));
    EXPECT_FALSE(QPVReadRecord(bytes, 20, 17, v));
    // Adding 4 to this offset wraps round to 2, so a bounds check that simply sums offset and size
    // would let it through.
    EXPECT_FALSE(QPVReadRecord(bytes, 20, SIZE_MAX - 1, v));
    EXPECT_FALSE(QPVReadRecord(nullptr, 20, 0, v));
    // 101 bytes follow the start, room for three whole records of 32, so the claimed 1000 is cut
    // to 3.
    EXPECT_EQ(QPVBoundedCount(20 + 32 * 3 + 5, 20, 1000, 32), 3);
    EXPECT_EQ(QPVBoundedCount(100, 20, 2, 32), 2);
    EXPECT_EQ(QPVBoundedCount(100, 20, -1, 32), 0);
    // The start lies beyond the length. An unsigned 10 - 20 would become huge, so this case must
    // give 0.
    EXPECT_EQ(QPVBoundedCount(10, 20, 5, 32), 0);

    // A six-character code has no terminator: the text stops after six bytes.
    struct {
        CodeInfo code;
        char after[4];
    } packed;
    // Input longer than six characters is cut, and the letters copied next to it would show up in
    // the text if reading ran on.
    packed.code = QPVMakeCodeInfo(0x1101, "6000001234");
    std::memcpy(packed.after, "XYZ", 4);
    EXPECT_EQ(QPVCodeInfoText(packed.code), "600000");
    EXPECT_EQ(QPVCodeInfoText(QPVMakeCodeInfo(0x1101, "ab")), "ab");
    EXPECT_EQ(QPVMakeCodeInfo(0x1101, nullptr).m_cCode[0], 0);
}

} // namespace
