// Match detection: the board scan over straight runs, and the resolver that merges crossing runs and
// decides the special kind each run leaves.
#pragma once

#include <memory>
#include <vector>

#include "combiner/bonus_item_combiner.h"
#include "combiner/combine_map.h"
#include "combiner/combiner_types.h"
#include "combiner/item_template.h"
#include "items/items_types.h"
#include "level/level_types.h"
#include "platform/ref.h"

namespace Brisvale::Scripts::System::Combiner {

// Holds its scan state in fields: scans must not interleave. Combines handed out are shared: a caller
// may keep them (the swap does, across its animation), and a combine is reused by a later scan only
// once nobody else holds it.
class CombineManager {
public:
    using Combines = std::vector<std::shared_ptr<Combine>>;

    Combines match3Combines;  // runs of three or more found by the last scan
    Combines tempCombinesPredict;
    CombineMap dic;  // the run each piece belongs to during a scan
    CombineMap dicPredict;
    // Reset to NONE at the start of every resolution.
    Items::ItemsTypes prioritiseItem = Items::ItemsTypes::NONE;
    int maxCols = 0, maxRows = 0;
    bool vChecking = false;  // false in the horizontal pass, true in the vertical one
    BonusItemCombiner bonusItemCombiner;

    // The resolved combines of a board scan; allFoundCombines receives the raw runs.
    Combines GetCombines(Level::FieldBoard* field, Combines& allFoundCombines,
                         Items::ItemsTypes prioritiseItem = Items::ItemsTypes::NONE);
    Combines GetCombines(Level::FieldBoard* field,
                         Items::ItemsTypes prioritiseItem = Items::ItemsTypes::NONE);
    // Runs that cross (a piece of one is mapped in `d` to another run of three or more) are merged into
    // one combine per connected group; the rest keep their pattern's pieces or their longest line.
    Combines CheckCombines(CombineMap& d, const Combines& foundCombines);
    // The same, added to `result`.
    void CheckCombines(CombineMap& d, const Combines& foundCombines, Combines& result);
    // Adds the resolved combines of one group of touching same-coloured pieces (a search around a piece)
    // to `result`, as CheckCombines resolves the group's one combine; the combine comes from the pool.
    void CheckGroup(const std::vector<Platform::Ref<Items::Item>>& group, Combines& result);
    // The pieces of each resolved combine; with setNextItemType one carrier piece of each special
    // combine gets its NextType.
    std::vector<std::vector<Platform::Ref<Items::Item>>> GetCombinedItems(Level::FieldBoard* field,
                                                                          bool setNextItemType);
    // The union trimmed to the fitting pattern's pieces; an empty combine when it fits no pattern.
    std::shared_ptr<Combine> MergeCombines(const Combine& a, const Combine& b);
    Items::ItemsTypes SetNextItemType(Combine& combine, std::vector<ItemTemplate>& found);

private:
    // One pass over the rows (or, with vChecking, the columns): a piece joins the run of its left (top)
    // neighbour when their colours match, else starts a run; falling and destroyed pieces break runs.
    void ScanPass(Level::FieldBoard& field);
    void AddItemToCombine(const std::shared_ptr<Combine>& combine, Items::Item* item);
    static bool CheckColor(Items::Item* item, Items::Item* neighbour);

    // A cleared combine that nobody else holds, from the pool or new.
    std::shared_ptr<Combine> NewCombine();
    // The same from `pool`, looking from `cursor` on and leaving it after the combine handed out.
    static std::shared_ptr<Combine> FreeCombine(Combines& pool, std::size_t& cursor);
    // Adds b's counts and pieces to `into`, as a merge does.
    static void Unite(Combine& into, const Combine& b);
    // Gives a merged union its kind and pattern pieces, or empties it when no pattern fits.
    void FinishMerge(Combine& merged);
    void MergeCrossings(CombineMap& d, const Combines& found, Combines& result);
    bool IsUsed(const Combine* combine) const;
    // Cuts a run without a pattern down to its largest row or column of pieces.
    static void Trim(Combine& combine);

    Combines combinePool;
    std::size_t poolCursor = 0;  // pool entries before it were handed out since the last scan began
    std::vector<ItemTemplate> foundCells;
    // CheckGroup's: its own pool (searches come between scans, which reset the scan pool's cursor), and
    // the map and list it resolves with, empty between calls.
    Combines groupPool;
    CombineMap groupMap;
    Combines groupFound;
    std::vector<const Combine*> used;
};

}  // namespace Brisvale::Scripts::System::Combiner
