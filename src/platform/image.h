// An interface picture: a sprite drawn into the element's rectangle, whole, sliced or partly filled.
#pragma once

#include <string_view>

#include "platform/graphic.h"
#include "platform/sprite.h"

namespace Brisvale::Platform {

enum class ImageType {
    Simple,  // stretched over the rectangle
    Sliced,  // nine-patch: the sprite's border keeps its size, the middle stretches
    Filled,  // only fillAmount of it, by fillMethod
};

enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    // Points into the shared atlas, which outlives every scene object; null draws a plain rectangle of
    // `color`.
    const Sprite* sprite = nullptr;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Where the fill starts: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 0 bottom,
    // 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    // 0..1; values outside are clamped when drawn.
    float fillAmount = 1;
    bool fillClockwise = true;
    // Keeps the sprite's aspect inside the rectangle (centred, as large as fits).
    bool preserveAspect = false;

    // By atlas name; a missing name draws the placeholder (SpriteAtlas::Get).
    void SetSprite(std::string_view spriteName);

    // The part of the local rectangle the sprite covers (all of it unless preserveAspect).
    Rect DrawRect();
};

}  // namespace Brisvale::Platform
