#pragma once
// The colour editor panel: a swatch, a gradient bar, a slider and a number
// field for each of red, green and blue, and an info line. The settings
// screen owns one panel and lays it over a colour sheet each time.
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Trackable.h"
#include "platform/ui/View.h"
#include "shell/QPVColorDrawView.h"

#include <cstdint>
#include <memory>
#include <string>

// Receives a chosen colour: the id the caller gave and the colour word 0x00RRGGBB.
class QPVCChooseColorMsg : public ui::Trackable {
public:
    virtual void OnColorChange(ui::View* sender, uint32_t nColorID, uint32_t nColor) = 0;
};

class QPVColorSetSubView : public ui::View, public ui::TextFieldDelegate, public QPVCChooseColorMsg {
public:
    static constexpr float kWidth = 320, kHeight = 220;
    static constexpr double kReportDelay = 0.1;
    // From the panel's y 40 down over a sheet's title and four blank slots.
    static constexpr float kBackdropHeight = 253;

    explicit QPVColorSetSubView(const ui::Rect& frame = ui::Rect(0, 0, kWidth, kHeight));
    static std::shared_ptr<QPVColorSetSubView> make() { return std::make_shared<QPVColorSetSubView>(); }

    void InitParam();
    void CreateToolbar(const ui::Rect& rect);
    template <class T> void setDelegate(T* d, uint32_t nColorID) {
        m_delegate = dynamic_cast<QPVCChooseColorMsg*>(d);
        m_nColorID = nColorID;
    }
    QPVCChooseColorMsg* delegate() const { return m_delegate.get(); }
    void setShowInfo(const std::string& text) { m_strShowInfo = text; }
    void setRGBValue(uint32_t nColor, bool bRefresh);

    void SliderValueChange(ui::Slider* slider);
    void TextFieldValueChange(ui::TextField* field);
    // Clamps the field's number into [min, max]; true when its text had to change.
    static bool CheckValueRang(ui::TextField* field, int32_t nMin, int32_t nMax);

    void OnOK();
    void OnCancel();
    void SendMessage();
    void OnColorChange(ui::View*, uint32_t, uint32_t) override {}

    // TextFieldDelegate
    bool shouldChangeCharactersInRange(ui::TextField& f, ui::TextRange range,
                                       const std::string& replacement) override;
    void textFieldDidEndEditing(ui::TextField&) override {}

    void didMoveToWindow() override;

    std::shared_ptr<QPVColorDrawView> m_ImageView, m_ImageViewR, m_ImageViewG, m_ImageViewB;
    std::shared_ptr<ui::Slider> m_SliderR, m_SliderG, m_SliderB;
    std::shared_ptr<ui::TextField> m_TextFieldR, m_TextFieldG, m_TextFieldB;
    std::shared_ptr<ui::Label> m_LabelMsg;
    std::shared_ptr<ui::Toolbar> m_tbToolbar;
    std::shared_ptr<ui::View> m_backdrop;
    uint32_t m_nColor = 0x00FFFFFF;
    int32_t m_nRValue = 255, m_nGValue = 255, m_nBValue = 255;
    std::string m_strShowInfo;
    uint32_t m_nColorID = 0xFFFFFFFFu;

private:
    void buildViews();
    void recompose();

    ui::WeakRef<QPVCChooseColorMsg> m_delegate;
};
