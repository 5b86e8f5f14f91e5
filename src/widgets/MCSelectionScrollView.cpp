/*
 * Stacks the rows of a selection view's options into a scrolling list. Setup first lets each row
 * find the font it needs, then gives all rows the smallest one and places them from top to bottom.
 * Rows are squeezed when that can avoid scrolling, and the selected one is scrolled into view at
 * the end. The rows belong to the options and are reused on each setup.
 */
#include "widgets/MCSelectionScrollView.h"

#include "widgets/MCSelectionOptionView.h"
#include "widgets/MCSelectionView.h"
#include "widgets/SelectInputField.h"

#include <algorithm>
#include <cmath>

MCSelectionScrollView::MCSelectionScrollView(const ui::Rect& frame) : ui::ScrollView(frame) {
    setBackgroundColor(gfx::Color::clear());
    setOpaque(false);
}

std::shared_ptr<MCSelectionScrollView>
MCSelectionScrollView::scrollViewForSelectionView(MCSelectionView& view, const ui::Rect& maxRect) {
    auto sv = std::make_shared<MCSelectionScrollView>(maxRect == ui::Rect() ? view.bounds() : maxRect);
    sv->setupForField(view);
    return sv;
}

void MCSelectionScrollView::setupForField(MCSelectionView& view) {
    showingForView = &view;
    setCanCancelContentTouches(true);
    setIndicatorStyle(ui::ScrollIndicatorStyle::White);
    setScrollIndicatorInsets({1, 0, 1, 3});
    // Removal changes the list of subviews, so the loop runs over a copy.
    for (auto& s : std::vector<std::shared_ptr<ui::View>>(subviews()))
        s->removeFromSuperview();

    const float listW = bounds().width(), listH = bounds().height();
    const int mask = view.textValueDisplayMask();
    // A height of 120 caps a row at 134 with its padding.
    const ui::Size ask(listW, 120);
    // First pass: the smallest text font any row needs.
    float fontSize = 100;
    for (auto& o : view.possibilities) {
        auto& row = o->view();
        row->drawName = (mask & kSelectRowsShowNames) != 0;
        row->drawValue = (mask & kSelectRowsShowValues) != 0;
        row->textColor = gfx::Color::white();
        // Called for its side effect of shrinking the row's font; the flags must be set before it,
        // because a shown value narrows the name.
        row->sizeThatFits(ask);
        fontSize = std::min(fontSize, row->textFont().pointSize());
    }
    // Second pass: one font for all, stacked.
    float y = 0, minTotal = 0;
    ui::Rect selectedRect;
    std::vector<float> minHeights;
    for (auto& o : view.possibilities) {
        auto& row = o->view();
        row->setTextFontSize(fontSize);
        const float h = row->sizeThatFits(ask).height;
        row->setFrame(ui::Rect(0, y, listW, h));
        const float minH = row->minSizeThatFits(ask).height;
        minHeights.push_back(minH);
        minTotal += minH;
        if (o->isSelected())
            selectedRect = row->frame();
        addSubview(row);
        y += h;
    }
    float total = y;
    // Too high, but the rows could be squeezed to fit: squeeze them.
    if (total > listH && minTotal <= listH && listH > 0) {
        // For five rows of 44 in a list 200 high, f = 1 - 20 / 200 = 0.9, so each row becomes 39
        // and the total 195. Rows held at their minimum can still push the total over, and then
        // the list scrolls.
        const float f = 1 - (total - listH) / listH;
        y = 0;
        std::size_t i = 0;
        for (auto& o : view.possibilities) {
            auto& row = o->view();
            const float h = std::max(minHeights[i++], std::floor(f * row->frame().height()));
            row->setFrame(ui::Rect(0, y, listW, h));
            // The rows have moved, so the rectangle from the first stacking no longer holds.
            if (o->isSelected())
                selectedRect = row->frame();
            y += h;
        }
        total = y;
    }
    setContentSize({listW, total});
    // A short list shrinks its own frame to the rows, leaving no empty space below them.
    if (listH > total) {
        ui::Rect f = frame();
        f.size.height = total;
        setFrame(f);
    }
    // This has to wait until content size and frame are final. With nothing selected the rectangle
    // is empty and no scrolling is done.
    if (!selectedRect.isEmpty())
        scrollRectToVisible(selectedRect, false);
}

// With no options there is no row to take the touch, so the selection view receives it directly.
void MCSelectionScrollView::touchesEnded(const ui::TouchSet& touches, const ui::Event* event) {
    if (showingForView && showingForView->possibilities.empty()) {
        showingForView->touchesEnded(touches, event);
        return;
    }
    ui::ScrollView::touchesEnded(touches, event);
}

void MCSelectionScrollView::touchesCancelled(const ui::TouchSet& touches, const ui::Event* event) {
    if (showingForView && showingForView->possibilities.empty()) {
        showingForView->touchesEnded(touches, event);
        return;
    }
    ui::ScrollView::touchesCancelled(touches, event);
}
