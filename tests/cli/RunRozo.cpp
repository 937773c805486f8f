/*
 * Starts the built rozo program as a child process and collects what it wrote and how it ended.
 * The parent's environment is copied without the display variables, and the program path comes
 * from ProgramCopy. Standard input reads from /dev/null, and standard output and standard error go
 * to two files in a TempDir. After the child ends, both files are read back into the returned
 * RozoRun.
 */
#include "RunRozo.h"

#include "AsOrdinaryUser.h"
#include "TempDir.h"

#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace rozo::test {
namespace {

std::string ReadText(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

RozoRun RunRozo(const std::vector<std::string>& args, const std::string& cwd) {
    TempDir streams;
    const std::string outPath = streams.file("out"), errPath = streams.file("err");

    std::vector<std::string> env;
    // Each entry is copied into a string owned by env, so the pointers collected next stay valid
    // for the spawn.
    for (char** e = environ; *e; ++e) {
        const std::string_view entry(*e);
        if (entry.starts_with("DISPLAY=") || entry.starts_with("WAYLAND_DISPLAY=") ||
            entry.starts_with("QT_QPA_PLATFORM="))
            continue;
        env.emplace_back(entry);
    }
    // envp points into env's strings, so env must not change after this point; posix_spawn needs
    // the list to end with a null pointer.
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    // A rerun as an ordinary user starts a copy it can reach.
    std::string program = ProgramCopy(ROZO_PROGRAM);
    // argv[0] is the program path, followed by args in their given order.
    std::vector<std::string> argStrings = {program};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argStrings)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Reading standard input gives end of file at once, so the program cannot wait on a terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // The child changes folder before the program starts; an empty cwd leaves it in the parent's
    // folder.
    if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    pid_t child = -1;
    const int spawned =
        posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    RozoRun run;
    // If the spawn fails, status stays -1, out stays empty, and err holds the message.
    if (spawned != 0) {
        run.err = "cannot start " + program;
        return run;
    }
    int status = 0;
    // Retries until waitpid reports the child, for example after an interruption by a signal.
    while (::waitpid(child, &status, 0) < 0) {
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // The files are read only after the child has ended, so they hold all of its output.
    run.out = ReadText(outPath);
    run.err = ReadText(errPath);
    return run;
}

} // namespace rozo::test
