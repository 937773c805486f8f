#include "FileBytes.h"

#include "RunError.h"

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace rozo {
namespace {

struct FileDescriptor {
    int fd;
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

} // namespace

std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
    FileDescriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) throw ErrorFromErrno(errno, "Cannot open the file", path);
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) throw ErrorFromErrno(errno, "Cannot read the file", path);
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
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(file.fd, bytes.data() + done, bytes.size() - done);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw ErrorFromErrno(errno, "Cannot read the file", path);
        }
        if (got == 0) break; // the file shrank while we read it
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return bytes;
}

} // namespace rozo
