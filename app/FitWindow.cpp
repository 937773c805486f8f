#include "FitWindow.h"

#include <algorithm>

namespace rozo {

QRect GrowWithin(const QRect& frame, QSize extra, const QRect& available) {
    QRect grown = frame;
    // Never shrinks a frame, and leaves where the user put it alone in a direction it does not
    // grow in; where it grows, it ends up on the screen.
    if (extra.width() > 0) {
        grown.setWidth(
            std::max(frame.width(), std::min(frame.width() + extra.width(), available.width())));
        if (grown.right() > available.right()) grown.moveRight(available.right());
        if (grown.left() < available.left()) grown.moveLeft(available.left());
    }
    if (extra.height() > 0) {
        grown.setHeight(std::max(frame.height(),
                                 std::min(frame.height() + extra.height(), available.height())));
        if (grown.bottom() > available.bottom()) grown.moveBottom(available.bottom());
        if (grown.top() < available.top()) grown.moveTop(available.top());
    }
    return grown;
}

} // namespace rozo
