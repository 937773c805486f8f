#include "Savegame.h"

#include "ByteHelpers.h"
#include "FileBytes.h"

#include <algorithm>
#include <cassert>

namespace rozo {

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
    std::vector<std::uint8_t> file = ReadWholeFile(path);
    if (file.size() != kSavegameSize && wrongSize) wrongSize();
    file.resize(kSavegameSize, 0);
    SaveData = std::move(file);
    return SaveData[kLevelNumberOffset];
}

SavegameModule& Savegame() {
    static SavegameModule module;
    return module;
}

} // namespace rozo
