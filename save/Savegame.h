#pragma once
// The game's savegame file: 7,743 bytes, of which the tool knows three 16-bit little-endian
// counts (a count of 65,535 means unlimited) and the level number. Every other byte is carried
// through unchanged, those beyond the 7,743 of a longer file included.

#include "SavegameFile.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace rozo {

constexpr std::size_t kSavegameSize = 7743;
constexpr std::size_t kSmallMedipackOffset = 404;
constexpr std::size_t kLargeMedipackOffset = 406;
constexpr std::size_t kFlaresOffset = 408;
constexpr std::size_t kLevelNumberOffset = 492;
constexpr std::int32_t kUnlimitedCount = 65535;

struct LevelEntry {
    std::string FileName; // the level's file name, without folder
    std::string Title;    // the level's title as the game shows it
};

// Level number 1 to 14 to its row of the level table; any other number gives two empty strings.
LevelEntry GetLevelInfo(const std::int32_t& levelNumber);

// The count stored at `offset` of a savegame image: byte[offset] + 256 * byte[offset + 1].
std::int32_t CountAt(const std::vector<std::uint8_t>& image, std::size_t offset);

// Stores a count at `offset`: 255, 255 when unlimited, otherwise its low and high byte. The
// count must lie in 0 to 65,535 (checked by the caller before any byte is touched).
void PutCount(std::vector<std::uint8_t>& image, std::size_t offset, bool unlimited,
              std::int32_t count);

// Told how far a Save has copied; returns false to give the Save up.
using SaveProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// The savegame module: the image of the last loaded savegame, kept for the whole run.
class SavegameModule {
  public:
    // The image of the last loaded savegame, always kSavegameSize bytes once loaded.
    std::vector<std::uint8_t> SaveData;

    // Reads the savegame at `path` (read-only) into SaveData and returns its level number.
    // A file of another size calls `wrongSize` before loading it all the same: a shorter file
    // leaves the missing bytes 0, of a longer one only the first kSavegameSize bytes are read,
    // so a file of any size loads at once. Throws RunError naming the file when it cannot be
    // read or is no regular file; SaveData is then unchanged.
    std::uint8_t LoadSavegame(const std::string& path, const std::function<void()>& wrongSize);

    // What the last load (or the last Save since) saw of the file.
    const FileStamp& Loaded() const { return loaded_; }

    // The byte the file held at `offset` when loaded (or last saved); 0 beyond its end.
    std::uint8_t LoadedByte(std::size_t offset) const;

    // Replaces the file at `path`, all or nothing, by SaveData followed by the loaded file's
    // bytes beyond kSavegameSize, copied in blocks (the version that was loaded, never a mix
    // with a later one). Returns false when `progress` gave the Save up; the file is then
    // untouched. Throws RunError naming the file when it cannot be written, or when those
    // bytes have been changed in place since the load. Afterwards Loaded() describes the file
    // as written. When given, `onDisk` is the file as the caller last saw it: a file that no
    // longer matches it just before it would be replaced is left alone, with a RunError.
    // When `folderToSync` is given, the folder's sync that makes the rename last is left to the
    // caller (SyncFolder), which gets the folder there: a run over many savegames syncs each
    // folder once.
    bool WriteSavegame(const std::string& path, const SaveProgress& progress = {},
                       const FileStamp* onDisk = nullptr, std::string* folderToSync = nullptr);

    // Lets go of the loaded file; SaveData stays.
    void ReleaseFile();

  private:
    FileStamp loaded_;
    FileHandle held_; // the loaded file, whose bytes beyond the image a Save copies
};

// The program-wide savegame module.
SavegameModule& Savegame();

} // namespace rozo
