// Tutorial aid: the swap on the current field that would create a special piece of a given kind.
#include "combiner/bonus_item_prediction.h"

#include "blocks/square.h"
#include "combiner/combine.h"
#include "combiner/combine_manager.h"
#include "core/level_manager.h"
#include "items/ai.h"
#include "items/item.h"
#include "level/field_board.h"
#include "platform/assert.h"
#include "platform/debug_log.h"

namespace Brisvale::Scripts::System::Combiner {

using Items::Item;
using Items::ItemsTypes;
using Platform::Ref;

namespace {

bool IsStriped(ItemsTypes kind) {
    return kind == ItemsTypes::VERTICAL_STRIPED || kind == ItemsTypes::HORIZONTAL_STRIPED;
}

// A request for either striped kind is met by a combine of the other orientation; the other kinds
// must be equal.
bool SameKind(ItemsTypes found, ItemsTypes wanted) {
    return found == wanted || (IsStriped(found) && IsStriped(wanted));
}

// Only the colours change places; the pieces stay on their squares, so a second call with the same
// pair exchanges the colours back.
void ExchangeColours(Item& a, Item& b) {
    const int colour = a.color();
    a.SetColor(b.color());
    b.SetColor(colour);
}

}  // namespace

std::vector<Ref<Item>> BonusItemPrediction::IsItemPredicted(ItemsTypes itemType) {
    Platform::Debug::Log("prediction bonus..");
    Core::LevelManager* level = Core::LevelManager::THIS.get();
    Level::FieldBoard* field = level ? level->field() : nullptr;
    if (!BV_EXPECT(field, "a special piece is predicted for the board in play")) return {};
    // Every swap with the right neighbour first; the bottom neighbours only when none of those works.
    for (bool downwards : {false, true}) {
        // The result depends on the order of squaresArray: the first swap whose scan yields the
        // wanted kind ends the search. Empty cells, and cells whose neighbour is missing or empty,
        // are passed over.
        for (const Ref<Blocks::Square>& cell : field->squaresArray) {
            Item* piece = cell ? cell->GetItem() : nullptr;
            Blocks::Square* next = !piece      ? nullptr
                                   : downwards ? cell->GetNeighborBottom()
                                               : cell->GetNeighborRight();
            Item* partner = next ? next->GetItem() : nullptr;
            if (!partner) continue;
            const int pieceColour = piece->color();
            ExchangeColours(*piece, *partner);
            // The scan reads colours from the pieces, so it has to run between the two exchanges.
            // The second exchange comes before the results are looked at, because the loop below
            // can return and the board must have its own colours by then.
            const CombineManager::Combines combines = level->CombineManager().GetCombines(field);
            ExchangeColours(*piece, *partner);
            for (const auto& combine : combines) {
                if (!SameKind(combine->nextType, itemType)) continue;
                std::vector<Ref<Item>> predicted = combine->items;
                // The swapped pieces are appended even if the combine already holds one of them,
                // so the list can contain a piece twice.
                predicted.emplace_back(piece);
                predicted.emplace_back(partner);
                // The tip is the piece whose own colour is the combine's. With colours 3 for piece
                // and 5 for partner and a combine of colour 3, piece is the one to move.
                Item* tip = pieceColour == combine->color ? piece : partner;
                Blocks::Square* from = tip->square.get();
                Blocks::Square* to = (tip == piece ? partner : piece)->square.get();
                if (Items::AI* search = Items::AI::THIS.get(); search && from && to) {
                    search->SetTipItem(tip);
                    // Columns count as they are but rows are negated: a move from column 4 to 5
                    // gives (1, 0), and one from row 2 to row 3 gives (0, -1).
                    search->vDirection = {float(to->col - from->col), float(from->row - to->row)};
                }
                return predicted;
            }
        }
    }
    return {};
}

}  // namespace Brisvale::Scripts::System::Combiner
