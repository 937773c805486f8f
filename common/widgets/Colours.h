#pragma once
// The colour settings the windows give their controls.

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace rozo {

// Fills the widget's background with `colour`.
inline void PaintBackground(QWidget* widget, QColor colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// Draws the widget's own text (a label's caption) in `colour`.
inline void SetTextColour(QWidget* widget, QColor colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

} // namespace rozo
