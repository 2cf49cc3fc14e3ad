// The best policy's choice: the accepted swaps ranked by what the game's own match detection says each
// would make.
#pragma once

#include <compare>
#include <optional>
#include <vector>

#include "headless/headless_types.h"
#include "items/move.h"

namespace Brisvale::Autoplay {

// What one swap would make, in the order the best policy weighs it: a greater outcome is a better swap.
struct SwapOutcome {
    int special = 0;       // the best special made: 4 multicolour, 3 package, 2 striped, 1 marmalade
    int longestRun = 0;    // pieces of the largest match
    int targetPieces = 0;  // matched pieces a target still wants (the piece, or the cell it would be in)
    int row = 0;           // the lower of the two rows (rows count down from the top)

    friend auto operator<=>(const SwapOutcome&, const SwapOutcome&) = default;
};

class BestSwap {
public:
    // The outcome of `move` on the board now; the board is left as it is.
    static SwapOutcome OutcomeOf(const Headless::HeadlessGame& game, const Scripts::Items::Move& move);
    // The first of `accepted` with the greatest outcome; nullopt when there is none.
    static std::optional<Scripts::Items::Move> Choose(const Headless::HeadlessGame& game,
                                                      const std::vector<Scripts::Items::Move>& accepted);
};

}  // namespace Brisvale::Autoplay
