// The drawable components of one engine: sprite renderers and canvases that are active and enabled.
#pragma once

#include <vector>

#include "platform/engine_system.h"
#include "platform/platform_types.h"

namespace Brisvale::Platform {

// Kept by the components themselves (added in OnEnable, removed in OnDisable), so a renderer or the
// event system never searches the scene and a steady frame allocates nothing. Lists are in the order the
// components were enabled; drawing order is decided by whoever walks them.
class RenderList final : public IEngineSystem {
public:
    // The current engine's list, created with the engine's first drawable; null without an engine.
    static RenderList* Current();

    const std::vector<SpriteRenderer*>& spriteRenderers() const { return sprites; }
    const std::vector<Canvas*>& canvases() const { return canvasList; }

    void Add(SpriteRenderer* renderer);
    void Remove(SpriteRenderer* renderer);
    void Add(Canvas* canvas);
    void Remove(Canvas* canvas);

private:
    std::vector<SpriteRenderer*> sprites;
    std::vector<Canvas*> canvasList;
};

}  // namespace Brisvale::Platform
