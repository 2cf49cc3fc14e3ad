// The slot table every scene object of one engine is registered in; handles are checked against it.
#include "platform/object_table.h"

#include "platform/generation_counter.h"

namespace Brisvale::Platform {

ObjectTable* ObjectTable::current = nullptr;

namespace {
// Shared by every table of the process: a generation is never handed out twice.
GenerationCounter generations;
}  // namespace

ObjectId ObjectTable::Add(Object* object) {
    uint32_t index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    Slot& slot = slots[index];
    slot.object = object;
    slot.generation = generations.Next();
    return {index, slot.generation};
}

void ObjectTable::Remove(ObjectId id) {
    if (!Find(id)) return;
    slots[id.index] = Slot{};
    freeSlots.push_back(id.index);
}

}  // namespace Brisvale::Platform
