// A named picture: a region of the sprite atlas, its pixels per world unit, pivot and slicing border.
#pragma once

#include <string>

#include "platform/vector.h"

namespace Brisvale::Platform {

struct Sprite {
    // Atlas pixels; x, y is the top-left corner (the atlas is stored top row first).
    struct Region {
        int x = 0, y = 0, width = 0, height = 0;
        constexpr bool Overlaps(const Region& o) const {
            return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
        }
    };
    // Pixels kept unstretched at each edge when an image is drawn sliced (nine-patch).
    struct Border {
        int left = 0, bottom = 0, right = 0, top = 0;
    };

    std::string name;
    Region region;
    float pixelsPerUnit = 100;
    // Normalised: (0, 0) the lower-left corner, (0.5, 0.5) the centre.
    Vector2 pivot{0.5f, 0.5f};
    Border border;

    // The size in world units at scale one.
    Vector2 size() const { return {region.width / pixelsPerUnit, region.height / pixelsPerUnit}; }
    bool hasBorder() const { return border.left || border.bottom || border.right || border.top; }
};

}  // namespace Brisvale::Platform
