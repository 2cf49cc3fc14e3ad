// Draws one sprite of the atlas at its object's transform, in a sorting layer and order.
#pragma once

#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/sorting_layer.h"
#include "platform/sprite.h"
#include "platform/vector.h"

namespace Brisvale::Platform {

// Drawn while active and enabled with a sprite. Order: sorting layer (SortingLayer::kNames), then
// sortingOrder, then creation order.
class SpriteRenderer : public Component {
public:
    // Points into the shared atlas, which outlives every scene object.
    const Sprite* sprite = nullptr;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;

    // By atlas name; a missing name draws the placeholder (SpriteAtlas::Get).
    void SetSprite(std::string_view spriteName);
    // Empty when there is no sprite.
    std::string_view spriteName() const;

    const std::string& sortingLayerName() const { return sortingLayer.name(); }
    void SetSortingLayerName(std::string_view name) { sortingLayer.Set(name); }
    // The layer's place in the drawing order.
    int sortingLayerValue() const { return sortingLayer.value(); }

    // World-space bounds of the drawn sprite (an axis-aligned box around the turned corners); a
    // zero-size box at the object's position when there is no sprite.
    Rect bounds() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    SortingLayer sortingLayer;
};

}  // namespace Brisvale::Platform
