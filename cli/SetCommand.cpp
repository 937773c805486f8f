#include "Commands.h"

#include "AtomicFile.h"
#include "FileKind.h"
#include "Output.h"
#include "RunError.h"
#include "Savegame.h"

#include <optional>
#include <set>
#include <string>

namespace rozo::cli {
namespace {

std::string CountText(std::int32_t count) {
    return count == kUnlimitedCount ? "unlimited" : std::to_string(count);
}

// Changes one savegame; returns what changed ("small 3 → 10, flares 5 → unlimited"), empty
// when every count already had its value.
// The folder whose sync is left to the end of the run is added to `folders`.
std::string ChangeSavegame(const std::string& path, const CommandLine& line,
                           std::set<std::string>& folders) {
    if (KindByName(path) != FileKind::Savegame)
        throw std::runtime_error("Not a savegame: the names of savegames begin with \"savegame\"");
    SavegameModule module;
    module.LoadSavegame(path, {});
    const FileStamp loaded = module.Loaded();
    if (loaded.size != kSavegameSize && !line.force)
        throw std::runtime_error("The file is " + std::to_string(loaded.size) +
                                 " bytes long, not 7,743, so it may not be a savegame; it was not "
                                 "changed (--force writes the counts all the same)");

    struct Item {
        const char* name;
        std::size_t offset;
        const std::optional<std::int32_t>& wanted;
    };
    const Item items[] = {{"small", kSmallMedipackOffset, line.small},
                          {"large", kLargeMedipackOffset, line.large},
                          {"flares", kFlaresOffset, line.flares}};
    std::string changes;
    for (const Item& item : items) {
        if (!item.wanted) continue;
        const std::int32_t before = CountAt(module.SaveData, item.offset);
        if (before == *item.wanted) continue;
        if (!changes.empty()) changes += ", ";
        changes +=
            std::string(item.name) + " " + CountText(before) + " \u2192 " + CountText(*item.wanted);
        PutCount(module.SaveData, item.offset, *item.wanted == kUnlimitedCount, *item.wanted);
    }
    if (changes.empty() || line.dryRun) return changes;
    try {
        // A file another program changed since it was read is left alone.
        std::string folder;
        module.WriteSavegame(path, {}, &loaded, &folder);
        folders.insert(folder);
    } catch (const RunError& error) {
        throw RunError(error.number(), std::string("The savegame was not saved: ") + error.what(),
                       error.file(), error.offset());
    }
    return changes;
}

} // namespace

int RunSet(const CommandLine& line) {
    int status = 0;
    // Each savegame is whole, old or new, as soon as it is replaced; what makes the renames last
    // through a crash is one sync per folder, at the end.
    std::set<std::string> folders;
    for (const std::string& file : line.files) {
        try {
            const std::string changes = ChangeSavegame(file, line, folders);
            if (changes.empty())
                PrintOut(file + ": no change\n");
            else if (line.dryRun)
                PrintOut(file + ": " + changes + " (dry run, not written)\n");
            else
                PrintOut(file + ": " + changes + "\n");
        } catch (const std::exception& error) {
            PrintFailure(file, DescribeFailure(error));
            status = 1;
        }
    }
    for (const std::string& folder : folders)
        SyncFolder(folder);
    return status;
}

} // namespace rozo::cli
