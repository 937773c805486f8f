#pragma once
// How much memory the system can still give this program, swap included.

#include <cstdint>
#include <optional>
#include <string>

namespace rozo {

// MemAvailable + SwapFree as /proc/meminfo reports them, in bytes; from sysinfo (free, buffer
// and free swap memory) where /proc is not there. The largest value when neither says anything,
// so that nothing is refused for want of a figure.
std::uint64_t SystemAvailableMemory();

// The same figure from the text of /proc/meminfo ("MemAvailable:  123 kB" lines); nothing when
// the text has no readable MemAvailable line.
std::optional<std::uint64_t> AvailableFromMeminfo(const std::string& text);

} // namespace rozo
