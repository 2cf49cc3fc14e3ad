// An RGBA pixel buffer that the procedural art is painted into, with coverage-weighted blending.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/vector.h"

namespace Brisvale::Platform {

// Straight (not premultiplied) alpha, 8 bits per channel, rows from the top: the layout SDL textures
// and PNG files take as they are.
class PaintSurface {
public:
    PaintSurface() = default;
    PaintSurface(int width, int height);

    int width() const { return surfaceWidth; }
    int height() const { return surfaceHeight; }
    const std::vector<std::uint8_t>& pixels() const { return rgba; }

    // Outside the surface: transparent black.
    Color GetPixel(int x, int y) const;
    // Source-over of `color` at `coverage` (0..1) of its alpha; outside the surface nothing happens.
    void Blend(int x, int y, Color color, float coverage);

    // Gives every fully transparent pixel of the area next to a visible one the average colour of its
    // visible neighbours (alpha stays 0), so filtered scaling does not pull dark fringes into the edges.
    void BleedEdges(int x0, int y0, int width, int height);

private:
    int surfaceWidth = 0;
    int surfaceHeight = 0;
    std::vector<std::uint8_t> rgba;
};

}  // namespace Brisvale::Platform
