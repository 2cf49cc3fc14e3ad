// The striped piece: clears its row (horizontal) or its column (vertical), and the swap combinations
// with another striped piece and with a package.
#pragma once

#include <vector>

#include "items/item_simple.h"

namespace Brisvale::Scripts::Items {

class ItemStriped : public ItemSimple {
public:
    // The striped piece whose direction decides the line; set when its destruction starts.
    Platform::Ref<Item> itemMain;

    void Check(Item* item1, Item* item2) override;
    void Destroy(Item* item1, Item* item2) override;

    // The pieces of the row (itemMain horizontal) or column (otherwise) through the cell.
    std::vector<Platform::Ref<Item>> GetList(Blocks::Square* square) const;
    // The cells of the row through the cell for HORIZONTAL_STRIPED, of its column otherwise.
    static std::vector<Platform::Ref<Blocks::Square>> GetSquaresInRow(Blocks::Square* square,
                                                                      ItemsTypes type);

private:
    Platform::Routine DestroyCor();
    void DestroyCross(Item* item1, Item* item2);
    Platform::Routine StripedWithPackage(Platform::Ref<Item> item1, Platform::Ref<Item> item2);
};

}  // namespace Brisvale::Scripts::Items
