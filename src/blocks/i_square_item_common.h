// What cells and pieces show the targets: whether they stand at the bottom, and the images they draw.
#pragma once

#include <vector>

#include "platform/platform_types.h"
#include "platform/ref.h"

namespace Brisvale::Scripts::Blocks {

class ISquareItemCommon {
public:
    virtual ~ISquareItemCommon() = default;
    virtual bool IsBottom() = 0;
    virtual const Platform::Sprite* GetSprite() = 0;
    virtual Platform::SpriteRenderer* GetSpriteRenderer() = 0;
    // Valid until the next call on the same object.
    virtual const std::vector<Platform::Ref<Platform::SpriteRenderer>>& GetSpriteRenderers() = 0;
};

}  // namespace Brisvale::Scripts::Blocks
