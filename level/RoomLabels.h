#pragma once
// The viewer's nine red labels in three rows. They keep their designed places where their texts
// fit; a column whose longest text is wider than designed is widened, and the columns to its
// right move along, so that no text is cut and no two labels overlap.

#include <QRect>
#include <QStringList>
#include <vector>

class QLabel;
class QWidget;

namespace rozo {

struct RoomLabel {
    const char* name;
    const char* before; // the text before loading
    bool value;         // set by loading
    QLabel* label;
};

// Creates the labels on `parent` (in the parent's font) and places them. Returns them row by
// row, left to right.
std::vector<RoomLabel> CreateRoomLabels(QWidget* parent);

// Every text a label can show at its widest: its text before loading and the loaded values
// with the most and widest digits.
QStringList LongestTexts(const char* name);

// The rectangle the labels cover together.
QRect LabelsBounds(const std::vector<RoomLabel>& labels);

} // namespace rozo
