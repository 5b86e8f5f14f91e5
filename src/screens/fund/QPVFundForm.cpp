/*
 * Implements the shared form helpers as functions without state: tag to row, the typing filter,
 * value checks and card masking. The filter counts positions and limits in characters but cuts the
 * UTF-8 string at byte offsets, so a character of several bytes is not split. The value checks
 * count bytes and accept only ASCII digits where digits are required.
 */
#include "screens/fund/QPVFundForm.h"

#include <algorithm>

#include "screens/fund/QPVFundTextLines.h"

int QPVFormRow(int nTag, std::size_t nRows) {
    // With 8 rows, tag 993 gives row 3, while 989 and 998 both give -1.
    const int row = nTag - kQPVFormTagBase;
    return row >= 0 && static_cast<std::size_t>(row) < nRows ? row : -1;
}

namespace {

bool allDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

QPVFormEditResult QPVFormFilterEdit(std::string_view text, const QPVFormEdit& edit, std::size_t nLimit,
                                    bool bDigits) {
    QPVFormEditResult r;
    r.m_strText = std::string(text);
    const std::size_t len = QPVUtf8Length(text);
    const bool insertion = !edit.m_strText.empty();
    if (insertion && len >= nLimit) {
        r.m_bResign = true;
        return r;
    }
    if (insertion && bDigits && !allDigits(edit.m_strText)) {
        return r;
    }
    // Clamping keeps the range inside the text. In a text of 4 characters, location 10 becomes 4
    // and the count 0, so the insertion is appended.
    const std::size_t from = std::min(edit.m_nLocation, len);
    const std::size_t count = std::min(edit.m_nLength, len - from);
    const std::size_t kept = len - count;
    std::string_view ins = edit.m_strText;
    if (kept + QPVUtf8Length(ins) > nLimit) {
        // With limit 6, adding "5678" to "1234" keeps 4 characters and leaves room for 2, giving
        // "123456". The inner min stops the subtraction wrapping when a deletion leaves text still
        // over the limit.
        ins = ins.substr(0, QPVUtf8Offset(ins, nLimit - std::min(kept, nLimit)));
    }
    const std::size_t b0 = QPVUtf8Offset(text, from);
    const std::size_t b1 = QPVUtf8Offset(text, from + count);
    std::string out;
    out.reserve(text.size() + ins.size());
    out.append(text.substr(0, b0)).append(ins).append(text.substr(b1));
    r.m_bApplied = out != text;
    r.m_strText = std::move(out);
    r.m_bResign = insertion && QPVUtf8Length(r.m_strText) >= nLimit;
    return r;
}

bool QPVIsFundCode(std::string_view text) {
    return text.size() == 6 && allDigits(text);
}

bool QPVIsPositiveAmount(std::string_view text) {
    const std::size_t dot = text.find('.');
    std::string_view whole = text.substr(0, dot);
    std::string_view frac = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    // "5." and ".5" fail here because a part is missing; "0.00" passes here but fails below for
    // want of a nonzero digit.
    if (whole.empty() || !allDigits(whole) || !allDigits(frac) ||
        (dot != std::string_view::npos && frac.empty())) {
        return false;
    }
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= '1' && c <= '9'; });
}

bool QPVFitsField(std::string_view text, std::size_t nFieldBytes) {
    return nFieldBytes > 0 && text.size() < nFieldBytes;
}

std::string QPVFundMaskCard(const std::string& card) {
    // Up to 8 characters, the first and last four would reveal everything, so all are starred. An
    // 18-character number shows 4, then 10 stars, then 4.
    if (card.size() <= 8) {
        return std::string(card.size(), '*');
    }
    return card.substr(0, 4) + std::string(card.size() - 8, '*') + card.substr(card.size() - 4);
}
