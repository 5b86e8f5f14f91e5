#pragma once
// Private to platform/gfx.
#include "platform/gfx/Font.h"

#include <QFont>
#include <QFontMetricsF>

#include <memory>
#include <string>

namespace gfx::detail {

struct FontData {
    std::string family;
    bool bold = false;
    float size = 0;
    QFont qfont;
    QFontMetricsF metrics;
    FontData(std::string fam, bool b, float sz, const QFont& f)
        : family(std::move(fam)), bold(b), size(sz), qfont(f), metrics(f) {}
};

struct FontAccess {
    static const FontData* data(const Font& f) { return f.m_d.get(); }
    static Font make(std::shared_ptr<const FontData> d) { return Font(std::move(d)); }
};

// The Qt font with extra spacing after each character.
QFont spacedFont(const Font& f, float characterSpacing);

} // namespace gfx::detail
