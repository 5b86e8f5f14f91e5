#pragma once
// A text field that draws its placeholder in a label of its own (colour and
// alignment settable), offers a clear button as its right view and a blank
// inset as its left view, and can drop its border.
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

#include <cstdint>
#include <memory>
#include <string>

class QPVUiBaseTextField : public ui::TextField {
public:
    static constexpr float kSideWidth = 20;
    static constexpr int32_t kPlaceholderColor = 0xAAAAAA;
    static constexpr const char* kClearImage = "QPVBaseTextFieldClear.png";
    static constexpr const char* kClearPressedImage = "QPVBaseTextFieldClearBG.png";

    explicit QPVUiBaseTextField(const ui::Rect& frame = {});
    static std::shared_ptr<QPVUiBaseTextField> make(const ui::Rect& frame) {
        return std::make_shared<QPVUiBaseTextField>(frame);
    }
    ~QPVUiBaseTextField() override;

    void setFrame(const ui::Rect& frame) override;
    // Also refreshes the placeholder label and the clear button.
    void setText(const std::string& t);
    void setPlaceholder(const std::string& p);

    int32_t placeholderAlignment() const { return m_placeholderAlignment; }
    void setPlaceholderAlignment(int32_t a);
    int32_t placeholderColor() const { return m_placeholderColor; }
    void setPlaceholderColor(int32_t c);
    int32_t haveLeft() const { return m_haveLeft; }
    void setHaveLeft(int32_t n);
    int32_t haveRight() const { return m_haveRight; }
    void setHaveRight(int32_t n);

    void SetBackgroundState(bool bBorder);
    void SetTextFieldStyle(int32_t nMode = 0);
    void InitPlaceHolder(const ui::Rect& rect);
    bool IsHiddenRight() const;
    void textFieldChanged(ui::Control* sender);
    void OnTextChangeEvent(ui::Control* sender);
    void onClickRightButton(ui::Control* sender);
    void onClickLeftButton(ui::Control*) {}
    void SetRightView(const gfx::Image& normal, const gfx::Image& light);
    void SetLeftView(const gfx::Image& normal, const gfx::Image& light);
    void AddNotification() {}
    void RemoveNotification() {}
    void InitAllData();

    std::shared_ptr<ui::Label> m_lblPlaceHolder;
    std::shared_ptr<ui::Label> m_lblBackground; // never made here
    int8_t noBackground = 0;

private:
    void refreshSideStates();

    int32_t m_placeholderAlignment = 1;
    int32_t m_placeholderColor = kPlaceholderColor;
    int32_t m_haveLeft = 0;
    int32_t m_haveRight = 20;
};
