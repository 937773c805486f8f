/*
 * Reads each named file as a level or a savegame, chosen by its name, and prints its facts as text
 * blocks or as one JSON object per line. ReadLevelFacts supplies the level record and
 * ReadSavegameFacts the savegame one. Each kind has a text and a JSON formatter over that same
 * record. RunInfo catches each failure per file, reports it and goes on, so one bad file only
 * turns the exit status to 1.
 */
#include "Commands.h"

#include "FileKind.h"
#include "Json.h"
#include "LevelFacts.h"
#include "Output.h"
#include "RunError.h"
#include "Savegame.h"

#include <string>

namespace rozo::cli {
namespace {

// One of the three savegame counts: its JSON key, its words in the text output, and its byte
// offset in the save data.
struct SavegameItem {
    const char* name;
    const char* words;
    std::size_t offset;
};
// This order is the order of SavegameFacts::counts and of the printed count lines.
constexpr SavegameItem kItems[] = {{"small", "small medipacks", kSmallMedipackOffset},
                                   {"large", "large medipacks", kLargeMedipackOffset},
                                   {"flares", "flares", kFlaresOffset}};

std::string LevelText(const std::string& file, const LevelFacts& f) {
    const FirstRoom& r = f.room;
    const GridCounts& c = f.counts;
    // The position is printed both divided by 1024 and raw; X 1536, for example, prints as 1.5,
    // since JsonNumber gives the shortest decimal.
    return "file: " + file + "\nkind: level\nrooms: " + std::to_string(f.rooms) +
           "\nposition: " + JsonNumber(r.X / 1024.0) + ", " + JsonNumber(r.Z / 1024.0) + " (X " +
           std::to_string(r.X) + ", Z " + std::to_string(r.Z) +
           ")\nsize: " + std::to_string(r.SizeA) + " x " + std::to_string(r.SizeB) +
           "\ncolour: " + std::to_string(r.Colour[0]) + ", " + std::to_string(r.Colour[1]) + ", " +
           std::to_string(r.Colour[2]) + "\nstatic meshes: " + std::to_string(r.StaticMeshes) +
           "\nvertices: " + std::to_string(r.Vertices) +
           "\nrectangles: " + std::to_string(r.Rectangles) + "\ngrid: at byte " +
           std::to_string(f.grid.start) + ", " + std::to_string(c.border) + " " +
           RuleName(SectorRule::Border) + ", " + std::to_string(c.inside) + " " +
           RuleName(SectorRule::Inner) + ", " + std::to_string(c.other) + " " +
           RuleName(SectorRule::OtherMarker) + "\n";
}

std::string LevelJson(const std::string& file, const LevelFacts& f) {
    const FirstRoom& r = f.room;
    // Built first as a separate object string and then inserted whole through raw, so it appears
    // nested under the key grid.
    const std::string grid = JsonObject()
                                 .number("offset", f.grid.start)
                                 .number("border", f.counts.border)
                                 .number("inside", f.counts.inside)
                                 .number("other", f.counts.other)
                                 .done();
    return JsonObject()
               .string("file", file)
               .string("kind", "level")
               .number("rooms", std::uint64_t(f.rooms))
               .number("x", r.X)
               .number("z", r.Z)
               .raw("position", JsonArray({JsonNumber(r.X / 1024.0), JsonNumber(r.Z / 1024.0)}))
               .raw("size", JsonArray({std::to_string(r.SizeA), std::to_string(r.SizeB)}))
               .raw("colour", JsonArray({std::to_string(r.Colour[0]), std::to_string(r.Colour[1]),
                                         std::to_string(r.Colour[2])}))
               .number("staticMeshes", r.StaticMeshes)
               .number("vertices", r.Vertices)
               .number("rectangles", r.Rectangles)
               .raw("grid", grid)
               .done() +
           "\n";
}

// What info shows of a savegame; counts follows the order of kItems.
struct SavegameFacts {
    std::uint64_t size = 0;
    std::int32_t level = 0;
    bool known = false; // the level is in the level table
    LevelEntry entry;
    std::int32_t counts[3] = {};
};

SavegameFacts ReadSavegameFacts(const std::string& path) {
    SavegameModule module;
    SavegameFacts f;
    // LoadSavegame returns the level number; the file's size is read from Loaded() afterwards.
    f.level = module.LoadSavegame(path, {});
    f.size = module.Loaded().size;
    f.entry = GetLevelInfo(f.level);
    // Only levels 1 to 14 count as known; entry is fetched for any level but read only when known
    // is true.
    f.known = f.level >= 1 && f.level <= 14;
    for (int i = 0; i < 3; ++i)
        f.counts[i] = CountAt(module.SaveData, kItems[i].offset);
    return f;
}

std::string CountText(std::int32_t count) {
    return count == kUnlimitedCount ? "unlimited" : std::to_string(count);
}

std::string SavegameText(const std::string& file, const SavegameFacts& f) {
    std::string text =
        "file: " + file + "\nkind: savegame\nsize: " + std::to_string(f.size) + " bytes";
    // A different size only adds a warning; the counts read are still printed.
    if (f.size != kSavegameSize) text += " (not 7,743: may not be a savegame)";
    text += "\nlevel: " + std::to_string(f.level);
    if (!f.known)
        text += " (not in the level table)";
    else
        text += " (" + (f.entry.Title.empty() ? std::string("no title") : f.entry.Title) + ", " +
                f.entry.FileName + ")";
    text += '\n';
    for (int i = 0; i < 3; ++i)
        text += std::string(kItems[i].words) + ": " + CountText(f.counts[i]) + "\n";
    return text;
}

std::string SavegameJson(const std::string& file, const SavegameFacts& f) {
    // Collects the JSON keys of the counts equal to kUnlimitedCount; those counts are still
    // written as numbers below.
    std::vector<std::string> unlimited;
    for (int i = 0; i < 3; ++i)
        if (f.counts[i] == kUnlimitedCount) unlimited.push_back(JsonString(kItems[i].name));
    JsonObject json;
    json.string("file", file)
        .string("kind", "savegame")
        .number("size", f.size)
        .number("level", std::uint64_t(f.level))
        .raw("levelName", f.known ? JsonString(f.entry.Title) : "null")
        .raw("levelFile", f.known ? JsonString(f.entry.FileName) : "null");
    for (int i = 0; i < 3; ++i)
        json.number(kItems[i].name, std::uint64_t(f.counts[i]));
    return json.raw("unlimited", JsonArray(unlimited)).done() + "\n";
}

} // namespace

// Each file's output is built in full before anything is printed, so a failing file prints no
// partial block.
int RunInfo(const CommandLine& line) {
    int status = 0;
    bool first = true;
    for (const std::string& file : line.files) {
        try {
            std::string out;
            switch (KindByName(file)) {
            case FileKind::Level: {
                const LevelFacts facts = ReadLevelFacts(file);
                out = line.json ? LevelJson(file, facts) : LevelText(file, facts);
                break;
            }
            case FileKind::Savegame: {
                const SavegameFacts facts = ReadSavegameFacts(file);
                out = line.json ? SavegameJson(file, facts) : SavegameText(file, facts);
                break;
            }
            // A name of neither kind throws into the same catch as a read failure, so it is
            // reported and counted the same way.
            case FileKind::Unknown:
                throw std::runtime_error(UnknownKindText());
            }
            // Text blocks are parted by a blank line.
            if (!line.json && !first) PrintOut("\n");
            // first turns false only after a success, so no blank line precedes the first block
            // actually printed, even when earlier files failed.
            first = false;
            PrintOut(out);
        } catch (const std::exception& error) {
            const std::string text = DescribeFailure(error);
            PrintFailure(file, text);
            // In JSON mode the failure also goes to standard output as an error object, so that
            // stream keeps one line for every file.
            if (line.json)
                PrintOut(JsonObject().string("file", file).string("error", text).done() + "\n");
            status = 1;
        }
    }
    return status;
}

} // namespace rozo::cli
