#include "MapRenderer.h"

#include "SectorRules.h"

#include <QPainter>
#include <algorithm>
#include <limits>
#include <vector>

namespace rozo {
namespace {

std::uint32_t Argb(Colour c) {
    return 0xff000000u | std::uint32_t(RedOf(c)) << 16 | std::uint32_t(GreenOf(c)) << 8 | BlueOf(c);
}

// Writes the map's pixels from (left, top) on into `target`, straight into its 32-bit lines:
// far faster than a QPainter line per edge.
void RenderPixels(const SectorGrid& grid, MapScale scale, std::int64_t left, std::int64_t top,
                  QImage& target) {
    const int width = target.width(), height = target.height();
    const std::uint32_t black = 0xff000000u;
    // Per column of the target: its square and whether it lies on the square's left or right
    // edge; rows likewise, one at a time.
    std::vector<std::int64_t> column(static_cast<std::size_t>(width));
    std::vector<char> columnEdge(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) {
        const std::int64_t p = left + x, k = scale.squareAt(p);
        column[std::size_t(x)] = k;
        columnEdge[std::size_t(x)] = p == scale.first(k) || p == scale.first(k + 1) - 1;
    }
    const std::uint32_t colours[3] = {Argb(kBorderColour), Argb(kInnerColour),
                                      Argb(kUnmarkedColour)};
    // The squares the target's columns reach, and per row their colours, looked up once.
    const std::int64_t firstColumn = width ? std::max<std::int64_t>(column.front(), 1) : 1;
    const std::int64_t lastColumn = width ? std::min<std::int64_t>(column.back(), grid.columns) : 0;
    std::vector<std::uint32_t> rowColours(
        std::size_t(std::max<std::int64_t>(lastColumn - firstColumn + 1, 0)));
    std::int64_t coloursOfRow = -1;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<std::uint32_t*>(target.scanLine(y));
        const std::int64_t p = top + y, row = scale.squareAt(p);
        const bool rowEdge = p == scale.first(row) || p == scale.first(row + 1) - 1;
        if (row < 1 || row > grid.rows || row > grid.rowsDrawn) {
            std::fill(line, line + width, black);
            continue;
        }
        if (row != coloursOfRow) {
            for (std::int64_t j = firstColumn; j <= lastColumn; ++j)
                rowColours[std::size_t(j - firstColumn)] =
                    colours[int(grid.rule(std::uint32_t(row), std::uint32_t(j)))];
            coloursOfRow = row;
        }
        for (int x = 0; x < width; ++x) {
            const std::int64_t j = column[std::size_t(x)];
            const bool shown =
                j >= 1 && j <= grid.columns && (rowEdge || columnEdge[std::size_t(x)]);
            line[x] = shown ? rowColours[std::size_t(j - firstColumn)] : black;
        }
    }
}

} // namespace

void PaintSectorMap(QPainter& painter, const SectorGrid& grid, MapScale scale, const QRect& area,
                    QPoint at) {
    if (area.isEmpty()) return;
    QImage part(area.size(), QImage::Format_RGB32);
    if (part.isNull()) return; // no memory for this part: it stays as it was
    RenderPixels(grid, scale, area.left(), area.top(), part);
    painter.drawImage(at, part);
}

QSize SectorMapPictureSize(const SectorGrid& grid, double pxPerSector) {
    const MapScale scale{pxPerSector};
    const std::int64_t left = scale.first(1);
    const std::int64_t most = std::numeric_limits<int>::max();
    return QSize(int(std::min(scale.extent(grid.columns) - left, most)),
                 int(std::min(scale.extent(grid.rows) - left, most)));
}

QImage SectorMapPicture(const SectorGrid& grid, double pxPerSector) {
    if (grid.columns == 0 || grid.rows == 0 || !(pxPerSector > 0)) return {};
    const QSize size = SectorMapPictureSize(grid, pxPerSector);
    if (size.isEmpty() || qint64(size.width()) * size.height() > kMaxMapPicturePixels) return {};
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull()) return {};
    const MapScale scale{pxPerSector};
    const int left = int(scale.first(1));
    // In bands, so that the painter's own copy of a part stays small.
    constexpr int kBand = 256;
    QPainter painter(&image);
    for (int y = 0; y < size.height(); y += kBand) {
        const int h = std::min(kBand, size.height() - y);
        PaintSectorMap(painter, grid, scale, QRect(left, left + y, size.width(), h), QPoint(0, y));
    }
    return image;
}

} // namespace rozo
