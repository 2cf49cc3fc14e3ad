// Matches the shape of a run against the special kinds' combination patterns.
#pragma once

#include <span>
#include <vector>

#include "combiner/combiner_types.h"
#include "combiner/item_template.h"
#include "items/items_types.h"
#include "platform/vector.h"

namespace Brisvale::Scripts::System::Combiner {

class BonusItemCombiner {
public:
    // One normalised grid: every cell of the bounding box of its set cells, row by row, with positions
    // from (0, 0); and its base node, the cell the first alignment puts on the run's own base node.
    struct Matrix {
        std::vector<ItemTemplate> matrix;
        Platform::Vector2 nodeItem;
    };
    // The rotations of one authored grid.
    struct TypeMatrix {
        Items::ItemsTypes itemType = Items::ItemsTypes::NONE;
        std::vector<Matrix> matrices;
    };

    std::vector<TypeMatrix> bonusCombinesPatterns;  // in priority order
    int bonusCombineListCount = 0;                  // grids read; fewer patterns than this triggers a refill

    BonusItemCombiner();

    void FillPatterns();
    // NONE when no pattern fits; foundItems receives the run cells covered by the fitting pattern. The
    // MARMALADE patterns take part only while the level enables marmalade. A run is laid on a grid the
    // size of its own bounding box, so no piece of a long run falls off it.
    Items::ItemsTypes GetBonusCombine(const Combine& combine, std::vector<ItemTemplate>& foundItems,
                                      Items::ItemsTypes prioritiseItem);

private:
    static void SimplifyArray(std::span<const ItemTemplate> cells, Matrix& into);
    static Platform::Vector2 GetBaseNode(std::span<const ItemTemplate> compare);
    static bool CompareMatrix(const Matrix& run, const Matrix& pattern, std::vector<ItemTemplate>& found);

    // Scratch of the run being matched, kept so a match allocates nothing once warm.
    std::vector<ItemTemplate> runCells;
    Matrix runGrid;
};

}  // namespace Brisvale::Scripts::System::Combiner
