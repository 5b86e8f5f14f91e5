/*
 * Presents a selection field's options in a pop-up: it takes over the field's title and options,
 * sorts them, covers the window with a clear view and draws the box inside that. setupViewForField
 * comes first, then showForView, which builds the list if there is none, fixes boxHeight and boxY
 * and starts the zoom. drawRect and contentRect work from what showForView left behind. The list
 * survives hide, so opening again reuses it until setupViewForField or a new sorting drops it. A
 * touch beside the list goes back to the field as a choice of nothing.
 */
#include "widgets/MCSelectionView.h"

#include "platform/gfx/Context.h"
#include "platform/ui/Application.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"
#include "widgets/MCSelectionScrollView.h"
#include "widgets/SelectInputField.h"
#include "widgets/WidgetDrawing.h"

#include <algorithm>
#include <cmath>

MCSelectionView::MCSelectionView(const ui::Rect& frame)
    : ui::View(frame), titleFont(gfx::Font::boldSystemFont(15)) {
    // The view covers the whole window but paints just the box, so the rest must let the window
    // show through.
    setBackgroundColor(gfx::Color::clear());
    setOpaque(false);
}

MCSelectionView::~MCSelectionView() {
    // The list may outlive the pop-up if something else still holds it, and its back pointer is a
    // plain one, so it is cleared here.
    if (m_scrollView)
        m_scrollView->showingForView = nullptr;
}

std::shared_ptr<MCSelectionView> MCSelectionView::selectionViewForField(SelectInputField& f) {
    auto v = std::make_shared<MCSelectionView>(ui::Application::shared().mainScreenBounds());
    v->setupViewForField(f);
    return v;
}

void MCSelectionView::setupViewForField(SelectInputField& f) {
    m_mask = f.textValueDisplayMask;
    m_sorting = f.textValueSorting;
    title = f.title;
    possibilities = f.possibilities();
    sortPossibilities(m_sorting);
    field = &f;
    // The list is rebuilt for what the field holds now.
    if (m_scrollView) {
        m_scrollView->removeFromSuperview();
        m_scrollView.reset();
    }
}

void MCSelectionView::setTextValueSorting(int sorting) {
    if (sorting == m_sorting)
        return;
    m_sorting = sorting;
    sortPossibilities(sorting);
    // The list was filled from the old order. It is only dropped here; the next showForView builds
    // the new one.
    if (m_scrollView) {
        m_scrollView->removeFromSuperview();
        m_scrollView.reset();
    }
}

// 1 and numbers above 4 sort by name ascending, 2 by name descending, 3 by value ascending and 4
// by value descending; 0 or less leaves the present order.
void MCSelectionView::sortPossibilities(int sorting) {
    if (sorting <= 0)
        return;
    auto byName = [](const auto& a, const auto& b) { return a->name < b->name; };
    auto byValue = [](const auto& a, const auto& b) {
        // An option without a value takes part as NaN, so its place among the others is decided by
        // how Decimal::compare ranks NaN.
        const core::Decimal x = a->value.value_or(core::Decimal::nan()),
                            y = b->value.value_or(core::Decimal::nan());
        return x.compare(y) < 0;
    };
    auto& p = possibilities;
    switch (sorting) {
    case 2:
        // Descending order swaps the arguments rather than reversing the result, so options that
        // compare equal keep their order in both directions.
        std::stable_sort(p.begin(), p.end(), [&](auto& a, auto& b) { return byName(b, a); });
        break;
    case 3:
        std::stable_sort(p.begin(), p.end(), byValue);
        break;
    case 4:
        std::stable_sort(p.begin(), p.end(), [&](auto& a, auto& b) { return byValue(b, a); });
        break;
    default:
        std::stable_sort(p.begin(), p.end(), byName);
        break;
    }
}

// In this view's own coordinates, because the list is a direct subview.
ui::Rect MCSelectionView::contentRect() const {
    return m_scrollView ? m_scrollView->frame() : bounds().insetBy(17, 17);
}

void MCSelectionView::showForView(SelectInputField* anchor) {
    if (!anchor)
        return;
    ui::Window* win = anchor->window();
    if (!win)
        return;
    // The pop-up must already be held by a shared_ptr, or shared_from_this throws.
    std::shared_ptr<ui::View> self = shared_from_this();
    const float W = win->bounds().width(), H = win->frame().height();
    const float S = ui::Application::shared().isStatusBarHidden() ? 0 : ui::Application::statusBarHeight();
    const float tb = titleBarHeight();
    // The title bar and 28 points below the list are taken off the room on offer. With H 480, S 20
    // and a title, the list is offered 388; if it takes it all, the box is 388 + 44 + 28 = 460,
    // exactly the window less the status bar.
    if (!m_scrollView)
        m_scrollView = MCSelectionScrollView::scrollViewForSelectionView(
            *this, ui::Rect(17, tb, W - 34, H - S - (tb + 28)));
    boxHeight = m_scrollView ? m_scrollView->frame().height() + tb + 28 : 44;

    const ui::Rect fb = anchor->bounds();
    const ui::Point fc = anchor->convertPointToView({fb.midX(), fb.midY()}, nullptr);
    float y = fc.y - std::round(boxHeight / 2);
    // The top is clamped last, so a box too tall for the window keeps its title in view. With H
    // 480, a box of 200 for a field centred at 430 moves from 330 to 280.
    if (y + boxHeight > H)
        y = H - boxHeight;
    if (y < S)
        y = S;

    // hide leaves the view scaled to a tenth, and a frame set under that scale would give the
    // wrong bounds, so the transform is reset first.
    setTransform(ui::Transform::identity());
    setFrame(ui::Rect(0, 0, W, H));
    if (m_scrollView) {
        ui::Rect f = m_scrollView->frame();
        f.origin.y = y + tb;
        m_scrollView->setFrame(f);
        if (m_scrollView->superview() != this)
            addSubview(m_scrollView);
    }
    win->addSubview(self);
    if (y != boxY) {
        boxY = y;
        setNeedsDisplay();
    }

    // Zooms out of the field towards the middle of the window.
    const ui::Point winCentre(W / 2, H / 2);
    // Scaling works about the view's centre, so a tenth of the distance is added to keep the point
    // at the field's height on the field. With H 480 and the field at 100, the centre starts at
    // 114; that point lies 140 above the centre, 14 when scaled, which is 100 again.
    setCenter({fc.x, fc.y + (winCentre.y - fc.y) / 10});
    setTransform(ui::Transform::scale(0.1f, 0.1f));
    std::weak_ptr<ui::View> weak = self;
    ui::View::beginAnimations(kShowAnimation);
    ui::View::setAnimationDuration(0.1);
    ui::View::setAnimationDidStopHandler([weak](const std::string&, bool, void*) {
        if (auto v = std::static_pointer_cast<MCSelectionView>(weak.lock()); v && v->m_scrollView)
            v->m_scrollView->flashScrollIndicators();
    });
    setCenter(winCentre);
    setTransform(ui::Transform::identity());
    ui::View::commitAnimations();
}

void MCSelectionView::hide() {
    std::weak_ptr<ui::View> weak = weak_from_this();
    // Without a field in a window there is nowhere to fly to, and the pop-up shrinks where it is.
    ui::Point target = center();
    if (field && field->window()) {
        const ui::Rect fb = field->bounds();
        const ui::Point fc = field->convertPointToView({fb.midX(), fb.midY()}, nullptr);
        target = {fc.x, fc.y + (center().y - fc.y) / 10};
    }
    ui::View::beginAnimations(kHideAnimation);
    ui::View::setAnimationDuration(0.15);
    ui::View::setAnimationDidStopHandler([weak](const std::string&, bool finished, void*) {
        // Not when it was opened again meanwhile.
        if (auto v = weak.lock(); v && finished)
            v->removeFromSuperview();
    });
    setCenter(target);
    setTransform(ui::Transform::scale(0.1f, 0.1f));
    ui::View::commitAnimations();
}

void MCSelectionView::drawRect(const ui::Rect&) {
    gfx::Context* g = gfx::Context::current();
    if (!g)
        return;
    // With boxHeight 460 the box runs from y 15 to 439, while the list ends 28 above boxHeight, at
    // 432, and so stays inside the border.
    const float W = bounds().width(), B = boxHeight - 6;
    const ui::Rect box(15, 15, W - 30, B - 30);
    if (box.isEmpty())
        return;
    g->saveGState();
    // From here on y counts from the top of the box area, not of the window.
    g->translate(0, boxY);

    // The box with its shadow, dark and see-through.
    g->saveGState();
    g->setShadow({0, 6}, 30, gfx::Color::black().withAlpha(0.75f));
    g->beginPath();
    widgets::addRoundedRect(*g, box, 8);
    g->setFillColor(gfx::Color::gray(0.1f, 0.85f));
    g->fillPath();
    g->restoreGState();

    // The gloss over its top, bounded below by an arc from y 33 at the sides to 57 in the middle.
    g->saveGState();
    g->beginPath();
    widgets::addRoundedRect(*g, box, 8);
    g->clip();
    g->beginPath();
    g->moveTo(15, 15);
    g->addLineTo(W - 15, 15);
    g->addLineTo(W - 15, 33);
    // A quadratic curve passes halfway between its ends' level and its control point, so 81 is
    // what brings the middle to 57.
    g->addQuadCurveTo(W / 2, 81, 15, 33);
    g->closePath();
    g->clip();
    g->drawLinearGradient(
        gfx::Gradient::twoColor(gfx::Color::white().withAlpha(0.5f), gfx::Color::white().withAlpha(0.1f)),
        {0, 15}, {0, 45});
    g->restoreGState();

    // The hard one-point shadow is meant for the texts; restoring the state keeps it off the
    // border.
    g->saveGState();
    g->setShadow({0, 1}, 0, gfx::Color::black().withAlpha(0.85f));
    g->setFillColor(gfx::Color::gray(0.9f));
    if (!title.empty())
        g->drawText(title, {W / 2 - titleFont.advance(title) / 2, 20}, titleFont);
    if (possibilities.empty()) {
        const gfx::Font f = gfx::Font::systemFont(17);
        const char* none = "No options available";
        g->drawText(none, {W / 2 - f.advance(none) / 2, B / 2}, f);
    }
    g->restoreGState();

    g->beginPath();
    widgets::addRoundedRect(*g, box, 8);
    g->setStrokeColor(gfx::Color::white());
    // Centred on the edge at x 15, the line covers 13 to 17, and the list's area begins at 17.
    g->setLineWidth(4);
    g->strokePath();
    g->restoreGState();
}

void MCSelectionView::touchesEnded(const ui::TouchSet& touches, const ui::Event*) {
    const ui::Touch* t = touches.anyObject();
    if (t && contentRect().contains(t->locationInView(this)) && !possibilities.empty())
        return; // the rows take it
    if (field)
        field->selectionViewDidSelectOption(nullptr);
}
