#pragma once
// Twips layouts were drawn for a narrower dialog font than this platform's. Where a control's
// text needs more room than its design width, the control is widened and whatever stands to its
// right moves along, so that no text is cut and no two controls overlap.

#include <QList>

class QWidget;

namespace rozo {

// Widens the labels, tick boxes and buttons among `parent`'s direct children to the width their
// text needs, column by column from the left, and moves everything right of a widened column
// along by as much. Returns the right edge of the rightmost control afterwards.
int WidenToFitText(QWidget* parent);

// The labels, tick boxes and buttons among `parent`'s direct children.
QList<QWidget*> TextControls(QWidget* parent);

} // namespace rozo
