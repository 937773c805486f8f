#pragma once
// Where rozo's words go: results to standard output, failures to standard error as
// "rozo: FILE: what went wrong".

#include <exception>
#include <string>
#include <string_view>

namespace rozo::cli {

void PrintOut(std::string_view text);
void PrintFailure(std::string_view file, std::string_view text);

// The failure in the words the windows use, on one line.
std::string DescribeFailure(const std::exception& error);

// Flushes standard output. False, after saying so, when the output could not be written.
bool FinishOutput();

} // namespace rozo::cli
