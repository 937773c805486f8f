#include "FileBytes.h"

#include "RunError.h"

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace rozo {

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    if (this != &other) {
        reset();
        fd_ = other.release();
    }
    return *this;
}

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
        const ssize_t got =
            ::pread(fd, data + done, size - done, static_cast<off_t>(offset + done));
        if (got < 0) {
            if (errno == EINTR) continue;
            throw ErrorFromErrno(errno, "Cannot read the file", path);
        }
        if (got == 0) break; // the file ends here (it may have shrunk since it was measured)
        done += static_cast<std::size_t>(got);
    }
    return done;
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
    FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) throw ErrorFromErrno(errno, "Cannot open the file", path);
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) throw ErrorFromErrno(errno, "Cannot read the file", path);
    if (S_ISDIR(info.st_mode))
        throw RunError(ErrPathFileAccess, "This is a folder, not a file", path);

    std::vector<std::uint8_t> bytes;
    try {
        bytes.resize(static_cast<std::size_t>(info.st_size));
    } catch (const std::bad_alloc&) {
        throw RunError(ErrOutOfMemory, "Not enough memory to read the file", path);
    } catch (const std::length_error&) {
        throw RunError(ErrOutOfMemory, "Not enough memory to read the file", path);
    }
    const std::size_t done = ReadAt(file.get(), 0, bytes.data(), bytes.size(), path);
    bytes.resize(done);
    return bytes;
}

} // namespace rozo
