#pragma once
// The one failure type of the tool. Formats and libraries throw it; windows catch it at their
// edge and turn it into a message that names the file.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace rozo {

// The numbers the tool's run-time failures carry. A failed device call carries the device's own
// (negative) status instead.
enum ErrorNumber : int {
    ErrOverflow = 6,
    ErrOutOfMemory = 7,
    ErrSubscriptOutOfRange = 9,
    ErrFloatingPoint = 11, // division by zero, overflow or an invalid operation in float arithmetic
    ErrTypeMismatch = 13,
    ErrFileNotFound = 53,
    ErrDeviceIO = 57,
    ErrDiskFull = 61,
    ErrPermissionDenied = 70,
    ErrPathFileAccess = 75,
};

class RunError : public std::runtime_error {
  public:
    RunError(int number, const std::string& message, std::string file = {},
             std::optional<std::uint64_t> offset = std::nullopt);

    int number() const noexcept { return number_; }
    // The file the failure concerns, empty when none does.
    const std::string& file() const noexcept { return file_; }
    // The byte offset at which reading stopped, where that applies.
    std::optional<std::uint64_t> offset() const noexcept { return offset_; }

    // A copy that names the file, for failures raised below the level that knows it.
    RunError withFile(const std::string& file) const;

  private:
    int number_;
    std::string file_;
    std::optional<std::uint64_t> offset_;
};

// A system error number (errno) as the tool's failure for the given file.
RunError ErrorFromErrno(int err, const std::string& what, const std::string& file);

} // namespace rozo
