// Match detection: the board scan over straight runs, and the resolver that merges crossing runs and
// decides the special kind each run leaves.
#include "combiner/combine_manager.h"

#include <algorithm>

#include "blocks/square.h"
#include "combiner/combine.h"
#include "core/level_manager.h"
#include "items/item.h"
#include "level/cell_index.h"
#include "level/field_board.h"
#include "level/field_data.h"
#include "platform/debug_log.h"
#include "platform/random.h"

namespace Brisvale::Scripts::System::Combiner {

using Items::Item;
using Items::ItemsTypes;
using Platform::Ref;

namespace {

// The row (byRow) or column of a piece's cell.
float LineOf(const Ref<Item>& item, bool byRow) {
    const Platform::Vector2 position = Combine::PositionOf(item.get());
    return byRow ? position.y : position.x;
}

struct LineGroup {
    float line = -1;
    int count = 0;
};

// The row or column holding most of the pieces; a tie goes to the one met first in the piece order.
LineGroup LargestGroup(const Combine& combine, bool byRow) {
    LineGroup best;
    for (std::size_t i = 0; i < combine.items.size(); ++i) {
        const float line = LineOf(combine.items[i], byRow);
        // Becomes true when an earlier piece stands in the same line, so a line is judged only
        // once, at its first piece.
        bool seen = false;
        int count = 0;
        for (std::size_t j = 0; j < combine.items.size(); ++j) {
            if (LineOf(combine.items[j], byRow) != line) continue;
            seen = seen || j < i;
            ++count;
        }
        if (!seen && count > best.count) best = {line, count};
    }
    return best;
}

// The exact float comparison works because the given line came from LineOf for one of these same
// pieces. The remaining pieces keep their order.
void KeepGroup(Combine& combine, bool byRow, float line) {
    std::erase_if(combine.items, [&](const Ref<Item>& item) { return LineOf(item, byRow) != line; });
}

}  // namespace

// Clears the state of the last scan, collects straight runs in two passes, then resolves them. The
// raw list and the result share Combine objects: resolving a run also changes its pieces and kind
// as seen through allFoundCombines.
CombineManager::Combines CombineManager::GetCombines(Level::FieldBoard* field, Combines& allFoundCombines,
                                                     ItemsTypes prioritise) {
    prioritiseItem = prioritise;
    // The clears here drop the manager's own references to earlier combines. FreeCombine reuses a
    // combine only when the pool is its sole holder, so they have to come before the first pass
    // asks for one.
    match3Combines.clear();
    tempCombinesPredict.clear();
    dic.Clear();
    poolCursor = 0;
    allFoundCombines.clear();
    if (!field || !field->fieldData) {
        Platform::Debug::LogError(
            "CombineManager: a board scan was asked for without a field; nothing is found");
        return {};
    }
    maxRows = field->fieldData->maxRows;
    maxCols = field->fieldData->maxCols;
    // Negative sizes are tested first, because converted to size_t they would become huge. A field
    // of 9 by 9 needs at least 81 entries, which keeps the indexing in ScanPass inside the array.
    if (maxRows < 0 || maxCols < 0 ||
        field->squaresArray.size() < std::size_t(maxRows) * std::size_t(maxCols)) {
        Platform::Debug::LogError(
            "CombineManager: the field holds fewer cells than its size; nothing is found");
        return {};
    }
    // Running the horizontal pass first puts the horizontal runs ahead of the vertical ones in
    // match3Combines, and the resolution walks them in that order.
    vChecking = false;
    ScanPass(*field);
    vChecking = true;
    ScanPass(*field);
    allFoundCombines = match3Combines;
    return CheckCombines(dic, match3Combines);
}

CombineManager::Combines CombineManager::GetCombines(Level::FieldBoard* field, ItemsTypes prioritise) {
    Combines all;
    return GetCombines(field, all, prioritise);
}

CombineManager::Combines CombineManager::CheckCombines(CombineMap& d, const Combines& foundCombines) {
    Combines result;
    CheckCombines(d, foundCombines, result);
    return result;
}

void CombineManager::CheckGroup(const std::vector<Ref<Item>>& group, Combines& result) {
    // The search starts from the head of the pool on each call; combines that a caller still holds
    // from earlier results are skipped by FreeCombine.
    std::size_t cursor = 0;
    std::shared_ptr<Combine> combine = FreeCombine(groupPool, cursor);
    combine->ConvertToCombine(group);
    for (const auto& piece : combine->items) groupMap.Set(piece.get(), combine);
    groupFound.push_back(std::move(combine));
    // With a single found combine the merging of crossings is skipped, so the group is resolved as
    // one shape, using the counts ConvertToCombine corrected.
    CheckCombines(groupMap, groupFound, result);
    // Nothing of the group is held here afterwards, so the pool may hand its combine out again.
    groupFound.clear();
    groupMap.Clear();
}

// Crossing runs are merged first and marked as used. Each remaining run then takes the kind and
// pieces of a fitting pattern, or, without one, is cut to a single line if it is long enough.
// Merged combines thus come before the others among those added to the result.
void CombineManager::CheckCombines(CombineMap& d, const Combines& foundCombines, Combines& result) {
    prioritiseItem = ItemsTypes::NONE;
    used.clear();
    if (foundCombines.size() >= 2) MergeCrossings(d, foundCombines, result);
    for (const auto& combine : foundCombines) {
        if (!combine || IsUsed(combine.get()) || combine->items.empty()) continue;
        // The kind has to be decided before the piece list is cleared below, since the matching
        // works from the combine's pieces.
        combine->nextType = SetNextItemType(*combine, foundCells);
        if (combine->nextType != ItemsTypes::NONE) {
            combine->items.clear();
            for (const ItemTemplate& cell : foundCells)
                if (cell.item && cell.itemRef) combine->items.push_back(cell.itemRef);
            result.push_back(combine);
            continue;
        }
        // Drops shapes with no line of three, such as a group of two touching pieces or a
        // staircase whose counts were corrected to 2 and 2.
        if (combine->hCount <= 2 && combine->vCount <= 2) continue;
        // Trimming removes pieces but leaves hCount and vCount alone, so the size check that
        // follows has to look at the piece list.
        Trim(*combine);
        // A shape that trims to two pieces (a zigzag) ends the resolution with what was gathered.
        if (combine->items.size() <= 2) break;
        result.push_back(combine);
    }
}

std::vector<std::vector<Ref<Item>>> CombineManager::GetCombinedItems(Level::FieldBoard* field,
                                                                     bool setNextItemType) {
    const Combines combines = GetCombines(field);
    std::vector<std::vector<Ref<Item>>> pieces;
    const Core::LevelManager* level = Core::LevelManager::THIS.get();
    for (const auto& combine : combines) {
        // A merge that fits no pattern leaves an empty combine in the result. Skipping it also
        // ensures that the random pick below has at least one piece to choose from.
        if (combine->items.empty()) continue;
        if (combine->nextType != ItemsTypes::NONE) {
            Item* random = combine->items[Platform::Random::Range(0, int(combine->items.size()))].get();
            Item* carrier = random;
            if (random && level && level->lastDraggedItem) {
                Item* dragged = level->lastDraggedItem.get();
                // A random piece carries the new kind unless the player's swap made the combine.
                // The dragged piece is the candidate if its colour matches the combine, otherwise
                // the piece it was switched with. With a dragged piece of colour 2 and a combine
                // of colour 4, the switched piece is tried; if it is not in the combine either,
                // the random piece stays.
                Item* candidate =
                    dragged->color() == random->color() ? dragged : level->lastSwitchedItem.get();
                const bool inCombine = candidate && std::find(combine->items.begin(), combine->items.end(),
                                                              Ref<Item>(candidate)) != combine->items.end();
                if (inCombine) carrier = candidate;
            }
            if (setNextItemType && carrier) carrier->SetNextType(combine->nextType);
        }
        pieces.push_back(combine->items);
    }
    return pieces;
}

// The colour comes from a, because Unite takes it only when filling the empty combine. Neither
// input is changed, and the merged combine comes from the scan pool.
std::shared_ptr<Combine> CombineManager::MergeCombines(const Combine& a, const Combine& b) {
    std::shared_ptr<Combine> merged = NewCombine();
    Unite(*merged, a);
    Unite(*merged, b);
    FinishMerge(*merged);
    return merged;
}

ItemsTypes CombineManager::SetNextItemType(Combine& combine, std::vector<ItemTemplate>& found) {
    return bonusItemCombiner.GetBonusCombine(combine, found, prioritiseItem);
}

// Both passes share this loop: with vChecking the lines are columns walked from row 0 upwards in
// number, otherwise rows walked by column. Runs never continue from one line to the next, as the
// previous piece is reset for each.
void CombineManager::ScanPass(Level::FieldBoard& field) {
    const int lines = vChecking ? maxCols : maxRows;
    const int along = vChecking ? maxRows : maxCols;
    const Platform::Vector2 back = vChecking ? Platform::Vector2::up() : Platform::Vector2::left();
    for (int line = 0; line < lines; ++line) {
        // The piece met just before along the line is the neighbour a run grows from; it stands for the
        // table lookup of its run, which it was just given.
        Item* previous = nullptr;
        std::shared_ptr<Combine> previousCombine;
        for (int step = 0; step < along; ++step) {
            const int col = vChecking ? line : step, row = vChecking ? step : line;
            Blocks::Square* cell = field.squaresArray[Level::CellIndex(col, row, maxCols)].get();
            Item* item = cell ? cell->GetItem() : nullptr;
            if (!item || item->destroying || item->falling) {
                // Resetting the piece is enough to break the run: without a neighbour the next
                // piece gets a new combine, and whatever previousCombine still holds is not read.
                previous = nullptr;
                continue;
            }
            // A cell restricted towards the previous one cuts the run between them, but its piece
            // can still start a run of its own.
            Item* neighbour = cell->IsDirectionRestricted(back) ? nullptr : previous;
            std::shared_ptr<Combine> combine =
                neighbour && CheckColor(item, neighbour) ? std::move(previousCombine) : NewCombine();
            AddItemToCombine(combine, item);
            previous = item;
            previousCombine = std::move(combine);
        }
    }
}

// A run is listed as soon as a count reaches three, and the search below keeps its later pieces
// from listing it again. In a run of five, the third piece adds it and the fourth and fifth find
// it there.
void CombineManager::AddItemToCombine(const std::shared_ptr<Combine>& combine, Item* item) {
    combine->AddingItem(item);
    // The resolution reads the table after the vertical pass, which has an entry for every piece the
    // horizontal pass met: the horizontal entries would all be overwritten.
    if (vChecking) dic.Set(item, combine);
    if (combine->hCount < 3 && combine->vCount < 3) return;
    if (std::find(match3Combines.begin(), match3Combines.end(), combine) == match3Combines.end())
        match3Combines.push_back(combine);
}

bool CombineManager::CheckColor(Item* item, Item* neighbour) {
    return neighbour && item->Combinable && neighbour->Combinable && item->color() == neighbour->color() &&
           neighbour->currentType != ItemsTypes::INGREDIENT &&
           neighbour->currentType != ItemsTypes::MULTICOLOR;
}

std::shared_ptr<Combine> CombineManager::NewCombine() {
    return FreeCombine(combinePool, poolCursor);
}

// A use count of one means that only the pool holds the combine. The cursor moves past held
// entries as well, so a combine is handed out at most once until the cursor is reset, even if it
// is dropped in between. With the cursor at 1, entry 1 held and entry 2 free, entry 2 is returned
// and the cursor becomes 3.
std::shared_ptr<Combine> CombineManager::FreeCombine(Combines& pool, std::size_t& cursor) {
    while (cursor < pool.size()) {
        std::shared_ptr<Combine>& candidate = pool[cursor++];
        if (candidate.use_count() != 1) continue;
        candidate->Clear();
        return candidate;
    }
    pool.push_back(std::make_shared<Combine>());
    cursor = pool.size();
    return pool.back();
}

void CombineManager::Unite(Combine& into, const Combine& b) {
    if (into.items.empty() && into.hCount == 0 && into.vCount == 0) {
        into.hCount = b.hCount;
        into.vCount = b.vCount;
        into.color = b.color;
    } else {
        // One is subtracted because the runs share the crossing cell. A row with counts 3 and 1
        // joined with a column with counts 1 and 3 gives 3 and 3. The piece lists are simply
        // joined, so the crossing piece is listed twice until FinishMerge replaces the list.
        into.hCount += b.hCount - 1;
        into.vCount += b.vCount - 1;
    }
    into.items.insert(into.items.end(), b.items.begin(), b.items.end());
}

// The pieces are replaced by those the pattern covers, so pieces of the union outside the pattern
// drop out. The kind is read before the list is cleared, as the matching needs the union's pieces.
void CombineManager::FinishMerge(Combine& merged) {
    merged.nextType = SetNextItemType(merged, foundCells);
    if (merged.nextType == ItemsTypes::NONE) {
        merged.Clear();
        return;
    }
    merged.items.clear();
    for (const ItemTemplate& cell : foundCells)
        if (cell.item && cell.itemRef) merged.items.push_back(cell.itemRef);
}

// After a scan, d maps a piece to its vertical run, so a horizontal run finds its crossings by
// looking up its own pieces. Grouping is finished before any merging, because the merge step
// rewrites d and the lookups need the original runs.
void CombineManager::MergeCrossings(CombineMap& d, const Combines& found, Combines& result) {
    // Each group is the runs one connected shape is made of; a run that crosses a run already in a
    // group joins that group, so a shape yields one combine however many runs it is made of.
    std::vector<Combines> groups;
    auto groupOf = [&groups](const Combine* combine) {
        for (std::size_t g = 0; g < groups.size(); ++g)
            for (const auto& member : groups[g])
                if (member.get() == combine) return int(g);
        return -1;
    };
    for (const auto& combine : found) {
        if (!combine) continue;
        for (std::size_t i = 0; i < combine->items.size(); ++i) {
            const std::shared_ptr<Combine>* entry = d.Find(combine->items[i].get());
            if (!entry || !*entry || entry->get() == combine.get()) continue;
            const std::shared_ptr<Combine> crossing = *entry;
            // Most lookups can lead to a vertical run of one or two pieces, which is no match in
            // itself and must not turn a plain row into a merged shape.
            if (crossing->hCount <= 2 && crossing->vCount <= 2) continue;
            const int own = groupOf(combine.get()), other = groupOf(crossing.get());
            if (own >= 0 && own == other) continue;
            if (own < 0 && other < 0) {
                groups.push_back({combine, crossing});
            } else if (own < 0 || other < 0) {
                // The ungrouped side is -1, so the larger number is the existing group: for own -1
                // and other 2, the run joins group 2. Two rows crossing the same column end up
                // together this way, the second row finding the column already grouped.
                groups[std::size_t(std::max(own, other))].push_back(own < 0 ? combine : crossing);
            } else {
                // The run links two groups, so the later one is moved into the earlier. It is
                // emptied rather than erased, which keeps the other indices valid; the merge loop
                // skips it. For own 2 and other 0, group 2 moves into group 0.
                const auto [into, from] = std::minmax(own, other);
                groups[std::size_t(into)].insert(groups[std::size_t(into)].end(),
                                                 groups[std::size_t(from)].begin(),
                                                 groups[std::size_t(from)].end());
                groups[std::size_t(from)].clear();
            }
        }
    }
    for (const Combines& members : groups) {
        if (members.empty()) continue;
        std::shared_ptr<Combine> merged = NewCombine();
        for (const auto& member : members) {
            Unite(*merged, *member);
            used.push_back(member.get());
        }
        FinishMerge(*merged);
        result.push_back(merged);
        // Pieces the pattern left out are remapped too, so d leads from any piece of the member
        // runs to the merged combine.
        for (const auto& member : members)
            for (const auto& piece : member->items) d.Set(piece.get(), merged);
    }
}

// Compares addresses only and does not read through the stored pointers; the list is cleared at
// the start of each resolution.
bool CombineManager::IsUsed(const Combine* combine) const {
    return std::find(used.begin(), used.end(), combine) != used.end();
}

// The longer direction decides: counts of 4 and 3 keep the fullest row, 3 and 5 the fullest
// column. With equal counts a row of at least three pieces is preferred, and the fullest column is
// kept only when there is no such row.
void CombineManager::Trim(Combine& combine) {
    if (combine.hCount != combine.vCount) {
        const bool byRow = combine.hCount > combine.vCount;
        KeepGroup(combine, byRow, LargestGroup(combine, byRow).line);
        return;
    }
    const LineGroup row = LargestGroup(combine, true);
    if (row.count > 2)
        KeepGroup(combine, true, row.line);
    else
        KeepGroup(combine, false, LargestGroup(combine, false).line);
}

}  // namespace Brisvale::Scripts::System::Combiner
