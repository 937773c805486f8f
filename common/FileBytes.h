#pragma once
// Reading a chosen file, read-only: reading never creates, truncates or locks a file.

#include <cstdint>
#include <string>
#include <vector>

namespace rozo {

// The whole file at `path`. Throws RunError naming the file when it does not exist (53), is a
// folder or cannot be opened (70, 75), cannot be read (57) or does not fit in memory (7).
std::vector<std::uint8_t> ReadWholeFile(const std::string& path);

} // namespace rozo
