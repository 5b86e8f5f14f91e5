// The asks built by the listener base: compound asks and their answers, the
// auto-push ask and code comparison.
#include "CommTestUtil.h"

#include "base/QPVCDisStyleObj.h"

using namespace commtest;

namespace {

// Checks the static ask builders against byte strings assembled by hand, and drives the compound
// splitter through a listener. Splitter gives a packet of type 0x8FFE to DealCompAsk, which
// reports the parts back through OnCommNotify, so nested compounds recurse until plain packets
// land in its list of parts.
class CommMsgBaseTest : public CommFixture {};

std::vector<char> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

// A compound answer: head of type 0x8FFE, count, lengths, parts.
std::string Compound(const std::vector<std::string>& parts, int count = 1 << 20) {
    // The type takes 2 bytes and the zeros 14, so the count sits at offset 16 and the lengths
    // start at 18.
    std::string s = Le16(0x8FFE) + std::string(14, '\0');
    // The default 1 << 20 means "use the real number of parts". It lies outside the 16-bit range,
    // so it cannot be mistaken for a count a test wants written. A count of -2 goes out as 0xFFFE.
    s += Le16(static_cast<uint16_t>(count == 1 << 20 ? static_cast<int>(parts.size()) : count));
    for (const auto& p : parts)
        s += Le16(static_cast<uint16_t>(p.size()));
    for (const auto& p : parts)
        s += p;
    return s;
}

// Splits what it receives, nested compound parts included.
class Splitter : public QPVCCommMsgBase {
public:
    std::vector<std::string> parts;
    int OnCommNotify(QPVCJyDataParse*, const CNI_General* p) override {
        auto* r = QPVRecordAs<CNI_ReceiveData>(p, CNI_TYPE_RECEIVE);
        std::string data(r->m_pData, static_cast<std::size_t>(r->m_nTotal));
        uint16_t type;
        // Copied with memcpy because a part may start at an odd address inside the compound.
        std::memcpy(&type, r->m_pData, 2);
        if (type == 0x8FFE)
            return DealCompAsk(0, r->m_pData, r);
        parts.push_back(data);
        return 0;
    }
    std::vector<std::string> Split(const std::string& answer) {
        // Cleared first so that one Splitter can serve several answers. The record only points
        // into the answer, which is enough because the notification runs before this method
        // returns.
        parts.clear();
        CNI_ReceiveData rec;
        rec.m_nType = CNI_TYPE_RECEIVE;
        rec.m_nStatus = CNI_STATUS_COMPLETE;
        rec.m_nTotal = rec.m_nDone = static_cast<int32_t>(answer.size());
        rec.m_pData = answer.data();
        OnCommNotify(nullptr, &rec);
        return parts;
    }
};

TEST_F(CommMsgBaseTest, UnionPackLayout) {
    std::vector<std::vector<char>> asks = {Bytes(std::string(28, 'a')), Bytes(std::string(36, 'b'))};
    int32_t n = 0;
    auto pack = QPVCCommMsgBase::GetUnionPack(asks, &n);
    // 16 bytes of head, 2 of count, two lengths of 2 bytes, then 28 and 36 bytes of asks: 16 + 2 +
    // 4 + 64 = 86.
    ASSERT_EQ(n, 86);
    ASSERT_EQ(pack.size(), 86u);
    std::string s(pack.begin(), pack.end());
    EXPECT_EQ(s.substr(0, 2), Le16(0x8FFE));
    EXPECT_EQ(s.substr(16, 6), Le16(2) + Le16(28) + Le16(36));
    EXPECT_EQ(s.substr(22), std::string(28, 'a') + std::string(36, 'b'));
    // Packing consumes the asks: the caller's list is empty afterwards.
    EXPECT_TRUE(asks.empty());

    std::vector<std::vector<char>> none;
    // The odd value is a marker: with nothing to pack, the length output stays untouched.
    n = -7;
    EXPECT_TRUE(QPVCCommMsgBase::GetUnionPack(none, &n).empty());
    EXPECT_EQ(n, -7);
    // 40000 would fit an unsigned 16-bit length but is above the signed limit of 32767; the result
    // is an empty pack.
    std::vector<std::vector<char>> tooLong = {Bytes(std::string(40000, 'x'))};
    EXPECT_TRUE(QPVCCommMsgBase::GetUnionPack(tooLong, &n).empty());
}

TEST_F(CommMsgBaseTest, CompoundAnswerIsSplitOnlyInsideItself) {
    const std::string a = Answer(0x0201, "part a");
    const std::string b = Answer(0x0301, "part b");
    Splitter s;
    EXPECT_EQ(s.Split(Compound({a, b})), (std::vector<std::string>{a, b}));
    EXPECT_TRUE(s.Split(Compound({})).empty());
    // A count that the lengths cannot hold, a negative count, a short answer.
    EXPECT_TRUE(s.Split(Compound({a}, 500)).empty());
    EXPECT_TRUE(s.Split(Compound({a}, -2)).empty());
    // 17 bytes leave the head and only half of the count.
    EXPECT_TRUE(s.Split(Compound({a}).substr(0, 17)).empty());
    // The part that overruns ends the split; what came before stands.
    std::string cut = Compound({a, b});
    cut.resize(cut.size() - 1);
    EXPECT_EQ(s.Split(cut), std::vector<std::string>{a});
    // Parts shorter than an answer head are skipped.
    EXPECT_EQ(s.Split(Compound({"tiny", b})), std::vector<std::string>{b});
}

TEST_F(CommMsgBaseTest, NestedCompoundsStopAtTheDepthLimit) {
    const std::string leaf = Answer(0x0201, "leaf");
    Splitter s;
    std::string nested = leaf;
    for (int depth = 1; depth <= QPVCCommMsgBase::kMaxCompoundDepth; ++depth) {
        nested = Compound({nested});
        EXPECT_EQ(s.Split(nested), std::vector<std::string>{leaf}) << depth;
    }
    // After the loop the packet already has kMaxCompoundDepth layers, so this wraps it once too
    // often and even the leaf is dropped.
    EXPECT_TRUE(s.Split(Compound({nested})).empty());
}

TEST_F(CommMsgBaseTest, AutoPushAskHoldsEachCodeOnce) {
    const CodeInfo a = QPVMakeCodeInfo(0x1101, "600000");
    const CodeInfo b = QPVMakeCodeInfo(0x1201, "000001");
    const CodeInfo aLower = QPVMakeCodeInfo(0x1101, "600000");
    int16_t len = -1;
    EXPECT_TRUE(QPVCCommMsgBase::GetEveryReqData({&a}, 3, &len, 0).empty()) << "no style: off";
    EXPECT_EQ(len, 0);

    g_pDefStyle = std::make_unique<QPVCDisStyleObj>();
    g_pDefStyle->m_nAutoPush = 1;
    // Four pointers yield two codes: the null is skipped and the last one equals the first.
    auto ask = QPVCCommMsgBase::GetEveryReqData({&a, nullptr, &b, &aLower}, 0x85, &len, 0);
    // 16 bytes of head, 4 holding the count, 2 codes of 8 bytes and 8 closing zero bytes make 44.
    ASSERT_EQ(len, 28 + 16);
    std::string s(ask.begin(), ask.end());
    EXPECT_EQ(s.substr(0, 8), Le16(0x0A01) + "\x85" + std::string(5, '\0'));
    EXPECT_EQ(s.substr(16, 4), Le16(2) + Le16(0));
    EXPECT_EQ(s.substr(20, 8), std::string(reinterpret_cast<const char*>(&a), 8));
    EXPECT_EQ(s.substr(28, 8), std::string(reinterpret_cast<const char*>(&b), 8));
    EXPECT_EQ(s.substr(36), std::string(8, '\0'));

    g_pDefStyle->m_nAutoPush = 0;
    EXPECT_TRUE(QPVCCommMsgBase::GetEveryReqData({&a}, 3, &len, 0).empty());
    EXPECT_EQ(len, 0);
}

TEST_F(CommMsgBaseTest, CompareCode) {
    struct Case {
        uint16_t t1;
        const char* c1;
        uint16_t t2;
        const char* c2;
        int equal;
    };
    // Equality needs the same type and the whole code, with letter case ignored: "abc" matches
    // "ABC", but "600" does not match "600000".
    for (const Case& c : std::vector<Case>{{0x1101, "600000", 0x1101, "600000", 1},
                                           {0x1101, "600000", 0x1201, "600000", 0},
                                           {0x1101, "abc", 0x1101, "ABC", 1},
                                           {0x1101, "600", 0x1101, "600000", 0},
                                           {0x1101, "600001", 0x1101, "600000", 0}}) {
        const CodeInfo a = QPVMakeCodeInfo(c.t1, c.c1), b = QPVMakeCodeInfo(c.t2, c.c2);
        EXPECT_EQ(QPVCCommMsgBase::VraCompareCode(&a, &b), c.equal) << c.c1 << " " << c.c2;
    }
    const CodeInfo a = QPVMakeCodeInfo(0x1101, "600000");
    EXPECT_EQ(QPVCCommMsgBase::VraCompareCode(&a, nullptr), 0);
    EXPECT_EQ(QPVCCommMsgBase::IsInStockArray(nullptr, {&a}), 0);
}

} // namespace
