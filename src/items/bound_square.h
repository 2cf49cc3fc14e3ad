// The cell a piece is bound for: a handle that wakes its resting piece whenever it is pointed elsewhere.
#pragma once

#include "platform/ref.h"

namespace Brisvale::Scripts::Blocks {
class Square;
}

namespace Brisvale::Scripts::Items {

class Item;

// Reads like the Ref it is; every assignment tells the piece, whose rest depends on the cell it is
// bound for.
class BoundSquare : public Platform::Ref<Blocks::Square> {
public:
    explicit BoundSquare(Item& owner) : owner(owner) {}
    BoundSquare(const BoundSquare&) = delete;
    BoundSquare& operator=(const BoundSquare& other);
    BoundSquare& operator=(const Platform::Ref<Blocks::Square>& cell);

private:
    Item& owner;
};

}  // namespace Brisvale::Scripts::Items
