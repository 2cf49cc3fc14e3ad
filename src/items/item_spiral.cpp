// The spiral piece: removed like a plain piece, never combined, and hit through its neighbours' cells.
#include "items/item_spiral.h"

namespace Brisvale::Scripts::Items {

void ItemSpiral::Check(Item*, Item*) {}

void ItemSpiral::Destroy(Item* item1, Item*) {
    (item1 ? item1 : this)->DestroyBehaviour();
}

}  // namespace Brisvale::Scripts::Items
