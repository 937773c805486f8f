/*
 * Looks up a level's file name and title by level number in a fixed table of fourteen levels kept
 * in game order; GetLevelInfo is the only access to the table.
 */
#include "Savegame.h"

#include <array>

namespace rozo {
namespace {

// The levels of the game in their order. Level 13 has no title of its own.
const std::array<LevelEntry, 14> kLevelTable = {{
    {"harbour.vlx", "Harbour Gates"},
    {"market.vlx", "Old Market"},
    {"cistern.vlx", "Flooded Cistern"},
    {"library.vlx", "Silent Library"},
    {"quarry.vlx", "Red Quarry"},
    {"monastery.vlx", "Monastery of Ash"},
    {"tunnels.vlx", "Smugglers' Tunnels"},
    {"observat.vlx", "The Observatory"},
    {"canyon.vlx", "Canyon Bridge"},
    {"citadel.vlx", "Citadel Walls"},
    {"vault.vlx", "Treasury Vault"},
    {"catacomb.vlx", "Catacombs"},
    {"interlud.vlx", ""},
    {"throne.vlx", "The Throne Room"},
}};

} // namespace

LevelEntry GetLevelInfo(const std::int32_t& levelNumber) {
    // Level numbers are 1-based: number 1 reads entry 0, and 13 gives the interlude file with an
    // empty title.
    for (std::int32_t number = 1; number <= static_cast<std::int32_t>(kLevelTable.size()); ++number)
        if (levelNumber == number) return kLevelTable[static_cast<std::size_t>(number - 1)];
    // Any number outside 1 to 14, such as 0 or a negative one, gets a value-initialized
    // LevelEntry.
    return {};
}

} // namespace rozo
