#include "Savegame.h"

#include "AtomicFile.h"
#include "ByteHelpers.h"
#include "RunError.h"

#include <algorithm>
#include <cassert>
#include <string_view>

namespace rozo {
namespace {

// Large enough to copy at disk speed, small enough to report progress often.
constexpr std::size_t kCopyBlock = std::size_t{1} << 20;

RunError tailChanged(const std::string& path) {
    return RunError(ErrPathFileAccess,
                    "The file has been changed in place since it was loaded, so the bytes "
                    "beyond its first 7,743 that were loaded are gone",
                    path);
}

std::string_view asChars(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace

std::int32_t CountAt(const std::vector<std::uint8_t>& image, std::size_t offset) {
    return static_cast<std::int32_t>(JoinBytes16(image.at(offset), image.at(offset + 1)));
}

void PutCount(std::vector<std::uint8_t>& image, std::size_t offset, bool unlimited,
              std::int32_t count) {
    if (unlimited) {
        image.at(offset) = 255;
        image.at(offset + 1) = 255;
        return;
    }
    assert(count >= 0 && count <= kUnlimitedCount);
    image.at(offset) = static_cast<std::uint8_t>(LowByte(count));
    image.at(offset + 1) = static_cast<std::uint8_t>(HighByte(count));
}

std::uint8_t SavegameModule::LoadSavegame(const std::string& path,
                                          const std::function<void()>& wrongSize) {
    FileStamp stamp;
    FileHandle file = OpenAndStamp(path, kSavegameSize, stamp);
    if (stamp.size != kSavegameSize && wrongSize) wrongSize();
    std::vector<std::uint8_t> image = stamp.head;
    image.resize(kSavegameSize, 0);
    SaveData = std::move(image);
    loaded_ = std::move(stamp);
    held_ = std::move(file);
    return SaveData[kLevelNumberOffset];
}

std::uint8_t SavegameModule::LoadedByte(std::size_t offset) const {
    return offset < loaded_.head.size() ? loaded_.head[offset] : 0;
}

bool SavegameModule::WriteSavegame(const std::string& path, const SaveProgress& progress,
                                   const FileStamp* onDisk, std::string* folderToSync) {
    if (SaveData.size() != kSavegameSize)
        throw RunError(ErrSubscriptOutOfRange, "No savegame is loaded", path);
    AtomicFile out(path);
    out.Write(asChars(SaveData.data(), SaveData.size()));

    const std::uint64_t total = loaded_.size > kSavegameSize ? loaded_.size - kSavegameSize : 0;
    if (total > 0) {
        // The loaded file stays open, so these are its bytes even when another program has
        // since put a new file in its place; only a change in place loses them.
        if (held_.get() < 0 || !SameSizeAndTime(held_.get(), loaded_)) throw tailChanged(path);
        std::vector<std::uint8_t> block(
            static_cast<std::size_t>(std::min<std::uint64_t>(kCopyBlock, total)));
        std::uint64_t done = 0;
        while (done < total) {
            const auto want =
                static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), total - done));
            const std::size_t got =
                ReadAt(held_.get(), kSavegameSize + done, block.data(), want, path);
            if (got == 0) throw tailChanged(path);
            out.Write(asChars(block.data(), got));
            done += got;
            if (progress && !progress(done, total)) return false;
        }
        if (!SameSizeAndTime(held_.get(), loaded_)) throw tailChanged(path);
    }
    // A long copy gives another program time to write the file; its version is not overwritten
    // unasked.
    if (onDisk && StampOf(path, kSavegameSize) != *onDisk)
        throw RunError(ErrPathFileAccess,
                       "Another program changed the file while it was being saved", path);
    out.Commit(!folderToSync);
    if (folderToSync) *folderToSync = out.folder();

    // From now on the file as written is the one later Saves compare with.
    try {
        held_ = OpenAndStamp(path, kSavegameSize, loaded_);
    } catch (const RunError&) {
        // Unknown what is there now: the next Save asks before it overwrites anything.
        const std::uint64_t written = kSavegameSize + total;
        held_.reset();
        loaded_ = FileStamp{};
        loaded_.size = written;
        loaded_.head = SaveData;
    }
    return true;
}

void SavegameModule::ReleaseFile() {
    held_.reset();
}

SavegameModule& Savegame() {
    static SavegameModule module;
    return module;
}

} // namespace rozo
