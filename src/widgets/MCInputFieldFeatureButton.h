#pragma once
// The small calculator button attached to the right end of an input field
// that offers a formula for it.
#include "platform/ui/View.h"

class MCInputField;

class MCInputFieldFeatureButton : public ui::View {
public:
    explicit MCInputFieldFeatureButton(const ui::Rect& frame = {});
    ~MCInputFieldFeatureButton() override;

    static std::shared_ptr<MCInputFieldFeatureButton> featureButtonForField(MCInputField& field);

    // The owning field; not owned (the field owns the button).
    MCInputField* delegate = nullptr;
    float borderRadius = 5.0f;
    bool beingTouched = false;

    void touchesBegan(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event* event) override;
    void drawRect(const ui::Rect& rect) override;
};
