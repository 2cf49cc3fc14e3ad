// Tutorial aid: the swap on the current field that would create a special piece of a given kind.
#pragma once

#include <vector>

#include "items/items_types.h"
#include "platform/ref.h"

namespace Brisvale::Scripts::System::Combiner {

class BonusItemPrediction {
public:
    // The pieces of the first such combine followed by the two swapped pieces, or empty; on success
    // also sets the move search's tip piece and direction.
    static std::vector<Platform::Ref<Items::Item>> IsItemPredicted(Items::ItemsTypes itemType);
};

}  // namespace Brisvale::Scripts::System::Combiner
