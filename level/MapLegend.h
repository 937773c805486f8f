#pragma once
// The map's legend: a swatch and a name for each of the three colours, in lines that wrap to
// the width they are given.

#include <QWidget>
#include <vector>

class QLabel;

namespace rozo {

class MapLegend : public QWidget {
    Q_OBJECT
  public:
    explicit MapLegend(QWidget* parent = nullptr);

    // Places the entries in lines across `width` and returns the height they take.
    int arrange(int width);

  private:
    struct Entry {
        QLabel* swatch;
        QLabel* name;
    };
    std::vector<Entry> entries_;
};

} // namespace rozo
