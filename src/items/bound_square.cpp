// The cell a piece is bound for: a handle that wakes its resting piece whenever it is pointed elsewhere.
#include "items/bound_square.h"

#include "items/item.h"

namespace Brisvale::Scripts::Items {

BoundSquare& BoundSquare::operator=(const BoundSquare& other) {
    return *this = static_cast<const Platform::Ref<Blocks::Square>&>(other);
}

BoundSquare& BoundSquare::operator=(const Platform::Ref<Blocks::Square>& cell) {
    Platform::Ref<Blocks::Square>::operator=(cell);
    owner.Wake();
    return *this;
}

}  // namespace Brisvale::Scripts::Items
