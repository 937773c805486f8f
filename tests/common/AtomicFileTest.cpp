/*
 * Tests AtomicFile by saving through it and checking the file, its folder and the RunError thrown
 * on failure. The tests check that a save replaces the whole content and keeps the mode and owner,
 * and that it writes through symbolic links and leaves them as links. They also check that a
 * failed or abandoned save leaves the old content and no temporary file. The last test checks that
 * a save removes temporary files left by a killed save, but not one held by a save still running.
 * Forked children and pipes set up those concurrent saves, and temporaryFiles picks out the
 * temporary files by their name pattern.
 */
#include "AtomicFile.h"

#include "AsOrdinaryUser.h"
#include "RunError.h"
#include "TempDir.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <pwd.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace rozo;
using rozo::test::TempDir;
namespace fs = std::filesystem;

namespace {

std::string readText(const std::string& path) {
    const auto bytes = test::ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

void writeText(const std::string& path, const std::string& text) {
    test::WriteBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// A whole save: Write, then Commit, before the object leaves scope.
void save(const std::string& path, const std::string& text) {
    AtomicFile file(path);
    file.Write(text);
    file.Commit();
}

// Every name in the folder, so that a temporary file left behind shows.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    // Sorted so that comparisons against expected lists do not depend on directory order.
    std::sort(names.begin(), names.end());
    return names;
}

// When stat fails, the test records a failure and gets a zeroed struct back, so the caller's
// checks fail instead of reading garbage.
struct stat statOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}

// Runs `save` expecting a RunError for `path`; returns its message.
std::string failure(const std::function<void()>& save, const std::string& path, int number) {
    try {
        save();
    } catch (const RunError& e) {
        EXPECT_EQ(e.number(), number) << e.what();
        EXPECT_EQ(e.file(), path);
        return e.what();
    }
    // Reached only when save returned normally; the empty message then makes the caller's find
    // checks fail too.
    ADD_FAILURE() << "saving " << path << " did not fail";
    return {};
}

// Runs `body` in a child process, which ends with exit status 0 when it returns normally.
pid_t inChild(const std::function<void()>& body) {
    // Flushing before fork keeps buffered output from being written twice, once by each process.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        try {
            body();
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    return child;
}

int waitFor(pid_t child) {
    int status = 0;
    // Retries only after EINTR; any other failure returns status 0.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// The temporary files of our saves in the folder.
std::vector<std::string> temporaryFiles(const fs::path& folder) {
    std::vector<std::string> names;
    const auto lowerHex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
    // The name must be ".rozo-", then 16 lowercase hex digits, then ".tmp", which is 6+16+4 = 26
    // characters; ".rozo-0123456789ABCDEF.tmp" fails only the hex check.
    for (const std::string& name : namesIn(folder))
        if (name.size() == 26 && name.starts_with(".rozo-") && name.ends_with(".tmp") &&
            std::all_of(name.begin() + 6, name.begin() + 22, lowerHex))
            names.push_back(name);
    return names;
}

} // namespace

TEST(AtomicFile, ReplacesTheFileWholeKeepingItsModeAndOwner) {
    TempDir dir;
    const std::string path = dir.file("f.txt");
    // Each round starts from 5000 bytes, so reading back exactly "new" shows the file was replaced
    // whole and not overwritten in part.
    for (const mode_t mode : {0600, 0640, 0751, 0604}) {
        writeText(path, std::string(5000, 'x'));
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        save(path, "new");
        EXPECT_EQ(readText(path), "new");
        // Masking with 07777 drops the file type bits and keeps the permission, setuid, setgid and
        // sticky bits.
        EXPECT_EQ(statOf(path).st_mode & 07777, mode) << std::oct << mode;
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"f.txt"});
    }
    // A new file gets the usual mode.
    const mode_t mask = ::umask(022);
    save(dir.file("new.txt"), "");
    ::umask(mask);
    EXPECT_EQ(statOf(dir.file("new.txt")).st_mode & 07777, 0644u);

    // Root may replace a file nobody may write, and gives it back with its owner and mode.
    if (::geteuid() == 0) {
        const passwd* nobody = ::getpwnam("nobody");
        ASSERT_NE(nobody, nullptr);
        ASSERT_EQ(::chown(path.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        // Mode 0 with another owner: only root's bypass of permission checks lets the save go
        // ahead.
        ASSERT_EQ(::chmod(path.c_str(), 0), 0);
        save(path, "as root");
        EXPECT_EQ(readText(path), "as root");
        EXPECT_EQ(statOf(path).st_mode & 07777, 0u);
        EXPECT_EQ(statOf(path).st_uid, nobody->pw_uid);
        EXPECT_EQ(statOf(path).st_gid, nobody->pw_gid);
    }
}

TEST(AtomicFile, WritesThroughSymbolicLinksAndKeepsThem) {
    TempDir dir;
    fs::create_directory(dir.file("real"));
    fs::create_directory(dir.file("links"));
    const std::string target = dir.file("real/f.txt");
    writeText(target, "old");
    // A relative link, a link to that link, and a link to a file not yet there.
    fs::create_symlink("../real/f.txt", dir.file("links/rel"));
    fs::create_symlink(dir.file("links/rel"), dir.file("links/chain"));
    fs::create_symlink("../real/later.txt", dir.file("links/dangling"));

    save(dir.file("links/rel"), "one");
    EXPECT_EQ(readText(target), "one");
    save(dir.file("links/chain"), "two");
    EXPECT_EQ(readText(target), "two");
    save(dir.file("links/dangling"), "three");
    EXPECT_EQ(readText(dir.file("real/later.txt")), "three");
    // Every save went to the link's final target, and each link is still a symbolic link.
    for (const char* link : {"links/rel", "links/chain", "links/dangling"})
        EXPECT_TRUE(fs::is_symlink(dir.file(link))) << link;
    // No temporary file is left in the target's folder.
    EXPECT_EQ(namesIn(dir.file("real")), (std::vector<std::string>{"f.txt", "later.txt"}));

    // A loop of links is refused.
    fs::create_symlink("b", dir.file("links/a"));
    fs::create_symlink("a", dir.file("links/b"));
    failure([&] { save(dir.file("links/a"), "x"); }, dir.file("links/a"), ErrPathFileAccess);
    EXPECT_TRUE(fs::is_symlink(dir.file("links/a")));
}

TEST(AtomicFile, FailuresLeaveTheOldFileAndNoTemporaryFile) {
    TempDir dir;
    const std::string path = dir.file("f.txt");
    writeText(path, "old");

    // The disk fills up part-way.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // A 4096-byte soft limit is below the 10000 bytes written, so the write fails part-way.
    small.rlim_cur = 4096;
    std::string message;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    try {
        save(path, std::string(10000, 'y'));
    } catch (const RunError& e) {
        ::setrlimit(RLIMIT_FSIZE, &saved);
        EXPECT_EQ(e.number(), ErrDiskFull);
        message = e.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_NE(message.find("File too large"), std::string::npos) << message;

    // Given up before Commit, as when the caller's own work fails.
    {
        // Destroyed without Commit; the checks at the end show that the old content survived and
        // that no temporary file remains.
        AtomicFile file(path);
        file.Write("half");
    }

    // A folder in the file's place; a missing folder; a special file.
    fs::create_directory(dir.file("folder"));
    message =
        failure([&] { save(dir.file("folder"), "x"); }, dir.file("folder"), ErrPathFileAccess);
    EXPECT_NE(message.find("folder"), std::string::npos) << message;
    EXPECT_TRUE(fs::is_directory(dir.file("folder")));
    message = failure([&] { save(dir.file("gone/f.txt"), "x"); }, dir.file("gone/f.txt"),
                      ErrFileNotFound);
    EXPECT_NE(message.find("in the folder " + dir.file("gone")), std::string::npos) << message;
    // /dev/null is refused and stays a character device.
    failure([&] { save("/dev/null", "x"); }, "/dev/null", ErrPathFileAccess);
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    EXPECT_EQ(readText(path), "old");
    // None of the failures left a temporary file, and the missing folder "gone" was not created.
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"f.txt", "folder"}));
}

TEST(AtomicFile, RefusesAReadOnlyFileAndAFolderThatTakesNoNewFile) {
    // The checks below rely on permission denials, which root would bypass; the test returns at
    // once when RerunAsOrdinaryUser returns true.
    if (test::RerunAsOrdinaryUser()) return;
    TempDir dir;
    const std::string file = dir.file("read-only.txt");
    writeText(file, "old");
    ::chmod(file.c_str(), 0444);
    std::string message = failure([&] { save(file, "new"); }, file, ErrPermissionDenied);
    EXPECT_NE(message.find("Permission denied"), std::string::npos) << message;
    EXPECT_EQ(readText(file), "old");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"read-only.txt"});

    // A writable file, but its folder cannot take the temporary file: nothing is written in
    // place, and the message blames the folder.
    fs::create_directory(dir.file("locked"));
    const std::string inLocked = dir.file("locked/f.txt");
    writeText(inLocked, "old");
    ::chmod(dir.file("locked").c_str(), 0555);
    message = failure([&] { save(inLocked, "new"); }, inLocked, ErrPermissionDenied);
    EXPECT_NE(message.find("folder " + dir.file("locked")), std::string::npos) << message;
    EXPECT_EQ(readText(inLocked), "old");
    EXPECT_EQ(namesIn(dir.file("locked")), std::vector<std::string>{"f.txt"});
}

// A save killed part-way leaves its temporary file beside the target; the next save into that
// folder removes it, but not the file of a save that is still running in another process, nor
// files that only look like ours.
TEST(AtomicFile, ASaveRemovesWhatKilledSavesLeftAndNothingARunningSaveHolds) {
    TempDir dir;
    const std::string target = dir.file("f.txt"), other = dir.file("other.txt");
    writeText(target, "old");
    // Each name misses the pattern in one way (uppercase hex, non-hex text, no leading dot, an
    // extra suffix), so the save must leave all of them.
    const std::vector<std::string> lookAlikes = {".rozo-0123456789ABCDEF.tmp", ".rozo-notes.tmp",
                                                 "rozo-0123456789abcdef.tmp",
                                                 ".rozo-0123456789abcdef.tmp.txt"};
    for (const std::string& name : lookAlikes)
        writeText(dir.file(name), "not ours");

    // ready tells the parent that the running child has written its data; go holds that child back
    // from Commit until the parent allows it.
    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t running = inChild([&] {
        AtomicFile file(other);
        file.Write("theirs");
        char byte = 1;
        if (::write(ready[1], &byte, 1) != 1 || ::read(go[0], &byte, 1) != 1) ::_exit(2);
        file.Commit();
    });
    // However the test ends, the running save ends with it.
    struct Reap {
        pid_t child;
        ~Reap() {
            if (child > 0 && ::kill(child, SIGKILL) == 0) waitFor(child);
        }
    } reap{running};
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);

    const pid_t killed = inChild([&] {
        AtomicFile file(target);
        file.Write("half");
        ::raise(SIGKILL);
    });
    const int killedStatus = waitFor(killed);
    ASSERT_TRUE(WIFSIGNALED(killedStatus) && WTERMSIG(killedStatus) == SIGKILL);
    // Two temporary files: the killed save's and the running save's.
    ASSERT_EQ(temporaryFiles(dir.path()).size(), 2u);
    const std::vector<std::string> runningsFile = [&] {
        std::vector<std::string> names;
        for (const std::string& name : temporaryFiles(dir.path()))
            if (readText(dir.file(name)) == "theirs") names.push_back(name);
        return names;
    }();
    ASSERT_EQ(runningsFile.size(), 1u);

    // This save must remove the killed save's leftover file and keep the running save's file.
    save(target, "new");
    EXPECT_EQ(readText(target), "new");
    EXPECT_EQ(temporaryFiles(dir.path()), runningsFile);

    // The byte on go lets the running child commit, turning its temporary file into other.txt.
    ASSERT_EQ(::write(go[1], &byte, 1), 1);
    const int runningStatus = waitFor(running);
    reap.child = 0;
    EXPECT_TRUE(WIFEXITED(runningStatus) && WEXITSTATUS(runningStatus) == 0) << runningStatus;
    EXPECT_EQ(readText(other), "theirs");
    for (int fd : {ready[0], ready[1], go[0], go[1]})
        ::close(fd);

    // At the end, only the look-alikes and the two saved files remain.
    std::vector<std::string> expected = lookAlikes;
    expected.insert(expected.end(), {"f.txt", "other.txt"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesIn(dir.path()), expected);
}
