// The board as text: the pieces row by row, the number of swaps the game accepts, the move search's swap.
#include "headless/board_dump.h"

#include <optional>
#include <string_view>

#include "blocks/square.h"
#include "core/level_manager.h"
#include "items/ai.h"
#include "items/i_colorable_component.h"
#include "items/item.h"
#include "level/field_board.h"
#include "level/field_data.h"

namespace Brisvale::Headless {

using Scripts::Blocks::Square;
using Scripts::Items::Item;
using Scripts::Items::ItemsTypes;
using Scripts::Level::FieldBoard;

namespace {

// The letter before a piece's colour digit; none for a plain piece, nullopt for a kind the dump does
// not know.
std::optional<std::string_view> KindLetter(ItemsTypes type) {
    // No default label: multicolour breaks out because DumpToken answers it before asking here,
    // and a value outside the list falls through to nullopt as well, which the dump shows as "?".
    switch (type) {
        case ItemsTypes::NONE:
            return "";
        case ItemsTypes::VERTICAL_STRIPED:
            return "V";
        case ItemsTypes::HORIZONTAL_STRIPED:
            return "H";
        case ItemsTypes::PACKAGE:
            return "P";
        case ItemsTypes::MARMALADE:
            return "R";
        case ItemsTypes::SPIRAL:
            return "S";
        case ItemsTypes::TimeBomb:
            return "T";
        case ItemsTypes::INGREDIENT:
            return "I";
        case ItemsTypes::MULTICOLOR:
            break;
    }
    return std::nullopt;
}

// The order of the tests matters: a missing cell is ruled out before its piece is asked for. A
// horizontally striped piece of colour 3 gives "H3", a plain one of the same colour "3".
std::string DumpToken(Square* cell) {
    if (!cell || cell->IsNone()) return ".";
    Item* piece = cell->GetItem();
    if (!piece) return "_";
    if (piece->currentType == ItemsTypes::MULTICOLOR) return "M";
    const std::optional<std::string_view> letter = KindLetter(piece->currentType);
    if (!letter) return "?";
    std::string token(*letter);
    if (piece->colorableComponent) token += std::to_string(piece->color());
    return token;
}

}  // namespace

std::string BoardDump::Of(const FieldBoard& board) {
    std::string text;
    // Without level data the board has no size to walk, so the whole dump is empty, its closing
    // lines included.
    if (!board.fieldData) return text;
    for (int r = 0; r < board.fieldData->maxRows; ++r) {
        for (int c = 0; c < board.fieldData->maxCols; ++c) {
            if (c > 0) text += ' ';
            text += DumpToken(board.GetSquare(c, r));
        }
        text += '\n';
    }
    int moves = 0;
    for (const auto& cell : board.squaresArray) {
        Item* piece = cell ? cell->GetItem() : nullptr;
        if (!piece) continue;
        // Asking only to the right and below counts each neighbouring pair once.
        for (Square* neighbour : {cell->GetNeighborRight(), cell->GetNeighborBottom()}) {
            Item* partner = neighbour ? neighbour->GetItem() : nullptr;
            if (partner && piece->IsSwitchAccepted(partner)) ++moves;
        }
    }
    text += "moves: " + std::to_string(moves) + '\n';
    // The search runs on the level manager's current field, not on `board`, so the hint fits the
    // rows above only when both are the same field. It also replaces the tip piece and direction
    // that the AI held before.
    Scripts::Items::AI* search = Scripts::Items::AI::THIS.get();
    const std::optional<Scripts::Items::Move> hint =
        search && search->FindPossibleCombine() ? search->FoundMove() : std::nullopt;
    // With no level open the state text is empty and the dump ends with its hint line.
    const std::string state =
        Scripts::Core::LevelManager::THIS ? Scripts::Core::LevelManager::THIS->StateLine() : std::string();
    if (!hint) return text + "hint: none\n" + state;
    return text + "hint: " + std::to_string(hint->col1) + ',' + std::to_string(hint->row1) + '-' +
           std::to_string(hint->col2) + ',' + std::to_string(hint->row2) + '\n' + state;
}

}  // namespace Brisvale::Headless
