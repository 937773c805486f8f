#include "TextFit.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <algorithm>
#include <climits>
#include <map>

namespace rozo {
namespace {

bool sameRow(const QWidget* a, const QWidget* b) {
    return a->y() < b->y() + b->height() && b->y() < a->y() + a->height();
}

} // namespace

QList<QWidget*> TextControls(QWidget* parent) {
    QList<QWidget*> controls;
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (qobject_cast<QLabel*>(child) || qobject_cast<QAbstractButton*>(child))
            controls.append(child);
    return controls;
}

int WidenToFitText(QWidget* parent) {
    // Text boxes move with the columns but keep their width.
    QList<QWidget*> movable = TextControls(parent);
    for (QLineEdit* box : parent->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
        movable.append(box);

    // A column is the text controls that share a left edge; the columns go left to right.
    std::map<int, QList<QWidget*>> columns;
    for (QWidget* control : TextControls(parent))
        columns[control->x()].append(control);

    for (auto& entry : columns) {
        const QList<QWidget*>& column = entry.second;
        const int left = column.first()->x();
        int push = 0;
        for (QWidget* control : column) {
            const int need = control->sizeHint().width();
            int width = std::max(control->width(), need);
            // The nearest control to its right on its row.
            int next = INT_MAX;
            for (QWidget* other : movable)
                if (other->x() > left && sameRow(control, other)) next = std::min(next, other->x());
            // A control wider than its text gives back what runs into its neighbour; one whose
            // text needs the room pushes the neighbour's column along.
            if (left + width > next) width = std::max(need, next - left);
            if (left + width > next) push = std::max(push, left + width - next);
            control->resize(width, control->height());
        }
        if (push > 0)
            for (QWidget* other : movable)
                if (other->x() > left) other->move(other->x() + push, other->y());
    }

    int right = 0;
    for (QWidget* control : movable)
        right = std::max(right, control->x() + control->width());
    return right;
}

} // namespace rozo
