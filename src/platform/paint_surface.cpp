// An RGBA pixel buffer that the procedural art is painted into, with coverage-weighted blending.
#include "platform/paint_surface.h"

#include <algorithm>
#include <cstddef>

namespace Brisvale::Platform {

namespace {
// Stores colours as bytes and computes in floats from 0 to 1: reads divide by 255, and writes come
// back through this clamp and rounding. Painting goes pixel by pixel through the blend, which
// checks bounds itself, so shapes may hang over the edge. Bleeding edges works on the finished
// alpha, so it belongs after the painting of an area.
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

PaintSurface::PaintSurface(int width, int height)
    : surfaceWidth(std::max(width, 0)),
      surfaceHeight(std::max(height, 0)),
      rgba(static_cast<std::size_t>(surfaceWidth) * static_cast<std::size_t>(surfaceHeight) * 4, 0) {}

Color PaintSurface::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= surfaceWidth || y >= surfaceHeight) return Color::clear();
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * surfaceWidth + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void PaintSurface::Blend(int x, int y, Color color, float coverage) {
    if (x < 0 || y < 0 || x >= surfaceWidth || y >= surfaceHeight) return;
    float sa = std::clamp(color.a * coverage, 0.0f, 1.0f);
    // Leaving here also keeps the divisions below valid, since outA is at least sa.
    if (sa <= 0) return;
    std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * surfaceWidth + x) * 4];
    float da = p[3] / 255.0f;
    float outA = sa + da * (1 - sa);
    // The old colour counts by its own alpha, and dividing by outA makes the result straight alpha
    // again. Red at coverage 0.5 over a clear pixel gives outA 0.5 and keep 0, so red stays 255
    // with alpha 128; over opaque black, outA is 1 and red becomes 128.
    float keep = da * (1 - sa);
    p[0] = ToByte((color.r * sa + p[0] / 255.0f * keep) / outA);
    p[1] = ToByte((color.g * sa + p[1] / 255.0f * keep) / outA);
    p[2] = ToByte((color.b * sa + p[2] / 255.0f * keep) / outA);
    p[3] = ToByte(outA);
}

void PaintSurface::BleedEdges(int x0, int y0, int width, int height) {
    // The far edges are taken before x0 and y0 are clamped, or a cut-off area would grow: x0 = -2
    // with width 5 must end at 3, not 5.
    int x1 = std::min(x0 + width, surfaceWidth), y1 = std::min(y0 + height, surfaceHeight);
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    auto at = [this](int x, int y) { return &rgba[(static_cast<std::size_t>(y) * surfaceWidth + x) * 4]; };
    // Decided from the alpha before this pass, so a bled pixel never feeds its neighbour.
    std::vector<std::uint8_t> visible(static_cast<std::size_t>(std::max(0, x1 - x0)) * std::max(0, y1 - y0));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) visible[(y - y0) * (x1 - x0) + (x - x0)] = at(x, y)[3] > 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (visible[(y - y0) * (x1 - x0) + (x - x0)]) continue;
            int sum[3] = {0, 0, 0}, n = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    // Neighbours outside the area do not count, so whatever is painted beside it
                    // never colours its edges.
                    if (nx < x0 || ny < y0 || nx >= x1 || ny >= y1) continue;
                    if (!visible[(ny - y0) * (x1 - x0) + (nx - x0)]) continue;
                    const std::uint8_t* q = at(nx, ny);
                    sum[0] += q[0];
                    sum[1] += q[1];
                    sum[2] += q[2];
                    ++n;
                }
            }
            if (n == 0) continue;
            std::uint8_t* p = at(x, y);
            // Only the three colour bytes are written, and the average rounds down: a sum of 256
            // over 3 neighbours gives 85.
            for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(sum[c] / n);
        }
    }
}

}  // namespace Brisvale::Platform
