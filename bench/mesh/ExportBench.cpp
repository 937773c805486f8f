// SaveTOVtxt of 1,000,000 triangles and 1,000,000 rectangles against a bare loop that formats
// the same numbers (floor(c x 1024) of the same coordinates, held in a plain array) with
// std::to_chars into one buffer and writes it with one write, in the same run. Counter "ratio" is
// time(SaveTOVtxt) / time(bare loop); the target is 1.5 or less. "ratio_synced" compares with the
// bare loop followed by the same fsyncs as SaveTOVtxt's (the file, then its folder); the target
// for it is 1.10 or less.

#include "Qor3D_Mesh.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using namespace rozo::mesh;

namespace {

constexpr int kTriangles = 1'000'000;
constexpr int kRectangles = 1'000'000;
constexpr int kVertices = 200'000;

struct Fixture {
    Qor3D_Mesh mesh;
    // The corner coordinates in file order and the texture IDs, as plain arrays.
    std::vector<float> triangleCoords, rectangleCoords;
    std::vector<std::int32_t> triangleTextures, rectangleTextures;
    std::filesystem::path folder;

    Fixture() {
        std::uint32_t seed = 12345;
        const auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
        // Coordinates within +-2000 in steps of 1/4096: up to 7 digits in the file.
        for (int i = 0; i < kVertices; ++i)
            mesh.AddVertex((static_cast<int>(next() >> 8) % 16'384'000) / 4096.0 - 2000,
                           (static_cast<int>(next() >> 8) % 16'384'000) / 4096.0 - 2000,
                           (static_cast<int>(next() >> 8) % 16'384'000) / 4096.0 - 2000);
        const auto vertex = [&] { return static_cast<std::int32_t>(next() % kVertices) + 1; };
        for (int i = 0; i < kTriangles; ++i)
            mesh.AddTriangle({vertex(), vertex(), vertex()},
                             static_cast<std::int32_t>(next() % 64));
        for (int i = 0; i < kRectangles; ++i)
            mesh.AddRectangle({vertex(), vertex(), vertex(), vertex()},
                              static_cast<std::int32_t>(next() % 64));
        collect(triangleCoords, triangleTextures, 3, [&](int i) { return mesh.GetTriangle(i); });
        collect(rectangleCoords, rectangleTextures, 4, [&](int i) { return mesh.GetRectangle(i); });

        std::string pattern =
            (std::filesystem::temp_directory_path() / "mesh-export-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        folder = pattern;
    }
    ~Fixture() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    template <class Get>
    static void collect(std::vector<float>& coords, std::vector<std::int32_t>& textures,
                        int corners, Get get) {
        const int n = corners == 3 ? kTriangles : kRectangles;
        coords.reserve(static_cast<std::size_t>(n) * 3 * corners);
        for (int i = 1; i <= n; ++i) {
            const auto p = get(i);
            for (int k = 1; k <= corners; ++k) {
                float x, y, z;
                p->GetVertex(k, x, y, z);
                coords.insert(coords.end(), {x, y, z});
            }
            textures.push_back(p->TextureID);
        }
    }
};

char* numberLine(char* out, std::int32_t n) {
    *out++ = n < 0 ? '-' : ' ';
    out = std::to_chars(out, out + 10, static_cast<std::uint32_t>(n < 0 ? -n : n)).ptr;
    *out++ = ' ';
    *out++ = '\r';
    *out++ = '\n';
    return out;
}

char* text(char* out, std::string_view s) {
    std::copy(s.begin(), s.end(), out);
    return out + s.size();
}

// The number line of a coordinate well inside the plain range, as the benchmark's are.
char* coordinateLine(char* out, float c) {
    const float scaled = c * 1024.0f;
    std::int32_t n = static_cast<std::int32_t>(scaled); // towards zero, then down
    n -= n > scaled;
    return numberLine(out, n);
}

// The bare loop: the same bytes as SaveTOVtxt, formatted into one buffer, written at once.
void bareExport(const Fixture& f, const std::string& path, bool sync) {
    static std::vector<char> buffer(std::size_t{400} << 20);
    char* o = buffer.data();
    o = text(o, "TOVmst\r\n1.2\r\n;Trianles\r\n;-NumTriangles\r\n;-Vertices[3]\r\n;--X\r\n;--Y\r\n"
                ";--Z\r\n;-TextureID\r\n");
    o = numberLine(o, kTriangles);
    std::size_t at = 0;
    for (int i = 1; i <= kTriangles; ++i) {
        o = text(o, ";Triangle  ");
        o = std::to_chars(o, o + 11, i).ptr;
        o = text(o, "\r\n");
        for (int k = 0; k < 9; ++k)
            o = coordinateLine(o, f.triangleCoords[at++]);
        o = numberLine(o, f.triangleTextures[static_cast<std::size_t>(i) - 1]);
    }
    o = text(o, ";Rectangles\r\n;-NumRectangles\r\n;-Vertices[4]\r\n;--X\r\n;--Y\r\n;--Z\r\n"
                ";-TextureID\r\n");
    o = numberLine(o, kRectangles);
    at = 0;
    for (int i = 1; i <= kRectangles; ++i) {
        o = text(o, ";Rectangle  ");
        o = std::to_chars(o, o + 11, i).ptr;
        o = text(o, "\r\n");
        for (int k = 0; k < 12; ++k)
            o = coordinateLine(o, f.rectangleCoords[at++]);
        o = numberLine(o, f.rectangleTextures[static_cast<std::size_t>(i) - 1]);
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    const std::size_t size = static_cast<std::size_t>(o - buffer.data());
    if (fd < 0 || ::write(fd, buffer.data(), size) != static_cast<ssize_t>(size)) std::abort();
    if (sync) ::fsync(fd);
    ::close(fd);
    if (sync) {
        // The folder too, as a save that replaces a file makes the new name durable.
        const int folder =
            ::open(std::filesystem::path(path).parent_path().c_str(), O_RDONLY | O_DIRECTORY);
        ::fsync(folder);
        ::close(folder);
    }
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

double seconds(auto&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_SaveTOVtxtVsBareLoop(benchmark::State& state) {
    static const Fixture f;
    const std::string saved = (f.folder / "saved.txt").string();
    const std::string bare = (f.folder / "bare.txt").string();
    f.mesh.SaveTOVtxt(saved);
    bareExport(f, bare, false);
    if (readFile(saved) != readFile(bare)) {
        state.SkipWithError("the bare loop does not write the same bytes");
        return;
    }
    const auto bytes = std::filesystem::file_size(saved);

    double save = 1e9, plain = 1e9, synced = 1e9;
    for (auto _ : state) {
        const double s = seconds([&] { f.mesh.SaveTOVtxt(saved); });
        const double p = seconds([&] { bareExport(f, bare, false); });
        const double y = seconds([&] { bareExport(f, bare, true); });
        state.SetIterationTime(s);
        save = std::min(save, s), plain = std::min(plain, p), synced = std::min(synced, y);
    }
    state.counters["save_ms"] = save * 1e3;
    state.counters["bare_ms"] = plain * 1e3;
    state.counters["bare_synced_ms"] = synced * 1e3;
    state.counters["ratio"] = save / plain;
    state.counters["ratio_synced"] = save / synced;
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_SaveTOVtxtVsBareLoop)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
