// rozo over 1,000 files in one run, as a script runs it (one process for all the files, started
// afresh for each run), against a bare loop in this process that does the least the same job
// needs: for `info --json`, read each level and uncompress its two chunks; for `set`, read each
// savegame and write it back through a temporary file, fsync and rename.
//
// Other programs building on the same machine stretch the clock unevenly, so the repetitions
// of the four benchmarks run interleaved in random order, and the processor time each side
// used (rozo's from its own usage, the loop's from this process's) is compared as well.
#include "../level/RatioReporter.h"
#include "LevelFixture.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

extern char** environ;

namespace {

constexpr int kFiles = 1000;
constexpr std::size_t kSavegameSize = 7743;

struct Folder {
    std::filesystem::path path;
    std::vector<std::string> levels, savegames;

    Folder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "rozo-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        path = pattern;
        for (int i = 0; i < kFiles; ++i) {
            // About 64 KiB: a 96 KiB chunk 1 and a 32 KiB chunk 3 that compress about 2 : 1,
            // and a 32 x 32 grid.
            rozo::test::LevelFields fields;
            fields.chunk1 = rozo::test::TextureLike(96 << 10, std::uint32_t(i + 1));
            fields.chunk3 = rozo::test::TextureLike(32 << 10, std::uint32_t(i + 7919));
            fields.sizeA = fields.sizeB = 32;
            fields.x = std::uint32_t(i) * 1024;
            fields.grid = rozo::test::Grid(32, 32);
            levels.push_back("level" + std::to_string(i) + ".vlx");
            write(levels.back(), rozo::test::BuildLevel(fields).bytes);

            std::vector<std::uint8_t> save(kSavegameSize);
            for (std::size_t k = 0; k < save.size(); ++k)
                save[k] = std::uint8_t(k * 13 + i);
            save[404] = 3;
            save[405] = 0;
            savegames.push_back("savegame." + std::to_string(i));
            write(savegames.back(), save);
        }
    }
    ~Folder() { std::filesystem::remove_all(path); }

    void write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        const int fd = ::open((path / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size()))
            std::abort();
        ::close(fd);
    }
    std::uint64_t levelBytes() const {
        std::uint64_t total = 0;
        for (const auto& l : levels)
            total += std::filesystem::file_size(path / l);
        return total;
    }
};

Folder& Files() {
    static Folder folder;
    return folder;
}

// Processor seconds (user and system) of each run of each benchmark.
std::map<std::string, std::vector<double>>& CpuSeconds() {
    static std::map<std::string, std::vector<double>> seconds;
    return seconds;
}

double Seconds(const timeval& t) {
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

double OwnCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

// Runs rozo once with `args` in the folder, its output thrown away; aborts when it fails.
// Returns the processor seconds it used.
double Rozo(std::vector<std::string> args) {
    args.insert(args.begin(), ROZO_PROGRAM);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, Files().path.c_str());
    pid_t child = -1;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) std::abort();
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
    return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    struct stat info {};
    ::fstat(fd, &info);
    std::vector<std::uint8_t> bytes(std::size_t(info.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got <= 0) break;
        done += std::size_t(got);
    }
    ::close(fd);
    return bytes;
}

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}

void RozoInfoJson(benchmark::State& state) {
    std::vector<std::string> args = {"info", "--json"};
    args.insert(args.end(), Files().levels.begin(), Files().levels.end());
    for (auto _ : state)
        CpuSeconds()["RozoInfoJson"].push_back(Rozo(args));
    state.counters["files/s"] =
        benchmark::Counter(kFiles, benchmark::Counter::kIsIterationInvariantRate);
}

void BareReadAndUncompress(benchmark::State& state) {
    for (auto _ : state) {
        const double cpu = OwnCpuSeconds();
        for (const std::string& name : Files().levels) {
            const std::vector<std::uint8_t> bytes = ReadAll(Files().path / name);
            std::size_t at = 10;
            for (int chunk = 1; chunk <= 3; ++chunk) {
                const std::uint32_t u = U32(bytes, at), c = U32(bytes, at + 4);
                if (chunk != 2) {
                    std::vector<std::uint8_t> cells(u);
                    uLongf length = u;
                    uncompress(cells.data(), &length, bytes.data() + at + 8, c);
                    benchmark::DoNotOptimize(cells.data());
                }
                at += 8 + c;
            }
        }
        CpuSeconds()["BareReadAndUncompress"].push_back(OwnCpuSeconds() - cpu);
    }
    state.counters["files/s"] =
        benchmark::Counter(kFiles, benchmark::Counter::kIsIterationInvariantRate);
}

void RozoSetSmall(benchmark::State& state) {
    for (auto _ : state) {
        // Every run changes every file: the count goes between 10 and 11.
        const bool atTen = ReadAll(Files().path / Files().savegames[0])[404] == 10;
        std::vector<std::string> args = {"set", "--small", atTen ? "11" : "10"};
        args.insert(args.end(), Files().savegames.begin(), Files().savegames.end());
        CpuSeconds()["RozoSetSmall"].push_back(Rozo(args));
    }
    state.counters["files/s"] =
        benchmark::Counter(kFiles, benchmark::Counter::kIsIterationInvariantRate);
}

void BareReadWriteBack(benchmark::State& state) {
    for (auto _ : state) {
        const double cpu = OwnCpuSeconds();
        for (const std::string& name : Files().savegames) {
            const std::filesystem::path path = Files().path / name;
            std::vector<std::uint8_t> bytes = ReadAll(path);
            bytes[404] ^= 1;
            const std::string temp = path.string() + ".tmp";
            const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (::write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size())) std::abort();
            ::fsync(fd);
            ::close(fd);
            ::rename(temp.c_str(), path.c_str());
        }
        CpuSeconds()["BareReadWriteBack"].push_back(OwnCpuSeconds() - cpu);
    }
    state.counters["files/s"] =
        benchmark::Counter(kFiles, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(RozoInfoJson)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BareReadAndUncompress)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RozoSetSmall)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BareReadWriteBack)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void PrintCpuRatio(const std::string& measured, const std::string& baseline) {
    const double m = Median(CpuSeconds()[measured]), b = Median(CpuSeconds()[baseline]);
    if (m > 0 && b > 0)
        std::printf("processor time %s / %s: %.3f (%.0f ms / %.0f ms, medians)\n", measured.c_str(),
                    baseline.c_str(), m / b, m * 1000, b * 1000);
}

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    // Repetitions of all four run in random order, unless the command line says otherwise.
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string repetitions = "--benchmark_repetitions=6";
    args.insert(args.begin() + 1, {interleave.data(), repetitions.data()});
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    std::printf("%d levels, %.1f KiB each on average, and %d savegames in %s\n", kFiles,
                double(Files().levelBytes()) / kFiles / 1024, kFiles, Files().path.c_str());
    rozo::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("RozoInfoJson", "BareReadAndUncompress", 1.3);
    reporter.printRatio("RozoSetSmall", "BareReadWriteBack", 1.5);
    PrintCpuRatio("RozoInfoJson", "BareReadAndUncompress");
    PrintCpuRatio("RozoSetSmall", "BareReadWriteBack");
    benchmark::Shutdown();
    return 0;
}
