#pragma once
#include "platform/gfx/Font.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextTypes.h"

#include <string>

namespace ui {

// A scrolling block of wrapped text for reading (information pages). It is
// not an editor: it never becomes first responder, and editable is recorded
// only. The content grows with the text; drag or wheel to read on.
class TextView : public ScrollView {
public:
    explicit TextView(const Rect& frame = {});

    const std::string& text() const { return m_text; }
    void setText(const std::string& t);
    const gfx::Font& font() const { return m_font; }
    void setFont(const gfx::Font& f);
    const gfx::Color& textColor() const { return m_color; }
    void setTextColor(const gfx::Color& c);
    TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment a);
    bool isEditable() const { return m_editable; }
    void setEditable(bool e) { m_editable = e; }

    // Scrolls the line holding character `range.location` into view (0 = the top).
    void scrollRangeToVisible(TextRange range);

    // Space between the frame and the text.
    static constexpr float kInset = 8;

    void setFrame(const Rect& frame) override;
    void drawRect(const Rect& rect) override;

private:
    void relayout();
    std::string m_text;
    gfx::Font m_font;
    gfx::Color m_color = gfx::Color::black();
    TextAlignment m_alignment = TextAlignment::Left;
    bool m_editable = true;
    gfx::TextBlock m_block;
    float m_laidOutWidth = -1;
};

} // namespace ui
