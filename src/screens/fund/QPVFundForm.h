#pragma once
// Pieces every fund form shares: the row tags, the typing filter of its text
// fields and the checks a value passes before it goes into a request.
#include <cstddef>
#include <string>
#include <string_view>

// The field of row n carries the tag 990 + n.
constexpr int kQPVFormTagBase = 990;
constexpr int QPVFormTag(int nRow) {
    return kQPVFormTagBase + nRow;
}
// The row of a tag; -1 when the tag names no row of a form with nRows rows.
int QPVFormRow(int nTag, std::size_t nRows);

// One change a text field is asked to make: replace nLength characters at
// nLocation (both in characters) with the text.
struct QPVFormEdit {
    std::size_t m_nLocation = 0;
    std::size_t m_nLength = 0;
    std::string m_strText;
};

struct QPVFormEditResult {
    std::string m_strText; // the field's text afterwards
    bool m_bResign = false; // the field ends editing
    bool m_bApplied = false; // the text changed
};

// The typing filter, a pure function of the field's text and the change. An
// insertion into a field already holding nLimit characters only ends editing;
// with bDigits an insertion of anything but 0-9 is dropped; otherwise the
// change is applied, an insertion cut so the text never passes nLimit
// characters (a paste cannot overfill the field), and editing ends once the
// text reaches the limit. A deletion is always applied.
QPVFormEditResult QPVFormFilterEdit(std::string_view text, const QPVFormEdit& edit, std::size_t nLimit,
                                    bool bDigits);

// Exactly six ASCII digits: the only fund code that goes into a request.
bool QPVIsFundCode(std::string_view text);
// A plain decimal above zero ("1000", "0.5"): the only amount that goes out.
bool QPVIsPositiveAmount(std::string_view text);
// True when the text fits a field of nBytes bytes (its terminating NUL aside).
bool QPVFitsField(std::string_view text, std::size_t nFieldBytes);
// A card or identity-card number as shown: its first and last four characters.
std::string QPVFundMaskCard(const std::string& card);
