// Named layers: a process-wide table of up to 32 names, each with its layer index.
#include "platform/layers.h"

#include <array>

#include "platform/debug_log.h"

namespace Brisvale::Platform {

namespace {
// Hands out layer indices by name from one table that lasts as long as the process. A lookup scans
// the table from 0 up; a request for an unknown name writes it into the first empty slot from this
// index on, so 1 to 4, 6 and 7 are never assigned. Nothing clears a slot, so an index keeps its
// name once given.
constexpr int FirstUserLayer = 8;

std::array<std::string, Layers::Count>& Names() {
    static std::array<std::string, Layers::Count> names = [] {
        std::array<std::string, Layers::Count> builtIn;
        builtIn[0] = "Default";
        builtIn[5] = "UI";
        return builtIn;
    }();
    return names;
}
}  // namespace

int Layers::Find(std::string_view name) {
    const auto& names = Names();
    // Empty slots are skipped, so an empty name gives -1 instead of matching the first free slot.
    for (int layer = 0; layer < Count; ++layer)
        if (!names[layer].empty() && names[layer] == name) return layer;
    return -1;
}

int Layers::Get(std::string_view name) {
    if (name.empty()) {
        Debug::LogError("A layer needs a name; the empty one falls back to Default");
        return 0;
    }
    int found = Find(name);
    if (found >= 0) return found;
    auto& names = Names();
    for (int layer = FirstUserLayer; layer < Count; ++layer) {
        if (names[layer].empty()) {
            names[layer] = name;
            return layer;
        }
    }
    Debug::LogError("No free layer for '" + std::string(name) + "'; it falls back to Default");
    return 0;
}

const std::string& Layers::Name(int layer) {
    static const std::string none;
    return layer >= 0 && layer < Count ? Names()[layer] : none;
}

}  // namespace Brisvale::Platform
