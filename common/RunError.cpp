/*
 * Builds the tool's failure values, keeping the number, file and offset beside the message, and
 * maps system error numbers onto the tool's own numbers.
 */
#include "RunError.h"

#include <cerrno>
#include <cstring>

namespace rozo {

RunError::RunError(int number, const std::string& message, std::string file,
                   std::optional<std::uint64_t> offset)
    : std::runtime_error(message), number_(number), file_(std::move(file)), offset_(offset) {}

RunError RunError::withFile(const std::string& file) const {
    // what() gives back the message passed to the constructor, so the copy differs only in its
    // file.
    return RunError(number_, what(), file, offset_);
}

RunError ErrorFromErrno(int err, const std::string& what, const std::string& file) {
    // Any errno not listed below becomes the general path/file access failure.
    int number = ErrPathFileAccess;
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        number = ErrFileNotFound;
        break;
    case EACCES:
    case EPERM:
    case EROFS:
        number = ErrPermissionDenied;
        break;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
        number = ErrDiskFull;
        break;
    case ENOMEM:
        number = ErrOutOfMemory;
        break;
    case EIO:
        number = ErrDeviceIO;
        break;
    default:
        break;
    }
    // The message is the caller's description, then the C library's text for err.
    return RunError(number, what + ": " + std::strerror(err), file);
}

} // namespace rozo
