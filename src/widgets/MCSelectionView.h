#pragma once
// The selection field's pop-up: a dark rounded box over the whole window with
// an optional title and the list of options, zooming out of the field when it
// opens and back into it when it closes.
#include "platform/gfx/Font.h"
#include "platform/ui/View.h"
#include "widgets/MCSelectionOption.h"

#include <memory>
#include <string>
#include <vector>

class MCSelectionScrollView;
class SelectInputField;

class MCSelectionView : public ui::View {
public:
    static constexpr const char* kShowAnimation = "showSelectionView";
    static constexpr const char* kHideAnimation = "hideSelectionView";

    explicit MCSelectionView(const ui::Rect& frame = {});
    ~MCSelectionView() override;

    static std::shared_ptr<MCSelectionView> selectionViewForField(SelectInputField& field);
    void setupViewForField(SelectInputField& field);

    // Not owned: the field owns its pop-up.
    SelectInputField* field = nullptr;
    std::string title;
    std::vector<std::shared_ptr<MCSelectionOption>> possibilities; // sorted
    float boxY = 0;
    float singleRowHeight = 37;
    float boxHeight = 0;
    gfx::Font titleFont;

    int textValueDisplayMask() const { return m_mask; }
    int textValueSorting() const { return m_sorting; }
    // A change re-sorts the options and rebuilds the list.
    void setTextValueSorting(int sorting);
    void sortPossibilities(int sorting);

    const std::shared_ptr<MCSelectionScrollView>& scrollView() const { return m_scrollView; }
    ui::Rect contentRect() const;
    float titleBarHeight() const { return title.empty() ? 22.0f : 44.0f; }

    void showForView(SelectInputField* anchor);
    void hide();

    void drawRect(const ui::Rect& rect) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override;

private:
    int m_mask = 15;
    int m_sorting = 0;
    std::shared_ptr<MCSelectionScrollView> m_scrollView;
};
