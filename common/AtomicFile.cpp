#include "AtomicFile.h"

#include "RunError.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace rozo {
namespace {

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string inFolder(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// The file a write to `path` should replace: the end of its chain of symbolic links (which need
// not exist yet), else `path` itself. Only the last part of each name is followed; folders on
// the way are left to the system, which follows them on every call anyway. Sets `err` on a
// loop or an unreadable link.
std::string resolvedTarget(std::string path, int& err) {
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::vector<char> link(static_cast<std::size_t>(st.st_size) + 256);
        const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
        if (n < 0 || static_cast<std::size_t>(n) >= link.size()) {
            err = n < 0 ? errno : ENAMETOOLONG;
            return path;
        }
        std::string next(link.data(), static_cast<std::size_t>(n));
        path = next.starts_with('/') ? next : inFolder(folderOf(path), next);
    }
    err = ELOOP;
    return path;
}

// A number for a temporary file's name, different on every call. O_EXCL makes the name safe;
// the number only makes a clash unlikely, between processes too.
std::uint64_t nameNumber() {
    static std::atomic<std::uint64_t> calls{0};
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::uint64_t z = (std::uint64_t(now.tv_sec) * 1'000'000'000u + std::uint64_t(now.tv_nsec)) ^
                      (std::uint64_t(::getpid()) << 40) ^ (calls++ * 0x9e3779b97f4a7c15u);
    // splitmix64's finalizer spreads neighbouring inputs over the whole range.
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
}

// Our temporary files are named ".rozo-" with 16 hexadecimal digits and ".tmp".
constexpr std::string_view kTempPrefix = ".rozo-";
constexpr std::string_view kTempSuffix = ".tmp";
constexpr std::size_t kTempDigits = 16;

bool isTemporaryName(std::string_view name) {
    if (name.size() != kTempPrefix.size() + kTempDigits + kTempSuffix.size() ||
        !name.starts_with(kTempPrefix) || !name.ends_with(kTempSuffix))
        return false;
    for (char c : name.substr(kTempPrefix.size(), kTempDigits))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

enum class Lock { Taken, Held, Unsupported };

// A lock on the whole file, owned by this open file (not by the process), so that it is held
// exactly as long as a save keeps its temporary file open and a killed save drops it.
Lock lockWhole(int fd, short type) {
    struct flock whole {};
    whole.l_type = type;
    whole.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &whole) == 0) return Lock::Taken;
    return errno == EAGAIN || errno == EACCES ? Lock::Held : Lock::Unsupported;
}

// Removes the temporary files of saves into `folder` that were killed before they finished: a
// running save holds a lock on its file, so a file whose lock can be taken is left over. Best
// effort: what cannot be checked or removed stays.
void removeLeftovers(const std::string& folder, const std::string& ours) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        if (!isTemporaryName(entry->d_name)) continue;
        const std::string path = inFolder(folder, entry->d_name);
        if (path == ours) continue;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat opened, named;
        // Removed only while we hold its lock, and only if the name still means that file.
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
            lockWhole(fd, F_RDLCK) == Lock::Taken && ::lstat(path.c_str(), &named) == 0 &&
            named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
            (void)::unlink(path.c_str());
        ::close(fd);
    }
    ::closedir(dir);
}

// True at the first save into `folder` in this run. Leftovers come from saves of earlier runs
// that were killed, so one sweep a folder a run finds them, where a sweep for every file of a
// run that replaces many files in one folder (a whole folder of savegames) would list the
// folder once per file.
bool firstSaveInto(const std::string& folder) {
    static std::mutex mutex;
    static std::set<std::string> swept;
    const std::lock_guard<std::mutex> lock(mutex);
    return swept.insert(folder).second;
}

} // namespace

AtomicFile::AtomicFile(std::string target) : target_(std::move(target)) {
    int linkError = 0;
    resolved_ = resolvedTarget(target_, linkError);
    folder_ = folderOf(resolved_);
    if (linkError) fail(linkError, "Cannot follow the link " + target_);

    struct stat old;
    const bool replacing = ::stat(resolved_.c_str(), &old) == 0;
    if (!replacing && errno != ENOENT) fail(errno, "Cannot reach " + target_);
    if (replacing) {
        if (S_ISDIR(old.st_mode)) fail(EISDIR, "Cannot save over the folder " + target_);
        if (!S_ISREG(old.st_mode)) fail(EINVAL, target_ + " is not an ordinary file");
        // Renaming needs only the folder's permission; a file its owner made read-only must
        // stay as it is all the same.
        if (::faccessat(AT_FDCWD, resolved_.c_str(), W_OK, AT_EACCESS) != 0)
            fail(errno, "Cannot write " + target_);
    }

    // Created with O_EXCL like mkstemp, but with mode 0666 so that the umask applies as it
    // would to the file written in place.
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        char name[40];
        std::snprintf(name, sizeof name, "%s%016llx%s", kTempPrefix.data(),
                      static_cast<unsigned long long>(nameNumber()), kTempSuffix.data());
        std::string path = inFolder(folder_, name);
        fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            // Another save's clean-up may have found the new file before we locked it; it then
            // holds the lock or has removed the file, and we take another name.
            struct stat st;
            if (lockWhole(fd_, F_WRLCK) == Lock::Held ||
                (::fstat(fd_, &st) == 0 && st.st_nlink == 0)) {
                ::close(fd_);
                fd_ = -1;
                continue;
            }
            temp_ = std::move(path);
        } else if (errno != EEXIST)
            fail(errno, "Cannot save " + target_ + " in the folder " + folder_);
    }
    if (fd_ < 0) fail(EEXIST, "Cannot create a temporary file in the folder " + folder_);
    if (firstSaveInto(folder_)) removeLeftovers(folder_, temp_);

    if (replacing) {
        // The owner can only be given away by root, the group only to one of the caller's;
        // where the system refuses, the file belongs to whoever saves it, as any new file does.
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
            if (::fchown(fd_, old.st_uid, old.st_gid) != 0 &&
                ::fchown(fd_, static_cast<uid_t>(-1), old.st_gid) != 0) {
                // Neither: the new file keeps the saver's owner and group.
            }
        }
        // After the owner, since changing it clears the set-ID bits.
        if (::fchmod(fd_, old.st_mode & 07777) != 0)
            fail(errno, "Cannot keep the permissions of " + target_);
    }
}

AtomicFile::~AtomicFile() {
    discard();
}

void AtomicFile::discard() noexcept {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
    if (lockHolder_ >= 0) ::close(lockHolder_);
    lockHolder_ = -1;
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

void AtomicFile::Commit(bool syncFolder) {
    if (fd_ < 0) throw RunError(ErrPathFileAccess, "The file is closed", target_);
    if (::fsync(fd_) != 0) fail(errno, "Cannot write " + target_);
    // The lock lives as long as any descriptor of the open file: this one keeps it until the
    // rename, so that no other save's clean-up takes the finished file for a leftover.
    lockHolder_ = ::dup(fd_);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) fail(errno, "Cannot write " + target_);
    if (::rename(temp_.c_str(), resolved_.c_str()) != 0) fail(errno, "Cannot replace " + target_);
    temp_.clear();
    if (lockHolder_ >= 0) ::close(lockHolder_);
    lockHolder_ = -1;
    if (syncFolder) SyncFolder(folder_);
}

void SyncFolder(const std::string& folder) {
    // Makes a rename into the folder durable. The new file is complete and in place whatever
    // this gives, so a folder that cannot be synced (some file systems refuse) is no failure.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
}

} // namespace rozo
