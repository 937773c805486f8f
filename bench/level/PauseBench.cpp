// How long the window's events would wait while a 1 MB level whose chunk 1 inflates to 1 GiB of
// zeros is opened. The view takes the time wherever the viewer lets pending events run (each
// Progress and Yield); the longest gap between two such moments, or between the start or the end
// of the load and the nearest of them, is the longest pause. No event loop runs: the gaps are
// the reader's own work, to which the viewer adds one processEvents call (about a microsecond
// on an empty queue).
#include "LevelFixture.h"
#include "Ruruzevuv.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>
#include <zlib.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint64_t kInflated = std::uint64_t(1) << 30;

class TimingView : public rozo::RoomView {
  public:
    Clock::time_point last = Clock::now();
    Clock::duration longest{};
    long moments = 0;

    void mark() {
        const Clock::time_point now = Clock::now();
        longest = std::max(longest, now - last);
        last = now;
        ++moments;
    }
    void setLabel(const std::string&, const std::string&) override {}
    void Line(int, int, int, int, rozo::Colour) override {}
    bool Yield() override {
        mark();
        return true;
    }
    bool Progress(std::uint64_t, std::uint64_t) override {
        mark();
        return true;
    }
};

// A zlib stream of `count` zero bytes, made without holding them.
std::vector<std::uint8_t> CompressedZeros(std::uint64_t count) {
    z_stream stream{};
    if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK) throw std::runtime_error("deflateInit");
    const std::vector<std::uint8_t> zeros(1u << 20, 0);
    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> buffer(1u << 16);
    std::uint64_t left = count;
    int result = Z_OK;
    do {
        if (stream.avail_in == 0 && left > 0) {
            stream.next_in = const_cast<Bytef*>(zeros.data());
            stream.avail_in = uInt(std::min<std::uint64_t>(left, zeros.size()));
            left -= stream.avail_in;
        }
        stream.next_out = buffer.data();
        stream.avail_out = uInt(buffer.size());
        result = deflate(&stream, left == 0 ? Z_FINISH : Z_NO_FLUSH);
        out.insert(out.end(), buffer.data(), stream.next_out);
    } while (result != Z_STREAM_END);
    deflateEnd(&stream);
    return out;
}

struct ZeroLevel {
    std::string path;

    ZeroLevel() {
        path = (std::filesystem::temp_directory_path() /
                ("rozo-bench-zeros-" + std::to_string(::getpid()) + ".vlx"))
                   .string();
        rozo::test::LevelFields fields;
        fields.chunk1Raw = CompressedZeros(kInflated);
        fields.u1 = std::uint32_t(kInflated);
        const rozo::test::Level level = rozo::test::BuildLevel(fields);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(level.bytes.data()), level.bytes.size());
        std::printf("level file: %.2f MB, chunk 1 inflates to %.0f MiB\n", level.bytes.size() / 1e6,
                    kInflated / 1048576.0);
    }
    ~ZeroLevel() { std::remove(path.c_str()); }
};

ZeroLevel& Level() {
    static ZeroLevel level;
    return level;
}

double longestPause = 0, longestRelease = 0; // milliseconds, over all runs

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void OpenGibibyteLevel(benchmark::State& state) {
    const ZeroLevel& level = Level();
    double pause = 0, release = 0;
    long moments = 0;
    for (auto _ : state) {
        TimingView view;
        {
            rozo::LevelRecord record = rozo::Ruruzevuv().ReadLevelFile(level.path, view);
            view.mark(); // the load is over: the event loop runs again
            benchmark::DoNotOptimize(record.Chunk1Cells.bytes());
            // Giving the gibibyte back when the viewer lets the record go.
            const Clock::time_point kept = Clock::now();
            record = rozo::LevelRecord();
            release = std::max(release, Milliseconds(Clock::now() - kept));
        }
        pause = std::max(pause, Milliseconds(view.longest));
        moments = view.moments;
    }
    state.counters["longest_pause_ms"] = pause;
    state.counters["release_ms"] = release;
    state.counters["event_moments"] = double(moments);
    longestPause = std::max(longestPause, pause);
    longestRelease = std::max(longestRelease, release);
}
BENCHMARK(OpenGibibyteLevel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Level();
    std::fflush(stdout);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("longest pause of the event loop while 1 GiB inflates: %.1f ms (target <= 100)\n",
                longestPause);
    std::printf("giving the 1 GiB record back: %.1f ms\n", longestRelease);
    benchmark::Shutdown();
}
