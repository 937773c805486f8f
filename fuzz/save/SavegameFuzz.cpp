// Any file as a savegame: the load keeps exactly its first 7,743 bytes (zeros past a short
// file's end), asks about the size once exactly when it is not 7,743 bytes, and returns the
// level number stored in the image. The file lives in memory (memfd) and is opened by its path,
// as the editor opens any file.
#include "RunError.h"
#include "Savegame.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

int file() {
    static const int fd = memfd_create("savegame", MFD_CLOEXEC);
    Check(fd >= 0);
    return fd;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int fd = file();
    Check(::ftruncate(fd, 0) == 0);
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = ::pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        Check(n > 0);
        done += static_cast<std::size_t>(n);
    }
    const std::string path = "/proc/self/fd/" + std::to_string(fd);

    rozo::SavegameModule& save = rozo::Savegame();
    int asked = 0;
    const std::uint8_t level = save.LoadSavegame(path, [&] { ++asked; });
    Check(asked == (size != rozo::kSavegameSize ? 1 : 0));
    const std::vector<std::uint8_t>& image = save.SaveData;
    Check(image.size() == rozo::kSavegameSize);
    for (std::size_t i = 0; i < image.size(); ++i)
        Check(image[i] == (i < size ? data[i] : 0));
    Check(level == image[rozo::kLevelNumberOffset]);

    for (std::size_t offset :
         {rozo::kSmallMedipackOffset, rozo::kLargeMedipackOffset, rozo::kFlaresOffset}) {
        const std::int32_t count = rozo::CountAt(image, offset);
        Check(count == image[offset] + 256 * image[offset + 1]);
    }
    const rozo::LevelEntry entry = rozo::GetLevelInfo(level);
    Check((level >= 1 && level <= 14) == !entry.FileName.empty());
    return 0;
}
