// The geometry of drawn pictures: nine-patch pieces, partial fills and radial fill outlines.
#pragma once

#include <array>
#include <optional>

#include "platform/sprite.h"
#include "platform/vector.h"

namespace Brisvale::Platform {

enum class FillMethod;

// Plain arithmetic, shared by every renderer and testable without one.
class ImageGeometry {
public:
    // Texture pixels of a local rectangle's lower-left (u0, v0) and upper-right (u1, v1) corners; v
    // grows downwards, as texture rows do.
    struct Uv {
        float u0, v0, u1, v1;
    };
    // A local rectangle and the texture rectangle drawn into it.
    struct Piece {
        Rect local;
        Uv uv;
    };

    static Uv UvOf(const Sprite& sprite);
    // The texture point drawn at local point `p` of `piece`.
    static Vector2 UvAt(const Piece& piece, Vector2 p);

    // Nine-patch pieces of `sprite` over `local` (empty pieces left out): the sprite's border, at
    // `unitsPerPixel` local units per sprite pixel, keeps its size; where the rectangle is smaller than
    // two borders, both shrink by the same factor. Returns the number of pieces written.
    static int Sliced(Rect local, const Sprite& sprite, float unitsPerPixel, std::array<Piece, 9>& pieces);

    // The part `amount` (clamped to 0..1) of the picture filled horizontally or vertically from
    // `origin` (0 left/bottom, 1 right/top); nothing when the amount is 0.
    static std::optional<Piece> Filled(Piece whole, FillMethod method, int origin, float amount);

    // The outline of a radial fill, in local coordinates, drawn as a fan from the rectangle's centre:
    // the start point on the edge (origin 0 bottom, 1 right, 2 top, 3 left), the corners passed, the end
    // point. Angles are even in the rectangle squashed to a square. Returns the number of points (0
    // for nothing, 2..6 otherwise); a full circle gives the whole outline.
    static int RadialOutline(Rect local, int origin, float amount, bool clockwise,
                             std::array<Vector2, 6>& points);
};

}  // namespace Brisvale::Platform
