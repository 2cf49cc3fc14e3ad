// The cell block kinds and forward declarations of the blocks folder's types.
#pragma once

#include "blocks/square_types.h"

namespace Brisvale::Scripts::Blocks {
class ISquareItemCommon;
class Square;
class SquareBlockTemplate;
class TeleportDirector;
}  // namespace Brisvale::Scripts::Blocks
