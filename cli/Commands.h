#pragma once
// The three commands. Each goes through all its files and returns the exit status: 0 when
// every file succeeded, 1 when any failed.

#include "CommandLine.h"

namespace rozo::cli {

int RunInfo(const CommandLine& line);
int RunMap(const CommandLine& line);
int RunSet(const CommandLine& line);

} // namespace rozo::cli
