/*
 * Turns a family name, a weight and a size into an immutable, shared Qt font, and answers names
 * and metrics from it. Each factory first has the registry load the face files into Qt, because a
 * QFont is matched to a face by family name. The factories then meet in makeFont, which adds the
 * CJK fallback and wraps the result in a FontData that copies of a Font share. The registry is one
 * process-wide object, filled on the first request made once the application object exists; until
 * then the factories give null fonts.
 */
#include "platform/gfx/Font.h"

#include "platform/gfx/detail/FontData.h"
#include "platform/gfx/detail/Qt.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QString>

#include <algorithm>
#include <cmath>

namespace gfx {

namespace {

// Must equal the family names Qt reports for the faces: the registry searches compare them
// exactly, case included.
constexpr const char* kSystemFamily = "Liberation Sans";
constexpr const char* kCjkFamily = "WenQuanYi Micro Hei";

// The setup's face files. Registering them by file keeps the result
// independent of the machine's font configuration.
constexpr const char* kFontFiles[] = {
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
};

// done means registration was attempted, ok that the system family was found. families holds no
// duplicates.
struct Registry {
    bool done = false;
    bool ok = false;
    std::vector<std::string> families;
};

Registry& registry() {
    static Registry r;
    return r;
}

// Folds ASCII letters only, so UTF-8 bytes of other scripts pass through unchanged and the locale
// plays no part.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool endsWithNoCase(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && lower(s.substr(s.size() - suffix.size())) == lower(suffix);
}

// Qt fonts are sized in whole pixels.
int qtPixelSize(float size) { return std::max(1, static_cast<int>(std::lround(size))); }

// The test is written as !(size > 0) so that NaN is refused along with zero and negative sizes.
Font makeFont(const std::string& family, bool bold, float size) {
    if (!(size > 0) || family.empty() || !QGuiApplication::instance())
        return {}; // Qt fonts need the application object
    QFont f(QString::fromStdString(family));
    QStringList fams{QString::fromStdString(family)};
    // Qt tries the families in order, so the CJK face serves only characters the primary lacks.
    if (family != kCjkFamily)
        fams << QString::fromLatin1(kCjkFamily);
    f.setFamilies(fams);
    // Qt gets a whole number of at least 1 (12.4 becomes 12, 0.3 becomes 1), while FontData is
    // handed the size as asked.
    f.setPixelSize(qtPixelSize(size));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleHint(QFont::SansSerif);
    return detail::FontAccess::make(std::make_shared<const detail::FontData>(family, bold, size, f));
}

} // namespace

bool FontRegistry::ensureRegistered() {
    Registry& r = registry();
    if (r.done)
        return r.ok;
    if (!QGuiApplication::instance())
        return false; // fonts need the application; try again later
    // Set only after the application check, so an early call can be repeated, but before the
    // loading, so missing files are not tried again.
    r.done = true;
    for (const char* file : kFontFiles) {
        int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
        // A negative id means the file did not load, which is normal here: the two Liberation
        // directories are alternatives.
        if (id < 0)
            continue;
        for (const QString& fam : QFontDatabase::applicationFontFamilies(id)) {
            std::string s = fam.toStdString();
            // Regular and bold files can report the same family, which is listed once.
            if (std::find(r.families.begin(), r.families.end(), s) == r.families.end())
                r.families.push_back(s);
        }
    }
    // Without the files, take the faces from the font configuration if it has them.
    for (const char* fam : {kSystemFamily, kCjkFamily}) {
        if (std::find(r.families.begin(), r.families.end(), fam) == r.families.end() &&
            QFontDatabase::hasFamily(QString::fromLatin1(fam)))
            r.families.push_back(fam);
    }
    // A missing CJK face does not count as failure.
    r.ok = std::find(r.families.begin(), r.families.end(), kSystemFamily) != r.families.end();
    return r.ok;
}

std::string FontRegistry::systemFamily() { return kSystemFamily; }
std::string FontRegistry::cjkFamily() { return kCjkFamily; }

std::vector<std::string> FontRegistry::families() {
    ensureRegistered();
    return registry().families;
}

// Aliases are answered before the registered list is searched.
std::string FontRegistry::resolveFamily(std::string_view name) {
    ensureRegistered();
    std::string l = lower(name);
    if (l == "arial" || l == "helvetica" || l == "system")
        return kSystemFamily;
    for (const auto& fam : registry().families)
        if (lower(fam) == l)
            return fam;
    return {};
}

Font::Font() = default;

Font Font::systemFont(float size) {
    FontRegistry::ensureRegistered();
    return makeFont(kSystemFamily, false, size);
}

Font Font::boldSystemFont(float size) {
    FontRegistry::ensureRegistered();
    return makeFont(kSystemFamily, true, size);
}

// The full name is tried first, so a family whose own name ends in "Bold" wins over the suffix.
// "Arial Bold" matches no family, loses its 5-character suffix, and "Arial" resolves to Liberation
// Sans with bold set. If the shortened name is unknown too, the empty family makes makeFont return
// a null font.
Font Font::named(std::string_view name, float size) {
    bool bold = false;
    std::string family = FontRegistry::resolveFamily(name);
    if (family.empty()) {
        for (std::string_view suffix : {" bold", "-bold"}) {
            if (endsWithNoCase(name, suffix)) {
                family = FontRegistry::resolveFamily(name.substr(0, name.size() - suffix.size()));
                bold = !family.empty();
                break;
            }
        }
    }
    return makeFont(family, bold, size);
}

std::string Font::name() const {
    if (!m_d)
        return {};
    return m_d->bold ? m_d->family + " Bold" : m_d->family;
}

std::string Font::family() const { return m_d ? m_d->family : std::string(); }
bool Font::isBold() const { return m_d && m_d->bold; }
float Font::pointSize() const { return m_d ? m_d->size : 0.0f; }

Font Font::withSize(float size) const { return m_d ? makeFont(m_d->family, m_d->bold, size) : Font(); }

float Font::ascent() const { return m_d ? static_cast<float>(m_d->metrics.ascent()) : 0.0f; }
float Font::descent() const { return m_d ? static_cast<float>(m_d->metrics.descent()) : 0.0f; }
float Font::leading() const { return m_d ? static_cast<float>(m_d->metrics.leading()) : 0.0f; }
float Font::lineHeight() const {
    return m_d ? static_cast<float>(m_d->metrics.ascent() + m_d->metrics.descent() + m_d->metrics.leading())
               : 0.0f;
}

float Font::capHeight() const { return m_d ? static_cast<float>(m_d->metrics.capHeight()) : 0.0f; }

float Font::advance(std::string_view text) const {
    if (!m_d || text.empty())
        return 0.0f;
    return static_cast<float>(
        m_d->metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))));
}

// Empty text still has the full line height, with width 0.
Size Font::measure(std::string_view text) const { return {advance(text), lineHeight()}; }

// Shared data settles copies and two null fonts at once; separately made fonts are compared by
// value.
bool operator==(const Font& a, const Font& b) {
    if (a.m_d == b.m_d)
        return true;
    if (!a.m_d || !b.m_d)
        return false;
    return a.m_d->family == b.m_d->family && a.m_d->bold == b.m_d->bold && a.m_d->size == b.m_d->size;
}

namespace detail {

QFont toQFont(const Font& f) {
    const FontData* d = FontAccess::data(f);
    return d ? d->qfont : QFont();
}

QFont spacedFont(const Font& f, float characterSpacing) {
    QFont q = toQFont(f);
    // The spacing is set on a local copy, leaving the shared font unchanged.
    if (characterSpacing != 0)
        q.setLetterSpacing(QFont::AbsoluteSpacing, characterSpacing);
    return q;
}

} // namespace detail

} // namespace gfx
