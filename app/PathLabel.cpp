/*
 * The label's text and tooltip hold the whole path; only painting shortens it.
 */
#include "PathLabel.h"

#include <QPainter>
#include <QStyle>

namespace rozo {

PathLabel::PathLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
}

void PathLabel::setPath(const QString& path) {
    setText(path);
    setToolTip(path);
}

// A zero minimum width lets the layout squeeze the label as far as it likes.
QSize PathLabel::minimumSizeHint() const {
    return QSize(0, QLabel::minimumSizeHint().height());
}

void PathLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect room = contentsRect();
    // Elided afresh at each paint to the current contents width, so a resize re-fits it, dropping
    // the middle and keeping both ends.
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideMiddle, room.width());
    style()->drawItemText(&painter, room, int(alignment()), palette(), isEnabled(), shown,
                          foregroundRole());
}

} // namespace rozo
