/*
 * Writes results to standard output and failures to standard error as prefixed lines, and turns
 * exceptions into message text.
 */
#include "Output.h"

#include "FailureMessage.h"
#include "RunError.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

namespace rozo::cli {

void PrintOut(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

void PrintFailure(std::string_view file, std::string_view text) {
    std::string line = "rozo: ";
    line.append(file);
    line += ": ";
    line.append(text);
    line += '\n';
    std::fflush(stdout); // keeps the order of the two streams when they go to one place
    std::fwrite(line.data(), 1, line.size(), stderr);
}

std::string DescribeFailure(const std::exception& error) {
    // RunError is checked first so that its own failure line is used; bad_alloc gets a fixed
    // message, and any other exception gives its what() text.
    if (const auto* run = dynamic_cast<const RunError*>(&error)) return FailureLine(*run);
    if (dynamic_cast<const std::bad_alloc*>(&error)) return "Not enough memory.";
    return error.what();
}

bool FinishOutput() {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
    // errno is saved before fprintf can change it.
    const int err = errno;
    std::fprintf(stderr, "rozo: cannot write to standard output: %s\n", std::strerror(err));
    return false;
}

} // namespace rozo::cli
