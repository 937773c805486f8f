#include "RoomLabels.h"

#include "Colours.h"
#include "Twips.h"

#include <QFontMetrics>
#include <QLabel>
#include <QWidget>
#include <algorithm>

namespace rozo {
namespace {

constexpr int kColumns = 3, kRows = 3;
// Designed places in twips: the columns' left edges and widths, the rows' tops, the height.
constexpr int kColumnLeft[kColumns] = {0, 1440, 3000};
constexpr int kColumnWidth[kColumns] = {1455, 1455, 1695};
constexpr int kRowTop[kRows] = {0, 240, 480};
constexpr int kLabelHeight = 255;
// Space kept after the longest text of a widened column.
constexpr int kTextGap = 6;

struct Design {
    const char* name;
    const char* before;
    bool value;
};
// Row by row, left to right.
constexpr Design kLabels[kRows * kColumns] = {
    {"Label1", "Position (X,Z)", false},
    {"RoomPos", "0,0", true},
    {"NumMesh", "Static Meshes: 0", true},
    {"Label2", "Size (X,Z)", false},
    {"RoomSize", "0,0", true},
    {"NumVert", "Num Vertices: 0", true},
    {"Label3", "Color (R,G,B)", false},
    {"RoomCol", "0,0,0", true},
    {"NumRect", "Num Rectangles: 0", true},
};

// The width a text needs when every digit is as wide as the font's widest digit.
int NeededWidth(const QFontMetrics& metrics, const QString& text) {
    int widestDigit = 0;
    QChar widest = QLatin1Char('0');
    for (char d = '0'; d <= '9'; ++d)
        if (const int w = metrics.horizontalAdvance(QLatin1Char(d)); w > widestDigit) {
            widestDigit = w;
            widest = QLatin1Char(d);
        }
    QString worst = text;
    for (QChar& c : worst)
        if (c.isDigit()) c = widest;
    return std::max(metrics.horizontalAdvance(worst), metrics.boundingRect(worst).width());
}

} // namespace

QStringList LongestTexts(const char* name) {
    const QString n = QString::fromLatin1(name);
    QStringList texts;
    for (const Design& d : kLabels)
        if (n == QLatin1String(d.name)) texts << QString::fromLatin1(d.before);
    // A position is X / 1024 with up to 8 decimals; a sign as wide as a minus is the worst.
    if (n == QLatin1String("RoomPos"))
        texts << QStringLiteral("-4194303.99902344,-4194303.99902344")
              << QStringLiteral(" 4194303.99902344, 4194303.00097656");
    if (n == QLatin1String("RoomSize")) texts << QStringLiteral(" 65535, 65535");
    if (n == QLatin1String("RoomCol")) texts << QStringLiteral(" 255, 255, 255");
    if (n == QLatin1String("NumMesh")) texts << QStringLiteral("Static Meshes: 65535");
    if (n == QLatin1String("NumVert")) texts << QStringLiteral("Vertices: 65535");
    if (n == QLatin1String("NumRect")) texts << QStringLiteral("Rectangles: 65535");
    return texts;
}

std::vector<RoomLabel> CreateRoomLabels(QWidget* parent) {
    std::vector<RoomLabel> labels;
    for (const Design& d : kLabels) {
        auto* label = new QLabel(QString::fromLatin1(d.before), parent);
        label->setObjectName(QString::fromLatin1(d.name));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        SetTextColour(label, QColor(255, 0, 0));
        labels.push_back({d.name, d.before, d.value, label});
    }

    const QFontMetrics metrics(parent->font());
    // Columns: as designed, trimmed so as not to overlap the next, widened for their texts.
    int left[kColumns], width[kColumns];
    for (int c = 0; c < kColumns; ++c) {
        int needed = 0;
        for (int r = 0; r < kRows; ++r)
            for (const QString& text : LongestTexts(kLabels[r * kColumns + c].name))
                needed = std::max(needed, NeededWidth(metrics, text));
        left[c] = Px(kColumnLeft[c]);
        if (c > 0) left[c] = std::max(left[c], left[c - 1] + width[c - 1]);
        int designed = Px(kColumnWidth[c]);
        if (c + 1 < kColumns) designed = std::min(designed, Px(kColumnLeft[c + 1]) - left[c]);
        width[c] = std::max(designed, needed > designed ? needed + kTextGap : needed);
    }
    // Rows: the designed pitch, or the font's height where that is more.
    int top[kRows];
    const int height =
        std::max(std::min(Px(kLabelHeight), Px(kRowTop[1] - kRowTop[0])), metrics.height());
    for (int r = 0; r < kRows; ++r)
        top[r] = r == 0 ? Px(kRowTop[0]) : std::max(Px(kRowTop[r]), top[r - 1] + height);

    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            labels[r * kColumns + c].label->setGeometry(left[c], top[r], width[c], height);
    return labels;
}

QRect LabelsBounds(const std::vector<RoomLabel>& labels) {
    QRect bounds;
    for (const RoomLabel& l : labels)
        bounds |= l.label->geometry();
    return bounds;
}

} // namespace rozo
