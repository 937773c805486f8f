#pragma once
// Reading a chosen file, read-only: reading never creates, truncates or locks a file.

#include <cstddef>
#include <cstdint>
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

// The whole file at `path`. Throws RunError naming the file when it does not exist (53), is a
// folder or cannot be opened (70, 75), cannot be read (57) or does not fit in memory (7).
std::vector<std::uint8_t> ReadWholeFile(const std::string& path);

} // namespace rozo
