/*
 * Lays out the three rule entries in wrapping lines, makes the picture taller by the legend's
 * height, and draws each swatch and name below a copy of the map.
 */
#include "MapLegendPicture.h"

#include "LegendFont.h"
#include "SectorGrid.h"

#include <algorithm>

namespace rozo::cli {
namespace {

// As the viewer lays out its legend.
constexpr int kSwatch = 9;    // side of a colour's square
constexpr int kSwatchGap = 4; // between a square and its name
constexpr int kEntryGap = 12; // between two entries on a line
constexpr int kMargin = 3;    // around the whole legend
constexpr int kTextPixels = 12;
constexpr QRgb kLegendText = 0xffc0c0c0;

} // namespace

QImage WithLegend(const QImage& map) {
    LegendFont font(kTextPixels);
    constexpr SectorRule kRules[] = {SectorRule::Border, SectorRule::Inner,
                                     SectorRule::OtherMarker};
    int widths[3], widest = 0;
    for (int i = 0; i < 3; ++i) {
        widths[i] = kSwatch + kSwatchGap + font.width(RuleName(kRules[i]));
        widest = std::max(widest, widths[i]);
    }
    // The picture is at least as wide as the widest entry plus margins, so any single entry fits
    // on a line.
    const int width = std::max(map.width(), widest + 2 * kMargin);
    const int lineHeight = std::max(kSwatch, font.height());

    // Where each entry goes, wrapping as the viewer's legend does.
    QPoint at[3];
    int x = kMargin, y = kMargin;
    for (int i = 0; i < 3; ++i) {
        // An entry wraps only when it is not first on its line; with width 100 and entries 60 and
        // 50 wide, the second would start at 75 and end at 125, past 97, so it moves down.
        if (x > kMargin && x + widths[i] > width - kMargin) {
            x = kMargin;
            y += lineHeight + 2;
        }
        at[i] = QPoint(x, y);
        x += widths[i] + kEntryGap;
    }
    const int legendHeight = y + lineHeight + kMargin;

    QImage image(width, map.height() + legendHeight, QImage::Format_RGB32);
    // A picture too large to allocate becomes bad_alloc, which DescribeFailure reports as lack of
    // memory.
    if (image.isNull()) throw std::bad_alloc();
    image.fill(0xff000000u);
    // Each map row is read as map.width() 32-bit pixels; columns beyond the map's width stay
    // black.
    for (int row = 0; row < map.height(); ++row)
        std::copy_n(reinterpret_cast<const QRgb*>(map.constScanLine(row)), map.width(),
                    reinterpret_cast<QRgb*>(image.scanLine(row)));
    for (int i = 0; i < 3; ++i) {
        const Colour c = RuleColour(kRules[i]);
        const QRgb swatch = qRgb(RedOf(c), GreenOf(c), BlueOf(c));
        const int top = map.height() + at[i].y();
        for (int sy = 0; sy < kSwatch; ++sy) {
            // The swatch is centred vertically in its line by half the spare height.
            auto* line =
                reinterpret_cast<QRgb*>(image.scanLine(top + (lineHeight - kSwatch) / 2 + sy));
            std::fill_n(line + at[i].x(), kSwatch, swatch);
        }
        font.draw(image, at[i].x() + kSwatch + kSwatchGap, top, RuleName(kRules[i]), kLegendText);
    }
    return image;
}

} // namespace rozo::cli
