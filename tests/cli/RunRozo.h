#pragma once
// Runs the built rozo as a user would from a shell, with no display: DISPLAY, WAYLAND_DISPLAY
// and QT_QPA_PLATFORM are removed from its environment.

#include <string>
#include <vector>

namespace rozo::test {

struct RozoRun {
    std::string out;
    std::string err;
    int status = -1; // the exit status, or -1 when it did not exit normally
};

// `args` after the program's name, run in the folder `cwd` (the current one when empty).
RozoRun RunRozo(const std::vector<std::string>& args, const std::string& cwd = {});

} // namespace rozo::test
