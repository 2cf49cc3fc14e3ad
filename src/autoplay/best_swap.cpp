// The best policy's choice: the accepted swaps ranked by what each would make, by the game's own match
// detection and its combination of special pairs.
#include "autoplay/best_swap.h"

#include <algorithm>

#include "blocks/square.h"
#include "combiner/combine.h"
#include "headless/headless_game.h"
#include "items/item.h"
#include "level/level_data.h"
#include "targets/target_counter.h"

namespace Brisvale::Autoplay {

namespace {

using Scripts::Items::Item;
using Scripts::Items::ItemsTypes;
using Scripts::Items::Move;

// One scale for pieces already on the board and for those a match would create, so OutcomeOf can
// compare the two directly.
int SpecialRank(ItemsTypes kind) {
    switch (kind) {
        case ItemsTypes::MULTICOLOR:
            return 4;
        case ItemsTypes::PACKAGE:
            return 3;
        case ItemsTypes::VERTICAL_STRIPED:
        case ItemsTypes::HORIZONTAL_STRIPED:
            return 2;
        case ItemsTypes::MARMALADE:
            return 1;
        default:
            return 0;
    }
}

// One counter that wants either the piece or its cell is enough. Without a cell only the piece is
// asked about, and without level data nothing is wanted.
bool TargetWants(Item& piece, Scripts::Blocks::Square* cell) {
    const auto& level = Scripts::Level::LevelData::THIS;
    if (!level) return false;
    for (const auto& counter : level->GetTargetCounters())
        if (counter && (counter->Wants(piece) || (cell && counter->Wants(*cell)))) return true;
    return false;
}

}  // namespace

SwapOutcome BestSwap::OutcomeOf(const Headless::HeadlessGame& game, const Move& move) {
    SwapOutcome outcome;
    // Set before the pieces are looked up, so a swap with a missing piece keeps its row and has
    // zero for everything else.
    outcome.row = std::max(move.row1, move.row2);
    Item* piece = game.Piece(move.col1, move.row1);
    Item* partner = game.Piece(move.col2, move.row2);
    if (!piece || !partner) return outcome;
    // The game sets such a pair off whether or not a run forms around it.
    if (piece->CombinesWhenSwappedWith(*partner) && piece->IsSwitchAccepted(partner)) {
        const int pieceRank = SpecialRank(piece->currentType),
                  partnerRank = SpecialRank(partner->currentType);
        // A multicolour swapped with a striped piece gives special 4 and pairedSpecial 2,
        // whichever of the two is dragged.
        outcome.special = std::max(pieceRank, partnerRank);
        outcome.pairedSpecial = std::min(pieceRank, partnerRank);
    }
    Scripts::Blocks::Square* pieceCell = piece->square.get();
    Scripts::Blocks::Square* partnerCell = partner->square.get();
    std::vector<const Item*> counted;
    for (const auto& combine : piece->MatchesIfSwitched(partner)) {
        // A match can raise special above what the pair gave, but leaves pairedSpecial as it was.
        outcome.special = std::max(outcome.special, SpecialRank(combine->nextType));
        // The largest single match counts, not the sum: matches of 3 and 4 pieces give 4.
        outcome.longestRun = std::max(outcome.longestRun, int(combine->items.size()));
        for (const auto& ref : combine->items) {
            Item* matched = ref.get();
            // A piece that belongs to two matches is counted once towards the targets.
            if (!matched || std::find(counted.begin(), counted.end(), matched) != counted.end()) continue;
            counted.push_back(matched);
            // The swapped pieces would stand in each other's cells.
            Scripts::Blocks::Square* cell = matched == piece     ? partnerCell
                                            : matched == partner ? pieceCell
                                                                 : matched->square.get();
            if (TargetWants(*matched, cell)) ++outcome.targetPieces;
        }
    }
    return outcome;
}

std::optional<Move> BestSwap::Choose(const Headless::HeadlessGame& game, const std::vector<Move>& accepted) {
    std::optional<Move> best;
    SwapOutcome bestOutcome;
    for (const Move& move : accepted) {
        const SwapOutcome outcome = OutcomeOf(game, move);
        // Fields are compared in the order they are declared, so special 2 with a run of 4 beats
        // special 0 with a run of 5. An equal outcome does not replace the earlier swap. The test
        // of best lets the first swap in even if its outcome is all zeros, like the initial
        // bestOutcome.
        if (best && outcome <= bestOutcome) continue;
        best = move;
        bestOutcome = outcome;
    }
    return best;
}

}  // namespace Brisvale::Autoplay
