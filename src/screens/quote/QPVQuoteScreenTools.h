#pragma once
// Small steps every chart screen repeats: its quote view, that view's stock,
// listening to quotes while shown, its toolbar and sending a function with
// the view's stock.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "protocol/QPVhqstruct.h"

class QPVUIQuoteView;
class QPVUIBaseViewController;
namespace ui {
class ViewController;
}

namespace qpvquote {

// The screen's quote view (only once its view is loaded).
QPVUIQuoteView* QuoteViewOf(ui::ViewController& vc);
// The view's stock; null without a quote view.
const StockUserInfo* ViewStock(ui::ViewController& vc);
// The view's window listens to the quote connection, or stops.
void AttachToQuotes(ui::ViewController& vc);
void DetachFromQuotes(ui::ViewController& vc);

struct ToolItem {
    std::string title;
    int32_t tag;
    std::function<void()> action;
};
// Shows the toolbar with these items; HideToolbar hides it.
void SetToolbar(QPVUIBaseViewController& vc, const std::vector<ToolItem>& items, float width = 0);
void HideToolbar(QPVUIBaseViewController& vc);
// A menu choice: the id goes to the dispatcher with the view's stock (none without a view).
void SendWithViewStock(ui::ViewController& vc, uint32_t nID);

} // namespace qpvquote
