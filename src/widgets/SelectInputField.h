#pragma once
// A drawn input field whose value is chosen from a list of named options, each
// with a decimal value. Becoming first responder pops up a list over the whole
// window; tapping a row chooses it and closes the list, tapping outside the
// list closes it and clears the choice.
#include "platform/core/Decimal.h"
#include "platform/ui/Trackable.h"
#include "widgets/MCInputField.h"
#include "widgets/MCSelectionOption.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class MCSelectionView;
class SelectInputField;

class SelectInputFieldDelegate : public ui::Trackable {
public:
    virtual void selectFieldDidSelectValue(SelectInputField* field) { (void)field; }
};

// What the field and its list show (textValueDisplayMask).
enum SelectDisplayMask : int {
    kSelectFieldShowsName = 1,
    kSelectFieldShowsValue = 2,
    kSelectRowsShowNames = 4,
    kSelectRowsShowValues = 8,
};

class SelectInputField : public MCInputField {
public:
    explicit SelectInputField(const ui::Rect& frame = {});
    static std::shared_ptr<SelectInputField> make(const ui::Rect& frame) {
        return std::make_shared<SelectInputField>(frame);
    }
    ~SelectInputField() override;

    void setDefaultValues() override;

    SelectInputFieldDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(SelectInputFieldDelegate* d) { m_delegate = d; }
    std::string title;
    std::optional<std::string> promptName;
    int textValueDisplayMask = 15;
    // 0 or less: as added; 1/2 by name ascending/descending; 3/4 by value; else by name.
    int textValueSorting = 0;
    bool centerText = false;
    gfx::Color valueColor;

    const std::vector<std::shared_ptr<MCSelectionOption>>& possibilities() const { return m_possibilities; }
    void addPossibility(const std::string& name, const core::Decimal& value);
    // The names get the values 0, 1, 2 ... and the title becomes the prompt.
    void addsPossibility(const std::vector<std::string>& names, const std::string& title);
    // Replaces the options and forgets the choice without reporting it.
    void setPossibilities(const std::vector<std::shared_ptr<MCSelectionOption>>& options);
    void setSelectedOption(const std::shared_ptr<MCSelectionOption>& option);
    void selectOptionFromName(const std::string& name);
    const std::shared_ptr<MCSelectionOption>& selectedOption() const { return m_so; }
    bool optionIsChosen() const { return m_so != nullptr; }
    bool possibilityIsChosen() const { return optionIsChosen(); }
    std::optional<core::Decimal> value() const;
    // The chosen name; else the prompt; else "▼".
    std::string selectedName() const;

    void reset() override;
    core::PlistValue restorableObject() const override;
    void restoreFromObject(const core::PlistValue& object) override;

    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    const std::shared_ptr<MCSelectionView>& selectionView() const { return m_selectionView; }

    // From the options' rows (nullptr = none).
    void selectionViewWillSelectOption(MCSelectionOption* option);
    void selectionViewDidSelectOption(MCSelectionOption* option);

    void didChangeValue() override;
    gfx::Color suitableFillColor() const override;
    gfx::Color suitableTextColor() const override;
    void drawRect(const ui::Rect& rect) override;

private:
    std::shared_ptr<MCSelectionOption> find(const MCSelectionOption* o) const;

    ui::WeakRef<SelectInputFieldDelegate> m_delegate;
    std::vector<std::shared_ptr<MCSelectionOption>> m_possibilities;
    std::shared_ptr<MCSelectionView> m_selectionView;
    std::shared_ptr<MCSelectionOption> m_so;
};
