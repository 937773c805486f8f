/*
 * Works out how many bytes of memory the system can still give, swap included. /proc/meminfo is
 * read whole, and its MemAvailable and SwapFree lines, given in kB, become bytes and are added.
 * When the file or its MemAvailable line is missing, sysinfo's free, buffer and free-swap counts
 * are used instead, and the largest 64-bit value when both fail. Sums and products stop at that
 * largest value rather than wrap.
 */
#include "AvailableMemory.h"

#include <fstream>
#include <limits>
#include <sstream>
#include <sys/sysinfo.h>

namespace rozo {
namespace {

// The value of the line "name: <number> kB", in bytes.
bool Field(const std::string& text, const std::string& name, std::uint64_t& bytes) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // Only a line starting with exactly the name and a colon counts, and the first such line
        // decides: a bad one gives false without looking further.
        if (line.compare(0, name.size() + 1, name + ":") != 0) continue;
        std::istringstream fields(line.substr(name.size() + 1));
        std::uint64_t value = 0;
        std::string unit;
        if (!(fields >> value)) return false;
        fields >> unit;
        // The kernel writes every size in kB; a bare number would be pages of nothing we know.
        if (unit != "kB") return false;
        // Keeps the product below from wrapping; 16777216 kB passes and gives 17179869184 bytes.
        if (value > std::numeric_limits<std::uint64_t>::max() / 1024) return false;
        bytes = value * 1024;
        return true;
    }
    return false;
}

std::uint64_t SaturatingSum(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b
               ? std::numeric_limits<std::uint64_t>::max()
               : a + b;
}

} // namespace

std::optional<std::uint64_t> AvailableFromMeminfo(const std::string& text) {
    std::uint64_t available = 0, swap = 0;
    if (!Field(text, "MemAvailable", available)) return std::nullopt;
    Field(text, "SwapFree", swap); // no swap line: no swap
    return SaturatingSum(available, swap);
}

std::uint64_t SystemAvailableMemory() {
    std::ifstream meminfo("/proc/meminfo");
    if (meminfo) {
        std::ostringstream text;
        text << meminfo.rdbuf();
        if (const auto bytes = AvailableFromMeminfo(text.str())) return *bytes;
    }
    struct sysinfo info {};
    if (::sysinfo(&info) == 0) {
        // A zero unit is taken as 1, so the product below still counts bytes.
        const std::uint64_t unit = info.mem_unit ? info.mem_unit : 1;
        const std::uint64_t units =
            SaturatingSum(SaturatingSum(info.freeram, info.bufferram), info.freeswap);
        return units > std::numeric_limits<std::uint64_t>::max() / unit
                   ? std::numeric_limits<std::uint64_t>::max()
                   : units * unit;
    }
    return std::numeric_limits<std::uint64_t>::max();
}

} // namespace rozo
