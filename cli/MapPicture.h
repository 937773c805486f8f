#pragma once
// The room's sector map as a picture: the pixels the viewer shows at a given number of pixels
// per sector, cropped to the squares. The one place that draws the map for the command line.

#include "LevelFacts.h"

#include <QImage>

namespace rozo::cli {

// The map of `level` at `scale` pixels per sector, drawn by the viewer's own renderer. Throws
// std::runtime_error when the room has no sectors or the picture would be too large (larger
// than the viewer makes).
QImage MapPicture(const LevelFacts& level, int scale);

} // namespace rozo::cli
