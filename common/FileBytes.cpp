/*
 * Opens files read-only and reads them by offset or whole, refusing anything but a regular file.
 * OpenRegularFile opens without blocking and then checks the type of what it opened. ReadWholeFile
 * sizes a buffer from fstat, fills it slice by slice through ReadAt, tells the progress callback
 * after each slice and trims the buffer when the file turned out shorter. FileHandle owns the
 * descriptor and closes it on destruction, reset or when another is moved into it.
 */
#include "FileBytes.h"

#include "RunError.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace rozo {

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    // Without this check a self-move would close the file and leave the handle empty.
    if (this != &other) {
        reset();
        fd_ = other.release();
    }
    return *this;
}

// The caller now owns the returned descriptor and must close it; the handle is left empty at -1.
int FileHandle::release() noexcept {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

void FileHandle::reset() noexcept {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

std::size_t ReadAt(int fd, std::uint64_t offset, std::uint8_t* data, std::size_t size,
                   const std::string& path) {
    std::size_t done = 0;
    while (done < size) {
        // pread takes the offset itself and leaves the file position alone; after a short read the
        // loop asks for the rest, e.g. 3 of 10 bytes read, then 7 more at offset + 3.
        const ssize_t got =
            ::pread(fd, data + done, size - done, static_cast<off_t>(offset + done));
        if (got < 0) {
            // An interrupted call read nothing, so it is simply repeated.
            if (errno == EINTR) continue;
            throw ErrorFromErrno(errno, "Cannot read the file", path);
        }
        if (got == 0) break; // the file ends here (it may have shrunk since it was measured)
        done += static_cast<std::size_t>(got);
    }
    return done;
}

const char* KindOfFile(unsigned mode) {
    switch (mode & S_IFMT) {
    case S_IFIFO:
        return "a named pipe";
    case S_IFSOCK:
        return "a socket";
    case S_IFCHR:
        return "a character device";
    case S_IFBLK:
        return "a block device";
    case S_IFDIR:
        return "a folder";
    default:
        return "not an ordinary file";
    }
}

namespace {

[[noreturn]] void RefuseKind(unsigned mode, const std::string& path) {
    const std::string kind = KindOfFile(mode);
    throw RunError(ErrPathFileAccess,
                   kind == "not an ordinary file" ? "This is not an ordinary file"
                                                  : "This is " + kind + ", not a file",
                   path);
}

} // namespace

FileHandle OpenRegularFile(const std::string& path) {
    // Non-blocking, so that a named pipe cannot hang the open; the flag changes nothing for the
    // regular files that are read.
    FileHandle file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) {
        // Kept before the stat below, which may overwrite errno.
        const int err = errno;
        // A socket cannot be opened at all: say what it is rather than "no such device".
        struct stat info {};
        // Only a path that exists and is not a regular file gets the kind message; a missing file
        // falls through to the open's own error.
        if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
            RefuseKind(info.st_mode, path);
        throw ErrorFromErrno(err, "Cannot open the file", path);
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) throw ErrorFromErrno(errno, "Cannot read the file", path);
    // A folder or device can open without error, so the type is checked on the opened descriptor,
    // which is the file actually read.
    if (!S_ISREG(info.st_mode)) RefuseKind(info.st_mode, path);
    return file;
}

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path,
                                                       const ReadProgress& progress) {
    const FileHandle file = OpenRegularFile(path);
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) throw ErrorFromErrno(errno, "Cannot read the file", path);

    std::vector<std::uint8_t> bytes;
    try {
        // A size that does not fit in memory throws bad_alloc or length_error; both are reported
        // as error 7 naming the file.
        bytes.resize(static_cast<std::size_t>(info.st_size));
    } catch (const std::bad_alloc&) {
        throw RunError(ErrOutOfMemory, "Not enough memory to read the file", path);
    } catch (const std::length_error&) {
        throw RunError(ErrOutOfMemory, "Not enough memory to read the file", path);
    }
    const std::uint64_t total = bytes.size();
    std::size_t done = 0;
    while (done < bytes.size()) {
        // Example: a 10 MiB file is read in slices of 4, 4 and 2 MiB, with progress told at 4, 8
        // and 10 MiB; an empty file skips the loop and progress is never told.
        const std::size_t want = std::min(kReadSlice, bytes.size() - done);
        const std::size_t got = ReadAt(file.get(), done, bytes.data() + done, want, path);
        done += got;
        // Giving up discards the bytes read so far.
        if (progress && !progress(done, total)) return std::nullopt;
        if (got < want) break; // the file shrank since it was measured
    }
    // Drops the unfilled tail when the file shrank; otherwise the size is unchanged.
    bytes.resize(done);
    return bytes;
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
    // An empty ReadProgress is never called, so the optional always holds the bytes here.
    return *ReadWholeFile(path, ReadProgress());
}

} // namespace rozo
