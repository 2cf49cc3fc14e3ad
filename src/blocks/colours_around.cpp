// The colours of the pieces near a cell that a new piece's colour is weighed against.
#include "blocks/colours_around.h"

namespace Brisvale::Scripts::Blocks {

int ColoursAround::MatchCount(int colour) const {
    int count = int(below[0] == colour) + int(below[1] == colour);
    for (const auto& side : sides) {
        if (side[0] == colour) count = 1;
        if (side[1] == colour) ++count;
    }
    return count;
}

}  // namespace Brisvale::Scripts::Blocks
