/*
 * Builds a table row once in the constructor and refills it from a list of texts each time
 * SetCellText runs. The first four texts are used, and the third and fourth are also parsed as
 * numbers to pick a colour or a button image. Since cells are reused, a fill has to undo what the
 * previous row left behind. A tap on the button leaves the cell through the application object,
 * with the cell itself as argument.
 */
#include "screens/quote/QPVStockListTableCell.h"

#include <cmath>
#include <cstdlib>

#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "screens/quote/QPVTouchTableView.h"

namespace {

// Splits a 0xRRGGBB number into its bytes: 0xFFFF00 gives 255, 255, 0.
gfx::Color word(uint32_t c) {
    return gfx::Color::fromRGB255(static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                                  static_cast<int>(c & 0xFF));
}

// Counts UTF-8 characters by skipping continuation bytes, which have the form 10xxxxxx: "确定" has
// six bytes and counts as 2.
std::size_t charCount(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

std::shared_ptr<ui::Label> label(const ui::Rect& r, uint32_t colour, std::intptr_t tag) {
    auto l = std::make_shared<ui::Label>(r);
    l->setFont(gfx::Font::boldSystemFont(18));
    l->setTextColor(word(colour));
    l->setBackgroundColor(gfx::Color::clear());
    l->setTag(tag);
    return l;
}

} // namespace

QPVStockListTableCell::QPVStockListTableCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::Rect(0, 0, 320, 32), std::move(reuseIdentifier)) {
    setBackgroundView(std::make_shared<ui::ImageView>(gfx::Image::named("QPVReportContentBG.png")));
    m_labels[0] = label(ui::Rect(0, 2, 100, 30), 0xFFFF00, 990);
    // Lets a long name shrink to fit its 100 points instead of being cut.
    m_labels[0]->setAdjustsFontSizeToFitWidth(true);
    m_labels[0]->setMinimumFontSize(1);
    m_labels[1] = label(ui::Rect(95, 8, 100, 20), 0xCCCCCC, 991);
    m_labels[2] = label(ui::Rect(170, 8, 100, 20), 0xCCCCCC, 992);
    for (auto& l : m_labels)
        contentView().addSubview(l);
    m_button = std::make_shared<ui::Button>(ui::Rect(240, 0, 80, 32));
    m_button->setTag(993);
    m_button->setTitleColor(word(0xCCCCCC), ui::ControlStateNormal);
    m_button->setTitleColor(word(0xFFFFFF), ui::ControlStateHighlighted);
    m_button->titleLabel().setFont(gfx::Font::boldSystemFont(20));
    // The handler keeps a bare this, so the button must not be kept in use longer than the cell
    // that owns it.
    m_button->addTarget(ui::ControlEventTouchUpInside, [this](ui::Control&, const ui::Event*) { doClick(); });
    contentView().addSubview(m_button);
    // Spans the full row and is added last, so it lies over the other views; it has to be empty on
    // a data row.
    m_more = label(ui::Rect(0, 0, 320, 40), 0xCCCCCC, 994);
    m_more->setFont(gfx::Font::boldSystemFont(24));
    m_more->setTextAlignment(ui::TextAlignment::Center);
    contentView().addSubview(m_more);
}

// Maps tags 990 to 992 to the array and 994 to the wide label. Tag 993 is the button, so it gives
// null here, as does an unknown tag.
ui::Label* QPVStockListTableCell::Label(int tag) const {
    if (tag >= 990 && tag <= 992)
        return m_labels[tag - 990].get();
    return tag == 994 ? m_more.get() : nullptr;
}

double QPVStockListTableCell::ValueOf(const std::string& text) {
    const char* s = text.c_str();
    while (*s == ' ')
        ++s;
    // strtod stops at the first character that does not fit: "+1.25%" reads 1.25, and "-" reads 0.
    return std::strtod(s, nullptr);
}

void QPVStockListTableCell::SetCellTextEmpt() {
    for (auto& l : m_labels)
        l->setText(std::string());
    m_more->setText(std::string());
    m_button->setTitle(std::string(), ui::ControlStateNormal);
    m_button->setTitle(std::string(), ui::ControlStateHighlighted);
    m_button->setBackgroundImage(gfx::Image(), ui::ControlStateNormal);
}

void QPVStockListTableCell::SetCellText(const std::vector<std::string>* pTexts, int nIndex, int nRows) {
    // Null is tested before the index, so the row past the data needs a non-null list too,
    // although its contents are not read.
    if (!pTexts) {
        SetCellTextEmpt();
        return;
    }
    if (nIndex == nRows) {
        m_more->setText(kMoreText);
        return;
    }
    if (nIndex > nRows)
        return;
    // Four texts are needed, because t[3] is read below; a shorter list blanks the row.
    if (pTexts->size() <= 3) {
        SetCellTextEmpt();
        return;
    }
    const std::vector<std::string>& t = *pTexts;
    // A reused cell may still carry the offer text from its last use.
    m_more->setText(std::string());
    m_labels[0]->setText(t[0]);
    m_labels[1]->setText(t[1]);
    // The code without its market letter (a whole character, not a byte of it).
    if (charCount(t[1]) > 1) {
        std::size_t n = 1;
        // Steps over the rest of a multi-byte first character, so substr never starts inside one.
        // "A600000" shows as "600000", while a code of one character stays whole.
        while (n < t[1].size() && (static_cast<unsigned char>(t[1][n]) & 0xC0) == 0x80)
            ++n;
        m_labels[1]->setText(t[1].substr(n));
    }
    const double v2 = ValueOf(t[2]);
    // NaN needs its own test: it fails v2 >= 0 and would otherwise turn green. Zero counts as red.
    m_labels[2]->setTextColor(std::isnan(v2) ? word(0xCCCCCC) : v2 >= 0 ? word(0xFF0000) : word(0x00FF00));
    m_labels[2]->setText(t[2]);
    // Longer figures get a smaller font: "+1.25%" has 6 characters and takes 20, "+10.00%" has 7
    // and takes 16.
    m_button->titleLabel().setFont(gfx::Font::boldSystemFont(charCount(t[3]) < 7 ? 20 : 16));
    // A lone "-" would parse as 0 and get the up image, so it is caught first and has no image.
    if (t[3] != "-") {
        const double v3 = ValueOf(t[3]);
        m_button->setBackgroundImage(gfx::Image::named(v3 >= 0 ? "QPVReportUpBG.png" : "QPVReportDownBG.png"),
                                     ui::ControlStateNormal);
    } else {
        m_button->setBackgroundImage(gfx::Image(), ui::ControlStateNormal);
    }
    m_button->setTitle(t[3], ui::ControlStateNormal);
    // Both states need the new title, since SetCellTextEmpt blanks both.
    m_button->setTitle(t[3], ui::ControlStateHighlighted);
}

void QPVStockListTableCell::doClick() {
    ui::Application::shared().sendActionTo<QPVTableCellButtonSink>(
        this, [this](QPVTableCellButtonSink& s) { s.clickTableCellButton(this); });
}
