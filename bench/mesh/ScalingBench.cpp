// Growth of the mesh operations with size: each benchmark times its operation on N and on 2N
// primitives (N = 500,000) in the same run and reports "ratio" = time(2N) / time(N), the best of
// the iterations each; linear growth gives about 2, the target is 2.2 or less.

#include "Qor3D_Mesh.h"
#include "RecordingDevice.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include <malloc.h>

using namespace rozo::mesh;

namespace {

constexpr int kN = 500'000;

double seconds(auto&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// n triangles on n + 2 vertices, a strip.
void addStrip(Qor3D_Mesh& mesh, int n) {
    mesh.AddVertex(0, 0, 0);
    mesh.AddVertex(1, 0, 0);
    for (int i = 1; i <= n; ++i) {
        const std::int32_t v = mesh.AddVertex(i * 0.5, (i % 2) * 1.0, 0);
        mesh.AddTriangle({v - 2, v - 1, v}, i % 8);
    }
}

// Times `run(size)` at N and 2N; `run` returns the seconds of the part to measure.
template <class Run> void scaling(benchmark::State& state, Run run) {
    double one = 1e9, two = 1e9;
    for (auto _ : state) {
        // Both sizes start from a heap with its free memory handed back, so that neither runs
        // on pages that the other has already faulted in.
        ::malloc_trim(0);
        const double a = run(kN);
        ::malloc_trim(0);
        const double b = run(2 * kN);
        state.SetIterationTime(a + b);
        one = std::min(one, a), two = std::min(two, b);
    }
    state.counters["N_ms"] = one * 1e3;
    state.counters["2N_ms"] = two * 1e3;
    state.counters["ratio"] = two / one;
}

void BM_AddVertexAddTriangle(benchmark::State& state) {
    scaling(state, [](int n) {
        auto mesh = std::make_unique<Qor3D_Mesh>();
        const double t = seconds([&] { addStrip(*mesh, n); });
        mesh.reset(); // not timed
        return t;
    });
}

void BM_AddMesh(benchmark::State& state) {
    static const auto sources = [] {
        std::array<std::unique_ptr<Qor3D_Mesh>, 2> s;
        for (int i = 0; i < 2; ++i) {
            s[i] = std::make_unique<Qor3D_Mesh>();
            addStrip(*s[i], (i + 1) * kN / 2);
            // Half triangles, half rectangles.
            for (int r = 1; r <= (i + 1) * kN / 2; ++r)
                s[i]->AddRectangle({r, r + 1, r + 2, r}, 1);
        }
        return s;
    }();
    scaling(state, [](int n) {
        const Qor3D_Mesh& source = *sources[n == kN ? 0 : 1];
        auto mesh = std::make_unique<Qor3D_Mesh>();
        const double t = seconds([&] { mesh->AddMesh(source); });
        mesh.reset();
        return t;
    });
}

void BM_Render(benchmark::State& state) {
    // A third lines, a third triangles, a third rectangles.
    static const auto meshes = [] {
        std::array<std::unique_ptr<Qor3D_Mesh>, 2> m;
        for (int i = 0; i < 2; ++i) {
            const int third = (i + 1) * kN / 3;
            m[i] = std::make_unique<Qor3D_Mesh>();
            m[i]->AddTexture(std::make_shared<DirectDrawSurface7>());
            addStrip(*m[i], third);
            for (int k = 1; k <= third; ++k) {
                m[i]->AddLine({k, k + 1}, 1);
                m[i]->AddRectangle({k, k + 1, k + 2, k}, 1);
            }
            RecordingDevice warmUp; // builds the draw-ready vertices once
            warmUp.SetCountOnly(true);
            m[i]->Render(warmUp);
        }
        return m;
    }();
    scaling(state, [](int n) {
        RecordingDevice device;
        device.SetCountOnly(true);
        Qor3D_Mesh& mesh = *meshes[n == kN ? 0 : 1];
        return seconds([&] { mesh.Render(device); });
    });
}

BENCHMARK(BM_AddVertexAddTriangle)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddMesh)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Render)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
