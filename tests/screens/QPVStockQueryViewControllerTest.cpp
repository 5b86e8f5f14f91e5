#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "ChartScreenFixture.h"
#include "quote/QPVCMsgWnd.h"
#include "screens/quote/QPVKLineViewController.h"
#include "screens/quote/QPVStockQueryViewController.h"
#include "screens/quote/QPVStockTrendViewController.h"

using namespace charttest;

namespace {

class StockQueryTest : public ChartScreenTest {
protected:
    QPVStockQueryViewController* OpenSearch(int32_t nFunction = 3408) {
        QPVUIBaseVCMsg::OnMsg(nFunction);
        if (!WaitForTop(QPVStockQueryViewController::kKind))
            return nullptr;
        return dynamic_cast<QPVStockQueryViewController*>(Top());
    }
    // Taps the keys of these titles on the pad that is shown.
    void Keys(QPVStockQueryViewController& q, const std::vector<std::string>& titles, double gap = 0) {
        for (const std::string& t : titles) {
            const auto& names = q.GetKeyNameArray(q.selectKeyBoardType);
            auto it = std::find(names.begin(), names.end(), t);
            ASSERT_NE(it, names.end()) << t;
            tap(*q.buttonArray[static_cast<std::size_t>(it - names.begin())]);
            if (gap > 0)
                advance(gap);
        }
    }
    // A Shanghai A share of the market, as the code tables hold it.
    const quotesim::Security& AShare() {
        for (const auto& s : market->securities())
            if (s.type == 0x1101 && s.code.size() == 6 && s.code.rfind("60", 0) == 0)
                return s;
        return market->securities().front();
    }
};

TEST_F(StockQueryTest, DigitRunsListHitsAndSixDigitsOpenTheStock) {
    StartHome();
    QPVStockQueryViewController* q = OpenSearch();
    ASSERT_NE(q, nullptr);
    EXPECT_TRUE(q->searchOrAddSotck);
    EXPECT_TRUE(findText("代码或拼音"));
    Shot("stock-query-black");

    // "600" then "601": six characters; "6","0","0","6","000": seven, which
    // the next digit cuts back to six without adding it.
    Keys(*q, {"600", "601"});
    EXPECT_EQ(q->Text(), "600601");
    q->doClearText();
    EXPECT_TRUE(q->GetqueriedData().empty());
    const std::string code = AShare().code;
    Keys(*q, {"6", "0"});
    EXPECT_FALSE(q->GetqueriedData().empty()); // a prefix lists its hits
    for (const auto& [c, n] : q->GetqueriedData())
        EXPECT_EQ(c.rfind("60", 0), 0u) << c;
    EXPECT_TRUE(TopIs(QPVStockQueryViewController::kKind));
    q->doClearText();
    Keys(*q, {"6", "0", "0", "6", "000"});
    EXPECT_EQ(q->Text(), "6006000");
    Keys(*q, {"1"});
    EXPECT_EQ(q->Text(), "600600");
    Keys(*q, {"⌫", "⌫", "⌫", "⌫", "⌫", "⌫", "⌫"});
    EXPECT_EQ(q->Text(), "");

    // Six digits that one record holds open its intraday chart at once.
    std::vector<std::string> digits;
    for (char c : code)
        digits.emplace_back(1, c);
    Keys(*q, digits);
    ASSERT_TRUE(WaitForTop(QPVStockTrendViewController::kKind));
    auto* trend = dynamic_cast<QPVStockTrendViewController*>(Top());
    EXPECT_EQ(std::string(trend->GetStock()->m_ciStockCode.m_cCode, 6), code);
    ASSERT_TRUE(WaitForShown(AShare().name));
    EXPECT_TRUE(findText(code));
    Shot("stock-query-opened-black");
}

TEST_F(StockQueryTest, LettersByMultiTapWithTheirOwnRunsOnly) {
    StartHome(false);
    QPVStockQueryViewController* q = OpenSearch();
    ASSERT_NE(q, nullptr);
    Keys(*q, {"字母"});
    ASSERT_EQ(q->selectKeyBoardType, 1);

    Keys(*q, {"a b", "a b"}, 0.2);
    EXPECT_EQ(q->Text(), "b"); // quickly repeated: the second letter
    q->doClearText();
    Keys(*q, {"⌫"}); // a fresh run
    Keys(*q, {"a b"}, 0.6);
    Keys(*q, {"a b"}, 0.7);
    EXPECT_EQ(q->Text(), "ab"); // more than 0.5 s apart: two letters
    q->doClearText();
    // Another key starts its own run even within 0.5 s of the last press.
    Keys(*q, {"g h", "g h", "w x"}, 0.2);
    EXPECT_EQ(q->Text(), "hw");
    Keys(*q, {"*"});
    EXPECT_EQ(q->Text(), "hw");
    Keys(*q, {"大写"});
    EXPECT_EQ(q->Text(), "");
    EXPECT_TRUE(q->BigOrSmallWord);
    EXPECT_TRUE(findText("A B"));

    // A stock's pinyin initials, 0.2 s between presses, list it by its Chinese name.
    const quotesim::Security& s = AShare();
    ASSERT_GE(s.pinyin.size(), 2u);
    Keys(*q, {"小写"});
    for (char c : s.pinyin.substr(0, 3)) {
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const auto& names = q->GetKeyNameArray(1);
        int tag = -1;
        for (int i = 0; i < 14; ++i)
            if (names[static_cast<std::size_t>(i)].size() == 3 &&
                (names[static_cast<std::size_t>(i)][0] == lower || names[static_cast<std::size_t>(i)][2] == lower))
                tag = i;
        ASSERT_GE(tag, 0) << c;
        const int presses = names[static_cast<std::size_t>(tag)][0] == lower ? 1 : 2;
        for (int p = 0; p < presses; ++p) {
            tap(*q->buttonArray[static_cast<std::size_t>(tag)]);
            advance(0.2);
        }
        advance(0.4); // the next letter starts its own run
    }
    ASSERT_TRUE(Pump([&] { return !q->GetqueriedData().empty(); }, 2));
    bool listed = false;
    for (const auto& [c, n] : q->GetqueriedData())
        listed |= c == s.code && n == s.name;
    EXPECT_TRUE(listed) << s.pinyin;
    EXPECT_TRUE(WaitForShown(s.name, 1));
    Shot("stock-query-letters-white");
}

TEST_F(StockQueryTest, TypedTextNeverReachesTheField) {
    StartHome();
    QPVStockQueryViewController* q = OpenSearch();
    ASSERT_NE(q, nullptr);
    tap(*q->m_text);
    typeText("600");
    commitText("浦发");
    EXPECT_EQ(q->Text(), "");
}

TEST_F(StockQueryTest, AddModeSendsTheHitToTheOwnStocks) {
    StartHome();
    QPVStockQueryViewController* q = OpenSearch(3456);
    ASSERT_NE(q, nullptr);
    EXPECT_FALSE(q->searchOrAddSotck);
    const std::string code = AShare().code;
    for (char c : code)
        Keys(*q, {std::string(1, c)});
    EXPECT_EQ(q->Text(), ""); // taken: the field is emptied
    EXPECT_TRUE(TopIs(QPVStockQueryViewController::kKind));
    StockUserInfo s{};
    s.m_ciStockCode.m_cCodeType = AShare().type;
    std::memcpy(s.m_ciStockCode.m_cCode, code.data(), 6);
    EXPECT_TRUE(Pump([&] { return QPVCMsgWnd::FindUserStock(1, &s, 0) >= 0; }, 2));
    // Kept after a restart.
    ASSERT_EQ(RestartService(), 1);
    EXPECT_GE(QPVCMsgWnd::FindUserStock(1, &s, 0), 0);
}

} // namespace
