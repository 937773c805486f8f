/*
 * Tests how SavegameModule loads a save file into the fixed-size SaveData image, reads and writes
 * the two-byte counts in it, looks up the level table, and writes the image back. Write-back is
 * also checked against files far larger than the image, a progress callback that gives up, and
 * files that other programs change or replace after the load. The FileStamp from Loaded() is
 * compared with StampOf to show when the file on disk no longer matches what was loaded. The
 * file-level helpers read and write single bytes and shift modification times without going
 * through the module.
 */
#include "Savegame.h"
#include "RunError.h"
#include "TempDir.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace rozo;

namespace {

// No byte of the pattern is zero, because i * 7 % 251 + 1 runs from 1 to 251 (i = 0 gives 1, i =
// 36 gives 252 % 251 + 1 = 2), so a zero in the loaded image can only be padding.
std::vector<std::uint8_t> patterned(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 % 251 + 1);
    return bytes;
}

// Writes `value` at `offset` of the file without touching anything else.
void poke(const std::string& path, std::uint64_t offset, std::uint8_t value) {
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    // A pwrite past the end lengthens the file, which the "grown" stamp case relies on. An ASSERT
    // failing here returns only from poke, not from the calling test.
    ASSERT_EQ(::pwrite(fd, &value, 1, static_cast<off_t>(offset)), 1);
    ::close(fd);
}

std::uint8_t peek(const std::string& path, std::uint64_t offset) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    std::uint8_t value = 0;
    // EXPECT rather than ASSERT, so that a failed read still returns 0 and the caller's own check
    // reports the offset.
    EXPECT_EQ(::pread(fd, &value, 1, static_cast<off_t>(offset)), 1) << offset;
    ::close(fd);
    return value;
}

long peakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is the peak in KiB on Linux and never falls, so the difference between two calls
    // bounds how much memory was added in between.
    return usage.ru_maxrss;
}

// Moves the file's modification time on, as a later write by another program would.
void touchLater(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    // The access time is kept as it is and only the modification time moves on, by two seconds, so
    // that it differs even on file systems with coarse time stamps.
    timespec times[2] = {info.st_atim, info.st_mtim};
    times[1].tv_sec += 2;
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

} // namespace

TEST(Savegame, LoadingKeepsTheFirst7743BytesAndWarnsOnOtherSizes) {
    struct Case {
        std::size_t size;
        bool warned;
    };
    // Only the exact image size loads without a warning. Shorter files, including an empty one,
    // and longer ones all call the warning callback.
    const Case cases[] = {{7743, false}, {7000, true}, {8000, true}, {0, true}, {492, true}};
    for (const Case& c : cases) {
        test::TempDir dir;
        const std::vector<std::uint8_t> file = patterned(c.size);
        test::WriteBytes(dir.file("savegame.1"), file);
        SavegameModule module;
        bool warned = false;
        const std::uint8_t level =
            module.LoadSavegame(dir.file("savegame.1"), [&] { warned = true; });

        SCOPED_TRACE(c.size);
        EXPECT_EQ(warned, c.warned);
        ASSERT_EQ(module.SaveData.size(), kSavegameSize);
        for (std::size_t i = 0; i < kSavegameSize; ++i)
            ASSERT_EQ(module.SaveData[i], i < c.size ? file[i] : 0) << "byte " << i;
        // A 492-byte file ends just before the level byte at offset 492, so the level comes back
        // as 0.
        EXPECT_EQ(level, c.size > kLevelNumberOffset ? file[kLevelNumberOffset] : 0);
    }
}

TEST(Savegame, ReadsCountsAndTheLevelNumber) {
    test::TempDir dir;
    std::vector<std::uint8_t> file(kSavegameSize, 0);
    // Counts are stored low byte first: 0x2C + 0x01 * 256 = 300.
    file[404] = 0x2C, file[405] = 0x01;
    // Both bytes at 255 read back as kUnlimitedCount, not as 65535.
    file[408] = 255, file[409] = 255;
    file[492] = 5;
    test::WriteBytes(dir.file("savegame.3"), file);
    SavegameModule module;
    EXPECT_EQ(module.LoadSavegame(dir.file("savegame.3"), {}), 5);
    EXPECT_EQ(CountAt(module.SaveData, kSmallMedipackOffset), 300);
    EXPECT_EQ(CountAt(module.SaveData, kLargeMedipackOffset), 0);
    EXPECT_EQ(CountAt(module.SaveData, kFlaresOffset), kUnlimitedCount);
}

TEST(Savegame, PutCountWritesLowHighOrTheUnlimitedMarker) {
    struct Case {
        bool unlimited;
        std::int32_t count;
        std::uint8_t low, high;
    };
    // A limited count of 65535 writes the same 255, 255 bytes as the unlimited marker. An
    // unlimited count ignores its value, even a negative one.
    const Case cases[] = {{false, 12, 12, 0},       {false, 300, 0x2C, 1}, {false, 0, 0, 0},
                          {false, 65535, 255, 255}, {true, 7, 255, 255},   {true, -4, 255, 255}};
    for (const Case& c : cases) {
        // The fill value 9 shows that PutCount touches only its own two bytes and leaves the
        // neighbours at 407 and 410 alone.
        std::vector<std::uint8_t> image(kSavegameSize, 9);
        PutCount(image, kFlaresOffset, c.unlimited, c.count);
        EXPECT_EQ(image[408], c.low) << c.count;
        EXPECT_EQ(image[409], c.high) << c.count;
        EXPECT_EQ(image[407], 9);
        EXPECT_EQ(image[410], 9);
    }
}

TEST(Savegame, LevelTableHasFourteenRowsAndRowThirteenHasNoTitle) {
    for (std::int32_t level = 1; level <= 14; ++level) {
        const LevelEntry entry = GetLevelInfo(level);
        EXPECT_TRUE(entry.FileName.ends_with(".vlx")) << level;
        // Row 13 is the only row whose title is empty. Its file name still ends in .vlx.
        EXPECT_EQ(entry.Title.empty(), level == 13) << level;
    }
    EXPECT_EQ(GetLevelInfo(5).FileName, "quarry.vlx");
    EXPECT_EQ(GetLevelInfo(5).Title, "Red Quarry");
    // Numbers outside 1 to 14, negative ones included, give an entry with an empty name and title.
    for (std::int32_t unknown : {0, 15, 255, -1}) {
        EXPECT_TRUE(GetLevelInfo(unknown).FileName.empty()) << unknown;
        EXPECT_TRUE(GetLevelInfo(unknown).Title.empty()) << unknown;
    }
}

TEST(Savegame, AHugeFileLoadsAndSavesInBlocksKeepingItsBytesBeyondTheImage) {
    test::TempDir dir;
    const std::string path = dir.file("savegame.big");
    // 3 GiB overflows both signed and unsigned 32-bit sizes and offsets.
    const std::uint64_t size = std::uint64_t{3} << 30; // beyond every 32-bit size
    test::WriteBytes(path, patterned(kSavegameSize));
    // truncate extends the file with a hole, so the test needs no 3 GiB of disk space or memory to
    // build it.
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(size)), 0);
    // The spots sit just past the image, past 2^31, and at the last byte. Each must survive the
    // save unchanged.
    const std::uint64_t spots[] = {kSavegameSize, kSavegameSize + 1, (std::uint64_t{1} << 31) + 5,
                                   size - 1};
    for (std::uint64_t spot : spots)
        poke(path, spot, static_cast<std::uint8_t>(spot % 200 + 3));

    const long before = peakResidentKiB();
    SavegameModule module;
    bool warned = false;
    module.LoadSavegame(path, [&] { warned = true; });
    EXPECT_TRUE(warned);
    EXPECT_EQ(module.Loaded().size, size);
    EXPECT_EQ(module.SaveData, patterned(kSavegameSize));

    PutCount(module.SaveData, kFlaresOffset, false, 300);
    std::uint64_t reported = 0;
    // The progress callback covers only the bytes beyond the image. done must grow with every call
    // and end at total.
    ASSERT_TRUE(module.WriteSavegame(path, [&](std::uint64_t done, std::uint64_t total) {
        EXPECT_EQ(total, size - kSavegameSize);
        EXPECT_GT(done, reported);
        reported = done;
        return true;
    }));
    EXPECT_EQ(reported, size - kSavegameSize);
    // A growth of less than 64 MiB in peak memory shows that the tail was copied in blocks and not
    // read whole.
    EXPECT_LT(peakResidentKiB() - before, 64 * 1024) << "the file went through memory whole";

    EXPECT_EQ(std::filesystem::file_size(path), size);
    EXPECT_EQ(peek(path, 408), 0x2C);
    EXPECT_EQ(peek(path, 409), 0x01);
    EXPECT_EQ(peek(path, 7742), patterned(kSavegameSize)[7742]);
    for (std::uint64_t spot : spots)
        EXPECT_EQ(peek(path, spot), spot % 200 + 3) << spot;
    // The middle of the hole was never poked and must still read as zero after the copy.
    EXPECT_EQ(peek(path, size / 2), 0);
    EXPECT_EQ(module.Loaded(), StampOf(path, kSavegameSize)) << "later Saves see no change";
}

TEST(Savegame, AGivenUpSaveLeavesTheFileAlone) {
    test::TempDir dir;
    const std::string path = dir.file("savegame.1");
    const std::vector<std::uint8_t> original = patterned(kSavegameSize + 3'000'000);
    test::WriteBytes(path, original);
    SavegameModule module;
    module.LoadSavegame(path, {});
    module.SaveData[404] = 77;
    // A callback returning false abandons the save: WriteSavegame returns false and the file keeps
    // every original byte.
    EXPECT_FALSE(module.WriteSavegame(path, [](std::uint64_t, std::uint64_t) { return false; }));
    EXPECT_EQ(test::ReadBytes(path), original);
    // The folder must hold only the save file, so no partly written file remains beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary file is left behind";
}

TEST(Savegame, AStampSeesEveryChangeOnDisk) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> change;
        bool changed;
    };
    // Each case changes the file after loading. Rewriting a byte with its own value but a later
    // modification time, changing a byte while restoring the old times, growing the file, and
    // replacing it with an identical copy must all register as a change.
    const Case cases[] = {
        {"nothing", [](const std::string&) {}, false},
        {"a byte of the head rewritten with its own value",
         [](const std::string& p) {
             const std::uint8_t same = peek(p, 100);
             poke(p, 100, same);
             touchLater(p);
         },
         true},
        {"a byte of the head, same time",
         [](const std::string& p) {
             struct stat info {};
             ::stat(p.c_str(), &info);
             poke(p, 7742, 0);
             const timespec times[2] = {info.st_atim, info.st_mtim};
             ::utimensat(AT_FDCWD, p.c_str(), times, 0);
         },
         true},
        {"grown", [](const std::string& p) { poke(p, 9000, 1); }, true},
        {"replaced by an equal copy",
         [](const std::string& p) {
             const auto bytes = test::ReadBytes(p);
             std::filesystem::remove(p);
             test::WriteBytes(p, bytes);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const std::string path = dir.file("savegame.2");
        test::WriteBytes(path, patterned(kSavegameSize));
        SavegameModule module;
        module.LoadSavegame(path, {});
        c.change(path);
        // Each case gets a fresh folder and module, so no change carries over to the next case.
        EXPECT_EQ(module.Loaded() != StampOf(path, kSavegameSize), c.changed);
    }
}

TEST(Savegame, SaveWritesTheLoadedVersionOrNothing) {
    // Another program puts a new file in place: the Save writes the loaded version whole.
    test::TempDir dir;
    const std::string path = dir.file("savegame.4");
    const std::vector<std::uint8_t> loaded = patterned(9000);
    test::WriteBytes(path, loaded);
    SavegameModule module;
    module.LoadSavegame(path, {});
    const std::string other = dir.file("other");
    test::WriteBytes(other, std::vector<std::uint8_t>(12000, 5));
    // The rename replaces the loaded file whole, and frees the name other for reuse later in the
    // test.
    std::filesystem::rename(other, path);
    module.SaveData[406] = 12;
    ASSERT_TRUE(module.WriteSavegame(path));
    std::vector<std::uint8_t> expected = loaded;
    expected[406] = 12;
    EXPECT_EQ(test::ReadBytes(path), expected);

    // Its bytes beyond the image changed in place: they are gone, so nothing is written.
    module.LoadSavegame(path, {});
    // The write at 8500 changes a byte beyond the image in place. Those bytes were never held in
    // memory, so the save throws and leaves the file as it is.
    poke(path, 8500, 1);
    module.SaveData[406] = 13;
    EXPECT_THROW(module.WriteSavegame(path), RunError);
    EXPECT_EQ(test::ReadBytes(path)[406], 12);
    EXPECT_EQ(test::ReadBytes(path)[8500], 1);

    // Another program writes a new version while the Save copies: that version stays.
    module.LoadSavegame(path, {});
    const FileStamp seen = StampOf(path, kSavegameSize);
    const std::vector<std::uint8_t> theirs(10000, 6);
    // The callback puts theirs in place during the copy. With seen passed as the stamp to compare
    // against, the save throws and the new version stays.
    EXPECT_THROW(module.WriteSavegame(
                     path,
                     [&](std::uint64_t, std::uint64_t) {
                         test::WriteBytes(other, theirs);
                         std::filesystem::rename(other, path);
                         return true;
                     },
                     &seen),
                 RunError);
    EXPECT_EQ(test::ReadBytes(path), theirs);
}

TEST(Savegame, OnlyOrdinaryFilesLoad) {
    test::TempDir dir;
    const std::string pipe = dir.file("savegame.pipe");
    // A FIFO is not a regular file, so loading it must fail before any of it is read.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    SavegameModule module;
    EXPECT_THROW(module.LoadSavegame(pipe, {}), RunError);
    std::filesystem::create_directory(dir.file("savegame.dir"));
    EXPECT_THROW(module.LoadSavegame(dir.file("savegame.dir"), {}), RunError);
    // A failed load leaves the image as it was, here still empty.
    EXPECT_TRUE(module.SaveData.empty());
}

TEST(Savegame, AFileThatCannotBeReadLeavesTheImageAndCreatesNothing) {
    test::TempDir dir;
    SavegameModule module;
    // The image is filled with ones first, so the check below shows a failed load does not clear
    // it.
    module.SaveData.assign(kSavegameSize, 1);
    const std::string missing = dir.file("savegame.9");
    EXPECT_THROW(module.LoadSavegame(missing, {}), RunError);
    // Loading a missing file must not create it.
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_EQ(module.SaveData, std::vector<std::uint8_t>(kSavegameSize, 1));
}
