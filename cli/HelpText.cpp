/*
 * Holds the fixed help texts and picks one by an exact comparison of the command name. The texts
 * restate figures kept elsewhere as constants (the scale range and default, the count range, the
 * savegame size), so a change to any of those needs the matching text changed by hand.
 */
#include "HelpText.h"

namespace rozo::cli {

std::string HelpText(const std::string& command) {
    // Only the exact lower-case names match; anything else, the empty string included, falls
    // through to the program's help at the end.
    if (command == "info")
        return R"(Usage: rozo info [--json] FILE...

Prints what the tool's windows show of each file: for a level file (a name ending
in "vlx") its first room's position, size, colour and counts and its sector grid;
for a savegame (a name beginning with "savegame") its size, its level and its
small medipack, large medipack and flares counts.

  --json      one JSON object per file and line instead of text
  -h, --help  show this help

A file that cannot be read is reported on standard error (and with --json as
{"file": ..., "error": ...}); the other files are still read. Exit status: 0 when
every file was read, 1 when any failed, 2 for a usage error.
)";
    // The scale range and default written here must follow kMinScale, kMaxScale and kDefaultScale.
    if (command == "map")
        return R"(Usage: rozo map LEVEL OUT.png [--scale N] [--legend]

Writes the first room's sector map of the level file LEVEL as a PNG picture: the
pixels the level viewer shows at N pixels per sector, cropped to the grid. OUT.png
is replaced all or nothing; - writes the picture to standard output.

  --scale N   pixels per sector, a whole number from 1 to 40 (default 10)
  --legend    add the three colours and what they stand for below the map
  -h, --help  show this help

Exit status: 0 when the picture was written, 1 when it was not, 2 for a usage error.
)";
    // The range 0 to 65534 mirrors what ParseCount accepts, and 7,743 is the size that
    // SavegameText names when a file's size differs from kSavegameSize.
    if (command == "set")
        return R"(Usage: rozo set SAVEGAME... [--small N] [--large N] [--flares N] [--dry-run] [--force]

Changes the small medipack, large medipack and flares counts of each savegame and
prints what changed, for example "small 3 → 10, flares 5 → unlimited". Every
other byte stays as it was; a savegame that cannot be written is left unchanged.

  --small N   small medipacks: a whole number from 0 to 65534, or unlimited
  --large N   large medipacks, the same way
  --flares N  flares, the same way
  --dry-run   print what would change and write nothing
  --force     change files whose size is not 7,743 bytes too (refused otherwise)
  -h, --help  show this help

Exit status: 0 when every savegame was done, 1 when any failed, 2 for a usage
error (a count out of range among them; then no file is touched).
)";
    // Reached for an empty command and for any name not matched above, so an unrecognised name
    // still gets the usage summary.
    return R"(Usage: rozo COMMAND [OPTION]... FILE...

Reads Vantor level files and savegames without a window, as the RozodiVova
windows read them. Savegames are files whose names begin with "savegame", level
files those whose names end in "vlx".

Commands:
  info [--json] FILE...                   what the windows show of each file
  map LEVEL OUT.png [--scale N] [--legend]
                                          the room's sector map as a PNG picture
  set SAVEGAME... [--small N] [--large N] [--flares N] [--dry-run] [--force]
                                          change the counts of savegames

  -h, --help      show this help (rozo COMMAND --help for one command)
      --version   show the version

Exit status: 0 when everything succeeded, 1 when a file failed, 2 for a usage
error. Messages go to standard error, as "rozo: FILE: what went wrong".
)";
}

} // namespace rozo::cli
