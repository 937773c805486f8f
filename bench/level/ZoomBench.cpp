// One zoom step on a 256 x 256 sector map in the real viewer (offscreen, 1280 x 1000): the key
// press and the repaint of the whole map view that answers it. The steps sweep from the whole
// room fitting the view up to 40 pixels per sector and back. Target: <= 50 ms a step.
#include "LevEdit.h"
#include "LevelFixture.h"
#include "Ruruzevuv.h"

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>

namespace {

constexpr int kSide = 256;

void ZoomStep256(benchmark::State& state) {
    rozo::test::LevelFields fields;
    fields.sizeA = kSide;
    fields.sizeB = kSide;
    fields.grid = rozo::test::Grid(
        kSide, kSide, [](int i, int j) { return std::uint8_t((i * 7 + j) % 13 ? 0x81 : 0x40); });
    rozo::LevEdit viewer([] { return true; });
    viewer.resize(1280, 1000);
    viewer.show();
    rozo::Ruruzevuv().ReadLevelBytes(rozo::test::BuildLevel(fields).bytes, viewer);
    QApplication::processEvents();
    rozo::MapView* view = viewer.mapView();

    bool in = true;
    double slowest = 0;
    for (auto _ : state) {
        if (view->zoom() >= rozo::MapView::kMaxZoom) in = false;
        if (view->zoom() <= view->minZoom()) in = true;
        const auto start = std::chrono::steady_clock::now();
        QKeyEvent press(QEvent::KeyPress, in ? Qt::Key_Plus : Qt::Key_Minus, Qt::ControlModifier);
        QApplication::sendEvent(view, &press);
        view->viewport()->repaint();
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        slowest = std::max(slowest, took.count());
    }
    state.counters["slowest_ms"] = slowest;
    state.counters["view_px"] = double(view->viewport()->width()) * view->viewport()->height();
}
BENCHMARK(ZoomStep256)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("target: a zoom step answers within 50 ms (see slowest_ms)\n");
    benchmark::Shutdown();
}
