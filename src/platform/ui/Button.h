#pragma once
#include "platform/gfx/Image.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"

#include <map>
#include <memory>
#include <string>

namespace ui {

enum class ButtonType { Custom = 0, RoundedRect = 1, DetailDisclosure = 2, InfoLight = 3, InfoDark = 4, ContactAdd = 5 };

// A push button with per-state titles, title colours, images and background
// images. A state without its own value uses the normal state's.
class Button : public Control {
public:
    explicit Button(const Rect& frame = {}, ButtonType type = ButtonType::Custom);
    static std::shared_ptr<Button> buttonWithType(ButtonType type);

    ButtonType buttonType() const { return m_type; }

    void setTitle(const std::string& title, unsigned state = ControlStateNormal);
    std::string titleForState(unsigned state) const;
    std::string currentTitle() const { return titleForState(this->state()); }
    void setTitleColor(const gfx::Color& c, unsigned state = ControlStateNormal);
    gfx::Color titleColorForState(unsigned state) const;
    gfx::Color currentTitleColor() const { return titleColorForState(this->state()); }
    void setTitleShadowColor(const gfx::Color& c, unsigned state = ControlStateNormal);
    gfx::Color titleShadowColorForState(unsigned state) const;
    void setImage(const gfx::Image& img, unsigned state = ControlStateNormal);
    gfx::Image imageForState(unsigned state) const;
    gfx::Image currentImage() const { return imageForState(this->state()); }
    // Stretchable like a stretchable image: `leftCapWidth` > 0 stretches only
    // the column after the left cap (the rest of the image is the right cap),
    // `topCapHeight` > 0 only the row after the top cap; a cap of 0 scales
    // along that axis.
    void setBackgroundImage(const gfx::Image& img, unsigned state = ControlStateNormal, float leftCapWidth = 0,
                            float topCapHeight = 0);
    gfx::Image backgroundImageForState(unsigned state) const;
    gfx::Image currentBackgroundImage() const { return backgroundImageForState(this->state()); }

    // Font, shadow offset and line break of the title. It is not a subview:
    // the button draws the title itself.
    Label& titleLabel() { return *m_titleLabel; }
    const Label& titleLabel() const { return *m_titleLabel; }
    EdgeInsets contentEdgeInsets() const { return m_contentInsets; }
    void setContentEdgeInsets(const EdgeInsets& e);
    EdgeInsets titleEdgeInsets() const { return m_titleInsets; }
    void setTitleEdgeInsets(const EdgeInsets& e);
    EdgeInsets imageEdgeInsets() const { return m_imageInsets; }
    void setImageEdgeInsets(const EdgeInsets& e);
    bool adjustsImageWhenHighlighted() const { return m_adjustHighlighted; }
    void setAdjustsImageWhenHighlighted(bool a) { m_adjustHighlighted = a; }
    bool adjustsImageWhenDisabled() const { return m_adjustDisabled; }
    void setAdjustsImageWhenDisabled(bool a) { m_adjustDisabled = a; }

    void setHighlighted(bool h) override;
    void setSelected(bool s) override;
    void setEnabled(bool e) override;
    Size sizeThatFits(Size size) const override;
    void drawRect(const Rect& rect) override;

    // Where the image and the title are drawn, in bounds coordinates.
    Rect imageRectForContentRect(const Rect& content) const;
    Rect titleRectForContentRect(const Rect& content) const;

private:
    template <class T>
    static const T* lookup(const std::map<unsigned, T>& m, unsigned state);
    Size titleSize() const;

    ButtonType m_type;
    std::map<unsigned, std::string> m_titles;
    std::map<unsigned, gfx::Color> m_titleColors;
    std::map<unsigned, gfx::Color> m_shadowColors;
    std::map<unsigned, gfx::Image> m_images;
    struct Background {
        gfx::Image image;
        float leftCap = 0, topCap = 0;
    };
    std::map<unsigned, Background> m_backgrounds;
    std::shared_ptr<Label> m_titleLabel;
    EdgeInsets m_contentInsets, m_titleInsets, m_imageInsets;
    bool m_adjustHighlighted = true;
    bool m_adjustDisabled = true;
};

} // namespace ui
