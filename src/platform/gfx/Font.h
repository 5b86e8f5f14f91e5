#pragma once
// Fonts by pixel size (the platform's points are logical pixels) and the
// registry of the faces the setup installs. Text widths depend only on those
// font files, never on what else the machine has: the system font and "Arial"
// are Liberation Sans (metric-compatible with Arial), Chinese comes from the
// CJK face as a fallback behind it.
#include "platform/gfx/Geometry.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gfx {

namespace detail {
struct FontData;
struct FontAccess;
} // namespace detail

class Font {
public:
    Font(); // no font: every measure is 0
    static Font systemFont(float size);
    static Font boldSystemFont(float size);
    // A font by name: a family of the registry or one of its aliases ("Arial",
    // "Helvetica", "system"), optionally followed by " Bold" or "-Bold"
    // (case-insensitive). Unknown names and sizes <= 0 give no font.
    static Font named(std::string_view name, float size);

    bool isNull() const { return !m_d; }
    explicit operator bool() const { return !isNull(); }

    // Canonical name ("Liberation Sans Bold"): named(name(), size) gives the
    // same face back. "" without a font.
    std::string name() const;
    std::string family() const;
    bool isBold() const;
    // The size in points (= logical pixels).
    float pointSize() const;
    Font withSize(float size) const;

    // Metrics of the primary (Latin) face, so that CJK fallback never changes
    // line heights. lineHeight = ascent + descent + leading.
    float ascent() const;
    float descent() const;
    float leading() const;
    float lineHeight() const;
    // Height of the capitals above the baseline, from the face's own table
    // (its flat-topped capitals where the face has no such entry).
    float capHeight() const;
    // Width of the text on one line (UTF-8); 0 for an empty text or no font.
    float advance(std::string_view text) const;
    // {advance, lineHeight}.
    Size measure(std::string_view text) const;

    friend bool operator==(const Font& a, const Font& b);

private:
    friend struct detail::FontAccess;
    explicit Font(std::shared_ptr<const detail::FontData> d) : m_d(std::move(d)) {}
    std::shared_ptr<const detail::FontData> m_d;
};

class FontRegistry {
public:
    // Registers the installed face files once (later calls do nothing). Every
    // Font factory calls it; answers whether the system face is available.
    static bool ensureRegistered();
    // The family of the system font and of "Arial", and the CJK fallback face.
    static std::string systemFamily();
    static std::string cjkFamily();
    // Families a name may resolve to (registered faces only).
    static std::vector<std::string> families();
    // The registered family a name or alias stands for ("" when unknown);
    // matching ignores case.
    static std::string resolveFamily(std::string_view nameOrAlias);
};

} // namespace gfx
