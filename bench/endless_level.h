// The level the board benchmarks play: a plain 9x9 field with 5 colours whose play never ends.
#pragma once

#include <string>
#include <vector>

#include "headless/headless_game.h"
#include "platform/debug_log.h"

namespace Brisvale::Bench {

// No move limit and no reachable star.
inline constexpr const char* EndlessLevel = R"({"version": 1, "limitType": "MOVES", "limit": 9999,
    "colorLimit": 5, "stars": [100000000, 200000000, 300000000], "target": "Stars",
    "targets": [{"type": "Stars", "count": 1}], "subTargets": [{"count": 1}],
    "fields": [{"maxRows": 9, "maxCols": 9, "blocks": ["o o o o o o o o o", "o o o o o o o o o",
    "o o o o o o o o o", "o o o o o o o o o", "o o o o o o o o o", "o o o o o o o o o",
    "o o o o o o o o o", "o o o o o o o o o", "o o o o o o o o o"]}]})";

// EndlessLevel with preset pieces: one string of nine tokens per row, as level files write them.
inline std::string EndlessLevelWithItems(const std::vector<std::string>& rows) {
    std::string items;
    for (const std::string& row : rows) items += (items.empty() ? "\"" : ", \"") + row + "\"";
    std::string level = EndlessLevel;
    const std::string fieldEnd = "]}]}";
    level.replace(level.rfind(fieldEnd), fieldEnd.size(), "], \"items\": [" + items + "]}]}");
    return level;
}

// Opens EndlessLevel in `game` with the log quiet; false when play does not start on a still board.
inline bool OpenEndlessLevel(Headless::HeadlessGame& game, int seed) {
    Platform::Debug::SetQuiet(true);
    return game.OpenLevelJson(EndlessLevel, seed);
}

}  // namespace Brisvale::Bench
