// Draws the colour of a new piece, avoiding colours that would complete a run around its cell.
#include "items/color_generator.h"

#include <algorithm>
#include <array>
#include <optional>

#include "blocks/square.h"
#include "level/level_data.h"
#include "platform/random.h"

namespace Brisvale::Scripts::Items {

namespace {
constexpr int MaxPieceColors = 6;
}  // namespace

int ColorGenerator::GenColor(Blocks::Square* square, int maxColors, int exceptColor, bool) {
    const auto& level = Level::LevelData::THIS;
    // Without a level only maxColors counts. The lower bound leaves at least one colour to draw,
    // and the upper one keeps every index inside the banned array.
    const int colorLimit =
        std::clamp(std::min(level ? level->colorLimit : maxColors, maxColors), 1, MaxPieceColors);
    std::array<bool, MaxPieceColors> banned{};
    int bannedCount = 0;
    const std::optional<Blocks::ColoursAround> around =
        square ? std::optional(square->GetColoursAround()) : std::nullopt;
    for (int c = 0; c < colorLimit; ++c) {
        // An exceptColor of -1 equals no c, so it bans nothing.
        banned[static_cast<size_t>(c)] = c == exceptColor || (around && around->MatchCount(c) >= 2);
        bannedCount += banned[static_cast<size_t>(c)];
    }
    int color = Platform::Random::Range(0, colorLimit);
    // With 4 colours and 2 banned, the draw repeats until it hits one of the 2 free ones. With 3
    // banned, 3 < 3 fails and the first draw stands, even a banned one.
    while (banned[static_cast<size_t>(color)] && bannedCount < colorLimit - 1)
        color = Platform::Random::Range(0, colorLimit);
    return color;
}

}  // namespace Brisvale::Scripts::Items
