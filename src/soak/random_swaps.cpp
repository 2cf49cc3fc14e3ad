// The swaps of a soak: a hostile player's mix of the move search's moves, neighbours of every kind,
// diagonals, drags two cells away and off the edge, drawn from a generator of their own.
#include "soak/random_swaps.h"

#include <array>

#include "headless/headless_game.h"
#include "level/field_board.h"
#include "level/field_data.h"

namespace Brisvale::Soak {

using Platform::Vector2Int;

namespace {

constexpr std::array<Vector2Int, 4> Neighbours{Vector2Int{1, 0}, Vector2Int{-1, 0}, Vector2Int{0, 1},
                                               Vector2Int{0, -1}};
constexpr std::array<Vector2Int, 4> Diagonals{Vector2Int{1, 1}, Vector2Int{-1, 1}, Vector2Int{1, -1},
                                              Vector2Int{-1, -1}};

}  // namespace

ScriptedSwap RandomSwaps::Next(const Headless::HeadlessGame& game) {
    const Scripts::Level::FieldBoard* board = game.Field();
    const int cols = board && board->fieldData ? board->fieldData->maxCols : 1;
    const int rows = board && board->fieldData ? board->fieldData->maxRows : 1;
    const int kind = Below(100);
    if (kind < 35)
        if (const auto move = game.SearchMove()) return {{move->col1, move->row1}, {move->col2, move->row2}};
    Vector2Int from{Below(cols), Below(rows)};
    if (kind < 75) return {from, from + Neighbours[size_t(Below(4))]};
    if (kind < 85) {
        // From a cell of the border, out of the field.
        const int side = Below(4);
        if (side == 0) from.x = 0;
        if (side == 1) from.x = cols - 1;
        if (side == 2) from.y = 0;
        if (side == 3) from.y = rows - 1;
        const Vector2Int out[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        return {from, from + out[side]};
    }
    if (kind < 95) return {from, from + Diagonals[size_t(Below(4))]};
    const Vector2Int step = Neighbours[size_t(Below(4))];
    return {from, from + step + step};
}

}  // namespace Brisvale::Soak
