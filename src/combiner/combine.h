// One found run of same-coloured pieces, or a merged shape, and the special kind it leaves.
#pragma once

#include <vector>

#include "items/items_types.h"
#include "platform/ref.h"
#include "platform/vector.h"

namespace Brisvale::Scripts::System::Combiner {

class Combine {
public:
    std::vector<Platform::Ref<Items::Item>> items;  // in the order added
    int vCount = 0;                                 // vertical length measure
    int hCount = 0;                                 // horizontal length measure
    // (column, row) of the last piece that extended each count; (-1, -1) while new.
    Platform::Vector2 latestItemPositionH{-1, -1};
    Platform::Vector2 latestItemPositionV{-1, -1};
    int color = 0;
    Items::ItemsTypes nextType = Items::ItemsTypes::NONE;  // NONE: a plain match
    Platform::Ref<Items::Item> triggerItem;
    Platform::Vector2 dir;
    Platform::Ref<Items::Item> mainSearchItem;

    Items::Item* AddingItem() const { return addingItem.get(); }
    // Appends the piece and updates the counts: a step into another column extends hCount, a step
    // within the column into another row extends vCount, and a step that leaves the line restarts it.
    void AddingItem(Items::Item* item);
    // Adds the pieces one by one, then corrects the counts to the shape's rows and columns; an empty
    // list leaves the combine as it is.
    void ConvertToCombine(const std::vector<Platform::Ref<Items::Item>>& list);
    // Back to a new combine; the piece list keeps its storage, so a reused combine does not allocate.
    void Clear();

    // (column, row) of the piece's cell; (-1, -1) for a piece without one.
    static Platform::Vector2 PositionOf(const Items::Item* item);

private:
    void CorrectCombine();

    Platform::Ref<Items::Item> addingItem;
    Platform::Vector2 addingPosition{-1, -1};
};

}  // namespace Brisvale::Scripts::System::Combiner
