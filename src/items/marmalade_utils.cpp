// The candidates a marmalade flier may choose: a piece or a cell, and the filter every search applies.
#include "items/marmalade_utils.h"

#include "blocks/square.h"
#include "items/item.h"
#include "platform/game_object.h"

namespace Brisvale::Scripts::Items {

// Resolves a candidate to its target, piece or scene object, and filters lists of candidates for a
// flier's search. The piece wins over the cell, and an empty candidate yields null.
// MarmaladeCondition builds on these lookups and returns a new list in the input's order.
IMarmaladeTargetable* MarmaladeCandidate::Targetable() const {
    if (item) return item.get();
    return cell ? cell.get() : nullptr;
}

Item* MarmaladeCandidate::GetItem() const {
    if (item) return item.get();
    return cell ? cell->GetItem() : nullptr;
}

Platform::GameObject* MarmaladeCandidate::GetSceneObject() const {
    IMarmaladeTargetable* target = Targetable();
    return target ? target->GetSceneObject() : nullptr;
}

std::vector<MarmaladeCandidate> MarmaladeUtils::MarmaladeCondition(const std::vector<MarmaladeCandidate>& seq,
                                                                   const Platform::GameObject* flier,
                                                                   const Item* item) {
    std::vector<MarmaladeCandidate> kept;
    for (const MarmaladeCandidate& candidate : seq) {
        IMarmaladeTargetable* target = candidate.Targetable();
        if (!target) continue;
        const Platform::GameObject* marker = target->GetMarmaladeTarget();
        // A target carrying this flier's own marker stays eligible, so a repeated search can keep
        // it.
        if (marker && marker != flier) continue;
        const Item* piece = candidate.GetItem();
        // Only piece candidates are compared; a cell holding that same piece passes.
        if (candidate.item && piece == item) continue;
        if (piece && piece->destroying) continue;
        kept.push_back(candidate);
    }
    return kept;
}

}  // namespace Brisvale::Scripts::Items
