// The drawing layers of sprites and world-space canvases, bottom first, and a drawable's choice of one.
#include "platform/sorting_layer.h"

#include <set>

#include "platform/debug_log.h"

namespace Brisvale::Platform {

int SortingLayer::ValueOf(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<int>(i);
    static std::set<std::string, std::less<>> warned;
    if (!warned.contains(name)) {
        warned.emplace(name);
        Debug::LogWarning("SortingLayer: no layer \"" + std::string(name) + "\"; drawn as \"Default\"");
    }
    return 0;
}

std::string_view SortingLayer::NameOf(int value) {
    return value >= 0 && value < static_cast<int>(kNames.size()) ? kNames[value] : kNames[0];
}

void SortingLayer::Set(std::string_view name) {
    layerValue = ValueOf(name);
    layerName = std::string(NameOf(layerValue));
}

}  // namespace Brisvale::Platform
