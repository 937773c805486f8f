// How long the window's events would wait while a hostile level is opened: a 1 MB level whose
// chunk 1 inflates to 1 GiB of zeros, and a 4 MB level whose chunk 1 is made of blocks of 64
// bytes each (block headers cost time but yield little). The view takes the time wherever the
// viewer lets pending events run (each Progress and Yield); the longest gap between two such
// moments, or between the start or the end of the load and the nearest of them, is the longest
// pause. No event loop runs: the gaps are the reader's own work, to which the viewer adds one
// processEvents call (about a microsecond on an empty queue).
#include "LevelFixture.h"
#include "Ruruzevuv.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>
#include <time.h>
#include <unistd.h>
#include <zlib.h>

namespace {

using Clock = std::chrono::steady_clock;

// The processor time this thread has used, which other programs on a busy machine do not stretch.
double ThreadSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec * 1e-9;
}

class TimingView : public rozo::RoomView {
  public:
    Clock::time_point last = Clock::now();
    Clock::duration longest{};
    double lastCpu = ThreadSeconds(), longestCpu = 0;
    long moments = 0;

    void mark() {
        const Clock::time_point now = Clock::now();
        longest = std::max(longest, now - last);
        last = now;
        const double cpu = ThreadSeconds();
        longestCpu = std::max(longestCpu, cpu - lastCpu);
        lastCpu = cpu;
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

// A zlib stream of `count` bytes that `fill` writes into a 1 MiB buffer, a block ended after
// every `block` bytes (0: as zlib chooses), made without holding the whole input.
std::vector<std::uint8_t> Deflate(std::uint64_t count, int strategy, std::size_t block,
                                  const std::function<void(std::vector<std::uint8_t>&)>& fill) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15, 9, strategy) != Z_OK)
        throw std::runtime_error("deflateInit2");
    std::vector<std::uint8_t> input(1u << 20), out, buffer(1u << 16);
    std::uint64_t left = count;
    std::size_t used = input.size();
    int result = Z_OK;
    do {
        if (stream.avail_in == 0 && left > 0) {
            if (used == input.size()) {
                fill(input);
                used = 0;
            }
            std::uint64_t step = std::min<std::uint64_t>(left, input.size() - used);
            if (block) step = std::min<std::uint64_t>(step, block);
            stream.next_in = input.data() + used;
            stream.avail_in = uInt(step);
            used += step;
            left -= step;
        }
        stream.next_out = buffer.data();
        stream.avail_out = uInt(buffer.size());
        const int flush = left == 0 && stream.avail_in == 0 ? Z_FINISH
                          : block                           ? Z_BLOCK
                                                            : Z_NO_FLUSH;
        result = deflate(&stream, flush);
        out.insert(out.end(), buffer.data(), stream.next_out);
    } while (result != Z_STREAM_END);
    deflateEnd(&stream);
    return out;
}

struct HostileLevel {
    std::string path;
    std::uint64_t inflated;

    HostileLevel(const char* name, std::uint64_t count, std::vector<std::uint8_t> stream)
        : inflated(count) {
        path = (std::filesystem::temp_directory_path() /
                ("rozo-bench-" + std::string(name) + "-" + std::to_string(::getpid()) + ".vlx"))
                   .string();
        rozo::test::LevelFields fields;
        fields.chunk1Raw = std::move(stream);
        fields.u1 = std::uint32_t(count);
        const rozo::test::Level level = rozo::test::BuildLevel(fields);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(level.bytes.data()), level.bytes.size());
        std::printf("%s level: %.2f MB, chunk 1 inflates to %.0f MiB\n", name,
                    level.bytes.size() / 1e6, count / 1048576.0);
    }
    ~HostileLevel() { std::remove(path.c_str()); }
};

const HostileLevel& Zeros() {
    static const HostileLevel level(
        "zeros", std::uint64_t(1) << 30,
        Deflate(std::uint64_t(1) << 30, Z_DEFAULT_STRATEGY, 0, [](std::vector<std::uint8_t>&) {}));
    return level;
}

const HostileLevel& SmallBlocks() {
    // Bytes of a skewed spread, coded with a tree of their own every 64 bytes.
    constexpr std::uint64_t kCount = 6u << 20;
    static const HostileLevel level(
        "small-blocks", kCount, Deflate(kCount, Z_HUFFMAN_ONLY, 64, [](auto& input) {
            std::uint32_t state = 1;
            for (std::uint8_t& byte : input) {
                state = state * 1103515245u + 12345u;
                byte = std::uint8_t("aaaaabbbcdefghij"[(state >> 16) % 16] + (state >> 28));
            }
        }));
    return level;
}

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Milliseconds, by level, over all runs: of the clock, and of this thread's processor time.
std::map<std::string, double> longestPause, longestCpuPause;
double longestRelease = 0;

void OpenHostileLevel(benchmark::State& state, const HostileLevel& (*which)(), const char* name) {
    const HostileLevel& level = which();
    double pause = 0, cpuPause = 0, release = 0;
    long moments = 0;
    for (auto _ : state) {
        TimingView view;
        {
            rozo::LevelRecord record = rozo::Ruruzevuv().ReadLevelFile(level.path, view);
            view.mark(); // the load is over: the event loop runs again
            benchmark::DoNotOptimize(record.Chunk1Cells.bytes());
            // Giving the memory back when the viewer lets the record go.
            const Clock::time_point kept = Clock::now();
            record = rozo::LevelRecord();
            release = std::max(release, Milliseconds(Clock::now() - kept));
        }
        pause = std::max(pause, Milliseconds(view.longest));
        cpuPause = std::max(cpuPause, 1e3 * view.longestCpu);
        moments = view.moments;
    }
    state.counters["longest_pause_ms"] = pause;
    state.counters["longest_cpu_pause_ms"] = cpuPause;
    state.counters["release_ms"] = release;
    state.counters["event_moments"] = double(moments);
    longestPause[name] = std::max(longestPause[name], pause);
    longestCpuPause[name] = std::max(longestCpuPause[name], cpuPause);
    if (which == &Zeros) longestRelease = std::max(longestRelease, release);
}
BENCHMARK_CAPTURE(OpenHostileLevel, Zeros, &Zeros, "zeros")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(OpenHostileLevel, SmallBlocks, &SmallBlocks, "small blocks")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Zeros();
    SmallBlocks();
    std::fflush(stdout);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("longest pause of the event loop while 1 GiB of zeros inflates: %.1f ms "
                "(target <= 100; %.1f ms of processor time)\n",
                longestPause["zeros"], longestCpuPause["zeros"]);
    std::printf("longest pause while a level of 64-byte blocks inflates: %.1f ms (%.1f ms of "
                "processor time)\n",
                longestPause["small blocks"], longestCpuPause["small blocks"]);
    std::printf("giving the 1 GiB record back: %.1f ms\n", longestRelease);
    benchmark::Shutdown();
}
