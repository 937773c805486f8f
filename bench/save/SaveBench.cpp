// Savegame-named files far beyond 7,743 bytes: loading reads only the head, and a Save copies the
// rest in blocks at the speed of a bare copy.
#include "RatioReporter.h"
#include "Savegame.h"

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

// The process ID in the name keeps two runs at the same time from sharing a file.
std::string tempName(const char* name) {
    return (std::filesystem::temp_directory_path() /
            (std::string("rozo-bench-") + name + "-" + std::to_string(::getpid())))
        .string();
}

// getrusage reports ru_maxrss in KiB on Linux, so dividing by 1024 gives MiB; it is the peak of
// the whole process so far, so a later benchmark's counter also covers earlier ones.
double peakResidentMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

struct File {
    std::string path;
    File(const char* name, std::uint64_t size, bool sparse) : path(tempName(name)) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<char> block(1 << 20);
        for (std::size_t i = 0; i < block.size(); ++i)
            block[i] = static_cast<char>(i * 31 % 251);
        // A sparse file gets only its first kSavegameSize bytes written; ftruncate then extends it
        // to size with a hole that reads as zeros, so 3 GiB costs little disk.
        if (sparse) {
            (void)!::write(fd, block.data(), rozo::kSavegameSize);
            (void)!::ftruncate(fd, static_cast<off_t>(size));
        } else {
            // Whole 1 MiB blocks are written until size is reached, so size is rounded up to a
            // multiple of 1 MiB; 64 MiB is exactly 64 blocks.
            for (std::uint64_t done = 0; done < size; done += block.size())
                (void)!::write(fd, block.data(), block.size());
        }
        ::close(fd);
    }
    ~File() { std::remove(path.c_str()); }
};

void LoadHugeSavegame(benchmark::State& state) {
    // Static, so the file is built on the first run only and removed at exit.
    static File file("huge", std::uint64_t{3} << 30, true);
    rozo::SavegameModule module;
    for (auto _ : state)
        benchmark::DoNotOptimize(module.LoadSavegame(file.path, {}));
    state.counters["peak_rss_MiB"] = peakResidentMiB();
}

// Shared by SaveLongSavegame and BareCopy, created on the first call.
File& Long() {
    static File file("long", std::uint64_t{64} << 20, false);
    return file;
}

void SaveLongSavegame(benchmark::State& state) {
    rozo::SavegameModule module;
    module.LoadSavegame(Long().path, {});
    for (auto _ : state) {
        // Toggling one bit each iteration means no two saves in a row get the same data.
        module.SaveData[404] ^= 1;
        module.WriteSavegame(Long().path);
    }
    state.counters["peak_rss_MiB"] = peakResidentMiB();
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(64 << 20));
}

// The least any all-or-nothing Save of these bytes does.
void BareCopy(benchmark::State& state) {
    const std::string temp = Long().path + ".tmp";
    std::vector<char> block(1 << 20);
    for (auto _ : state) {
        // The copy is renamed over the source, so the next iteration reads a file with the same
        // bytes.
        const int in = ::open(Long().path.c_str(), O_RDONLY);
        const int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ssize_t got;
        while ((got = ::read(in, block.data(), block.size())) > 0)
            (void)!::write(out, block.data(), static_cast<std::size_t>(got));
        ::fsync(out);
        ::close(out);
        ::close(in);
        ::rename(temp.c_str(), Long().path.c_str());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(64 << 20));
}

BENCHMARK(LoadHugeSavegame)->Unit(benchmark::kMicrosecond);
// With five repetitions, RatioReporter uses the median of each.
BENCHMARK(SaveLongSavegame)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BareCopy)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    rozo::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The result is ignored: if a filter left either benchmark out, no ratio is printed.
    reporter.printRatio("SaveLongSavegame", "BareCopy", 1.10);
    benchmark::Shutdown();
    return 0;
}
