/*
 * Builds the legend's three entries, each a coloured square and a name label for one sector rule,
 * and lays them out in lines that wrap. The constructor creates the labels in the order Border,
 * Inner, OtherMarker and keeps them in entries_. The labels are children of the widget, so Qt
 * deletes them with it. arrange then places them for a given width and returns the height used,
 * which the caller can use to size the widget.
 */
#include "MapLegend.h"

#include "Colours.h"
#include "SectorGrid.h"

#include <QLabel>
#include <algorithm>

namespace rozo {
namespace {

constexpr int kSwatch = 9;    // side of a colour's square
constexpr int kSwatchGap = 4; // between a square and its name
constexpr int kEntryGap = 12; // between two entries on a line
constexpr int kMargin = 3;    // around the whole legend
const QColor kLegendText(192, 192, 192);

} // namespace

MapLegend::MapLegend(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MapLegend"));
    PaintBackground(this, Qt::black);
    struct Item {
        SectorRule rule;
        const char* name;
    };
    for (const Item item :
         {Item{SectorRule::Border, "LegendBorder"}, Item{SectorRule::Inner, "LegendInner"},
          Item{SectorRule::OtherMarker, "LegendOther"}}) {
        const Colour c = RuleColour(item.rule);
        auto* swatch = new QLabel(this);
        swatch->setObjectName(QString::fromLatin1(item.name) + QStringLiteral("Colour"));
        PaintBackground(swatch, QColor(RedOf(c), GreenOf(c), BlueOf(c)));
        auto* name = new QLabel(QString::fromLatin1(RuleName(item.rule)), this);
        name->setObjectName(QString::fromLatin1(item.name));
        SetTextColour(name, kLegendText);
        entries_.push_back({swatch, name});
    }
}

int MapLegend::arrange(int width) {
    // A name's label needs its frame's margins beside the font's height.
    int lineHeight = kSwatch;
    for (const Entry& e : entries_)
        lineHeight = std::max(lineHeight, e.name->sizeHint().height());
    int x = kMargin, y = kMargin;
    for (const Entry& e : entries_) {
        const QSize text = e.name->sizeHint();
        const int entryWidth = kSwatch + kSwatchGap + text.width();
        // An entry starts a new line only when it would pass the right margin and is not already
        // first on its line, so a name wider than the whole width is still placed, running past
        // the edge.
        if (x > kMargin && x + entryWidth > width - kMargin) {
            x = kMargin;
            y += lineHeight + 2;
        }
        e.swatch->setGeometry(x, y + (lineHeight - kSwatch) / 2, kSwatch, kSwatch);
        e.name->setGeometry(x + kSwatch + kSwatchGap, y, text.width(), lineHeight);
        x += entryWidth + kEntryGap;
    }
    return y + lineHeight + kMargin;
}

} // namespace rozo
