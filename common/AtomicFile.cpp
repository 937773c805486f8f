#include "AtomicFile.h"

#include "RunError.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace rozo {
namespace {

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The file a write to `path` should replace: the end of a symbolic link chain when `path` is a
// link to an existing file, else `path` itself.
std::string resolvedTarget(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(path, ec)) return path;
    const auto real = std::filesystem::canonical(path, ec);
    return ec ? path : real.string();
}

} // namespace

AtomicFile::AtomicFile(std::string target)
    : target_(std::move(target)), resolved_(resolvedTarget(target_)) {
    std::random_device seed;
    std::mt19937_64 random((std::uint64_t{seed()} << 32) ^ seed() ^ ::getpid());
    // Created with O_EXCL like mkstemp, but with mode 0666 so that the umask applies as it
    // would to the file written in place.
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, "/.rozo-%016llx.tmp",
                      static_cast<unsigned long long>(random()));
        std::string name = folderOf(resolved_) + suffix;
        fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            temp_ = std::move(name);
            break;
        }
        if (errno != EEXIST) fail(errno, "Cannot create a file in " + folderOf(resolved_));
    }
    if (fd_ < 0) fail(EEXIST, "Cannot create a temporary file in " + folderOf(resolved_));

    struct stat old;
    if (::stat(resolved_.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd_, old.st_mode & 07777); // best effort, like any copy of the old mode
}

AtomicFile::~AtomicFile() {
    discard();
}

void AtomicFile::discard() noexcept {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

void AtomicFile::fail(int err, const std::string& what) {
    discard();
    throw ErrorFromErrno(err, what, target_);
}

void AtomicFile::Write(std::string_view bytes) {
    if (fd_ < 0) throw RunError(ErrPathFileAccess, "The file is closed", target_);
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno, "Cannot write " + target_);
        }
        if (n == 0) fail(ENOSPC, "Cannot write " + target_);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void AtomicFile::Commit() {
    if (fd_ < 0) throw RunError(ErrPathFileAccess, "The file is closed", target_);
    if (::fsync(fd_) != 0) fail(errno, "Cannot write " + target_);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) fail(errno, "Cannot write " + target_);
    if (::rename(temp_.c_str(), resolved_.c_str()) != 0) fail(errno, "Cannot replace " + target_);
    temp_.clear();
    // Make the rename itself durable; the new file is in place whatever this gives.
    const int dir = ::open(folderOf(resolved_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

} // namespace rozo
