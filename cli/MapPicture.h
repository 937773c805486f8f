#pragma once
// The room's sector map as a picture: the pixels the viewer shows at a given number of pixels
// per sector, cropped to the squares. The one place that draws the map for the command line.

#include "LevelFacts.h"

#include <QImage>

namespace rozo::cli {

// Pictures larger than this many pixels are refused, as the viewer refuses them.
constexpr qint64 kMaxPicturePixels = qint64(1) << 26;

// The map of `level` (read with its grid records) at `scale` pixels per sector. Throws
// std::runtime_error when the room has no sectors or the picture would be too large.
QImage MapPicture(const LevelFacts& level, int scale);

} // namespace rozo::cli
