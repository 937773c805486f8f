#pragma once
// Reading just the head of a file, and telling whether a file has changed since it was read.

#include "FileBytes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rozo {

// What identifies a version of a file: which file it is, its size and modification time, and
// its first bytes.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedSec = 0;
    std::int64_t modifiedNsec = 0;
    std::vector<std::uint8_t> head; // the first min(size, head limit) bytes

    bool operator==(const FileStamp&) const = default;
};

// Opens the regular file at `path` read-only and stamps it, reading at most `headLimit` bytes.
// Throws RunError naming the file when it is missing, no regular file, or cannot be read.
FileHandle OpenAndStamp(const std::string& path, std::size_t headLimit, FileStamp& stamp);

// The stamp of the file at `path` as it is now.
FileStamp StampOf(const std::string& path, std::size_t headLimit);

// Whether the open file still has the size and modification time it had when stamped.
bool SameSizeAndTime(int fd, const FileStamp& stamp);

} // namespace rozo
