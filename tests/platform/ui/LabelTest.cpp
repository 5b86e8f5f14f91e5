// Labels: how lines break and what they measure.
#include "platform/testing/UiTest.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

using namespace ui;

namespace {
class LabelTest : public qpvtest::UiTest {};
} // namespace

// Character wrap fills each line to the width (the query grids measure their
// cells that way); word wrap keeps words whole.
TEST_F(LabelTest, CharacterWrapBreaksInsideWordsWordWrapDoesNot) {
    auto label = std::make_shared<Label>(Rect(10, 40, 0, 200));
    label->setFont(gfx::Font::systemFont(14));
    label->setNumberOfLines(0);
    label->setText("hello world");
    const float w = label->font().advance("hello w") + 0.5f;
    label->setFrame(Rect(10, 40, w, 200));
    window().addSubview(label);

    label->setLineBreakMode(LineBreakMode::WordWrap);
    EXPECT_TRUE(findText("hello"));
    EXPECT_TRUE(findText("world"));
    label->setLineBreakMode(LineBreakMode::CharacterWrap);
    EXPECT_TRUE(findText("hello w"));
    EXPECT_TRUE(findText("orld"));
    Size fits = label->sizeThatFits(Size(w, 0));
    EXPECT_FLOAT_EQ(fits.height, std::ceil(2 * label->font().lineHeight()));
}
