// The pane base: control numbers, children, the minimise box, margins by the
// display parameters, and the neutral defaults.
#include <gtest/gtest.h>

#include "base/QPVCDisStyleObj.h"
#include "base/SettingsFixture.h"
#include "quote/QPVCBase.h"

#include <memory>

namespace {

class PaneBaseTest : public qpvtest::SettingsTest {
protected:
    // The counter behind control numbers is shared by all panes. Resetting it after the base
    // set-up makes the first pane of each test number 1, which the literal ids below rely on.
    void setUpPlatform() override {
        SettingsTest::setUpPlatform();
        QPVCBase::ResetObjectID();
    }
    // The parent is passed as a raw pointer and does not list the new pane as a child; a test that
    // needs that calls AddObj itself.
    static std::shared_ptr<QPVCBase> Pane(QPVCBase* parent = nullptr) {
        return std::make_shared<QPVCBase>(QPVCVraRect{0, 0, 100, 50}, nullptr, parent);
    }
};

TEST_F(PaneBaseTest, ControlNumbersRiseAndSetIdReservesTheNumber) {
    auto a = Pane();
    auto b = Pane();
    EXPECT_EQ(a->GetID(), 1u);
    EXPECT_EQ(b->GetID(), 2u);

    // An id not above the counter is refused and changes nothing.
    EXPECT_EQ(a->SetID(2, 0), 0);
    EXPECT_EQ(a->GetID(), 1u);
    // Even a pane's own current number is refused, because 1 is not above the counter, which
    // stands at 2.
    EXPECT_EQ(a->SetID(1, 0), 0);

    EXPECT_EQ(a->SetID(40, 0), 1);
    EXPECT_EQ(a->GetID(), 40u);
    // A later pane cannot be given the same number.
    auto c = Pane();
    EXPECT_EQ(c->GetID(), 41u);
    // The counter moved to 40 with SetID and to 41 with pane c, so 40 is now too low for b.
    EXPECT_EQ(b->SetID(40, 0), 0);
}

TEST_F(PaneBaseTest, ChildrenByIndexAndId) {
    auto parent = Pane();
    auto c1 = Pane(parent.get());
    auto c2 = Pane(parent.get());
    parent->AddObj(c1);
    parent->AddObj(c2);
    // A null child is ignored: the count stays at 2 and index 2 is out of range.
    parent->AddObj(nullptr);
    EXPECT_EQ(parent->GetObjCount(), 2);
    EXPECT_EQ(parent->GetAtObj(0), c1.get());
    EXPECT_EQ(parent->GetAtObj(1), c2.get());
    EXPECT_EQ(parent->GetAtObj(-1), nullptr);
    EXPECT_EQ(parent->GetAtObj(2), nullptr);
    EXPECT_EQ(parent->GetObj(c2->GetID()), c2.get());
    EXPECT_EQ(parent->GetObj(999), nullptr);
    EXPECT_EQ(c1->m_pParent, parent.get());
}

TEST_F(PaneBaseTest, MinimiseBoxFollowsSetSizeUnlessMinimised) {
    auto p = Pane();
    EXPECT_EQ(p->m_oMinRect, (QPVCVraRect{0, 0, 0, 0}));
    p->SetSize({10, 20, 110, 70});
    EXPECT_EQ(p->GetRect(), (QPVCVraRect{10, 20, 110, 70}));
    // The box is 12 by 12 in the top right corner: left is 110 - 12 = 98 and bottom is 20 + 12 =
    // 32. Before the first SetSize it is empty, even though the pane was built with a size.
    EXPECT_EQ(p->m_oMinRect, (QPVCVraRect{98, 20, 110, 32}));

    p->Minisize(0x101); // the low byte counts
    EXPECT_TRUE(p->IsMinisize());
    p->SetSize({0, 0, 50, 50});
    EXPECT_EQ(p->GetRect(), (QPVCVraRect{0, 0, 50, 50}));
    // The pane takes its new size but the box stays where it was. Had it followed, it would be
    // {38, 0, 50, 12}.
    EXPECT_EQ(p->m_oMinRect, (QPVCVraRect{98, 20, 110, 32}));
}

TEST_F(PaneBaseTest, NeutralDefaults) {
    auto p = Pane();
    EXPECT_EQ(p->m_splitterType, 2);
    EXPECT_FALSE(p->IsHor());
    EXPECT_FALSE(p->IsVer());
    EXPECT_EQ(p->GetMinWidth(), 10);
    EXPECT_EQ(p->GetMinHeight(), 10);
    EXPECT_EQ(p->MouseDown(0, {1, 1}), 0);
    EXPECT_EQ(p->MouseMove(0, {1, 1}), 1);
    EXPECT_EQ(p->MouseUp(0, {1, 1}), 1);
    // Hiding the pane turns the results of MouseMove and MouseUp from 1 to 0, while OnCursor still
    // answers 1.
    p->Show(0);
    EXPECT_EQ(p->MouseMove(0, {1, 1}), 0);
    EXPECT_EQ(p->MouseUp(0, {1, 1}), 0);
    EXPECT_EQ(p->OnCursor(0, {1, 1}), 1);
    const char answer[16] = {};
    EXPECT_EQ(p->OnUpdateData(answer, sizeof answer), 0);
    EXPECT_EQ(p->GetCurrentStock(), nullptr);
    EXPECT_EQ(p->OnKey({256, 37, 0}), 0);
    std::vector<std::vector<char>> asks;
    EXPECT_EQ(p->GetRequestData(nullptr, 1, &asks, nullptr, nullptr), 0);
    EXPECT_TRUE(asks.empty());
}

TEST_F(PaneBaseTest, MarginsFollowTheScaleParameters) {
    auto p = Pane();
    // No display style yet: a x b.
    EXPECT_EQ(p->nLeftMargin(3, 4), 12);
    EXPECT_EQ(p->nRightMargin(3, 4), 12);
    EXPECT_EQ(p->nBottomMargin(3, 4), 12);

    // The style is looked up at each call, so the pane made earlier switches from the plain
    // product to the parameters.
    g_pDefStyle = std::make_unique<QPVCDisStyleObj>();
    auto& param = *g_pDefStyle->m_pParam;
    // Each margin has its own switch. With arguments 3 and 4, price off gives left 1, rate off
    // gives right 0 and clock off gives bottom 5; a margin whose switch is on stays at 3 x 4 = 12.
    struct Case {
        int price, rate, clock;
        int left, right, bottom;
    } cases[] = {
        {1, 1, 1, 12, 12, 12},
        {0, 1, 1, 1, 12, 12},
        {1, 0, 1, 12, 0, 12},
        {1, 1, 0, 12, 12, 5},
        {0, 0, 0, 1, 0, 5},
    };
    for (const Case& k : cases) {
        param.SetGifLeftPrice(k.price);
        param.SetGifRightRate(k.rate);
        param.SetGifClock(k.clock);
        EXPECT_EQ(p->nLeftMargin(3, 4), k.left) << k.price << k.rate << k.clock;
        EXPECT_EQ(p->nRightMargin(3, 4), k.right) << k.price << k.rate << k.clock;
        EXPECT_EQ(p->nBottomMargin(3, 4), k.bottom) << k.price << k.rate << k.clock;
    }
    // "CLOCK" off gives 5 whatever the arguments.
    EXPECT_EQ(p->nBottomMargin(0, 0), 5);
    EXPECT_EQ(p->nBottomMargin(-7, 9), 5);
}

} // namespace
