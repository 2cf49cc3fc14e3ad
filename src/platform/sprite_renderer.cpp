// Draws one sprite of the atlas at its object's transform, in a sorting layer and order.
#include "platform/sprite_renderer.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/render_list.h"
#include "platform/sprite_atlas.h"

namespace Brisvale::Platform {

void SpriteRenderer::SetSprite(std::string_view spriteName) {
    sprite = SpriteAtlas::Get(spriteName);
}

std::string_view SpriteRenderer::spriteName() const {
    // The view points into the atlas's own string, so it stays readable after this renderer
    // switches sprites.
    return sprite ? std::string_view(sprite->name) : "";
}

Rect SpriteRenderer::bounds() const {
    Vector3 at = transform().position();
    if (!sprite) return {at.x, at.y, 0, 0};
    Vector2 size = sprite->size();
    // The pivot sits at the local origin: a 2 by 1 sprite with a centred pivot runs from (-1,
    // -0.5) to (1, 0.5).
    Vector2 low(-sprite->pivot.x * size.x, -sprite->pivot.y * size.y);
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    // A turn can make any corner the outermost one, so all four are transformed. The same 2 by 1
    // sprite turned a quarter circle gives a box 1 wide and 2 tall.
    for (Vector2 corner : {low, low + Vector2(size.x, 0), low + size, low + Vector2(0, size.y)}) {
        Vector3 w = transform().TransformPoint(corner);
        minX = std::min(minX, w.x);
        minY = std::min(minY, w.y);
        maxX = std::max(maxX, w.x);
        maxY = std::max(maxY, w.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

void SpriteRenderer::OnEnable() {
    if (RenderList* list = RenderList::Current()) list->Add(this);
}

void SpriteRenderer::OnDisable() {
    if (RenderList* list = RenderList::Current()) list->Remove(this);
}

}  // namespace Brisvale::Platform
