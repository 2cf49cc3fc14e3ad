// One leg of a falling piece's path: the world position it ends at and the cell there.
#include "level/waypoint.h"

#include "blocks/square.h"

namespace Brisvale::Scripts::Level {

Waypoint::Waypoint(Platform::Vector3 position, Blocks::Square* square)
    : destPosition(position), square(square), instant(square && square->teleportOrigin) {}

}  // namespace Brisvale::Scripts::Level
