#include "LevelFacts.h"

#include "AvailableMemory.h"
#include "RoomView.h"
#include "Ruruzevuv.h"

#include <chrono>

namespace rozo::cli {
namespace {

// The reader tells a view what it found; the command line keeps only the returned record.
class SilentView : public RoomView {
  public:
    void setLabel(const std::string&, const std::string&) override {}
    void Line(int, int, int, int, Colour) override {}
    bool Yield() override { return true; }
};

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

GridCounts CountRules(const SectorGrid& grid) {
    GridCounts counts;
    for (std::uint32_t i = 1; i <= grid.rows; ++i)
        for (std::uint32_t j = 1; j <= grid.columns; ++j) {
            switch (grid.rule(i, j)) {
            case SectorRule::Border:
                ++counts.border;
                break;
            case SectorRule::Inner:
                ++counts.inside;
                break;
            case SectorRule::OtherMarker:
                ++counts.other;
                break;
            }
        }
    return counts;
}

} // namespace

LevelFacts ReadLevelFacts(const std::string& path) {
    SilentView view;
    LevelModule module;
    module.AvailableMemory = RecentAvailableMemory;
    LevelRecord record = module.ReadLevelFile(path, view);
    LevelFacts facts;
    facts.rooms = record.RoomCount;
    facts.room = record.Room;
    facts.grid = std::move(record.Grid);
    facts.counts = CountRules(facts.grid);
    return facts;
}

} // namespace rozo::cli
