#pragma once
// Growing a window so that what it shows fits, as far as the screen allows.

#include <QRect>

namespace rozo {

// The frame `frame` grown by `extra` but no larger than `available`, moved where it grows so
// that it lies inside `available`. It never shrinks; a direction without extra stays as it was.
QRect GrowWithin(const QRect& frame, QSize extra, const QRect& available);

} // namespace rozo
