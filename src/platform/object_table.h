// The slot table every scene object of one engine is registered in; handles are checked against it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/object_id.h"
#include "platform/platform_types.h"

namespace Brisvale::Platform {

class ObjectTable {
public:
    ObjectTable() = default;
    ObjectTable(const ObjectTable&) = delete;
    ObjectTable& operator=(const ObjectTable&) = delete;

    ObjectId Add(Object* object);
    void Remove(ObjectId id);

    Object* Find(ObjectId id) const {
        if (id.index >= slots.size()) return nullptr;
        const Slot& slot = slots[id.index];
        return slot.generation == id.generation && !id.IsNull() ? slot.object : nullptr;
    }

    // The table of the current engine; handles resolve through it.
    static ObjectTable* current;
    static Object* Lookup(ObjectId id) { return current ? current->Find(id) : nullptr; }

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 0;
    };
    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
};

}  // namespace Brisvale::Platform
