#pragma once
// The map picture with the viewer's legend below it: a swatch and a name for each colour rule,
// in lines that wrap to the picture's width.

#include <QImage>

namespace rozo::cli {

QImage WithLegend(const QImage& map);

} // namespace rozo::cli
