// One cell of a 5 x 5 combination pattern grid, or of a found run's grid.
#pragma once

#include "items/items_types.h"
#include "platform/ref.h"
#include "platform/vector.h"

namespace Brisvale::Scripts::System::Combiner {

struct ItemTemplate {
    Platform::Vector2 position;  // (column, row) in its grid
    bool item = false;           // the cell belongs to the shape
    float angleToNode = 0;
    float distanceToNode = 0;
    // The piece on this cell when the grid describes a real run.
    Platform::Ref<Items::Item> itemRef;
};

}  // namespace Brisvale::Scripts::System::Combiner
