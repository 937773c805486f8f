/*
 * Checks that ReadWholeFile returns every byte of a file, including an empty one, and that a
 * failure throws a RunError with the file's number and path.
 */
#include "FileBytes.h"
#include "RunError.h"
#include "TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace rozo;

TEST(FileBytes, ReadsTheWholeFile) {
    test::TempDir dir;
    const std::vector<std::uint8_t> bytes = {0, 1, 2, 255};
    test::WriteBytes(dir.file("a.bin"), bytes);
    EXPECT_EQ(ReadWholeFile(dir.file("a.bin")), bytes);
    test::WriteBytes(dir.file("empty"), {});
    EXPECT_TRUE(ReadWholeFile(dir.file("empty")).empty());
}

TEST(FileBytes, FailuresNameTheFileAndCreateNothing) {
    test::TempDir dir;
    const std::string missing = dir.file("missing.vlx");
    try {
        ReadWholeFile(missing);
        FAIL() << "a missing file was read";
    } catch (const RunError& e) {
        EXPECT_EQ(e.number(), ErrFileNotFound);
        EXPECT_EQ(e.file(), missing);
    }
    // A failed read must not create the missing file.
    EXPECT_FALSE(std::filesystem::exists(missing));

    try {
        // Reading a folder fails with ErrPathFileAccess.
        ReadWholeFile(dir.path().string());
        FAIL() << "a folder was read";
    } catch (const RunError& e) {
        EXPECT_EQ(e.number(), ErrPathFileAccess);
    }
}
