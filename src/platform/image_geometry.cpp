// The geometry of drawn pictures: nine-patch pieces, partial fills and radial fill outlines.
#include "platform/image_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "platform/image.h"

namespace Brisvale::Platform {

namespace {

// Cut points along one axis: borders keep their length unless together they exceed the whole.
std::array<float, 4> Cuts(float start, float length, float low, float high) {
    float sum = low + high;
    // Borders too long for the side shrink in proportion. With length 20, low 30 and high 10, the
    // factor is 0.5, the borders become 15 and 5, both inner cuts fall at start + 15 and the
    // middle has no length. The sum > 0 test keeps a negative length without borders from dividing
    // by zero.
    if (sum > length && sum > 0) {
        low *= length / sum;
        high *= length / sum;
    }
    return {start, start + low, start + length - high, start + length};
}

// Where the ray from the centre of the square [-1, 1]^2 at `radians` leaves it.
Vector2 SquareEdge(float radians) {
    float dx = std::cos(radians), dy = std::sin(radians);
    // The larger of |cos| and |sin| is never below about 0.7, so the division is safe from zero.
    // At 45 degrees t is about 1.414, which gives the corner (1, 1).
    float t = 1 / std::max(std::fabs(dx), std::fabs(dy));
    return {dx * t, dy * t};
}

}  // namespace

ImageGeometry::Uv ImageGeometry::UvOf(const Sprite& sprite) {
    const Sprite::Region& r = sprite.region;
    // v0 belongs to the lower edge and so is the larger row: a region at y 20 with height 40 gives
    // v0 = 60 and v1 = 20.
    return {static_cast<float>(r.x), static_cast<float>(r.y + r.height), static_cast<float>(r.x + r.width),
            static_cast<float>(r.y)};
}

Vector2 ImageGeometry::UvAt(const Piece& piece, Vector2 p) {
    const Rect& r = piece.local;
    // A piece without width or height maps to its lower-left texture corner instead of dividing by
    // zero.
    float tx = r.width != 0 ? (p.x - r.x) / r.width : 0;
    float ty = r.height != 0 ? (p.y - r.y) / r.height : 0;
    return {piece.uv.u0 + (piece.uv.u1 - piece.uv.u0) * tx, piece.uv.v0 + (piece.uv.v1 - piece.uv.v0) * ty};
}

int ImageGeometry::Sliced(Rect local, const Sprite& sprite, float unitsPerPixel,
                          std::array<Piece, 9>& pieces) {
    Uv uv = UvOf(sprite);
    const Sprite::Border& b = sprite.border;
    auto xs = Cuts(local.x, local.width, b.left * unitsPerPixel, b.right * unitsPerPixel);
    auto ys = Cuts(local.y, local.height, b.bottom * unitsPerPixel, b.top * unitsPerPixel);
    // Texture cuts use the border in sprite pixels, without unitsPerPixel or the shrinking done in
    // Cuts, so a shrunken border is squeezed, not cropped.
    std::array<float, 4> us = {uv.u0, uv.u0 + b.left, uv.u1 - b.right, uv.u1};
    std::array<float, 4> vs = {uv.v0, uv.v0 - b.bottom, uv.v1 + b.top, uv.v1};
    int count = 0;
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            // Pieces are packed without gaps, so only the first `count` entries are written and
            // the rest of the array keeps its old contents.
            if (cell.width <= 0 || cell.height <= 0) continue;
            pieces[count++] = {cell, {us[i], vs[j], us[i + 1], vs[j + 1]}};
        }
    }
    return count;
}

std::optional<ImageGeometry::Piece> ImageGeometry::Filled(Piece whole, FillMethod method, int origin,
                                                          float amount) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0) return std::nullopt;
    // An origin other than 1 fills from the left or bottom.
    bool fromFar = origin == 1;
    Piece part = whole;
    Vector2 cut;
    if (method == FillMethod::Vertical) {
        // With height 100 and amount 0.25 the cut lies 25 above the bottom, or 75 when filling
        // from the top. The texture is cut at the same point, so the picture is uncovered rather
        // than squeezed.
        float y = whole.local.y + whole.local.height * (fromFar ? 1 - amount : amount);
        cut = UvAt(whole, {whole.local.x, y});
        part.local.height = whole.local.height * amount;
        if (fromFar) {
            part.local.y = y;
            part.uv.v0 = cut.y;
        } else {
            part.uv.v1 = cut.y;
        }
    } else {
        float x = whole.local.x + whole.local.width * (fromFar ? 1 - amount : amount);
        cut = UvAt(whole, {x, whole.local.y});
        part.local.width = whole.local.width * amount;
        if (fromFar) {
            part.local.x = x;
            part.uv.u0 = cut.x;
        } else {
            part.uv.u1 = cut.x;
        }
    }
    return part;
}

int ImageGeometry::RadialOutline(Rect local, int origin, float amount, bool clockwise,
                                 std::array<Vector2, 6>& points) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0) return 0;
    constexpr float kPi = std::numbers::pi_v<float>;
    constexpr float kStart[4] = {-kPi / 2, 0, kPi / 2, kPi};  // bottom, right, top, left
    float start = kStart[std::clamp(origin, 0, 3)];
    float direction = clockwise ? -1.0f : 1.0f;
    float sweep = amount * 2 * kPi;

    std::array<std::pair<float, Vector2>, 6> around;
    int count = 0;
    around[count++] = {0, SquareEdge(start)};
    for (float corner : {kPi / 4, 3 * kPi / 4, 5 * kPi / 4, 7 * kPi / 4}) {
        // Turns the corner's angle into the distance travelled from the start in the fill
        // direction. Adding two full turns keeps the fmod argument positive. From the bottom (-90
        // degrees) clockwise, the corner at 225 gives -315 + 720 = 405, hence 45.
        float offset = std::fmod((corner - start) * direction + 4 * kPi, 2 * kPi);
        if (offset > 0 && offset < sweep) around[count++] = {offset, SquareEdge(corner)};
    }
    // Corners were visited counter-clockwise from the upper right, so they are sorted by distance;
    // clockwise from the bottom, 225, 135, 45, 315 becomes 45, 135, 225, 315. The start point
    // stays at index 0.
    for (int i = 2; i < count; ++i)
        for (int j = i; j > 1 && around[j].first < around[j - 1].first; --j)
            std::swap(around[j], around[j - 1]);
    // Added after the sort so that it stays last; at a full circle it returns to the start and
    // closes the fan.
    around[count++] = {sweep, SquareEdge(start + direction * sweep)};

    Vector2 centre(local.x + local.width / 2, local.y + local.height / 2);
    for (int i = 0; i < count; ++i)
        points[i] = {centre.x + around[i].second.x * local.width / 2,
                     centre.y + around[i].second.y * local.height / 2};
    return count;
}

}  // namespace Brisvale::Platform
