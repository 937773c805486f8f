#pragma once
// What `rozo --help` and `rozo COMMAND --help` print.

#include <string>

namespace rozo::cli {

// The help of one command ("info", "map", "set"), or of the program when `command` is empty.
std::string HelpText(const std::string& command);

} // namespace rozo::cli
