#pragma once
// A row of the selection pop-up: the option's name on the left (wrapped, its
// font shrunk a little to save lines) and its value on the right.
#include "platform/gfx/Font.h"
#include "platform/ui/View.h"

class MCSelectionOption;

class MCSelectionOptionView : public ui::View {
public:
    explicit MCSelectionOptionView(const ui::Rect& frame = {});
    ~MCSelectionOptionView() override;

    // The option shown; not owned (the option owns its row).
    MCSelectionOption* delegate = nullptr;
    gfx::Color textColor = gfx::Color::white();
    bool drawName = true;
    bool drawValue = true;

    const gfx::Font& textFont() const { return m_textFont; }
    const gfx::Font& valueFont() const { return m_valueFont; }
    void setTextFontSize(float size);

    float usableTextWidthForViewWidth(float width) const;
    // The name's wrapped size; may shrink the text font a little to save lines.
    ui::Size textBoxSizeForSize(ui::Size size) const;
    ui::Size sizeThatFits(ui::Size size) const override;
    ui::Size minSizeThatFits(ui::Size size) const;
    void setFrame(const ui::Rect& frame) override;

    void drawRect(const ui::Rect& rect) override;
    void touchesBegan(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event* event) override;

private:
    std::string valueText() const;
    std::string nameText() const;
    void forgetSizes() const;

    mutable gfx::Font m_textFont;
    gfx::Font m_valueFont;
    // Cached for the size last asked, until the fonts change.
    mutable ui::Size m_sizeAskedFor{-1, -1};
    mutable ui::Size m_textBox;
};
