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

namespace rozo::test {

bool RerunAsOrdinaryUser();

} // namespace rozo::test
