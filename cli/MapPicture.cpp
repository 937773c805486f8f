#include "MapPicture.h"

#include "SectorGrid.h"

#include <stdexcept>
#include <string>

namespace rozo::cli {

QImage MapPicture(const LevelFacts& level, int scale) {
    const std::uint32_t columns = level.sizeA, rows = level.sizeB;
    if (columns == 0 || rows == 0)
        throw std::runtime_error("The room has no sectors (size " + std::to_string(columns) +
                                 " x " + std::to_string(rows) + "), so it has no map");
    const MapScale mapScale{double(scale)};
    const std::int64_t left = mapScale.first(1);
    const std::int64_t width = mapScale.extent(columns) - left;
    const std::int64_t height = mapScale.extent(rows) - left;
    if (width * height > kMaxPicturePixels)
        throw std::runtime_error("The map at " + std::to_string(scale) +
                                 " pixels per sector would be " + std::to_string(width) + " x " +
                                 std::to_string(height) +
                                 " pixels, too large for a picture; try a smaller --scale");
    QImage image(int(width), int(height), QImage::Format_RGB32);
    if (image.isNull()) throw std::bad_alloc();

    SectorGrid grid;
    grid.bytes = &level.grid.records;
    grid.start = 0;
    grid.columns = columns;
    grid.rows = rows;
    grid.rowsDrawn = rows;
    RenderMap(grid, mapScale, left, left, reinterpret_cast<std::uint32_t*>(image.bits()),
              image.width(), image.height(), int(image.bytesPerLine() / 4));
    return image;
}

} // namespace rozo::cli
