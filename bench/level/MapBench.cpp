// The 256 x 256 sector map drawn on the real level viewer (offscreen, shown large enough to hold
// the whole map, with its yield after every row, in which the viewer paints the row that came in
// on screen), against a bare QPainter loop drawing the same four lines per cell into a QImage.
#include "LevEdit.h"
#include "LevelFixture.h"
#include "RatioReporter.h"
#include "SectorMap.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>
#include <memory>

namespace {

constexpr int kSide = 256;

const std::vector<std::uint8_t>& Grid() {
    static const std::vector<std::uint8_t> grid = rozo::test::Grid(
        kSide, kSide, [](int i, int j) { return std::uint8_t((i * 7 + j) % 13 ? 0x81 : 0x40); });
    return grid;
}

void ViewerMap(benchmark::State& state) {
    const rozo::SharedBytes bytes = std::make_shared<const std::vector<std::uint8_t>>(Grid());
    long painted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto viewer = std::make_unique<rozo::LevEdit>([] { return true; });
        viewer->resize(10 * kSide + 40, 10 * kSide + 400); // the whole map on screen
        viewer->show();
        QApplication::processEvents();
        state.ResumeTiming();
        rozo::DrawSectorMap(bytes, 0, kSide, kSide, *viewer);
        state.PauseTiming();
        // The map as shown ends with its last square.
        const QImage shown = viewer->mapView()->viewport()->grab().toImage();
        painted += shown.pixelColor(10 * kSide + 9, 10 * kSide + 9) == QColor(128, 128, 128);
        viewer.reset();
        state.ResumeTiming();
    }
    state.counters["last_square_painted"] = double(painted) / double(state.iterations());
}
BENCHMARK(ViewerMap)->Unit(benchmark::kMillisecond)->UseRealTime();

void BarePainterLoop(benchmark::State& state) {
    const std::vector<std::uint8_t>& grid = Grid();
    for (auto _ : state) {
        QImage image(10 * kSide + 10, 60 + 10 * kSide, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        QRgb pen = 0;
        std::size_t marker = 5;
        for (int i = 1; i <= kSide; ++i)
            for (int j = 1; j <= kSide; ++j, marker += 8) {
                const bool edge = i == 1 || i == kSide || j == 1 || j == kSide;
                const QRgb colour = grid[marker] != 0x81 ? qRgb(0, 200, 200)
                                    : edge               ? qRgb(128, 128, 128)
                                                         : qRgb(0, 200, 0);
                if (colour != pen) painter.setPen(QColor(pen = colour));
                const int x = 10 * j, y = 50 + 10 * i;
                painter.drawLine(x, y, x + 9, y);
                painter.drawLine(x + 9, y, x + 9, y + 9);
                painter.drawLine(x + 9, y + 9, x, y + 9);
                painter.drawLine(x, y + 9, x, y);
            }
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BarePainterLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    rozo::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("ViewerMap", "BarePainterLoop", 2.0);
    benchmark::Shutdown();
}
