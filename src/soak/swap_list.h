// A game's swaps as text, "c1,r1-c2,r2;...": column and row from the top-left, the pressed piece first.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vector.h"

namespace Brisvale::Soak {

struct ScriptedSwap {
    Platform::Vector2Int from;  // the pressed piece's cell
    // Where the drag goes: any point of the grid's plane, outside the field or two cells away included.
    Platform::Vector2Int to;
};

class SwapList {
public:
    // Null with `error` set when the text is not a list of swaps; an empty text is an empty list and a
    // trailing ';' is allowed.
    static std::optional<std::vector<ScriptedSwap>> Parse(std::string_view text, std::string& error);
    static std::string Format(const std::vector<ScriptedSwap>& swaps);
};

}  // namespace Brisvale::Soak
