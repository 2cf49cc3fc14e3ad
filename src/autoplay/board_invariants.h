// What must hold on the board after every frame: one piece per cell, one cell per piece, active pieces
// bound for the cell that holds them, a score that never falls.
#pragma once

#include <string>
#include <vector>

#include "core/core_types.h"
#include "items/items_types.h"

namespace Brisvale::Autoplay {

class BoardInvariants {
public:
    // The first breach found now, described; empty when everything holds.
    std::string Check(const Scripts::Core::LevelManager& level);

private:
    int lastScore = 0;
    std::vector<const Scripts::Items::Item*> seen;  // reused between frames
};

}  // namespace Brisvale::Autoplay
