// Lists of scene objects kept in creation order, the order every tie between objects is broken in.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/object.h"

namespace Brisvale::Platform {

struct CreationOrder {
    // Instance ids are handed out in creation order and never reused.
    static bool Before(const Object* a, const Object* b) {
        return a->objectId().generation < b->objectId().generation;
    }

    // Keeps `list` sorted; an item already in it is not added twice.
    template <class T>
    static void Insert(std::vector<T*>& list, T* item) {
        auto at = std::lower_bound(list.begin(), list.end(), item, Before);
        if (at != list.end() && *at == item) return;
        list.insert(at, item);
    }
};

}  // namespace Brisvale::Platform
