#pragma once
// Permission checks mean nothing to root, and CI runs as root. A test that checks them starts
// with
//
//     if (test::RerunAsOrdinaryUser()) return;
//
// As root, this runs the current test again in a copy of the test binary as the user `nobody`,
// in a temporary folder that user owns (TMPDIR, HOME and the working folder point there), fails
// the test when that run fails or never reached the test, and returns true. As any other user
// it returns false and the test goes on in this process.

#include <string>
#include <vector>

namespace rozo::test {

// `programs` are other programs the test runs (the command line, say): they are copied beside
// the test binary's copy, and the rerun finds each with ProgramCopy.
bool RerunAsOrdinaryUser(const std::vector<std::string>& programs = {});

// The copy of `program` that a rerun as nobody can start, or `program` itself elsewhere.
std::string ProgramCopy(const std::string& program);

} // namespace rozo::test
