/*
 * Turns argv into a CommandLine. Plain arguments become files. Help and version end the parse at
 * once. The window system's known options are copied into qtArgs, with their value where they take
 * one. Any other argument starting with '-' is a misuse and gets a problem text. UsageText and
 * VersionText give what main prints for each action.
 */
#include "CommandLine.h"

#include "Version.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace rozo {
namespace {

// Options of the window system that the program hands on untouched; the first group takes a
// value.
constexpr std::array<std::string_view, 9> kQtOptionsWithValue = {
    "-platform", "-platformpluginpath", "-platformtheme", "-style",  "-stylesheet",
    "-display",  "-qwindowgeometry",    "-qwindowtitle",  "-session"};
// These options pass on alone, without a value after them.
constexpr std::array<std::string_view, 2> kQtFlags = {"-reverse", "-nograb"};

template <std::size_t N>
bool among(const std::array<std::string_view, N>& list, std::string_view a) {
    return std::find(list.begin(), list.end(), a) != list.end();
}

} // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CommandLine line;
    // qtArgs always starts with a program name for QApplication's argv[0]; when argc is 0 or
    // argv[0] is null, the program's fixed name is used.
    line.qtArgs.emplace_back(argc > 0 && argv[0] ? argv[0] : "rozodivova");
    bool onlyFiles = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // A lone "-", an empty argument and anything not starting with '-' are files. After "--"
        // every argument is a file: "a -- -v" gives the files "a" and "-v".
        if (onlyFiles || arg == "-" || arg.empty() || arg.front() != '-') {
            line.files.emplace_back(arg);
        } else if (arg == "--") {
            onlyFiles = true;
        } else if (arg == "-h" || arg == "--help" || arg == "-?") {
            line.action = CommandLine::Action::Help;
            // Later arguments are never looked at: "-h --bogus" gives Help, while "--bogus -h"
            // gives Misuse.
            return line;
        } else if (arg == "-v" || arg == "--version") {
            line.action = CommandLine::Action::Version;
            return line;
        } else if (among(kQtFlags, arg)) {
            line.qtArgs.emplace_back(arg);
        } else if (among(kQtOptionsWithValue, arg)) {
            // As the last argument such an option is a misuse. Otherwise the next argument is
            // taken as its value whatever it is, even "-h", and ++i skips it.
            if (i + 1 >= argc) {
                line.action = CommandLine::Action::Misuse;
                line.problem = "the option " + std::string(arg) + " needs a value";
                return line;
            }
            line.qtArgs.emplace_back(arg);
            line.qtArgs.emplace_back(argv[++i]);
        } else {
            line.action = CommandLine::Action::Misuse;
            line.problem = "unknown option " + std::string(arg);
            return line;
        }
    }
    return line;
}

std::string UsageText() {
    return "Usage: rozodivova [OPTION]... [FILE]...\n"
           "Edit Vantor savegames and view Vantor level files.\n"
           "\n"
           "Each FILE opens as if chosen in File > Open: a name beginning with \"savegame\"\n"
           "(any case) opens the savegame editor, a name ending in \"vlx\" the level viewer.\n"
           "\n"
           "  -h, --help      show this help and exit\n"
           "  -v, --version   show the version and exit\n"
           "  --              treat every later argument as a file\n"
           "\n"
           "The window system's own options, such as -platform NAME or -style NAME, are\n"
           "accepted as well.\n";
}

std::string VersionText() {
    return std::string("rozodivova ") + kVersion + "\n";
}

} // namespace rozo
