// Without a GL driver the offscreen target is refused with the reason, never a crash. The GL
// loader is pointed at no driver in a fresh child process, where nothing has loaded one yet.
#include "EglOffscreen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

TEST(NoGLDriver, OffscreenTargetFailsWithTheReason) {
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // the child starts afresh
    EXPECT_EXIT(
        {
            ::setenv("__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent/no-driver.json", 1);
            ::setenv("__EGL_VENDOR_LIBRARY_DIRS", "/nonexistent", 1);
            std::string error;
            const auto target = rozo::mesh::EglOffscreen::Create(8, 8, false, error);
            std::fprintf(stderr, "%s\n", target ? "made a target" : error.c_str());
            std::exit(target ? 0 : 3);
        },
        testing::ExitedWithCode(3), "no GL driver: the Debian packages libegl-mesa0");
}

} // namespace
