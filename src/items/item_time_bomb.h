// The time bomb piece: a countdown of moves; the level is lost when it reaches 0.
#pragma once

#include "items/item.h"

namespace Brisvale::Scripts::Items {

class itemTimeBomb : public Item {
public:
    int timer = 5;  // moves left before the bomb fails
};

}  // namespace Brisvale::Scripts::Items
