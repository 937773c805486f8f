// Opening a 16 MiB level whose chunks hold texture-like data, against the least any reader must
// do: read the file and inflate its two chunks in one uncompress call each. The same bare work
// with the chunks inflated in the reader's slices shows what slicing alone costs.
#include "LevelFixture.h"
#include "RatioReporter.h"
#include "Ruruzevuv.h"
#include "SlicedInflate.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>
#include <zlib.h>

namespace {

class NullView : public rozo::RoomView {
  public:
    void setLabel(const std::string&, const std::string&) override {}
    void Line(int, int, int, int, rozo::Colour) override { ++lines; }
    bool Yield() override { return true; }
    long lines = 0;
};

struct BigLevel {
    std::string path;
    std::uint32_t u1, c1, u3, c3;
    std::uint64_t data1, data3;

    BigLevel() {
        path = (std::filesystem::temp_directory_path() /
                ("rozo-bench-level-" + std::to_string(::getpid()) + ".vlx"))
                   .string();
        rozo::test::LevelFields fields;
        fields.chunk1 = rozo::test::TextureLike(20u << 20, 1);
        fields.chunk3 = rozo::test::TextureLike(13u << 20, 2);
        fields.chunk2 = rozo::test::TextureLike(1u << 19, 3);
        fields.sizeA = 20;
        fields.sizeB = 20;
        const rozo::test::Level level = rozo::test::BuildLevel(fields);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(level.bytes.data()), level.bytes.size());
        u1 = fields.chunk1.size();
        u3 = fields.chunk3.size();
        c1 = rozo::test::Compress(fields.chunk1).size();
        c3 = rozo::test::Compress(fields.chunk3).size();
        data1 = 18;
        data3 = 18 + c1 + 8 + fields.chunk2.size() + 8;
        std::printf("level file: %.1f MiB, chunks inflate to %.1f MiB\n",
                    level.bytes.size() / 1048576.0, (u1 + u3) / 1048576.0);
    }
    ~BigLevel() { std::remove(path.c_str()); }
};

BigLevel& Level() {
    static BigLevel level;
    return level;
}

void ReadLevelFile(benchmark::State& state) {
    const BigLevel& level = Level();
    for (auto _ : state) {
        NullView view;
        rozo::LevelRecord record = rozo::Ruruzevuv().ReadLevelFile(level.path, view);
        benchmark::DoNotOptimize(record.Chunk3Cells.bytes());
    }
}
BENCHMARK(ReadLevelFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reads the whole file, as the bare readers below do.
std::unique_ptr<std::uint8_t[]> ReadBare(const std::string& path, benchmark::State& state) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[size]);
    if (std::fread(bytes.get(), 1, size, file) != std::size_t(size)) state.SkipWithError("read");
    std::fclose(file);
    return bytes;
}

void BareReadAndInflate(benchmark::State& state) {
    const BigLevel& level = Level();
    for (auto _ : state) {
        std::unique_ptr<std::uint8_t[]> bytes = ReadBare(level.path, state);
        std::unique_ptr<std::uint8_t[]> one(new std::uint8_t[level.u1]);
        std::unique_ptr<std::uint8_t[]> three(new std::uint8_t[level.u3]);
        uLongf length1 = level.u1, length3 = level.u3;
        uncompress(one.get(), &length1, bytes.get() + level.data1, level.c1);
        uncompress(three.get(), &length3, bytes.get() + level.data3, level.c3);
        benchmark::DoNotOptimize(three.get());
    }
}
BENCHMARK(BareReadAndInflate)->Unit(benchmark::kMillisecond)->UseRealTime();

void BareReadAndSlicedInflate(benchmark::State& state) {
    const BigLevel& level = Level();
    NullView view;
    for (auto _ : state) {
        std::unique_ptr<std::uint8_t[]> bytes = ReadBare(level.path, state);
        std::unique_ptr<std::uint8_t[]> one(new std::uint8_t[level.u1]);
        std::unique_ptr<std::uint8_t[]> three(new std::uint8_t[level.u3]);
        const std::uint64_t total = std::uint64_t(level.u1) + level.u3;
        rozo::InflateInSlices(bytes.get() + level.data1, level.c1, one.get(), level.u1,
                              rozo::kInflateSlice,
                              [&](std::uint64_t done) { return view.Progress(done, total); });
        rozo::InflateInSlices(
            bytes.get() + level.data3, level.c3, three.get(), level.u3, rozo::kInflateSlice,
            [&](std::uint64_t done) { return view.Progress(level.u1 + done, total); });
        benchmark::DoNotOptimize(three.get());
    }
}
BENCHMARK(BareReadAndSlicedInflate)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Level();
    rozo::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const bool cpu : {false, true}) {
        reporter.printRatio("ReadLevelFile", "BareReadAndInflate", 1.05, cpu);
        reporter.printRatio("BareReadAndSlicedInflate", "BareReadAndInflate", 1.05, cpu);
    }
    benchmark::Shutdown();
}
