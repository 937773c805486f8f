// Opening a 16 MiB level whose chunks hold texture-like data, against the least any reader must
// do: read the file and inflate its two chunks in one uncompress call each. The same bare work
// with the chunks inflated in the reader's slices shows what slicing alone costs.
//
// Both sides are measured twice: in this process, where the allocator may hand back pages
// already mapped, and as a user opens a level, once per fresh process (this program started
// again with --once), where every buffer's pages are faulted in anew. A fresh process times its
// own open and reports it, so that starting the process is left out on both sides.
#include "LevelFixture.h"
#include "RatioReporter.h"
#include "Ruruzevuv.h"
#include "SlicedInflate.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

extern char** environ;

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

    // An existing level at `existing`, whose layout the caller fills in.
    explicit BigLevel(std::string existing) : path(std::move(existing)), owned(false) {}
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
    ~BigLevel() {
        if (owned) std::remove(path.c_str());
    }
    bool owned = true;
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

// Reads the whole file, as the bare readers below do; null when it cannot.
std::unique_ptr<std::uint8_t[]> ReadBare(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return nullptr;
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[size]);
    if (std::fread(bytes.get(), 1, size, file) != std::size_t(size)) bytes.reset();
    std::fclose(file);
    return bytes;
}

// The least any reader must do: read the file, inflate both chunks in one call each.
bool BareOpen(const BigLevel& level) {
    std::unique_ptr<std::uint8_t[]> bytes = ReadBare(level.path);
    if (!bytes) return false;
    std::unique_ptr<std::uint8_t[]> one(new std::uint8_t[level.u1]);
    std::unique_ptr<std::uint8_t[]> three(new std::uint8_t[level.u3]);
    uLongf length1 = level.u1, length3 = level.u3;
    const bool ok = uncompress(one.get(), &length1, bytes.get() + level.data1, level.c1) == Z_OK &&
                    uncompress(three.get(), &length3, bytes.get() + level.data3, level.c3) == Z_OK;
    benchmark::DoNotOptimize(three.get());
    return ok;
}

void BareReadAndInflate(benchmark::State& state) {
    const BigLevel& level = Level();
    for (auto _ : state)
        if (!BareOpen(level)) state.SkipWithError("read");
}
BENCHMARK(BareReadAndInflate)->Unit(benchmark::kMillisecond)->UseRealTime();

void BareReadAndSlicedInflate(benchmark::State& state) {
    const BigLevel& level = Level();
    NullView view;
    for (auto _ : state) {
        std::unique_ptr<std::uint8_t[]> bytes = ReadBare(level.path);
        if (!bytes) state.SkipWithError("read");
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

// --- One open in a fresh process ----------------------------------------------------------

// What a fresh process is told: which side to run, and the level's layout.
std::vector<std::string> OnceArguments(const char* side, const BigLevel& level) {
    return {"--once",
            side,
            level.path,
            std::to_string(level.u1),
            std::to_string(level.c1),
            std::to_string(level.u3),
            std::to_string(level.c3),
            std::to_string(level.data1),
            std::to_string(level.data3)};
}

// The processor time this process has used, in seconds.
double ProcessSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec * 1e-9;
}

// Runs in the fresh process: opens the level once and prints how long it took, in seconds of
// the clock and of processor time.
int OpenOnce(char** argv) {
    BigLevel level(argv[2]);
    level.u1 = std::uint32_t(std::stoul(argv[3]));
    level.c1 = std::uint32_t(std::stoul(argv[4]));
    level.u3 = std::uint32_t(std::stoul(argv[5]));
    level.c3 = std::uint32_t(std::stoul(argv[6]));
    level.data1 = std::stoull(argv[7]);
    level.data3 = std::stoull(argv[8]);
    const bool reader = std::strcmp(argv[1], "reader") == 0;
    const auto start = std::chrono::steady_clock::now();
    const double startCpu = ProcessSeconds();
    bool ok = true;
    if (reader) {
        NullView view;
        rozo::LevelRecord record = rozo::Ruruzevuv().ReadLevelFile(level.path, view);
        benchmark::DoNotOptimize(record.Chunk3Cells.bytes());
        ok = !record.GivenUp && view.lines > 0;
    } else {
        ok = BareOpen(level);
    }
    const double cpu = ProcessSeconds() - startCpu;
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%.9f %.9f\n", took.count(), cpu);
    return ok ? 0 : 1;
}

struct OpenTimes {
    double wall = -1, cpu = -1;
};

// Starts this program again for one open of `side`; the times it reports, negative on failure.
OpenTimes OpenInFreshProcess(const char* side, const BigLevel& level) {
    std::vector<std::string> arguments = OnceArguments(side, level);
    arguments.insert(arguments.begin(), "/proc/self/exe");
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    int out[2];
    if (::pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t child = -1;
    const int spawned =
        posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string reply;
    char buffer[64];
    for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) > 0;)
        reply.append(buffer, std::size_t(got));
    ::close(out[0]);
    if (spawned != 0) return {};
    int status = 0;
    ::waitpid(child, &status, 0);
    OpenTimes times;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        std::sscanf(reply.c_str(), "%lf %lf", &times.wall, &times.cpu) != 2)
        return {};
    return times;
}

// Processor times of every fresh open, by side, for their medians.
std::map<std::string, std::vector<double>>& FreshCpuTimes() {
    static std::map<std::string, std::vector<double>> times;
    return times;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

void FreshProcess(benchmark::State& state, const char* side) {
    const BigLevel& level = Level();
    for (auto _ : state) {
        const OpenTimes times = OpenInFreshProcess(side, level);
        if (times.wall < 0) {
            state.SkipWithError("the fresh process failed");
            break;
        }
        state.SetIterationTime(times.wall);
        FreshCpuTimes()[side].push_back(times.cpu);
    }
}

void FreshProcessReadLevelFile(benchmark::State& state) {
    FreshProcess(state, "reader");
}
BENCHMARK(FreshProcessReadLevelFile)->Unit(benchmark::kMillisecond)->UseManualTime();

void FreshProcessBareReadAndInflate(benchmark::State& state) {
    FreshProcess(state, "bare");
}
BENCHMARK(FreshProcessBareReadAndInflate)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char** argv) {
    if (argc == 10 && std::strcmp(argv[1], "--once") == 0) return OpenOnce(argv + 1);
    benchmark::Initialize(&argc, argv);
    Level();
    rozo::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const bool cpu : {false, true}) {
        reporter.printRatio("ReadLevelFile", "BareReadAndInflate", 1.05, cpu);
        reporter.printRatio("BareReadAndSlicedInflate", "BareReadAndInflate", 1.05, cpu);
    }
    reporter.printRatio("FreshProcessReadLevelFile", "FreshProcessBareReadAndInflate", 1.05);
    const double bareCpu = Median(FreshCpuTimes()["bare"]);
    if (bareCpu > 0)
        std::printf("ratio FreshProcessReadLevelFile / FreshProcessBareReadAndInflate in processor "
                    "time (medians of every open, %.1f / %.1f ms): %.3f (target <= 1.05)\n",
                    1e3 * Median(FreshCpuTimes()["reader"]), 1e3 * bareCpu,
                    Median(FreshCpuTimes()["reader"]) / bareCpu);
    benchmark::Shutdown();
}
