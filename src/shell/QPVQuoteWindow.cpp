/*
 * Keeps the installed list operations in a function-local static and falls back to one shared
 * do-nothing object when it is null.
 */
#include "shell/QPVQuoteWindow.h"

namespace {
std::shared_ptr<QPVQuoteLists>& installed() {
    static std::shared_ptr<QPVQuoteLists> s;
    return s;
}
} // namespace

QPVQuoteLists& QPVGetQuoteLists() {
    static QPVQuoteLists none;
    return installed() ? *installed() : none;
}

void QPVSetQuoteLists(std::shared_ptr<QPVQuoteLists> lists) { installed() = std::move(lists); }
