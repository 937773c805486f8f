#include "Savegame.h"
#include "RunError.h"
#include "TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace rozo;

namespace {

std::vector<std::uint8_t> patterned(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 % 251 + 1);
    return bytes;
}

} // namespace

TEST(Savegame, LoadingKeepsTheFirst7743BytesAndWarnsOnOtherSizes) {
    struct Case {
        std::size_t size;
        bool warned;
    };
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
        EXPECT_EQ(level, c.size > kLevelNumberOffset ? file[kLevelNumberOffset] : 0);
    }
}

TEST(Savegame, ReadsCountsAndTheLevelNumber) {
    test::TempDir dir;
    std::vector<std::uint8_t> file(kSavegameSize, 0);
    file[404] = 0x2C, file[405] = 0x01;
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
    const Case cases[] = {{false, 12, 12, 0},       {false, 300, 0x2C, 1}, {false, 0, 0, 0},
                          {false, 65535, 255, 255}, {true, 7, 255, 255},   {true, -4, 255, 255}};
    for (const Case& c : cases) {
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
        EXPECT_EQ(entry.Title.empty(), level == 13) << level;
    }
    EXPECT_EQ(GetLevelInfo(5).FileName, "quarry.vlx");
    EXPECT_EQ(GetLevelInfo(5).Title, "Red Quarry");
    for (std::int32_t unknown : {0, 15, 255, -1}) {
        EXPECT_TRUE(GetLevelInfo(unknown).FileName.empty()) << unknown;
        EXPECT_TRUE(GetLevelInfo(unknown).Title.empty()) << unknown;
    }
}

TEST(Savegame, AFileThatCannotBeReadLeavesTheImageAndCreatesNothing) {
    test::TempDir dir;
    SavegameModule module;
    module.SaveData.assign(kSavegameSize, 1);
    const std::string missing = dir.file("savegame.9");
    EXPECT_THROW(module.LoadSavegame(missing, {}), RunError);
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_EQ(module.SaveData, std::vector<std::uint8_t>(kSavegameSize, 1));
}
