// One leg of a falling piece's path: the world position it ends at and the cell there.
#pragma once

#include "blocks/blocks_types.h"
#include "platform/ref.h"
#include "platform/vector.h"

namespace Brisvale::Scripts::Level {

struct Waypoint {
    // The depth offset is not included; the fall adds it when it uses the position.
    Platform::Vector3 destPosition;
    // Null for the two legs of a diagonal slide and for the fallback path.
    Platform::Ref<Blocks::Square> square;
    // The cell is a teleport exit: the piece reappears beside it instead of gliding there.
    bool instant = false;

    Waypoint(Platform::Vector3 position, Blocks::Square* square);
};

}  // namespace Brisvale::Scripts::Level
