#pragma once
// How a failure reads to the user, in words first: what went wrong, where in the file reading
// stopped, then the error number. The windows show it under the file's name; the command line
// prints it after the file's name on one line.

#include <string>
#include <string_view>

namespace rozo {

class RunError;

// "The file (12 bytes) is too short for the uncompressed size of chunk 1 (at byte 10)." then
// `beforeNumber` and "Error 9". The file's name is left to the caller.
std::string FailureDetail(const RunError& error, std::string_view beforeNumber = "\n");

} // namespace rozo
