#pragma once
// The one painter of the sector map: the viewer at every zoom, its Copy map and Save map as PNG,
// and the command line's map picture all draw with it. Needs QtGui only, no window.

#include "SectorGrid.h"

#include <QImage>
#include <QPoint>
#include <QRect>

class QPainter;

namespace rozo {

// A picture of the map larger than this many pixels is refused.
constexpr qint64 kMaxMapPicturePixels = qint64(1) << 26;

// Paints the part `area` of the map at `scale` with the area's top-left corner at `at` on
// `painter`. The map's pixels count from the corner of the margin before row 1 and column 1
// (MapScale); each shown square is outlined in its rule's colour on black, or filled where it is
// too small to show an outline; rows not yet drawn and everything outside the grid are black.
void PaintSectorMap(QPainter& painter, const SectorGrid& grid, MapScale scale, const QRect& area,
                    QPoint at);

// The whole map at `pxPerSector` pixels per sector (1 to 40 as the viewer offers), cropped to the
// grid's squares (the margin left out), exactly as the viewer shows it at that zoom. Null when
// the grid is empty or the picture would exceed kMaxMapPicturePixels.
QImage SectorMapPicture(const SectorGrid& grid, double pxPerSector);

// The picture's size at `pxPerSector`, for telling the user why there is none.
QSize SectorMapPictureSize(const SectorGrid& grid, double pxPerSector);

} // namespace rozo
