// The board's invariants: the links between cells and pieces, and where pieces rest once still.
#pragma once

#include <string>
#include <vector>

#include "level/level_types.h"

namespace Brisvale::Scripts::Core {

class BoardValidator {
public:
    // Farther than this from its cell's centre (world units, board plane) a resting piece is drawn
    // away from it. Nothing moves a resting piece itself: the idle nudge moves only its images.
    static constexpr float RestTolerance = 0.05f;

    // One line per breach, cells written "(c,r)": each piece in at most one cell, each cell's piece bound
    // back to it, no pooled piece in a cell, no active piece of the field outside a cell (one whose
    // destruction has begun may be on its way out), no resting piece with an open cell ahead, and with
    // `still` every piece at its cell's centre.
    static std::vector<std::string> Check(const Level::FieldBoard& board, bool still);
    // The current field of the level in play, still when the level says its board is; empty when no
    // level is in play.
    static std::vector<std::string> CheckLevel();
    // "(c,r)".
    static std::string CellName(int col, int row);
};

}  // namespace Brisvale::Scripts::Core
