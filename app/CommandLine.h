#pragma once
// The program's command line, read before any window system is touched, so that --help and
// --version work without a display.

#include <string>
#include <vector>

namespace rozo {

struct CommandLine {
    enum class Action { Run, Help, Version, Misuse };
    Action action = Action::Run;
    std::vector<std::string> files;  // files to open, one after another
    std::vector<std::string> qtArgs; // the program's name and the window system's own options
    std::string problem;             // for Misuse: what was wrong, in words
};

CommandLine ParseCommandLine(int argc, const char* const* argv);

// The texts the program prints for --help (and, after the problem, for a misuse) and --version.
std::string UsageText();
std::string VersionText();

} // namespace rozo
