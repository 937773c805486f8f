#include "LevelFacts.h"

#include "AvailableMemory.h"
#include "RoomView.h"
#include "RunError.h"
#include "Ruruzevuv.h"
#include "SectorMap.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <map>
#include <sys/stat.h>

namespace rozo::cli {
namespace {

// Takes the labels and the grid from the reader; draws nothing.
class FactsView : public RoomView {
  public:
    explicit FactsView(LevelFacts& facts, bool keepRecords)
        : facts_(facts), keepRecords_(keepRecords) {}

    std::map<std::string, std::string> labels;

    void setLabel(const std::string& name, const std::string& text) override {
        labels[name] = text;
    }
    void gridFound(const std::vector<std::uint8_t>& bytes, std::uint64_t gridStart,
                   std::uint32_t sizeA, std::uint32_t sizeB) override {
        GridFacts& grid = facts_.grid;
        grid.offset = gridStart;
        const std::uint8_t* record = bytes.data() + gridStart;
        for (std::uint32_t i = 1; i <= sizeB; ++i)
            for (std::uint32_t j = 1; j <= sizeA; ++j, record += SectorRecord::kSize) {
                switch (RuleOf(record[SectorRecord::kMarkerByte], i, j, sizeA, sizeB)) {
                case SectorRule::Border:
                    ++grid.border;
                    break;
                case SectorRule::Inner:
                    ++grid.inside;
                    break;
                case SectorRule::OtherMarker:
                    ++grid.other;
                    break;
                }
            }
        if (keepRecords_)
            grid.records.assign(bytes.data() + gridStart,
                                bytes.data() + gridStart +
                                    SectorRecord::kSize * std::uint64_t(sizeA) * sizeB);
    }
    void Line(int, int, int, int, Colour) override {}
    bool Yield() override { return true; }

  private:
    LevelFacts& facts_;
    bool keepRecords_;
};

// The numbers of a label's text after `prefix`, separated by commas: " 51.5, 40" and the like.
std::vector<double> Numbers(const std::string& text, std::string_view prefix) {
    std::vector<double> numbers;
    std::string_view rest = std::string_view(text).substr(prefix.size());
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        std::string_view part = rest.substr(0, comma);
        while (!part.empty() && part.front() == ' ')
            part.remove_prefix(1);
        // The labels write ".25" for 0.25.
        std::string digits;
        if (part.starts_with('-')) {
            digits += '-';
            part.remove_prefix(1);
        }
        if (part.starts_with('.')) digits += '0';
        digits += part;
        double value = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), value);
        numbers.push_back(value);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return numbers;
}

// The reader checks each chunk's declared size against the memory the system can still give,
// which it learns from /proc/meminfo. Over a run of many files a figure taken at most a tenth of
// a second ago does as well, and saves reading it twice per file.
std::uint64_t RecentAvailableMemory() {
    using Clock = std::chrono::steady_clock;
    static std::uint64_t bytes = 0;
    static Clock::time_point taken;
    const Clock::time_point now = Clock::now();
    if (bytes == 0 || now - taken > std::chrono::milliseconds(100)) {
        bytes = SystemAvailableMemory();
        taken = now;
    }
    return bytes;
}

void RefuseSpecialFile(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return; // the reader says why it cannot open it
    const char* what = S_ISDIR(info.st_mode)    ? "a folder"
                       : S_ISFIFO(info.st_mode) ? "a named pipe"
                       : S_ISSOCK(info.st_mode) ? "a socket"
                       : S_ISCHR(info.st_mode)  ? "a character device"
                       : S_ISBLK(info.st_mode)  ? "a block device"
                                                : nullptr;
    if (what)
        throw RunError(ErrPathFileAccess, std::string("This is ") + what + ", not a file", path);
}

} // namespace

LevelFacts ReadLevelFacts(const std::string& path, bool keepGridRecords) {
    RefuseSpecialFile(path);
    LevelFacts facts;
    FactsView view(facts, keepGridRecords);
    LevelModule module;
    module.AvailableMemory = RecentAvailableMemory;
    module.ReadLevelFile(path, view);
    facts.rooms = module.RoomCount;

    // The labels give the reader's values exactly: a position is X / 1024 to 15 significant
    // digits, which is X to within far less than one.
    const auto position = Numbers(view.labels["RoomPos"], "");
    facts.x = static_cast<std::uint32_t>(std::llround(position.at(0) * 1024));
    facts.z = static_cast<std::uint32_t>(std::llround(position.at(1) * 1024));
    const auto size = Numbers(view.labels["RoomSize"], "");
    facts.sizeA = static_cast<std::uint16_t>(size.at(0));
    facts.sizeB = static_cast<std::uint16_t>(size.at(1));
    const auto colour = Numbers(view.labels["RoomCol"], "");
    for (std::size_t i = 0; i < 3; ++i)
        facts.colour[i] = static_cast<std::uint8_t>(colour.at(i));
    facts.staticMeshes =
        static_cast<std::uint16_t>(Numbers(view.labels["NumMesh"], "Static Meshes:").at(0));
    facts.vertices = static_cast<std::uint16_t>(Numbers(view.labels["NumVert"], "Vertices:").at(0));
    facts.rectangles =
        static_cast<std::uint16_t>(Numbers(view.labels["NumRect"], "Rectangles:").at(0));
    return facts;
}

} // namespace rozo::cli
