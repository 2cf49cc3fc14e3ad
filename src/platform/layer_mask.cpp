// Sets of named layers as bit masks.
#include "platform/layer_mask.h"

#include "platform/layers.h"

namespace Brisvale::Platform {

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
    unsigned bits = 0;
    for (std::string_view name : layerNames) bits |= 1u << unsigned(Layers::Get(name));
    return LayerMask(int(bits));
}

}  // namespace Brisvale::Platform
