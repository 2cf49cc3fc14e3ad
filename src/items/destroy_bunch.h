// One queued group of pieces for the destroying pipeline, with its waits and completion callback.
#pragma once

#include "items/delays.h"
#include "platform/ref.h"

#include <functional>
#include <vector>

namespace Brisvale::Scripts::Items {

class Item;

struct DestroyBunch {
    std::vector<Platform::Ref<Item>> items;
    std::function<void()> callback;  // may be empty
    Delays delays;
};

}  // namespace Brisvale::Scripts::Items
