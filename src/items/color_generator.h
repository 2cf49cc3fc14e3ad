// Draws the colour of a new piece, avoiding colours that would complete a run around its cell.
#pragma once

#include "blocks/blocks_types.h"

namespace Brisvale::Scripts::Items {

class ColorGenerator {
public:
    // A colour in 0 .. min(LevelData::colorLimit, maxColors) - 1. Colours that already have two
    // neighbours of their colour in a line around `square`, and exceptColor (when not -1), are banned;
    // the draw is repeated while it hits a banned colour and fewer than all colours but one are banned
    // (so the loop always ends; with that many banned the first draw stands).
    static int GenColor(Blocks::Square* square, int maxColors, int exceptColor, bool onlyNONEType);
};

}  // namespace Brisvale::Scripts::Items
