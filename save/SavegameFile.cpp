/*
 * Reads a file's identity, size, modification time and first bytes into a FileStamp, and later
 * tells whether an open file still matches one. OpenAndStamp does all opening and reading; StampOf
 * reuses it for a fresh look at a path, while SameSizeAndTime checks only size and time on a
 * descriptor already held.
 */
#include "SavegameFile.h"

#include "RunError.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace rozo {
namespace {

void stampTimes(const struct stat& info, FileStamp& stamp) {
    stamp.device = static_cast<std::uint64_t>(info.st_dev);
    stamp.inode = static_cast<std::uint64_t>(info.st_ino);
    stamp.size = static_cast<std::uint64_t>(info.st_size);
    stamp.modifiedSec = static_cast<std::int64_t>(info.st_mtim.tv_sec);
    stamp.modifiedNsec = static_cast<std::int64_t>(info.st_mtim.tv_nsec);
}

} // namespace

FileHandle OpenAndStamp(const std::string& path, std::size_t headLimit, FileStamp& stamp) {
    FileHandle file = OpenRegularFile(path);
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) throw ErrorFromErrno(errno, "Cannot read the file", path);

    FileStamp seen;
    stampTimes(info, seen);
    // The head is capped at headLimit: a 10,000-byte file with a limit of 7,743 reads 7,743 bytes,
    // and a 100-byte file reads 100.
    seen.head.resize(static_cast<std::size_t>(std::min<std::uint64_t>(seen.size, headLimit)));
    const std::size_t done = ReadAt(file.get(), 0, seen.head.data(), seen.head.size(), path);
    // The head keeps only what ReadAt returned, never unread trailing bytes.
    seen.head.resize(done);
    // The caller's stamp is replaced only here, so a throw before this leaves it as it was.
    stamp = std::move(seen);
    return file;
}

FileStamp StampOf(const std::string& path, std::size_t headLimit) {
    FileStamp stamp;
    OpenAndStamp(path, headLimit, stamp);
    return stamp;
}

bool SameSizeAndTime(int fd, const FileStamp& stamp) {
    struct stat info {};
    // A descriptor that cannot be examined counts as changed.
    if (::fstat(fd, &info) != 0) return false;
    FileStamp now;
    stampTimes(info, now);
    return now.size == stamp.size && now.modifiedSec == stamp.modifiedSec &&
           now.modifiedNsec == stamp.modifiedNsec;
}

} // namespace rozo
