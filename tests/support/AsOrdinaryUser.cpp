/*
 * Lets a test run its body as the user nobody when the process runs as root. As root, it copies
 * the running binary and any listed programs into a temporary folder owned by nobody, forks, and
 * in the child drops to nobody and execs the copy with a gtest filter naming the current test and
 * an environment pointing into that folder. In the rerun, ProgramCopy maps program paths to the
 * copies, and RerunAsOrdinaryUser writes a mark file that proves the test body was reached. The
 * parent waits for the child and fails the test on a signal, a nonzero exit status, or a missing
 * mark.
 */
#include "AsOrdinaryUser.h"

#include "TempDir.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace rozo::test {
namespace {

// Set in the rerun: the file that proves the test body was reached as an ordinary user.
constexpr const char* kMarkVariable = "ROZO_ORDINARY_USER_MARK";
// Set in the rerun: the folder holding the copies of the programs the test runs.
constexpr const char* kProgramsVariable = "ROZO_ORDINARY_USER_PROGRAMS";

// Builds Suite.Name, used as the gtest filter so that the rerun runs only this test.
std::string currentTestName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string(info->test_suite_name()) + "." + info->name();
}

} // namespace

std::string ProgramCopy(const std::string& program) {
    const char* folder = std::getenv(kProgramsVariable);
    // Outside a rerun the variable is unset and the path is used unchanged.
    if (!folder) return program;
    return (std::filesystem::path(folder) / std::filesystem::path(program).filename()).string();
}

bool RerunAsOrdinaryUser(const std::vector<std::string>& programs) {
    if (::geteuid() != 0) {
        // Only in the rerun is the variable set. Writing the mark tells the root parent that the
        // test body was reached.
        if (const char* mark = std::getenv(kMarkVariable)) std::ofstream{mark} << "ran\n";
        return false;
    }

    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody) {
        ADD_FAILURE() << "there is no user nobody to run the test as";
        // Every return from here on is true, even on failure, so that the caller stops rather than
        // running its checks as root.
        return true;
    }
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;

    // The build folder need not be readable by nobody: the binary runs from a copy, in a
    // folder under /tmp, which every user can reach (TMPDIR may point to a private one).
    std::error_code ec;
    TempDir home(std::filesystem::is_directory("/tmp", ec)
                     ? std::filesystem::path("/tmp")
                     : std::filesystem::temp_directory_path());
    const std::string binary = home.file("test-binary");
    const std::string mark = home.file("reached");
    const std::string programsFolder = home.file("programs");
    std::vector<std::string> copies = {binary};
    // Reading /proc/self/exe assumes Linux. Once ec holds an error, every later step is skipped
    // and the error is reported below.
    std::filesystem::copy_file("/proc/self/exe", binary, ec);
    if (!ec) std::filesystem::create_directory(programsFolder, ec);
    for (const std::string& program : programs) {
        if (ec) break;
        copies.push_back(
            (std::filesystem::path(programsFolder) / std::filesystem::path(program).filename())
                .string());
        std::filesystem::copy_file(program, copies.back(), ec);
    }
    // The mark is not created here: the child creates it inside home, which nobody will own.
    bool owned = !ec && ::chown(home.path().c_str(), uid, gid) == 0 &&
                 ::chown(programsFolder.c_str(), uid, gid) == 0;
    for (const std::string& copy : copies)
        owned = owned && ::chown(copy.c_str(), uid, gid) == 0 && ::chmod(copy.c_str(), 0755) == 0;
    if (!owned) {
        ADD_FAILURE() << "cannot prepare " << home.path()
                      << " for nobody: " << (ec ? ec.message() : std::strerror(errno));
        return true;
    }

    // Everything the child needs is built before fork: between fork and exec only
    // async-signal-safe calls may run.
    const std::string filter = "--gtest_filter=" + currentTestName();
    // Entries that would point the child at root's folders or at a stale mark are dropped before
    // the new values are added.
    const auto replaced = [](std::string_view entry) {
        for (const char* name : {"TMPDIR=", "HOME=", "XDG_RUNTIME_DIR=", "USER=", "LOGNAME=",
                                 "ROZO_ORDINARY_USER_MARK=", "ROZO_ORDINARY_USER_PROGRAMS="})
            if (entry.starts_with(name)) return true;
        return false;
    };
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (!replaced(*e)) env.emplace_back(*e);
    for (const char* name : {"TMPDIR=", "HOME=", "XDG_RUNTIME_DIR="})
        env.push_back(name + home.path().string());
    env.push_back("USER=nobody");
    env.push_back("LOGNAME=nobody");
    env.push_back(std::string(kMarkVariable) + "=" + mark);
    env.push_back(std::string(kProgramsVariable) + "=" + programsFolder);
    // envp holds pointers into the strings of env, so env must not change from here until execve.
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string argv0 = binary;
    std::string filterArg = filter;
    // execve takes non-const char pointers, hence the mutable copies of the strings.
    char* argv[] = {argv0.data(), filterArg.data(), nullptr};
    const std::string dir = home.path().string();

    // Flushing first means output already buffered is written out once, before the child starts.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        ADD_FAILURE() << "fork failed: " << std::strerror(errno);
        return true;
    }
    if (child == 0) {
        // Groups are dropped first, then the group ID, then the user ID, because after setuid the
        // process can no longer change its groups. Exit status 126 marks a failed switch and 127 a
        // failed exec.
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0 ||
            ::chdir(dir.c_str()) != 0)
            ::_exit(126);
        ::execve(argv[0], argv, envp.data());
        ::_exit(127);
    }
    int status = 0;
    // The wait is retried when a signal interrupts it.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // An exit status of 0 without the mark means the filter matched no test body, for instance a
    // rerun that found nothing to run.
    if (!WIFEXITED(status))
        ADD_FAILURE() << "the run as nobody ended by signal " << WTERMSIG(status);
    else if (WEXITSTATUS(status) != 0)
        ADD_FAILURE() << "the run as nobody failed with exit status " << WEXITSTATUS(status);
    else if (!std::filesystem::exists(mark))
        ADD_FAILURE() << "the run as nobody never reached the test";
    // The test has already passed or failed through ADD_FAILURE, so the caller just returns.
    return true;
}

} // namespace rozo::test
