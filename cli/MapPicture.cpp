/*
 * Rejects a grid with no sectors, asks the renderer for the map, and turns a null picture into a
 * message giving the size it would have had.
 */
#include "MapPicture.h"

#include "MapRenderer.h"

#include <stdexcept>
#include <string>

namespace rozo::cli {

QImage MapPicture(const LevelFacts& level, int scale) {
    const SectorGrid& grid = level.grid;
    if (grid.columns == 0 || grid.rows == 0)
        throw std::runtime_error("The room has no sectors (size " + std::to_string(grid.columns) +
                                 " x " + std::to_string(grid.rows) + "), so it has no map");
    QImage image = SectorMapPicture(grid, scale);
    // A non-empty grid that still yields a null image is taken as too large; its size is worked
    // out again only for the message.
    if (image.isNull()) {
        const QSize size = SectorMapPictureSize(grid, scale);
        throw std::runtime_error("The map at " + std::to_string(scale) +
                                 " pixels per sector would be " + std::to_string(size.width()) +
                                 " x " + std::to_string(size.height()) +
                                 " pixels, too large for a picture; try a smaller --scale");
    }
    return image;
}

} // namespace rozo::cli
