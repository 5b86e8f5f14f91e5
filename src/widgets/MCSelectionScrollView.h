#pragma once
// The scrolling list of option rows inside the selection pop-up.
#include "platform/ui/ScrollView.h"

class MCSelectionView;

class MCSelectionScrollView : public ui::ScrollView {
public:
    explicit MCSelectionScrollView(const ui::Rect& frame = {});

    // Made for `maxRect` (the pop-up's bounds when empty) and filled with rows.
    static std::shared_ptr<MCSelectionScrollView> scrollViewForSelectionView(MCSelectionView& view,
                                                                             const ui::Rect& maxRect);
    void setupForField(MCSelectionView& view);

    // The pop-up; not owned (the pop-up owns the list).
    MCSelectionView* showingForView = nullptr;

    // With no options the list hands the touch's end to the pop-up, which closes.
    void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event* event) override;
};
