// Sets of named layers as bit masks, for physics queries.
#pragma once

#include <initializer_list>
#include <string_view>

namespace Brisvale::Platform {

// Bit n stands for layer n (Layers); converts to and from a plain int mask.
struct LayerMask {
    static constexpr int kEverything = -1;

    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int mask) : value(mask) {}    // NOLINT: a mask reads like an int
    constexpr operator int() const { return value; }  // NOLINT

    // The layers with these names; a name without a layer yet gets one (Layers::Get).
    static LayerMask GetMask(std::initializer_list<std::string_view> layerNames);
    template <class... Names>
    static LayerMask GetMask(Names... layerNames) {
        return GetMask({std::string_view(layerNames)...});
    }

    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && ((unsigned(value) >> unsigned(layer)) & 1u) != 0;
    }
};

}  // namespace Brisvale::Platform
