// The colours of the pieces near a cell that a new piece's colour is weighed against, read once for all
// the colours a new piece may take.
#pragma once

#include <array>
#include <optional>

namespace Brisvale::Scripts::Blocks {

struct ColoursAround {
    // The colour of the piece in each cell looked at, none where the cell or its piece is missing:
    // the next two cells below, then the next two above, to the right and to the left.
    std::array<std::optional<int>, 2> below;
    std::array<std::array<std::optional<int>, 2>, 3> sides;

    // How close a piece of `colour` in the cell would be to a run: the two below count together; a
    // neighbour of the colour on a side counts one, and the cell beyond it one more.
    int MatchCount(int colour) const;
};

}  // namespace Brisvale::Scripts::Blocks
