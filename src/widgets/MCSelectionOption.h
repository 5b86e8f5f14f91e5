#pragma once
// One option of a selection field: a name, a decimal value, and the row view
// that shows it in the pop-up list.
#include "platform/core/Decimal.h"

#include <memory>
#include <optional>
#include <string>

class MCSelectionOptionView;
class SelectInputField;

class MCSelectionOption {
public:
    MCSelectionOption(std::string name, std::optional<core::Decimal> value);
    ~MCSelectionOption();
    static std::shared_ptr<MCSelectionOption> selectionOptionWithName(const std::string& name,
                                                                      std::optional<core::Decimal> value) {
        return std::make_shared<MCSelectionOption>(name, std::move(value));
    }

    // The owning field; not owned (the field owns its options).
    SelectInputField* field = nullptr;
    std::string name;
    std::optional<core::Decimal> value;

    // Made on first use.
    const std::shared_ptr<MCSelectionOptionView>& view();
    bool isSelected() const { return m_selected; }
    void setSelected(bool s);

    // From the row: the touch highlight, and the choice.
    void optionWillBeSelected(bool yes);
    void optionHasBeenSelected(bool yes);

private:
    bool m_selected = false;
    std::shared_ptr<MCSelectionOptionView> m_view;
};
