// rozo: the tool's level and savegame readers from the command line, with no window system.

#include "CommandLine.h"
#include "Commands.h"
#include "HelpText.h"
#include "Output.h"
#include "Version.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace rozo::cli;

int main(int argc, char** argv) {
    // argv[0], the program's own name, is skipped, so the parser sees only the words after it.
    const std::vector<std::string> args(argv + 1, argv + argc);
    CommandLine line;
    try {
        line = ParseCommandLine(args);
    } catch (const UsageError& error) {
        // When the parser got as far as a command, the hint points at that command's help, such as
        // "rozo set --help", instead of the general one.
        const std::string more =
            error.command().empty() ? "rozo --help" : "rozo " + error.command() + " --help";
        std::fprintf(stderr, "rozo: %s\nTry '%s' for more information.\n", error.what(),
                     more.c_str());
        // Status 2 marks a misused command line; the commands themselves return 0 or 1.
        return 2;
    }
    int status = 0;
    switch (line.command) {
    case Command::Help:
        PrintOut(HelpText(line.helpFor));
        break;
    case Command::Version:
        PrintOut(std::string("rozo ") + rozo::kVersion + "\n");
        break;
    case Command::Info:
        status = RunInfo(line);
        break;
    case Command::Map:
        status = RunMap(line);
        break;
    case Command::Set:
        status = RunSet(line);
        break;
    }
    // Flushing comes last, so output that could not be written turns even an otherwise successful
    // run into status 1.
    if (!FinishOutput()) return 1;
    return status;
}
