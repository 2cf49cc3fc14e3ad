// An interface picture: a sprite drawn into the element's rectangle, whole, sliced or partly filled.
#include "platform/image.h"

#include "platform/rect_transform.h"
#include "platform/sprite_atlas.h"

namespace Brisvale::Platform {

void Image::SetSprite(std::string_view spriteName) {
    sprite = SpriteAtlas::Get(spriteName);
}

Rect Image::DrawRect() {
    Rect r = rectTransform().rect();
    if (!preserveAspect || !sprite || sprite->region.width <= 0 || sprite->region.height <= 0 ||
        r.width <= 0 || r.height <= 0)
        return r;
    float spriteAspect = static_cast<float>(sprite->region.width) / sprite->region.height;
    if (r.width / r.height > spriteAspect) {
        float w = r.height * spriteAspect;
        return {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
    }
    float h = r.width / spriteAspect;
    return {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
}

}  // namespace Brisvale::Platform
