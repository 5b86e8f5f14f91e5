// Server files ("Setting/"), extern files ("Block/"), their requests, the
// names and lengths they are refused for, and the system block menu.
#include "QuoteRefFixture.h"

#include "quote/QPVExternFile.h"

using namespace qreftest;

namespace {

// A 0x0505 answer: head, the 400-byte file head (CRC, name at 208), the
// data length at 416 and the data.
std::string ServerFileAnswer(const std::string& name, const std::string& data, uint32_t crc = 0xAB,
                             int32_t announced = -1) {
    // Four words and two 192-byte fields make up the 400 bytes, so behind the 16-byte answer head
    // the length lands at 416 and the data at 420. A negative announced stands for the real data
    // size; any other value is sent as given, so a test can announce more than it delivers.
    std::string head = Le32(crc) + Le32(7) + Le32(9) + Le32(0) + std::string(192, 'r') + Fixed(name, 192);
    return Answer(0x0505, head + Le32(static_cast<uint32_t>(announced < 0 ? static_cast<int32_t>(data.size()) : announced)) + data);
}
// A 0x0708 answer: head (key), kind, CRC at 20, GBK name at 24, length at 280, data at 284.
std::string ExternAnswer(const std::string& nameGbk, const std::string& data, uint32_t key, uint32_t crc = 0xCD,
                         int32_t announced = -1) {
    return Answer(0x0708,
                  Le32(0) + Le32(crc) + Fixed(nameGbk, 256) +
                      Le32(static_cast<uint32_t>(announced < 0 ? static_cast<int32_t>(data.size()) : announced)) + data,
                  key);
}

class ServerFile : public QuoteRefTest {};

TEST_F(ServerFile, RequestBytes) {
    int32_t n = 0;
    std::string a = Str(QPVCDealInitStock::VraRequestFile("Fund_Com_Class.ini", 9, &n, 0, 0));
    ASSERT_EQ(a.size(), 436u);
    EXPECT_EQ(n, 436);
    EXPECT_EQ(U16(a, 0), 0x0505);
    EXPECT_EQ(static_cast<uint8_t>(a[2]), 9);
    EXPECT_EQ(I16(a, 16), 51);
    EXPECT_EQ(U32(a, 20), 0u);
    EXPECT_EQ(U32(a, 32), 1u);
    // The 400-byte file head starts at 20 with the same layout as in an answer: CRC at 20, name at
    // 20 + 208 = 228. The 19 bytes compared are the 18 of the name and its terminator.
    EXPECT_EQ(a.substr(228, 19), std::string("Fund_Com_Class.ini") + '\0');
    // The last argument goes out as the CRC at 20, and a 1 as the fourth argument clears the word
    // at 32, which was 1 above.
    a = Str(QPVCDealInitStock::VraRequestFile("x", 0, &n, 1, 0x1234));
    EXPECT_EQ(U32(a, 20), 0x1234u);
    EXPECT_EQ(U32(a, 32), 0u); // forced
    EXPECT_TRUE(QPVCDealInitStock::VraRequestFile("", 0, &n, 0, 0).empty());

    a = Str(VraDllFile("block.def", 0, &n, 0, 77));
    // The name field is the last one: 36 bytes before it and 256 for it give 292.
    ASSERT_EQ(a.size(), 292u);
    EXPECT_EQ(U16(a, 0), 0x0708);
    EXPECT_EQ(U32(a, 4), 77u);
    EXPECT_EQ(I16(a, 16), 0x0110);
    EXPECT_EQ(U32(a, 24), 0u); // no stored copy
    EXPECT_EQ(a.substr(36, 10), std::string("block.def") + '\0');
    // A name whose GBK form is longer than the field is cut at a character boundary.
    std::string longName(200, 'a');
    // In GBK this comes to 200 + 40 * 2 = 280 bytes. The field holds the 200 letters and 28 of the
    // characters, 256 bytes exactly, which leaves no room for a terminator; that is why the length
    // below is taken with strnlen. A character cut in half would fail the conversion.
    for (int i = 0; i < 40; ++i)
        longName += "板";
    a = Str(VraDllFile(longName.c_str(), 0, &n, 0, 1));
    ASSERT_EQ(a.size(), 292u);
    std::string name = a.substr(36, 256), utf8;
    name.resize(strnlen(name.data(), 256));
    EXPECT_EQ(name.size(), 256u);
    EXPECT_TRUE(core::gb18030ToUtf8(name, utf8));
    EXPECT_TRUE(VraDllFile(nullptr, 0, &n, 0, 1).empty());
}

TEST_F(ServerFile, StoredAndReadBackWithBundleFallback) {
    const std::string data(100, 'd');
    const std::string ans = ServerFileAnswer("Fund_Com_Class.ini", data, 0xAB);
    ASSERT_EQ(QPVCDealInitStock::WriteServerFile(ans.data(), static_cast<int32_t>(ans.size())), 1);
    const std::string f = Read(DataFile("Setting/Fund_Com_Class.ini"));
    // 400 bytes of file head plus 100 of data: the answer's own 16-byte head and the length word
    // at 416 are not stored.
    ASSERT_EQ(f.size(), 500u);
    // The answer carried 7 and 9 in these two words. Storing replaces them with 0 and the data
    // length, the values the reader checks below before it accepts a file.
    EXPECT_EQ(U32(f, 4), 0u);
    EXPECT_EQ(U32(f, 8), 100u);
    EXPECT_EQ(QPVCDealInitStock::GetServerFileCRC("Fund_Com_Class.ini"), 0xABu);
    int32_t n = 0;
    auto p = D().GetFundComClassData(&n);
    ASSERT_TRUE(p);
    EXPECT_EQ(std::string(p.get(), static_cast<std::size_t>(n)), data);

    // Only a bundle copy: its data is read, but no CRC is claimed.
    core::removeFile(DataFile("Setting/Fund_Com_Class.ini"));
    // The same bytes that were valid in the data folder, so whatever differs from here on comes
    // from the place they are read from.
    Write(m_bundle + "/Fund_Com_Class.ini", f);
    p = D().GetFundComClassData(&n);
    ASSERT_TRUE(p);
    EXPECT_EQ(n, 100);
    // The CRC is looked up in the data folder alone; 0 means there is no stored copy.
    EXPECT_EQ(QPVCDealInitStock::GetServerFileCRC("Fund_Com_Class.ini"), 0u);

    // Heads that read as absent: short, offset 4 not 0, a length beyond the file.
    const std::string bad[] = {f.substr(0, 399), f.substr(0, 4) + Le32(1) + f.substr(8),
                               f.substr(0, 8) + Le32(0) + f.substr(12), f.substr(0, 8) + Le32(101) + f.substr(12)};
    // The third entry announces a length of 0, which is refused as well. The last one claims 101
    // bytes where 100 follow the head, so a length that is off by one already counts as absent.
    for (const std::string& b : bad) {
        Write(m_bundle + "/Fund_Com_Class.ini", b);
        EXPECT_FALSE(D().GetFundComClassData(&n));
        // A failed read sets the length to -1 instead of leaving the 100 of the read before it.
        EXPECT_EQ(n, -1);
    }
}

TEST_F(ServerFile, UnsafeNamesAndOverlongLengthsAreRefused) {
    // Both kinds of answer must refuse each name: a parent folder, either kind of separator, a
    // bare ".." and an empty name.
    const std::string names[] = {"../escape.ini", "a/b.ini", "..", "a\\b", ""};
    for (const std::string& name : names) {
        const std::string a = ServerFileAnswer(name, "data");
        EXPECT_EQ(QPVCDealInitStock::WriteServerFile(a.data(), static_cast<int32_t>(a.size())), 0) << name;
        const std::string e = ExternAnswer(name, "data", 0);
        EXPECT_EQ(WriteExternDllData(e.data(), static_cast<int32_t>(e.size())), 0) << name;
    }
    // Joined to the "Setting/" folder, "../escape.ini" would end up here, one level higher.
    EXPECT_FALSE(core::fileExists(QPVCMacFilePath::GetAppDataPath() + "escape.ini"));
    // Announced lengths larger than what arrived.
    std::string a = ServerFileAnswer("f.ini", "data", 1, 5);
    EXPECT_EQ(QPVCDealInitStock::WriteServerFile(a.data(), static_cast<int32_t>(a.size())), 0);
    a = ServerFileAnswer("f.ini", "data", 1, 0x7FFFFFF0);
    // Adding the 420 bytes in front of the data to this length would pass the largest signed
    // 32-bit value, so it also covers a bounds check that overflows.
    EXPECT_EQ(QPVCDealInitStock::WriteServerFile(a.data(), static_cast<int32_t>(a.size())), 0);
    a = ExternAnswer("block.def", "data", 0, 1, 5);
    EXPECT_EQ(WriteExternDllData(a.data(), static_cast<int32_t>(a.size())), 0);
    // A name that is not GBK.
    a = ExternAnswer("\x81\x20.def", "data", 0);
    // 0x81 opens a two-byte GBK character, but 0x20 cannot be its second byte, so the name has no
    // valid conversion.
    EXPECT_EQ(WriteExternDllData(a.data(), static_cast<int32_t>(a.size())), 0);
    EXPECT_FALSE(core::fileExists(DataFile("Setting/f.ini")));
    EXPECT_FALSE(core::fileExists(DataFile("Block/block.def")));
}

TEST_F(ServerFile, AnswersAreTakenOnlyWhenAskedFor) {
    // Hands over a whole answer as one finished receive, with done equal to total. The record only
    // points into the string, which must therefore outlive the call.
    auto deliver = [&](const std::string& a) {
        CNI_ReceiveData rec;
        rec.m_nType = CNI_TYPE_RECEIVE;
        rec.m_nStatus = CNI_STATUS_COMPLETE;
        rec.m_nTotal = rec.m_nDone = static_cast<int32_t>(a.size());
        rec.m_pData = a.data();
        D().OnCommNotify(nullptr, &rec);
    };
    // A server file nobody asked for.
    deliver(ServerFileAnswer("Fund_Com_Class.ini", "x"));
    EXPECT_FALSE(core::fileExists(DataFile("Setting/Fund_Com_Class.ini")));
    // An extern file for another requester.
    deliver(ExternAnswer("block.def", "[A]\r\n1=a\r\n", static_cast<uint32_t>(D().GetRequestKey()) + 1));
    EXPECT_FALSE(core::fileExists(DataFile("Block/block.def")));
    EXPECT_TRUE(notices.empty());
    // Its own, but not asked for yet.
    deliver(ExternAnswer("block.def", "[A]\r\n1=a\r\n", static_cast<uint32_t>(D().GetRequestKey())));
    // The right key is not enough: a request for the file must have been made too.
    EXPECT_FALSE(core::fileExists(DataFile("Block/block.def")));
    // Asked for (no channel: the request goes nowhere, the answer still counts).
    D().RequestSysBlockFile();
    D().RequestFundComClass(0);
    // A server file is awaited by now, but under another name. The refusal must not use up the
    // pending request, since the right file is still accepted next.
    deliver(ServerFileAnswer("Other.ini", "x"));
    EXPECT_FALSE(core::fileExists(DataFile("Setting/Other.ini")));
    deliver(ServerFileAnswer("Fund_Com_Class.ini", "x"));
    EXPECT_TRUE(core::fileExists(DataFile("Setting/Fund_Com_Class.ini")));
    deliver(ExternAnswer("block.def", "[A]\r\n1=a\r\n", static_cast<uint32_t>(D().GetRequestKey()), 0x99));
    // One notice for each of the two accepted files; the refused answers added none.
    EXPECT_EQ(notices, (std::vector<std::string>{"下载文件完成⋯⋯", "下载文件完成⋯⋯"}));
    // The menu already has group A without a forced reload, so taking the answer was enough to
    // bring in its contents.
    ASSERT_NE(D().LaodSysBlockName("A", false), nullptr);
    EXPECT_EQ(GetExternDllCRC("block.def"), 0x99u);
}

TEST_F(ServerFile, ExternFramingAndCrc) {
    const std::string data(1000, 'z');
    const std::string a = ExternAnswer("block.def", data, 0, 0xFEED);
    ASSERT_EQ(WriteExternDllData(a.data(), static_cast<int32_t>(a.size())), 1);
    const std::string f = Read(DataFile("Block/block.def"));
    // Stored form: the 4-byte length, the data, then the first 285 bytes of the answer, which are
    // its 284 bytes of heads and one byte of data. The CRC from offset 20 of the answer is thus at
    // 1004 + 20 = 1024 in the file.
    ASSERT_EQ(f.size(), 4 + 1000 + 285u);
    EXPECT_EQ(U32(f, 0), 1000u);
    EXPECT_EQ(f.substr(1004), a.substr(0, 285));
    EXPECT_EQ(GetExternDllCRC("block.def"), 0xFEEDu);
    // The next request carries it.
    int32_t n = 0;
    EXPECT_EQ(U32(Str(VraDllFile("block.def", 0, &n, 0, 1)), 24), 0xFEEDu);
    QPVCHqDataBuffer b;
    EXPECT_EQ(ReadExternDllData(&b, "block.def"), 1000);
    EXPECT_EQ(ReadBlockFileData(&b, nullptr), 1);
    EXPECT_EQ(std::string(b.m_lpszBuffer(), 1000), data);
    // Files without the framing: no CRC, read as plain text.
    Write(DataFile("Block/block.def"), "[A]\n1=x\n");
    // Taken as a framed length, the first four bytes of this text would be 0x0A5D415B, far beyond
    // the 8 bytes the file has.
    EXPECT_EQ(GetExternDllCRC("block.def"), 0u);
    EXPECT_EQ(ReadExternDllData(&b, "block.def"), -1);
    EXPECT_EQ(ReadBlockFileData(&b, "block.def"), 1);
    EXPECT_STREQ(b.m_lpszBuffer(), "[A]\n1=x\n");
    core::removeFile(DataFile("Block/block.def"));
    // With the file gone the result is 0, while plain text without framing still gave 1.
    EXPECT_EQ(ReadBlockFileData(&b, "block.def"), 0);
}

struct MenuItem {
    std::string name;
    int32_t id;
};
std::vector<MenuItem> Items(const QPVCMenuData* m) {
    std::vector<MenuItem> out;
    // The ids are negative numbers, hence the signed cast before they are compared.
    for (const auto& it : m->m_ayMenuInfo)
        out.push_back({it->m_strName, static_cast<int32_t>(it->m_nID)});
    return out;
}

TEST_F(ServerFile, SystemBlockMenuFromBlockDef) {
    // No file: the refresh item only.
    std::shared_ptr<QPVCMenuData> root = D().LaodSysBlockName(nullptr, false);
    ASSERT_EQ(root->GetCount(), 1);
    EXPECT_EQ(root->m_strName, "系统板块");
    EXPECT_EQ(root->m_nType, 0x10000u);

    for (const char* eol : {"\r\n", "\n", "\r"}) {
        // What the parser must cope with: text before the first group, blanks around and inside
        // the brackets, a comment, an entry without "key=", an empty group name and text after the
        // closing bracket. The key before "=" does not become part of the name.
        std::string text = "junk" + std::string(eol) + "  [ A ]" + eol + "1=" + Gbk("银行") + eol + ";comment" + eol + Gbk("地产") + eol +
                           "[]" + eol + "[B]x" + eol + "9=" + Gbk("券商") + eol + "=../../x" + eol;
        Write(DataFile("Block/block.def"), text);
        // The file changed after the menu was built, so true is needed to read it again. The
        // lookups with false below search the tree this call has built.
        root = D().LaodSysBlockName(nullptr, true);
        // The refresh item, A and B; the empty "[]" opens no group.
        ASSERT_EQ(root->GetCount(), 3) << eol;
        EXPECT_EQ(root->m_ayMenuInfo[0]->m_strName, "刷新板块");
        EXPECT_EQ(static_cast<int32_t>(root->m_ayMenuInfo[0]->m_nID), -0x300002);
        const auto a = D().LaodSysBlockName("A", false);
        ASSERT_NE(a, nullptr);
        const auto ia = Items(a.get());
        ASSERT_EQ(ia.size(), 2u);
        EXPECT_EQ(ia[0].name, "银行");
        // Ids count down from the refresh item in file order and run on across groups: A takes 3
        // and 4, B goes on with 5. Groups use up no number, and each reload starts again.
        EXPECT_EQ(ia[0].id, -0x300003);
        EXPECT_EQ(ia[1].name, "地产");
        EXPECT_EQ(ia[1].id, -0x300004);
        EXPECT_EQ(a->m_pParent(), root.get());
        const auto b = D().LaodSysBlockName("B", false);
        ASSERT_NE(b, nullptr);
        const auto ib = Items(b.get());
        ASSERT_EQ(ib.size(), 1u); // the name that would leave the folder is dropped
        EXPECT_EQ(ib[0].name, "券商");
        EXPECT_EQ(ib[0].id, -0x300005);
        EXPECT_EQ(D().LaodSysBlockName("C", false), nullptr);
        // The root is found by its own name, and as the same object, not a copy.
        EXPECT_EQ(D().LaodSysBlockName("系统板块", false), root);
    }
}

} // namespace
