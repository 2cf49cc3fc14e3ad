// Matches the shape of a run against the special kinds' combination patterns.
#include "combiner/bonus_item_combiner.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "combiner/combine.h"
#include "combiner/item_combine_behaviour.h"
#include "core/level_manager.h"
#include "items/item.h"
#include "platform/debug_log.h"

namespace Brisvale::Scripts::System::Combiner {

using Items::ItemsTypes;
using Platform::Vector2;

namespace {

// Rotations turn a grid about this point.
constexpr Vector2 Pivot{3, 3};

// Decides which special kind, if any, a run of pieces forms. FillPatterns turns the grids of each
// record into rotated, normalised patterns sorted by priority; GetBonusCombine normalises the run
// in the same way and walks the patterns, while CompareMatrix tests each fit and collects the
// pieces. Both sides pass through SimplifyArray, which produces the full row-by-row box that
// BoxOf, CellAt and the line helpers depend on. The buffers runCells and runGrid are members
// overwritten by each call, so a combiner handles one run at a time.
struct Box {
    int width = 0;
    int height = 0;
};

// A normalised grid holds its whole box row by row, so its last cell is the bottom-right corner.
Box BoxOf(std::span<const ItemTemplate> cells) {
    if (cells.empty()) return {};
    const Vector2 last = cells.back().position;
    return {static_cast<int>(last.x) + 1, static_cast<int>(last.y) + 1};
}

// Cells outside the box give null instead of a wrong index, so a pattern may be tried at offsets
// that push it over the edge. In a box 3 wide, (1, 2) is index 2 * 3 + 1 = 7.
const ItemTemplate* CellAt(std::span<const ItemTemplate> cells, Box box, int x, int y) {
    if (x < 0 || y < 0 || x >= box.width || y >= box.height) return nullptr;
    return &cells[static_cast<std::size_t>(y * box.width + x)];
}

bool IsSet(std::span<const ItemTemplate> cells, Box box, int x, int y) {
    const ItemTemplate* cell = CellAt(cells, box, x, y);
    return cell && cell->item;
}

// The length of the line the set cells of one row (byRow) or column form; 0 when they have a gap or
// there are none.
int LineLength(std::span<const ItemTemplate> cells, Box box, int index, bool byRow) {
    const int length = byRow ? box.width : box.height;
    int first = -1, last = -1, count = 0;
    for (int i = 0; i < length; ++i) {
        if (!IsSet(cells, box, byRow ? i : index, byRow ? index : i)) continue;
        if (first < 0) first = i;
        last = i;
        ++count;
    }
    // The span equals the count only when nothing is missing in between: cells 0, 1 and 3 span 4
    // but count 3, which gives 0.
    return count > 0 && last - first + 1 == count ? count : 0;
}

// The longest unbroken line of set cells along one axis; the first of equally long lines wins (rows
// top to bottom with their lines left to right, columns left to right with their lines top to bottom).
struct Line {
    int x = 0, y = 0, length = 0;
};

Line LongestLine(std::span<const ItemTemplate> cells, Box box, bool horizontal) {
    Line best;
    const int lines = horizontal ? box.height : box.width;
    const int along = horizontal ? box.width : box.height;
    for (int line = 0; line < lines; ++line) {
        int start = 0, length = 0;
        // Runs one step past the end, where `set` is false, so a line that reaches the edge of the
        // box is closed and compared as well.
        for (int i = 0; i <= along; ++i) {
            const bool set = i < along && IsSet(cells, box, horizontal ? i : line, horizontal ? line : i);
            if (set) {
                if (length == 0) start = i;
                ++length;
                continue;
            }
            if (length > best.length) best = {horizontal ? start : line, horizontal ? line : start, length};
            length = 0;
        }
    }
    return best;
}

// Only the pattern's set cells are required. Its empty cells say nothing about the run, so a run
// with extra pieces still fits.
bool FitsAt(const BonusItemCombiner::Matrix& run, Box runBox, const BonusItemCombiner::Matrix& pattern,
            int offsetX, int offsetY) {
    for (const ItemTemplate& cell : pattern.matrix) {
        if (!cell.item) continue;
        if (!IsSet(run.matrix, runBox, int(cell.position.x) + offsetX, int(cell.position.y) + offsetY))
            return false;
    }
    return true;
}

// Call it only after FitsAt succeeded with the same offset: the result of CellAt is dereferenced
// without a null check.
void CollectAt(const BonusItemCombiner::Matrix& run, Box runBox, const BonusItemCombiner::Matrix& pattern,
               int offsetX, int offsetY, std::vector<ItemTemplate>& found) {
    found.clear();
    for (const ItemTemplate& cell : pattern.matrix)
        if (cell.item)
            found.push_back(
                *CellAt(run.matrix, runBox, int(cell.position.x) + offsetX, int(cell.position.y) + offsetY));
}

bool MarmaladeEnabled() {
    const Core::LevelManager* level = Core::LevelManager::THIS.get();
    return level && level->enableMarmalade();
}

bool ShowLog() {
    const Core::LevelManager* level = Core::LevelManager::THIS.get();
    return level && level->DebugSettings.BonusCombinesShowLog;
}

// Striped kinds keep their orientation: they are turned by 0 and 180 degrees only.
std::span<const int> RotationsOf(ItemsTypes kind) {
    static constexpr std::array<int, 4> all{0, 1, 2, 3};
    const bool oriented = kind == ItemsTypes::VERTICAL_STRIPED || kind == ItemsTypes::HORIZONTAL_STRIPED;
    static constexpr std::array<int, 2> halfTurns{0, 2};
    return oriented ? std::span<const int>(halfTurns) : std::span<const int>(all);
}

// Quarter turns about the pivot: p -> pivot + R(a) (pivot - p).
Vector2 Rotate(Vector2 position, int quarterTurns) {
    static constexpr std::array<int, 4> cosines{1, 0, -1, 0};
    static constexpr std::array<int, 4> sines{0, 1, 0, -1};
    const float dx = Pivot.x - position.x, dy = Pivot.y - position.y;
    const int c = cosines[quarterTurns], s = sines[quarterTurns];
    // Zero turns already mirror a point through the pivot: (2, 3) has dx = 1, dy = 0 and goes to
    // (4, 3), while two turns leave it at (2, 3). The sets {0, 2} and {0, 1, 2, 3} hold the same
    // orientations either way, only in another sequence.
    return {Pivot.x + std::round(c * dx - s * dy), Pivot.y + std::round(s * dx + c * dy)};
}

}  // namespace

BonusItemCombiner::BonusItemCombiner() {
    FillPatterns();
}

void BonusItemCombiner::FillPatterns() {
    bonusCombinesPatterns.clear();
    bonusCombineListCount = 0;
    std::vector<const ItemCombineBehaviour*> records;
    for (const ItemCombineBehaviour& record : ItemCombineBehaviour::All()) records.push_back(&record);
    if (records.empty())
        Platform::Debug::LogError("Items/: no combination pattern found; no special piece can form");
    // A lower priority value is tried earlier and so wins; equal priorities go by the enum value
    // of the kind, and the stable sort keeps the record order for grids of the same kind and
    // priority.
    std::stable_sort(records.begin(), records.end(), [](const auto* a, const auto* b) {
        return a->priority != b->priority ? a->priority < b->priority : a->itemType < b->itemType;
    });
    std::vector<ItemTemplate> turned;
    for (const ItemCombineBehaviour* record : records) {
        for (const ItemCombineBehaviour::ItemTemplates& grid : record->matrix) {
            // Each grid gets an entry of its own, so a kind with several grids appears several
            // times in the list, and bonusCombineListCount counts grids rather than kinds.
            TypeMatrix typeMatrix{record->itemType, {}};
            for (int quarterTurns : RotationsOf(record->itemType)) {
                turned.assign(grid.items.begin(), grid.items.end());
                for (ItemTemplate& cell : turned) cell.position = Rotate(cell.position, quarterTurns);
                Matrix& rotation = typeMatrix.matrices.emplace_back();
                // Turning can move cells to any place around the pivot; this shifts them back to a
                // box starting at (0, 0) and finds the base node for this rotation.
                SimplifyArray(turned, rotation);
            }
            bonusCombinesPatterns.push_back(std::move(typeMatrix));
            ++bonusCombineListCount;
        }
    }
}

ItemsTypes BonusItemCombiner::GetBonusCombine(const Combine& combine, std::vector<ItemTemplate>& foundItems,
                                              ItemsTypes prioritiseItem) {
    // Rebuilds the patterns if the list has become shorter than when it was filled. With no
    // records both numbers are 0 and nothing is rebuilt.
    if (static_cast<int>(bonusCombinesPatterns.size()) < bonusCombineListCount) FillPatterns();
    foundItems.clear();
    runCells.clear();
    for (const auto& piece : combine.items) {
        const Vector2 position = Combine::PositionOf(piece.get());
        // Pieces whose position has a negative x stay out of the run, so it can be smaller than
        // combine.items or even empty.
        if (position.x >= 0) runCells.push_back({position, true, 0, 0, piece});
    }
    if (runCells.empty()) return ItemsTypes::NONE;
    SimplifyArray(runCells, runGrid);

    const bool marmalade = MarmaladeEnabled();
    ItemsTypes chosen = ItemsTypes::NONE;
    std::vector<ItemTemplate> preferred;
    for (const TypeMatrix& typeMatrix : bonusCombinesPatterns) {
        if (typeMatrix.itemType == ItemsTypes::MARMALADE && !marmalade) continue;
        // After the first fit, only the kind asked to be preferred can still win.
        if (chosen != ItemsTypes::NONE && typeMatrix.itemType != prioritiseItem) continue;
        // Until a kind is chosen, matches go straight to foundItems; afterwards they go to a
        // separate list, so the pieces of the first fit survive unless the preferred kind fits
        // too.
        std::vector<ItemTemplate>& into = chosen == ItemsTypes::NONE ? foundItems : preferred;
        const bool fits =
            std::any_of(typeMatrix.matrices.begin(), typeMatrix.matrices.end(),
                        [&](const Matrix& rotation) { return CompareMatrix(runGrid, rotation, into); });
        if (!fits) continue;
        if (chosen != ItemsTypes::NONE) foundItems.swap(preferred);
        chosen = typeMatrix.itemType;
        // Without a preference the first fit is final. If HORIZONTAL_STRIPED fits first and
        // MARMALADE is preferred, the loop goes on through the MARMALADE patterns only, and the
        // striped result stands when none of them fits.
        if (prioritiseItem == ItemsTypes::NONE || chosen == prioritiseItem) break;
    }
    if (chosen != ItemsTypes::NONE && ShowLog())
        Platform::Debug::Log("bonus combine " + std::string(Items::ItemsTypeName(chosen)) + " of " +
                             std::to_string(foundItems.size()) + " pieces");
    return chosen;
}

// Overwrites `into` with the smallest box around the set cells, moved to (0, 0). Cells at (4, 2),
// (4, 3) and (5, 3) become a 2 by 2 box with (0, 0), (0, 1) and (1, 1) set and (1, 0) present but
// empty.
void BonusItemCombiner::SimplifyArray(std::span<const ItemTemplate> cells, Matrix& into) {
    into.matrix.clear();
    into.nodeItem = Vector2();
    float minX = 0, minY = 0, maxX = -1, maxY = -1;
    bool any = false;
    for (const ItemTemplate& cell : cells) {
        if (!cell.item) continue;
        minX = any ? std::min(minX, cell.position.x) : cell.position.x;
        minY = any ? std::min(minY, cell.position.y) : cell.position.y;
        maxX = any ? std::max(maxX, cell.position.x) : cell.position.x;
        maxY = any ? std::max(maxY, cell.position.y) : cell.position.y;
        any = true;
    }
    // Without set cells the matrix stays empty; BoxOf then reports width 0 and CompareMatrix
    // refuses the match.
    if (!any) return;
    const Box box{static_cast<int>(maxX - minX) + 1, static_cast<int>(maxY - minY) + 1};
    into.matrix.resize(static_cast<std::size_t>(box.width * box.height));
    for (int y = 0; y < box.height; ++y)
        for (int x = 0; x < box.width; ++x) {
            // Empty cells need their position too, because BoxOf reads the box size from the last
            // cell, whether it is set or not.
            ItemTemplate& cell = into.matrix[static_cast<std::size_t>(y * box.width + x)];
            cell = ItemTemplate();
            cell.position = {float(x), float(y)};
        }
    for (const ItemTemplate& cell : cells) {
        if (!cell.item) continue;
        const int x = static_cast<int>(cell.position.x - minX), y = static_cast<int>(cell.position.y - minY);
        ItemTemplate& target = into.matrix[static_cast<std::size_t>(y * box.width + x)];
        // When two cells share a position, the first one is kept.
        if (target.item) continue;
        // Copies the whole cell so that the piece it refers to comes along. The position becomes a
        // grid one, and that is what callers later see in foundItems.
        target = cell;
        target.position = {float(x), float(y)};
    }
    into.nodeItem = GetBaseNode(into.matrix);
}

// Picks the cell where the longest unbroken row and column lines meet. For an L of (0, 0), (0, 1),
// (0, 2), (1, 2), (2, 2) the corner (0, 2) scores 3 + 3 = 6, while both ends score 4.
Vector2 BonusItemCombiner::GetBaseNode(std::span<const ItemTemplate> compare) {
    const Box box = BoxOf(compare);
    auto score = [&](int x, int y) {
        return LineLength(compare, box, y, true) + LineLength(compare, box, x, false);
    };
    int bestScore = -1;
    Vector2 best;
    for (int y = 0; y < box.height; ++y) {
        if (LineLength(compare, box, y, true) == 0) continue;
        for (int x = 0; x < box.width; ++x)
            if (IsSet(compare, box, x, y) && score(x, y) > bestScore) {
                bestScore = score(x, y);
                best = {float(x), float(y)};
            }
    }
    // The first pass skips rows with a gap; this one reaches their cells through unbroken columns.
    // Only a strictly better score replaces the earlier choice.
    for (int x = 0; x < box.width; ++x) {
        if (LineLength(compare, box, x, false) == 0) continue;
        for (int y = 0; y < box.height; ++y)
            if (IsSet(compare, box, x, y) && score(x, y) > bestScore) {
                bestScore = score(x, y);
                best = {float(x), float(y)};
            }
    }
    // No score means that each row and column holding set cells has a gap, so the first set cell
    // in row order serves as the node.
    if (bestScore >= 0) return best;
    auto first =
        std::find_if(compare.begin(), compare.end(), [](const ItemTemplate& cell) { return cell.item; });
    return first == compare.end() ? Vector2() : first->position;
}

bool BonusItemCombiner::CompareMatrix(const Matrix& run, const Matrix& pattern,
                                      std::vector<ItemTemplate>& found) {
    const Box runBox = BoxOf(run.matrix);
    const Box patternBox = BoxOf(pattern.matrix);
    if (patternBox.width == 0 || runBox.width == 0) return false;

    // A pattern one cell wide or high is matched by line length alone, without the base nodes.
    // Since its rotations are separate patterns, each one tests only its own direction.
    if (patternBox.width == 1 || patternBox.height == 1) {
        const int length = std::max(patternBox.width, patternBox.height);
        const Line vertical = LongestLine(run.matrix, runBox, false);
        const Line horizontal = LongestLine(run.matrix, runBox, true);
        const bool verticalFits = patternBox.width == 1 && vertical.length >= length;
        const bool horizontalFits = patternBox.height == 1 && horizontal.length >= length;
        if (!verticalFits && !horizontalFits) return false;
        const Line& line = verticalFits ? vertical : horizontal;
        found.clear();
        // Takes the whole line, not just the pattern's length: a pattern of 4 on a line of 5
        // collects all 5 pieces.
        for (int i = 0; i < line.length; ++i)
            found.push_back(*CellAt(run.matrix, runBox, line.x + (verticalFits ? 0 : i),
                                    line.y + (verticalFits ? i : 0)));
        return true;
    }

    // Lays the base nodes over each other as the first attempt: a run node at (1, 2) and a pattern
    // node at (0, 2) give the offset (1, 0).
    const int nodeX = static_cast<int>(run.nodeItem.x - pattern.nodeItem.x);
    const int nodeY = static_cast<int>(run.nodeItem.y - pattern.nodeItem.y);
    if (FitsAt(run, runBox, pattern, nodeX, nodeY)) {
        CollectAt(run, runBox, pattern, nodeX, nodeY, found);
        return true;
    }
    // Negative offsets need no try: the pattern's box is tight, so its first row and first column
    // each hold a set cell that would fall outside the run.
    for (int y = 0; y < runBox.height; ++y)
        for (int x = 0; x < runBox.width; ++x)
            if (FitsAt(run, runBox, pattern, x, y)) {
                CollectAt(run, runBox, pattern, x, y, found);
                return true;
            }
    return false;
}

}  // namespace Brisvale::Scripts::System::Combiner
