#include "FailureMessage.h"
#include "RunError.h"

#include <cerrno>
#include <gtest/gtest.h>

using namespace rozo;

namespace {

TEST(FailureMessage, SaysWhatWentWrongWithWhichFileFirstAndTheNumberLast) {
    struct Case {
        RunError error;
        std::string fallback, outcome, text;
    };
    const Case cases[] = {
        // A system error: the file follows what could not be done, the reason reads on.
        {ErrorFromErrno(ENOENT, "Cannot open the file", "/saves/savegame.3"), "", "",
         "Cannot open the file /saves/savegame.3: no such file or directory.\n\n(Error 53)"},
        // A message that already names the file is not told it twice.
        {ErrorFromErrno(EROFS, "Cannot save /mnt/ro/map.png in the folder /mnt/ro",
                        "/mnt/ro/map.png"),
         "", "The map was not saved.",
         "Cannot save /mnt/ro/map.png in the folder /mnt/ro: read-only file system.\n"
         "The map was not saved.\n\n(Error 70)"},
        // Any other failure is prefixed with the file, and the byte where reading stopped.
        {RunError(ErrSubscriptOutOfRange, "The sector grid runs past the end", "/levels/city.vlx",
                  1128),
         "", "",
         "/levels/city.vlx: The sector grid runs past the end (at byte 1128).\n\n(Error 9)"},
        // A failure that names no file takes the caller's.
        {RunError(ErrOutOfMemory, "Not enough memory to read the file"), "/big.vlx", "",
         "Not enough memory to read the file /big.vlx.\n\n(Error 7)"},
        {RunError(ErrOverflow, "The count is too large"), "", "",
         "The count is too large.\n\n(Error 6)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error.what());
        EXPECT_EQ(FailureMessage(c.error, c.fallback, c.outcome), c.text);
    }
}

TEST(FailureMessage, OnOneLineLeavesTheFileToTheCaller) {
    EXPECT_EQ(FailureLine(RunError(ErrSubscriptOutOfRange, "The file (12 bytes) is too short",
                                   "a.vlx", 10)),
              "The file (12 bytes) is too short (at byte 10). (Error 9)");
    EXPECT_EQ(FailureLine(ErrorFromErrno(EACCES, "Cannot write b", "b")),
              "Cannot write b: permission denied. (Error 70)");
    EXPECT_EQ(FailureLine(RunError(ErrOutOfMemory, "Not enough memory", "c", std::nullopt)),
              "Not enough memory. (Error 7)");
}

} // namespace
