// The best policy's choice: the accepted swaps ranked by what each would make, by the game's own match
// detection and its combination of special pairs.
#pragma once

#include <compare>
#include <optional>
#include <vector>

#include "headless/headless_types.h"
#include "items/move.h"

namespace Brisvale::Autoplay {

// What one swap would make, in the order the best policy weighs it: a greater outcome is a better swap.
struct SwapOutcome {
    // The best special the swap makes or sets off: 4 multicolour, 3 package, 2 striped, 1 marmalade. A
    // pair that the game combines (two specials, a multicolour with any piece) sets off both of its pieces.
    int special = 0;
    int pairedSpecial = 0;  // the other piece of such a pair (multicolour + multicolour above + package)
    int longestRun = 0;     // pieces of the largest match
    int targetPieces = 0;   // matched pieces a target still wants (the piece, or the cell it would be in)
    int row = 0;            // the lower of the two rows (rows count down from the top)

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
