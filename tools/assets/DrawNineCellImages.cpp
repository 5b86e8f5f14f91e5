// Draws the home grid's cell images (one per cell of "QPVNineCell.ini") with
// the platform's graphics layer and writes them as <name>@2x.png into the
// folder given on the command line (resources/images). Run once when the
// artwork changes; the PNGs are committed, the build never runs this.
//
// A cell image is a 57-point tile: a rounded square in the colour of its
// group with a soft sheen, a small mark of the group in its corner and one
// character naming the function.
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Font.h"
#include "platform/ui/ApplicationHost.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace gfx;

namespace {

// Paints one small picture per row of a fixed table and saves each under the row's name. main
// walks the table, gives every row a new canvas and hands it to tile, which layers shadow,
// gradient, sheen, outline, corner mark and character in that order. A row points to a shared
// colour pair and picks one of five marks, so a new cell usually needs just a new row. Later
// layers cover earlier ones, and graphics state is saved and restored around shadows and clipping
// so that they don't leak into the next layer.
constexpr float kScale = 2;
// Keep this a whole number, since main casts it to int for the canvas. The mark's position, the
// corner radii and the font size are fixed numbers chosen against 57 and don't follow a change
// here.
constexpr float kSize = 57;
constexpr float kPi = 3.14159265f;

// The two ends of a tile's vertical gradient; bottom also fills the shape that casts the shadow.
struct Group {
    Color top, bottom;
};

// Quotes, markets, information, funds, securities trading, bank, queries, settings.
const Group kQuote{Color::fromRGB255(236, 92, 64), Color::fromRGB255(176, 30, 12)};
const Group kMarket{Color::fromRGB255(246, 170, 60), Color::fromRGB255(200, 108, 16)};
const Group kNews{Color::fromRGB255(170, 110, 220), Color::fromRGB255(104, 52, 160)};
const Group kFund{Color::fromRGB255(90, 196, 110), Color::fromRGB255(30, 128, 60)};
const Group kTrade{Color::fromRGB255(80, 150, 236), Color::fromRGB255(24, 80, 176)};
const Group kBank{Color::fromRGB255(60, 190, 190), Color::fromRGB255(16, 120, 128)};
const Group kQuery{Color::fromRGB255(110, 120, 220), Color::fromRGB255(52, 58, 150)};
const Group kSetting{Color::fromRGB255(150, 156, 168), Color::fromRGB255(86, 92, 104)};

// The switch in mark() has no default, so a value added here without a case there draws nothing.
enum class Mark { Line, Bars, Coin, Arrow, Dot };

// The name becomes the file name, so it must be unique or a later row overwrites an earlier
// picture. The group is not owned; it points to one of the constants above.
struct Cell {
    const char* name;
    const char* glyph;
    const Group* group;
    Mark mark;
};

// Characters may repeat, because colour and mark tell the tiles apart: "查" is red with a dot for
// search and indigo with bars for query. The group is used as a palette too: buy borrows the red
// of kQuote and sell the green of kFund.
const std::vector<Cell> kCells = {
    {"QPVCellUserStock", "自", &kQuote, Mark::Line},  {"QPVCellIndexTrend", "势", &kQuote, Mark::Line},
    {"QPVCellRanking", "排", &kQuote, Mark::Bars},    {"QPVCellSearch", "查", &kQuote, Mark::Dot},
    {"QPVCellRecent", "览", &kQuote, Mark::Dot},      {"QPVCellMarket", "板", &kMarket, Mark::Bars},
    {"QPVCellNews", "讯", &kNews, Mark::Dot},         {"QPVCellFundList", "基", &kFund, Mark::Coin},
    {"QPVCellFundRank", "榜", &kFund, Mark::Bars},    {"QPVCellTrade", "交", &kTrade, Mark::Arrow},
    {"QPVCellFundTrade", "金", &kFund, Mark::Arrow},  {"QPVCellSetting", "设", &kSetting, Mark::Dot},
    {"QPVCellSHA", "沪", &kMarket, Mark::Line},       {"QPVCellSZA", "深", &kMarket, Mark::Line},
    {"QPVCellSHIndex", "指", &kMarket, Mark::Line},   {"QPVCellSZIndex", "成", &kMarket, Mark::Line},
    {"QPVCellHSMarket", "市", &kMarket, Mark::Bars},  {"QPVCellHKMarket", "港", &kMarket, Mark::Bars},
    {"QPVCellIndustry", "业", &kMarket, Mark::Bars},  {"QPVCellConcept", "新", &kMarket, Mark::Bars},
    {"QPVCellFlash", "快", &kNews, Mark::Dot},        {"QPVCellLogin", "登", &kTrade, Mark::Dot},
    {"QPVCellBuy", "买", &kQuote, Mark::Arrow},       {"QPVCellSell", "卖", &kFund, Mark::Arrow},
    {"QPVCellWithdraw", "撤", &kTrade, Mark::Arrow},  {"QPVCellQuery", "查", &kQuery, Mark::Bars},
    {"QPVCellBank", "转", &kBank, Mark::Coin},        {"QPVCellPassword", "密", &kTrade, Mark::Dot},
    {"QPVCellLogout", "退", &kSetting, Mark::Arrow},  {"QPVCellBankIn", "入", &kBank, Mark::Arrow},
    {"QPVCellBankOut", "出", &kBank, Mark::Arrow},    {"QPVCellBankFlow", "流", &kBank, Mark::Bars},
    {"QPVCellBalance", "余", &kBank, Mark::Coin},     {"QPVCellFunds", "资", &kQuery, Mark::Coin},
    {"QPVCellHold", "股", &kQuery, Mark::Bars},       {"QPVCellOrders", "委", &kQuery, Mark::Dot},
    {"QPVCellDeals", "成", &kQuery, Mark::Dot},       {"QPVCellHisDeals", "历", &kQuery, Mark::Line},
    {"QPVCellMoneyFlow", "明", &kQuery, Mark::Coin},  {"QPVCellDelivery", "交", &kQuery, Mark::Line},
    {"QPVCellAllot", "配", &kQuery, Mark::Dot},       {"QPVCellHolder", "东", &kQuery, Mark::Dot},
    {"QPVCellFundSub", "认", &kFund, Mark::Coin},     {"QPVCellFundBuy", "申", &kFund, Mark::Arrow},
    {"QPVCellFundRedeem", "赎", &kFund, Mark::Arrow}, {"QPVCellFundSwitch", "换", &kFund, Mark::Arrow},
    {"QPVCellFundOrders", "委", &kFund, Mark::Dot},   {"QPVCellFundCancel", "撤", &kFund, Mark::Arrow},
    {"QPVCellFundHold", "持", &kFund, Mark::Bars},    {"QPVCellFundOpen", "开", &kFund, Mark::Dot},
    {"QPVCellFundBonus", "红", &kFund, Mark::Coin},
};

// Only builds the path; the caller fills, strokes or clips it. With y growing downwards the arcs
// run left, top, right, bottom. For the tile at (2, 1) with radius 11 the path starts at (2, 12),
// and the first arc, centred on (13, 12), ends at (13, 1). The radius must not exceed half the
// shorter side.
void roundedRect(Context& g, const Rect& r, float radius) {
    const float x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY();
    g.beginPath();
    g.moveTo(x0, y0 + radius);
    g.addArc(x0 + radius, y0 + radius, radius, kPi, 1.5f * kPi, false);
    g.addArc(x1 - radius, y0 + radius, radius, 1.5f * kPi, 2 * kPi, false);
    g.addArc(x1 - radius, y1 - radius, radius, 0, 0.5f * kPi, false);
    g.addArc(x0 + radius, y1 - radius, radius, 0.5f * kPi, kPi, false);
    g.closePath();
}

// The group's mark in the tile's upper right corner, in translucent white.
void mark(Context& g, Mark m) {
    const Color c(1, 1, 1, 0.55f);
    g.setStrokeColor(c);
    g.setFillColor(c);
    g.setLineWidth(1.5f);
    // The marks are laid out in a box from (38, 7) to (50, 17), inside the tile's right edge at
    // 55.
    const float x = 38, y = 7, w = 12, h = 10;
    switch (m) {
    case Mark::Line:
        g.beginPath();
        g.moveTo(x, y + h);
        g.addLineTo(x + 4, y + 4);
        g.addLineTo(x + 7, y + 7);
        g.addLineTo(x + w, y);
        g.strokePath();
        break;
    case Mark::Bars:
        for (int i = 0; i < 3; ++i) {
            // Heights are 4, 7 and 10. Subtracting them from the bottom of the box stands all
            // three bars on y = 17, and the last one ends at x = 47 + 3 = 50.
            const float bh = 4.0f + 3.0f * static_cast<float>(i);
            g.fillRect(Rect(x + 4.5f * static_cast<float>(i), y + h - bh, 3, bh));
        }
        break;
    case Mark::Coin:
        g.beginPath();
        g.addEllipseInRect(Rect(x + 1, y - 1, 11, 11));
        g.strokePath();
        break;
    case Mark::Arrow:
        g.beginPath();
        g.moveTo(x, y + 5);
        g.addLineTo(x + w, y + 5);
        // A second moveTo starts the head without joining it to the shaft's start, so one stroke
        // draws both: the shaft along y = 12, the head from (46, 8) through (50, 12) to (46, 16).
        g.moveTo(x + w - 4, y + 1);
        g.addLineTo(x + w, y + 5);
        g.addLineTo(x + w - 4, y + 9);
        g.strokePath();
        break;
    case Mark::Dot:
        g.beginPath();
        g.addEllipseInRect(Rect(x + 4, y + 1, 7, 7));
        g.fillPath();
        break;
    }
}

void tile(Context& g, const Cell& cell) {
    // Spans 2 to 55 across and 1 to 54 down. The 3 points left below, against 1 above, give the
    // downward shadow room on the canvas.
    const Rect r(2, 1, kSize - 4, kSize - 4);
    // A soft drop shadow under the tile.
    g.saveGState();
    g.setShadow(Size(0, 1.5f), 3, Color(0, 0, 0, 0.5f));
    // Filled before any clipping, because a clip to the tile would cut off the shadow, which lies
    // outside it. The gradient then covers this flat colour.
    roundedRect(g, r, 11);
    g.setFillColor(cell.group->bottom);
    g.fillPath();
    g.restoreGState();

    g.saveGState();
    roundedRect(g, r, 11);
    g.clip();
    g.drawLinearGradient(Gradient::twoColor(cell.group->top, cell.group->bottom), {0, r.minY()},
                         {0, r.maxY()});
    // The sheen: a light arc over the upper half.
    g.beginPath();
    // The ellipse spans x from -14 to 71 and y from -29 to 23, so the clip leaves only its lower
    // curve, ending a little above the tile's middle at 27.5.
    g.addEllipseInRect(Rect(r.minX() - 16, r.minY() - 30, r.size.width + 32, 52));
    g.setFillColor(Color(1, 1, 1, 0.18f));
    g.fillPath();
    g.restoreGState();

    // Half a point of inset keeps the whole 1-point line inside the tile's edge, and the radius
    // shrinks by the same half to stay concentric with the 11 of the fill.
    roundedRect(g, r.insetBy(0.5f, 0.5f), 10.5f);
    g.setStrokeColor(Color(1, 1, 1, 0.35f));
    g.setLineWidth(1);
    g.strokePath();

    mark(g, cell.mark);

    const Font font = Font::boldSystemFont(28);
    const Size s = g.measureText(cell.glyph, font);
    g.saveGState();
    g.setShadow(Size(0, 1), 1.5f, Color(0, 0, 0, 0.45f));
    g.setFillColor(Color::white());
    // Centres the measured text and then lowers it by 2 points. A character measuring 28 by 34
    // would start at x = 28.5 - 14 = 14.5 and y = 27.5 - 17 + 2 = 12.5.
    g.drawText(cell.glyph, Point(r.midX() - s.width / 2, r.midY() - s.height / 2 + 2), font);
    g.restoreGState();
}

} // namespace

// Returns 2 for a wrong argument count, 1 if at least one picture could not be written and 0
// otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    // Text needs the GUI application object (offscreen: no window is shown).
    ui::ApplicationHost host(argc, argv, true);
    const std::string dir = argv[1];
    bool ok = true;
    for (const Cell& cell : kCells) {
        Canvas c(static_cast<int>(kSize), static_cast<int>(kSize), kScale);
        tile(c.context(), cell);
        const std::string path = dir + "/" + cell.name + "@2x.png";
        // A failed write is reported and remembered, but the loop goes on, so one run names every
        // file that failed.
        if (!c.writePNG(path)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            ok = false;
        }
    }
    std::printf("%zu cell images written to %s\n", kCells.size(), dir.c_str());
    return ok ? 0 : 1;
}
