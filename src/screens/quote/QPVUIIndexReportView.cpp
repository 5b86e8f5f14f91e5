#include "screens/quote/QPVUIIndexReportView.h"

#include "comm/QPVCCommDataManager.h"

// The whole strip's height, not the part being redrawn.
void QPVUIIndexReportView::drawRect(const ui::Rect&) { g_nIndexViewHeight = static_cast<int32_t>(bounds().height()); }
