#pragma once
// Reading a chosen file, read-only: reading never creates, truncates or locks a file.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rozo {

// An open file descriptor, closed when the handle goes.
class FileHandle {
  public:
    FileHandle() = default;
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle() { reset(); }
    FileHandle(FileHandle&& other) noexcept : fd_(other.release()) {}
    FileHandle& operator=(FileHandle&& other) noexcept;

    int get() const { return fd_; }
    int release() noexcept;
    void reset() noexcept;

  private:
    int fd_ = -1;
};

// Reads up to `size` bytes at `offset` of the open file `fd` into `data`: all of them, or fewer
// only where the file ends. Throws RunError naming `path` when reading fails.
std::size_t ReadAt(int fd, std::uint64_t offset, std::uint8_t* data, std::size_t size,
                   const std::string& path);

// Opens the file at `path` read-only without ever blocking: a named pipe, socket, device or
// folder is refused at once with RunError 75 saying what it is ("... is a named pipe, not a
// file"); a missing file is 53, a file that cannot be opened 70 or 75.
FileHandle OpenRegularFile(const std::string& path);

// "a named pipe", "a socket", "a character device", "a block device", "a folder" or
// "not an ordinary file", for the type bits of a stat mode that is not a regular file.
const char* KindOfFile(unsigned mode);

// Told how far a whole-file read has come (`done` of `total` bytes); false gives the read up.
using ReadProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// Whole files are read in slices of this size, with the progress told after each.
constexpr std::size_t kReadSlice = std::size_t(4) << 20;

// The whole file at `path`, read in slices with `progress` told after each (never for an empty
// file); nothing when `progress` gave the read up. Throws RunError naming the file as
// OpenRegularFile does, when it cannot be read (57) or does not fit in memory (7).
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path,
                                                       const ReadProgress& progress);
// The same without progress.
std::vector<std::uint8_t> ReadWholeFile(const std::string& path);

} // namespace rozo
