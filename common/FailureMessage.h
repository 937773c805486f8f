#pragma once
// The words a failure is told in, the same in the windows and on the command line: first what
// went wrong and with which file, then what it means for the user's work, and the error number
// last, as a detail.

#include <string>

namespace rozo {

class RunError;

// `fallbackFile` names the file when the failure itself names none; `outcome` says what became
// of the user's work ("The savegame was not saved."), empty when nothing needs saying.
std::string FailureMessage(const RunError& error, const std::string& fallbackFile = {},
                           const std::string& outcome = {});

// The same words on one line for the command line, which names the file before them itself:
// "The file (12 bytes) is too short for the room count (at byte 3578). (Error 9)".
std::string FailureLine(const RunError& error);

} // namespace rozo
