// The identity of a scene object in the engine's object table: a slot and the generation living in it.
#pragma once

#include <cstdint>
#include <functional>

namespace Brisvale::Platform {

struct ObjectId {
    uint32_t index = 0;
    // Unique per process and never 0 for a live object, so an id from a dead object or another engine
    // never matches a reused slot.
    uint32_t generation = 0;

    constexpr bool IsNull() const { return generation == 0; }
    constexpr bool operator==(const ObjectId&) const = default;
};

}  // namespace Brisvale::Platform

template <>
struct std::hash<Brisvale::Platform::ObjectId> {
    size_t operator()(const Brisvale::Platform::ObjectId& id) const noexcept {
        return std::hash<uint64_t>()((uint64_t(id.index) << 32) | id.generation);
    }
};
