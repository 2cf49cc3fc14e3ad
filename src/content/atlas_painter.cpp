// The game's procedural art: every picture of the atlas drawn from shapes and gradients, by name.
#include "content/atlas_painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "platform/debug_log.h"
#include "platform/sprite_atlas.h"

namespace Brisvale::Content {

using namespace Brisvale::Platform;

namespace {

using V2 = Vector2;
// Draws the atlas sprites in software. A shape is a function giving the signed distance at a
// design point, a fill is a function giving the colour there, and Pen joins the two: it maps each
// pixel of the sprite's region to design space, turns distance into coverage and blends the result
// over what is already painted. The order of calls inside a painter is therefore the stacking
// order. Layout() pairs kAtlasSprites with kPainters by index, and compile-time checks hold the
// two tables and the piece names in step. Painters keep no state between calls.
constexpr float kPi = std::numbers::pi_v<float>;

// ---- Signed distances (negative inside), in the design space of a picture: origin at its centre,
// y up, 96 units across a 96-pixel sprite.

V2 Abs(V2 p) {
    return {std::fabs(p.x), std::fabs(p.y)};
}
float Length(V2 p) {
    return std::sqrt(p.x * p.x + p.y * p.y);
}
V2 Rotate(V2 p, float degrees) {
    // Counter-clockwise for positive degrees, as y points up: (1, 0) turned by 90 gives (0, 1).
    // The shapes rotate the sample point, so a figure appears turned the opposite way to the angle
    // passed here.
    float a = degrees * kPi / 180, c = std::cos(a), s = std::sin(a);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

float Circle(V2 p, float r) {
    return Length(p) - r;
}
// The absolute value folds the disc's edge into a band: r 33 with halfWidth 7 covers radii 26 to
// 40.
float Ring(V2 p, float r, float halfWidth) {
    return std::fabs(Length(p) - r) - halfWidth;
}

// `half` is the outer size, rounded corners included: the core is shrunk by `radius` and the
// distance grown back by it. With half {36, 36} and radius 12, the point (36, 0) gives q = (12,
// -24) and 12 + 0 - 12 = 0, exactly on the edge.
float Box(V2 p, V2 half, float radius) {
    V2 q = Abs(p) - half + V2(radius, radius);
    return Length({std::max(q.x, 0.0f), std::max(q.y, 0.0f)}) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Segment(V2 p, V2 a, V2 b, float radius) {
    V2 pa = p - a, ba = b - a;
    // h is the place of the nearest point along a to b; clamping it to the ends gives round caps.
    // The floor under the divisor keeps a segment with a == b from dividing by zero and leaves a
    // circle.
    float h = std::clamp(V2::Dot(pa, ba) / std::max(V2::Dot(ba, ba), 1e-6f), 0.0f, 1.0f);
    return Length(pa - ba * h) - radius;
}

// Close to the true distance near the outline, which is all the edge ramp needs.
float Ellipse(V2 p, V2 radii) {
    float k0 = Length({p.x / radii.x, p.y / radii.y});
    float k1 = Length({p.x / (radii.x * radii.x), p.y / (radii.y * radii.y)});
    // k1 falls to 0 at the centre, where the quotient is undefined, so the depth to the nearest
    // edge, the smaller radius, is returned. On an axis the formula is exact: radii {34, 26} at
    // (40, 0) give 6.
    return k1 > 1e-6f ? k0 * (k0 - 1) / k1 : -std::min(radii.x, radii.y);
}

// `b` holds the half diagonals. Symmetry folds the point into one quadrant, where h runs along the
// single edge left: 1 is the top corner, -1 the right one. The sign comes from the side of the
// line through both corners.
float Rhombus(V2 p, V2 b) {
    p = Abs(p);
    auto ndot = [](V2 u, V2 v) { return u.x * v.x - u.y * v.y; };
    float h = std::clamp(ndot(b - p * 2, b) / V2::Dot(b, b), -1.0f, 1.0f);
    float d = Length(p - V2(b.x * (1 - h), b.y * (1 + h)) * 0.5f);
    float side = p.x * b.y + p.y * b.x - b.x * b.y;
    return side < 0 ? -d : d;
}

// A heart 1 unit tall with its tip at the origin.
float HeartUnit(V2 p) {
    p.x = std::fabs(p.x);
    // Above the line x + y = 1 the outline is the lobe, a circle about (0.25, 0.75) that passes
    // through the notch at (0, 1). Below it the nearest outline point is either that notch or a
    // point on the straight flank x = y.
    if (p.y + p.x > 1) return Length(p - V2(0.25f, 0.75f)) - std::sqrt(2.0f) / 4;
    V2 a = p - V2(0, 1);
    float m = std::max(p.x + p.y, 0.0f) * 0.5f;
    V2 b = p - V2(m, m);
    float d = std::sqrt(std::min(V2::Dot(a, a), V2::Dot(b, b)));
    return p.x > p.y ? d : -d;
}
float Heart(V2 center, V2 p, float height) {
    // The unit heart's lobes reach about 1.1 above its tip, hence the divisor, and 0.52 moves its
    // middle to `center`. Height 78 gives s of about 71, with the tip near y = -37 and the top
    // near 41. Multiplying the result by s turns it back into design units.
    float s = height / 1.1f;
    return HeartUnit((p - center) / s + V2(0, 0.52f)) * s;
}

// Five points, the first straight up; `inner` is the ratio of the inner to the outer radius.
float Star5(V2 p, float r, float inner) {
    const V2 k1(0.809016994f, -0.587785252f), k2(-k1.x, k1.y);
    p.x = std::fabs(p.x);
    // These reflections fold the plane until one half of the top point is left, so a single edge
    // stands for all ten. They must run in this order, with the mirroring of x before and after.
    p -= k1 * (2 * std::max(V2::Dot(k1, p), 0.0f));
    p -= k2 * (2 * std::max(V2::Dot(k2, p), 0.0f));
    p.x = std::fabs(p.x);
    p.y -= r;
    // With the tip moved to the origin, ba leads from it towards the neighbouring notch. For r 45
    // and inner 0.56 that notch lies 25.2 from the centre.
    V2 ba = V2(-k1.y, k1.x) * inner - V2(0, 1);
    float h = std::clamp(V2::Dot(p, ba) / V2::Dot(ba, ba), 0.0f, r);
    float d = Length(p - ba * h);
    return p.y * ba.x - p.x * ba.y > 0 ? d : -d;
}

// A circle of r1 at the origin joined smoothly to a circle of r2 at (0, h).
float UnevenCapsule(V2 p, float r1, float r2, float h) {
    p.x = std::fabs(p.x);
    // The square root needs |r1 - r2| to be smaller than h. For the blue piece b = (31 - 5) / 48,
    // about 0.54. k then measures along the straight flank and picks the lower circle, the upper
    // circle or the flank.
    float b = (r1 - r2) / h, a = std::sqrt(1 - b * b);
    float k = V2::Dot(p, V2(-b, a));
    if (k < 0) return Length(p) - r1;
    if (k > a * h) return Length(p - V2(0, h)) - r2;
    return V2::Dot(p, V2(a, b)) - r1;
}

template <std::size_t N>
float Polygon(V2 p, const std::array<V2, N>& v) {
    // Distances stay squared through the loop, so a single root is taken at the end.
    float d = V2::Dot(p - v[0], p - v[0]);
    float s = 1;
    for (std::size_t i = 0, j = N - 1; i < N; j = i, ++i) {
        V2 e = v[j] - v[i], w = p - v[i];
        V2 b = w - e * std::clamp(V2::Dot(w, e) / V2::Dot(e, e), 0.0f, 1.0f);
        d = std::min(d, V2::Dot(b, b));
        // The sign flips for each edge that a horizontal ray from p crosses, so concave outlines
        // and either winding work. Pairing >= with < counts a corner shared by two edges once.
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// Distance to the nearest arm of an Archimedean spiral that turns `pitch` units outwards per turn.
float SpiralArm(V2 p, float pitch, float halfWidth) {
    float r = Length(p);
    // The angle as a fraction of a turn, 0 to 1, which jumps on the negative x axis. Rounding k
    // moves on by one arm at that jump, so the spiral has no seam there.
    float turn = (std::atan2(p.y, p.x) + kPi) / (2 * kPi);
    float k = std::round(r / pitch - turn);
    return std::fabs(r - (k + turn) * pitch) - halfWidth;
}

float SmoothMin(float a, float b, float k) {
    // When a and b differ by k or more this is the plain minimum. At a == b the result lies k / 4
    // below both, so with k = 8 the join swells by 2 units.
    float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
    return b + (a - b) * h - k * h * (1 - h);
}

float SmoothStep(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// ---- Colours.

constexpr Color Rgb(int r, int g, int b, float a = 1) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a};
}
Color Lighten(Color c, float t) {
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}
Color Darken(Color c, float t) {
    return {c.r * (1 - t), c.g * (1 - t), c.b * (1 - t), c.a};
}
Color WithAlpha(Color c, float a) {
    return {c.r, c.g, c.b, a};
}

// Indexed by piece colour. PieceShape(), kColorNames and the first entries of kAtlasSprites use
// the same order; the compile-time checks compare the names, so this array and the shapes have to
// be moved by hand with them.
constexpr std::array<Color, AtlasPainter::kPieceColors> kPieceColor = {
    Rgb(232, 38, 56),   // red
    Rgb(255, 206, 28),  // yellow
    Rgb(64, 196, 70),   // green
    Rgb(40, 128, 240),  // blue
    Rgb(160, 72, 224),  // purple
    Rgb(255, 140, 26),  // orange
};

// The fill makers capture their arguments by value, so the returned function stays valid after the
// call that made it.
auto Solid(Color c) {
    return [c](V2) { return c; };
}
// `top` at y = yTop, `bottom` at y = yBottom, clamped beyond.
auto Vertical(Color top, Color bottom, float yTop, float yBottom) {
    // yTop and yBottom must differ, as their distance is the divisor.
    return [=](V2 p) {
        return Color::Lerp(bottom, top, std::clamp((p.y - yBottom) / (yTop - yBottom), 0.0f, 1.0f));
    };
}
auto Vertical3(Color top, Color mid, Color bottom, float yTop, float yBottom) {
    return [=](V2 p) {
        float t = std::clamp((p.y - yBottom) / (yTop - yBottom), 0.0f, 1.0f);
        // The middle colour sits at t = 0.5 and each half is stretched to a full blend: t = 0.75
        // is halfway from mid to top.
        return t > 0.5f ? Color::Lerp(mid, top, (t - 0.5f) * 2) : Color::Lerp(bottom, mid, t * 2);
    };
}

// ---- The pen: paints shapes into one sprite's region through a design-space transform.

struct Pen {
    // Held by reference, so a pen must not outlive the surface it paints on.
    PaintSurface& surface;
    Sprite::Region region;
    V2 origin{0, 0};  // design origin, in pixels from the region's centre (y up)
    float scale = 1;  // pixels per design unit

    // `field(p)` gives the colour at design point p with its final alpha.
    template <class Field>
    void Paint(Field field) const {
        // Just the pixels of the region are visited, so a shape that reaches past it is cut off
        // and cannot spill into a neighbouring sprite.
        for (int y = 0; y < region.height; ++y) {
            for (int x = 0; x < region.width; ++x) {
                // Samples at pixel centres and flips y, since rows run downwards and the design
                // space upwards. In a 96 x 96 region pixel (0, 0) becomes (-47.5, 47.5).
                V2 pixel(x + 0.5f - region.width * 0.5f, region.height * 0.5f - (y + 0.5f));
                Color c = field((pixel - origin) / scale);
                if (c.a > 0) surface.Blend(region.x + x, region.y + y, c, 1);
            }
        }
    }

    // The shape's inside, edges ramped over `soft` pixels, at `opacity`.
    template <class Sdf, class Fill>
    void Shape(Sdf sdf, Fill fill, float soft = 1, float opacity = 1) const {
        float s = scale;
        Paint([&](V2 p) {
            // The distance is converted to pixels first, so `soft` keeps its width at any pen
            // scale. The ramp is centred on the outline: with soft 6, coverage is 1 at 3 pixels
            // inside, 0.5 on the edge and 0 at 3 pixels outside. `soft` must be above 0.
            float coverage = std::clamp(0.5f - sdf(p) * s / soft, 0.0f, 1.0f);
            if (coverage <= 0) return Color::clear();
            Color c = fill(p);
            c.a *= coverage * opacity;
            return c;
        });
    }

    // The same design drawn `factor` times larger around design point `at`.
    Pen At(V2 at, float factor = 1) const { return {surface, region, origin + at * scale, scale * factor}; }
};

// The scale comes from the width alone, so x spans designWidth units and the height in units
// follows the sprite's proportions. A region 192 pixels wide with the default 96 gets 2 pixels per
// unit.
Pen MakePen(PaintSurface& surface, const Sprite& sprite, float designWidth = 96) {
    return {surface, sprite.region, {0, 0}, sprite.region.width / designWidth};
}

// A glossy body: soft shadow, dark outline, three-stop gradient, inner rim and highlight.
template <class Sdf>
void Body(const Pen& pen, Sdf sdf, Color base, float top = 40, float bottom = -40) {
    Color outline = Darken(base, 0.55f);
    // Sampling 3 units higher moves the shadow 3 units down. It comes first so that the layers
    // below cover all but its lower fringe.
    pen.Shape([&](V2 p) { return sdf(p + V2(0, 3)); }, Solid({0, 0, 0, 0.3f}), 6);
    // Grown by 1.5 here while the gradient after it is shrunk by 1.5, which leaves a dark border 3
    // units wide.
    pen.Shape([&](V2 p) { return sdf(p) - 1.5f; }, Solid(outline));
    pen.Shape([&](V2 p) { return sdf(p) + 1.5f; },
              Vertical3(Lighten(base, 0.45f), base, Darken(base, 0.3f), top, bottom));
    float s = pen.scale;
    pen.Paint([&](V2 p) {
        float d = sdf(p) + 1.5f;
        if (d > 0) return Color::clear();
        float edge = std::clamp(0.5f - d * s, 0.0f, 1.0f);
        // Shades the rim from within: nothing at 9 units inside the gradient's edge, an alpha of
        // 0.175 at 4.5 and close to 0.35 next to the edge. The extra factor fades the last pixel
        // so the rim does not end in steps.
        return WithAlpha(outline, 0.35f * SmoothStep(-9, 0, d) * edge);
    });
}

template <class Sdf>
void Highlight(const Pen& pen, Sdf inside, V2 at, V2 radii, float angle = -25) {
    // Taking the larger distance intersects the two shapes, and adding 4 to the body's distance
    // holds the shine at least 4 units inside its outline. The point is turned by -angle so that
    // the ellipse itself tilts by angle.
    pen.Shape([&](V2 p) { return std::max(Ellipse(Rotate(p - at, -angle), radii), inside(p) + 4); },
              Solid({1, 1, 1, 0.55f}), 5);
    // The glint moves along the tilted long axis by 0.3 of its radius: 4.2 units for radii {14,
    // 8}, with a radius of 3.6.
    V2 glint = at + Rotate({-radii.x * 0.3f, 0}, angle);
    pen.Shape([&](V2 p) { return Circle(p - glint, radii.y * 0.45f); }, Solid({1, 1, 1, 0.7f}), 3);
}

// ---- Pieces.

float PieceShape(int color, V2 p) {
    // Subtracting a constant from a distance grows the shape by that much and rounds its corners.
    // Indices outside 0..4 fall to the disc, which is the orange piece's shape.
    switch (color) {
        case 0:
            return Heart({0, 0}, p, 78) - 2;
        case 1:
            // The lower points of a star reach less far than its top one, so it is moved down by
            // 3: grown by 3, it spans about 45 to -42.
            return Star5(p + V2(0, 3), 45, 0.56f) - 3;
        case 2:
            return Box(p, {36, 36}, 12);
        case 3:
            // The wide end is centred at y = -14 and the narrow one at 34, so the drop spans -45
            // to 39.
            return UnevenCapsule(p + V2(0, 14), 31, 5, 48);
        case 4:
            return Rhombus(p, {38, 46}) - 3;
        default:
            return Circle(p, 39);
    }
}

// Takes a pen, not a sprite, so the boost tiles can draw the same piece at a smaller scale.
void PaintPieceOfColor(const Pen& pen, int color) {
    auto sdf = [color](V2 p) { return PieceShape(color, p); };
    Body(pen, sdf, kPieceColor[color]);
    Highlight(pen, sdf, {-12, 17}, {14, 8});
}

// The table stores painters that take a surface and a sprite and nothing more, so the colour index
// goes in as a template argument, as the layer counts do further down.
template <int C>
void PaintPiece(PaintSurface& s, const Sprite& sprite) {
    PaintPieceOfColor(MakePen(s, sprite), C);
}

void PaintStripes(const Pen& pen, bool vertical) {
    auto bars = [vertical](V2 p) {
        // Swapping the axes turns the upright bars into level ones, so both overlays share one
        // design.
        if (!vertical) p = {p.y, p.x};
        float d = 1e9f;
        for (float x : {-15.0f, 0.0f, 15.0f}) d = std::min(d, Box(p - V2(x, 0), {4, 48}, 2));
        // Cuts the bars to a disc of radius 33. Bars 8 wide at a spacing of 15 leave gaps of 7
        // between them.
        return std::max(d, Circle(p, 33));
    };
    pen.Shape([&](V2 p) { return bars(p) - 1.5f; }, Solid({0, 0, 0, 0.3f}));
    pen.Shape(bars, Vertical({1, 1, 1, 0.95f}, {1, 0.93f, 0.8f, 0.95f}, 33, -33));
}

void PaintStripesV(PaintSurface& s, const Sprite& sprite) {
    PaintStripes(MakePen(s, sprite), true);
}
void PaintStripesH(PaintSurface& s, const Sprite& sprite) {
    PaintStripes(MakePen(s, sprite), false);
}

void PaintPackageOn(const Pen& pen) {
    auto wrap = [](V2 p) { return Box(p, {37, 37}, 12); };
    pen.Shape(wrap, Solid({1, 1, 1, 0.16f}));
    pen.Shape([&](V2 p) { return std::fabs(wrap(p)) - 1.2f; }, Solid({1, 1, 1, 0.6f}));
    // The smaller distance joins the upright and level bands into a cross; the larger one then
    // trims the cross to the wrapping.
    auto ribbon = [&](V2 p) { return std::max(std::min(std::fabs(p.x) - 6, std::fabs(p.y) - 6), wrap(p)); };
    Color gold = Rgb(255, 214, 90), goldDark = Rgb(196, 128, 20);
    pen.Shape([&](V2 p) { return ribbon(p) - 1.2f; }, Solid(WithAlpha(goldDark, 0.9f)));
    pen.Shape(ribbon, Vertical(Lighten(gold, 0.4f), gold, 37, -37));
    // Two tilted loops and a knot form one distance, so the dark edge painted from it runs round
    // the bow as a whole and not round each part.
    auto bow = [](V2 p) {
        float loops = std::min(Ellipse(Rotate(p - V2(-11, 36), 25), {11, 7}),
                               Ellipse(Rotate(p - V2(11, 36), -25), {11, 7}));
        return std::min(loops, Circle(p - V2(0, 34), 5.5f));
    };
    pen.Shape([&](V2 p) { return bow(p) - 1.5f; }, Solid(goldDark));
    pen.Shape(bow, Vertical(Lighten(gold, 0.5f), gold, 44, 28));
}

void PaintPackage(PaintSurface& s, const Sprite& sprite) {
    PaintPackageOn(MakePen(s, sprite));
}

void PaintMarmaladeOn(const Pen& pen) {
    pen.Shape(
        [](V2 p) {
            return std::max(Ellipse(p - V2(0, 10), {34, 26}), Circle(p, 36));
        },
        Solid({1, 1, 1, 0.22f}), 6);
    for (float side : {-1.0f, 1.0f}) {
        // `side` mirrors both the position and the tilt, so one formula gives the left and the
        // right wing.
        auto wing = [side](V2 p) { return Ellipse(Rotate(p - V2(side * 31, 14), side * -35), {15, 8}); };
        pen.Shape([&](V2 p) { return wing(p) - 1.5f; }, Solid(Rgb(60, 90, 150, 0.8f)));
        pen.Shape(wing, Vertical(Rgb(255, 255, 255, 0.95f), Rgb(190, 225, 255, 0.9f), 22, 6));
    }
}

void PaintMarmalade(PaintSurface& s, const Sprite& sprite) {
    PaintMarmaladeOn(MakePen(s, sprite));
}

void PaintBombOn(const Pen& pen, bool clearCentre) {
    Color steel = Rgb(52, 56, 66);
    // Painted before the body, which then hides the lower end of the fuse.
    pen.Shape([](V2 p) { return Segment(p, {20, 26}, {30, 38}, 3.5f); }, Solid(Rgb(120, 80, 40)));
    // The time bomb overlay uses a ring with a pale, nearly opaque disc inside; the boost icon
    // takes the other branch and gets a solid ball.
    if (clearCentre) {
        pen.Shape([](V2 p) { return Ring(p, 33, 8.5f); }, Solid({0, 0, 0, 0.35f}), 4);
        pen.Shape([](V2 p) { return Ring(p, 33, 7); },
                  Vertical(Lighten(steel, 0.35f), Darken(steel, 0.3f), 40, -40));
        pen.Shape([](V2 p) { return Circle(p, 23); }, Solid({1, 1, 1, 0.88f}));
    } else {
        auto ball = [](V2 p) { return Circle(p + V2(0, 4), 36); };
        Body(pen, ball, steel);
        Highlight(pen, ball, {-12, 10}, {12, 7});
    }
    // The spark is centred at (32, 41), just past the fuse's end at (30, 38), and its bright core
    // goes on top.
    pen.Shape([](V2 p) { return Star5(Rotate(p - V2(32, 41), 12), 11, 0.45f); }, Solid(Rgb(255, 150, 30)));
    pen.Shape([](V2 p) { return Circle(p - V2(32, 41), 4); }, Solid(Rgb(255, 250, 200)), 2);
}

void PaintTimeBomb(PaintSurface& s, const Sprite& sprite) {
    PaintBombOn(MakePen(s, sprite), true);
}

void PaintMulticolorOn(const Pen& pen) {
    auto ball = [](V2 p) { return Circle(p, 38); };
    Body(pen, ball, Rgb(110, 62, 32));
    // Sprinkles on a sunflower spiral so they spread evenly without a random source.
    for (int i = 0; i < 16; ++i) {
        // The square root spaces the sprinkles evenly by area: the radius runs from about 5 at i =
        // 0 to 28.5 at i = 15, while the angle advances by about 137.5 degrees each time.
        float r = 29 * std::sqrt((i + 0.5f) / 16), a = i * 2.39996f;
        V2 c(r * std::cos(a), r * std::sin(a));
        V2 dir = Rotate({5, 0}, i * 67.0f);
        // Sixteen sprinkles over six colours: the first four colours appear three times and the
        // last two twice.
        Color col = Lighten(kPieceColor[i % AtlasPainter::kPieceColors], 0.15f);
        pen.Shape([&](V2 p) { return Segment(p, c - dir, c + dir, 2.8f); }, Solid(col));
    }
    Highlight(pen, ball, {-12, 17}, {14, 8});
}

void PaintMulticolor(PaintSurface& s, const Sprite& sprite) {
    PaintMulticolorOn(MakePen(s, sprite));
}

void PaintSpiralPiece(PaintSurface& s, const Sprite& sprite) {
    Pen pen = MakePen(s, sprite);
    auto disc = [](V2 p) { return Circle(p, 38); };
    Body(pen, disc, Rgb(236, 236, 244));
    // The spiral has no outer end, so it is trimmed to 4 units inside the disc. With a pitch of
    // 14, an arm 7 wide leaves equal room between turns.
    pen.Shape([&](V2 p) { return std::max(SpiralArm(p, 14, 3.5f), disc(p) + 4); }, Solid(Rgb(232, 70, 120)));
    Highlight(pen, disc, {-12, 17}, {14, 8});
}

void PaintCherries(PaintSurface& s, const Sprite& sprite) {
    Pen pen = MakePen(s, sprite);
    Color stem = Rgb(90, 140, 40);
    // Both stems end at (4, 36), where the leaf is added over them, and the cherries painted later
    // cover their lower ends.
    pen.Shape(
        [](V2 p) {
            return std::min(Segment(p, {-14, 2}, {4, 36}, 2.5f), Segment(p, {15, 6}, {4, 36}, 2.5f));
        },
        Solid(stem));
    pen.Shape(
        [](V2 p) {
            return Ellipse(Rotate(p - V2(16, 36), 20), {12, 6});
        },
        Vertical(Rgb(140, 220, 80), stem, 42, 30));
    for (V2 c : {V2(-15, -14), V2(15, -10)}) {
        auto cherry = [c](V2 p) { return Circle(p - c, 18); };
        // The gradient range follows the cherry's own top and bottom; the default range of 40 to
        // -40 would show just part of the blend on so small a shape.
        Body(pen, cherry, Rgb(210, 20, 40), c.y + 18, c.y - 18);
        Highlight(pen, cherry, c + V2(-6, 7), {6, 4});
    }
}

void PaintHazelnut(PaintSurface& s, const Sprite& sprite) {
    Pen pen = MakePen(s, sprite);
    auto nut = [](V2 p) { return Ellipse(p - V2(0, -8), {31, 34}); };
    Body(pen, nut, Rgb(176, 110, 56), 26, -42);
    Highlight(pen, nut, {-10, 4}, {10, 6});
    auto cap = [](V2 p) {
        // The larger of one distance and the negative of another subtracts the second shape: the
        // lower ellipse carves the cap's curved underside. The cap is painted after the nut, so it
        // lies over it.
        return std::max(Ellipse(p - V2(0, 22), {35, 17}), -Ellipse(p - V2(0, 10), {31, 10}));
    };
    Body(pen, cap, Rgb(120, 76, 34), 38, 8);
    pen.Shape([](V2 p) { return Segment(p, {0, 36}, {4, 44}, 3); }, Solid(Rgb(90, 60, 30)));
}

void PaintMarmaladeFly(PaintSurface& s, const Sprite& sprite) {
    Pen pen = MakePen(s, sprite);
    // Wings first, so the body hides the place where they meet.
    for (float side : {-1.0f, 1.0f})
        pen.Shape(
            [side](V2 p) {
                return Ellipse(Rotate(p - V2(side * 20, 12), side * -30), {20, 11});
            },
            Solid(Rgb(230, 245, 255, 0.9f)));
    auto body = [](V2 p) { return Ellipse(p, {18, 26}); };
    Body(pen, body, Rgb(255, 150, 40), 26, -26);
    Highlight(pen, body, {-6, 10}, {6, 4});
}

// ---- Cells.

void PaintCell(const Pen& pen, Color fill) {
    pen.Shape([](V2 p) { return Box(p, {48, 48}, 0); }, Solid(fill));
    // The negated distance selects what lies outside the inner box, which darkens a soft band
    // along the cell's border at half strength.
    pen.Shape([](V2 p) { return -Box(p, {44, 44}, 4); }, Solid(Darken(fill, 0.12f)), 6, 0.5f);
}

void PaintCellLight(PaintSurface& s, const Sprite& sprite) {
    PaintCell(MakePen(s, sprite), Rgb(222, 232, 252, 0.92f));
}
void PaintCellDark(PaintSurface& s, const Sprite& sprite) {
    PaintCell(MakePen(s, sprite), Rgb(188, 204, 240, 0.92f));
}

void PaintCellBorder(PaintSurface& s, const Sprite& sprite) {
    MakePen(s, sprite).Shape([](V2 p) { return Box(p, {46, 4}, 4); }, Solid({1, 1, 1, 0.95f}));
}

void PaintCellArrow(PaintSurface& s, const Sprite& sprite) {
    // Corners in order round the outline, with the tip at (0, -36), so the arrow points down.
    constexpr std::array<V2, 7> arrow = {V2(-10, 34), V2(10, 34), V2(10, 0), V2(28, 0),
                                         V2(0, -36),  V2(-28, 0), V2(-10, 0)};
    Pen pen = MakePen(s, sprite);
    pen.Shape([&](V2 p) { return Polygon(p, arrow) - 3; }, Solid({0, 0, 0, 0.3f}), 3);
    pen.Shape([&](V2 p) { return Polygon(p, arrow); }, Solid({1, 1, 1, 0.85f}));
}

void PaintTeleport(const Pen& pen, Color c) {
    pen.Shape([](V2 p) { return Ellipse(p, {44, 12}); }, Solid(WithAlpha(c, 0.35f)), 4);
    pen.Shape([](V2 p) { return std::fabs(Ellipse(p, {42, 11})) - 2.5f; }, Solid(Lighten(c, 0.3f)));
}

void PaintTeleportIn(PaintSurface& s, const Sprite& sprite) {
    PaintTeleport(MakePen(s, sprite), Rgb(60, 150, 255));
}
void PaintTeleportOut(PaintSurface& s, const Sprite& sprite) {
    PaintTeleport(MakePen(s, sprite), Rgb(255, 150, 40));
}

// ---- Blocks.

template <int Layers>
void PaintSugar(PaintSurface& s, const Sprite& sprite) {
    Pen pen = MakePen(s, sprite);
    auto icing = [](V2 p) {
        float d = Box(p, {43, 43}, 14);
        // Drips along the lower edge, melted into the icing by the smooth minimum. Their height
        // varies with x: the one at -26 is centred at y = -39.4, the one at -6 at -41.4.
        for (float x : {-26.0f, -6.0f, 16.0f})
            d = SmoothMin(d, Circle(p - V2(x, -42 + std::fabs(x) * 0.1f), 8), 6);
        return d;
    };
    // More layers make the icing denser: alpha is 0.70 for one, 0.85 for two and 1 for three.
    Color pink = Rgb(255, 150, 196, 0.55f + 0.15f * Layers);
    pen.Shape(icing, Vertical(Lighten(pink, 0.4f), pink, 44, -46));
    pen.Shape([&](V2 p) { return std::fabs(icing(p)) - 1.2f; }, Solid(Rgb(230, 90, 150, 0.8f)));
    for (int i = 0; i < Layers * 4; ++i) {
        // Four sprinkles for each layer, on the same kind of spiral as the multicolour piece but
        // starting 8 units out. The factor on y below flattens the spiral a little.
        float a = i * 2.39996f, r = 8 + 26 * std::sqrt((i + 0.5f) / (Layers * 4));
        V2 c(r * std::cos(a), r * std::sin(a) * 0.9f);
        pen.Shape(
            [&](V2 p) {
                return Segment(p, c, c + Rotate({6, 0}, i * 53.0f), 2);
            },
            Solid(Lighten(kPieceColor[i % 6], 0.3f)));
    }
}

template <int Layers>
void PaintWire(PaintSurface& s, const Sprite& sprite) {
    Pen pen = MakePen(s, sprite);
    float half = Layers == 1 ? 2.2f : 3.2f;
    auto lattice = [half](V2 p) {
        // u and v are constant along the two diagonal directions, so rounding to multiples of 24
        // finds the nearest wire of each set.
        float u = p.x + p.y, v = p.x - p.y;
        float du = std::fabs(u - 24 * std::round(u / 24)), dv = std::fabs(v - 24 * std::round(v / 24));
        // A step of one unit across a diagonal changes u or v by the root of 2, so the division
        // restores true distances. The wires lie about 17 units apart.
        return std::max(std::min(du, dv) / std::sqrt(2.0f) - half, Box(p, {44, 44}, 6));
    };
    auto frame = [](V2 p) { return std::fabs(Box(p, {43, 43}, 8)) - 3; };
    Color metal = Rgb(170, 178, 190);
    // Lattice and frame are merged before being grown, so the dark edge does not cut across the
    // places where they meet.
    pen.Shape([&](V2 p) { return std::min(lattice(p), frame(p)) - 1.2f; }, Solid(Rgb(50, 56, 66, 0.8f)));
    pen.Shape([&](V2 p) { return std::min(lattice(p), frame(p)); },
              Vertical(Lighten(metal, 0.5f), metal, 44, -44));
    if (Layers > 1)
        pen.Shape([](V2 p) { return std::fabs(Box(p, {34, 34}, 6)) - 2; }, Solid(Rgb(120, 128, 140)));
}

template <int Layers>
void PaintSolid(PaintSurface& s, const Sprite& sprite) {
    Pen pen = MakePen(s, sprite);
    auto stone = [](V2 p) { return Box(p, {42, 42}, 10); };
    Body(pen, stone, Rgb(150, 128, 110), 44, -44);
    pen.Shape(
        [&](V2 p) {
            return std::max(Box(p - V2(0, 30), {34, 6}, 5), stone(p) + 4);
        },
        Solid({1, 1, 1, 0.25f}), 3);
    struct Crack {
        V2 a, b, c;
    };
    static constexpr std::array<Crack, 5> cracks = {{{{-40, 12}, {-14, 4}, {-6, -18}},
                                                     {{38, -30}, {16, -12}, {20, 10}},
                                                     {{-10, 40}, {-2, 18}, {12, 22}},
                                                     {{-36, -36}, {-18, -24}, {-22, -6}},
                                                     {{40, 28}, {24, 22}, {28, 40}}}};
    // The fewer layers remain, the more cracks show: none for three, the first two for two and all
    // five for one. The order of the array thus decides which cracks appear first.
    int shown = Layers >= 3 ? 0 : (Layers == 2 ? 2 : 5);
    for (int i = 0; i < shown; ++i) {
        const Crack& k = cracks[i];
        pen.Shape([&](V2 p) { return std::min(Segment(p, k.a, k.b, 1.6f), Segment(p, k.b, k.c, 1.3f)); },
                  Solid(Rgb(60, 44, 36, 0.9f)));
    }
}

void PaintThriving(PaintSurface& s, const Sprite& sprite) {
    Pen pen = MakePen(s, sprite);
    auto blob = [](V2 p) {
        float d = Circle(p, 30);
        // Five lobes round a central disc; the smooth minimum fills the creases between them, so
        // the outline has no sharp notches.
        for (V2 c : {V2(-22, 18), V2(22, 20), V2(-24, -20), V2(22, -22), V2(0, 30)})
            d = SmoothMin(d, Circle(p - c, 17), 8);
        return d;
    };
    Body(pen, blob, Rgb(80, 150, 60), 46, -42);
    for (V2 c : {V2(-12, 8), V2(14, -6), V2(-4, -22), V2(20, 22)})
        pen.Shape([c](V2 p) { return Circle(p - c, 4); }, Solid(Rgb(160, 220, 110)), 2);
}

void PaintJelly(PaintSurface& s, const Sprite& sprite) {
    Pen pen = MakePen(s, sprite);
    auto jelly = [](V2 p) { return Box(p, {45, 45}, 14); };
    // Partly transparent, so whatever was drawn beneath the jelly shows through.
    pen.Shape(jelly, Vertical(Rgb(255, 150, 210, 0.7f), Rgb(220, 80, 160, 0.7f), 45, -45));
    pen.Shape([&](V2 p) { return std::fabs(jelly(p)) - 1.5f; }, Solid(Rgb(200, 60, 140, 0.8f)));
    pen.Shape(
        [&](V2 p) {
            return std::max(Box(p - V2(-8, 30), {26, 5}, 5), jelly(p) + 4);
        },
        Solid({1, 1, 1, 0.45f}), 3);
}

void PaintSpiralBlock(PaintSurface& s, const Sprite& sprite) {
    Pen pen = MakePen(s, sprite);
    auto box = [](V2 p) { return Box(p, {42, 42}, 12); };
    Body(pen, box, Rgb(120, 90, 170), 44, -44);
    pen.Shape([&](V2 p) { return std::max(SpiralArm(p, 13, 3), box(p) + 6); },
              Solid(Rgb(230, 210, 255, 0.9f)));
}

void PaintUndestroyable(PaintSurface& s, const Sprite& sprite) {
    Pen pen = MakePen(s, sprite);
    auto plate = [](V2 p) { return Box(p, {44, 44}, 8); };
    Body(pen, plate, Rgb(120, 134, 156), 46, -46);
    // A diagonal band across the plate. The sum x + y is not scaled to true distance, so a limit
    // of 7 means about 5 units to each side of the band's middle.
    pen.Shape([&](V2 p) { return std::max(std::fabs(p.x + p.y - 10) - 7, plate(p) + 3); },
              Solid({1, 1, 1, 0.18f}), 2);
    for (V2 c : {V2(-32, 32), V2(32, 32), V2(-32, -32), V2(32, -32)}) {
        auto rivet = [c](V2 p) { return Circle(p - c, 5); };
        pen.Shape(rivet, Vertical(Rgb(230, 236, 244), Rgb(90, 100, 116), c.y + 5, c.y - 5));
    }
}

void PaintBigBlock(PaintSurface& s, const Sprite& sprite) {
    // Laid out on a design 192 units wide, so coordinates run to 96 on either side instead of 48.
    Pen pen = MakePen(s, sprite, 192);
    auto crate = [](V2 p) { return Box(p, {90, 90}, 10); };
    Color wood = Rgb(196, 140, 80);
    Body(pen, crate, wood, 92, -92);
    // Grooves between the planks, stopping 10 units inside the crate's edge. The frame, the brace
    // and the bolts follow in that order, each lying over the ones before.
    for (float y : {-45.0f, 0.0f, 45.0f})
        pen.Shape([&](V2 p) { return std::max(std::fabs(p.y - y) - 1.5f, crate(p) + 10); },
                  Solid(Darken(wood, 0.45f)));
    pen.Shape([](V2 p) { return std::fabs(Box(p, {80, 80}, 6)) - 5; }, Solid(Darken(wood, 0.25f)));
    pen.Shape(
        [](V2 p) {
            return Segment(p, {-74, -74}, {74, 74}, 7);
        },
        Vertical(Lighten(wood, 0.2f), Darken(wood, 0.2f), 80, -80));
    for (V2 c : {V2(-78, 78), V2(78, 78), V2(-78, -78), V2(78, -78)})
        pen.Shape([c](V2 p) { return Circle(p - c, 5); }, Solid(Rgb(90, 80, 70)));
}

template <int Layers>
void PaintBiscuit(PaintSurface& s, const Sprite& sprite) {
    Pen pen = MakePen(s, sprite);
    auto cookie = [](V2 p) { return Box(p, {42, 42}, 16); };
    Body(pen, cookie, Rgb(222, 168, 92), 44, -44);
    // Nine holes at -22, 0 and 22 on both axes. They come before the chocolate, which covers those
    // beneath it.
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j)
            pen.Shape([=](V2 p) { return Circle(p - V2(i * 22.0f, j * 22.0f), 3.5f); },
                      Solid(Rgb(150, 100, 50)));
    if (Layers > 1) {
        auto choc = [&](V2 p) {
            // Keeps the part of the biscuit above y = 6, with a margin of 3. The drips are then
            // merged into that edge, and the last line trims the result to the same margin again.
            float d = std::max(cookie(p) + 3, -(p.y - 6));
            for (float x : {-24.0f, 0.0f, 22.0f})
                d = SmoothMin(d, Circle(p - V2(x, 4 - std::fabs(x) * 0.2f), 9), 6);
            return std::max(d, cookie(p) + 3);
        };
        pen.Shape(choc, Vertical(Rgb(120, 70, 40), Rgb(80, 44, 24), 40, 0));
        pen.Shape(
            [&](V2 p) {
                return std::max(Box(p - V2(-10, 30), {18, 3}, 3), choc(p) + 2);
            },
            Solid({1, 1, 1, 0.3f}));
    }
}

void PaintApple(const Pen& pen, Color c) {
    auto apple = [](V2 p) {
        // Two overlapping circles merge into the broad body, and the circle subtracted next makes
        // the dip at the top.
        float d = SmoothMin(Circle(p - V2(-13, -4), 28), Circle(p - V2(13, -4), 28), 10);
        return std::max(d, -Circle(p - V2(0, 30), 9));
    };
    // The stem's foot at y = 18 lies inside the apple, so it has to be painted before the body
    // covers it.
    pen.Shape([](V2 p) { return Segment(p, {0, 18}, {5, 38}, 3); }, Solid(Rgb(110, 70, 30)));
    Body(pen, apple, c, 26, -34);
    pen.Shape(
        [](V2 p) {
            return Ellipse(Rotate(p - V2(16, 34), 25), {12, 6});
        },
        Vertical(Rgb(140, 220, 80), Rgb(60, 140, 40), 40, 28));
    Highlight(pen, apple, {-16, 8}, {9, 6});
}

void PaintAppleGreen(PaintSurface& s, const Sprite& sprite) {
    PaintApple(MakePen(s, sprite), Rgb(110, 200, 60));
}
void PaintApplePink(PaintSurface& s, const Sprite& sprite) {
    PaintApple(MakePen(s, sprite), Rgb(250, 110, 150));
}
void PaintAppleYellow(PaintSurface& s, const Sprite& sprite) {
    PaintApple(MakePen(s, sprite), Rgb(250, 210, 60));
}

void PaintBoomBox(PaintSurface& s, const Sprite& sprite) {
    Pen pen = MakePen(s, sprite);
    pen.Shape([](V2 p) { return std::max(Ring(p - V2(0, 24), 22, 3.5f), -(p.y - 30)); },
              Solid(Rgb(70, 70, 80)));
    auto box = [](V2 p) { return Box(p - V2(0, -6), {44, 30}, 8); };
    Body(pen, box, Rgb(230, 60, 90), 24, -36);
    // Each speaker is built from the outside in: dark cone, lighter ring, pale centre. Another
    // order would hide the smaller parts.
    for (float x : {-21.0f, 21.0f}) {
        pen.Shape([x](V2 p) { return Circle(p - V2(x, -8), 15); }, Solid(Rgb(40, 40, 48)));
        pen.Shape([x](V2 p) { return Ring(p - V2(x, -8), 9, 2); }, Solid(Rgb(140, 140, 150)));
        pen.Shape([x](V2 p) { return Circle(p - V2(x, -8), 3.5f); }, Solid(Rgb(200, 200, 210)));
    }
}

// ---- Backgrounds.

void PaintBackground(const Pen& pen, Color top, Color bottom) {
    // Half the region's height in design units, so the gradient runs exactly from the top edge to
    // the bottom edge whatever the sprite's proportions.
    float h = pen.region.height * 0.5f / pen.scale;
    pen.Paint(Vertical(top, bottom, h, -h));
}

void PaintBackgroundGame(PaintSurface& s, const Sprite& sprite) {
    PaintBackground(MakePen(s, sprite, 16), Rgb(70, 110, 190), Rgb(30, 40, 96));
}
void PaintBackgroundMap(PaintSurface& s, const Sprite& sprite) {
    PaintBackground(MakePen(s, sprite, 16), Rgb(130, 200, 250), Rgb(90, 170, 90));
}

// ---- Effects and particles (white; tinted when drawn).

auto RadialFalloff(float radius, float power) {
    return [=](V2 p) {
        // 1 at the centre and 0 from `radius` outwards. A higher power draws the light inwards:
        // halfway out, power 2 leaves an alpha of 0.25 and power 3 leaves 0.125.
        float t = std::clamp(1 - Length(p) / radius, 0.0f, 1.0f);
        return Color(1, 1, 1, std::pow(t, power));
    };
}

void PaintParticleDot(PaintSurface& s, const Sprite& sprite) {
    // A radius of 15 in a half width of 16 fades to nothing before the sprite's border, so no
    // square edge shows. The star's glow and the large glow keep a like margin.
    MakePen(s, sprite, 32).Paint(RadialFalloff(15, 1.6f));
}

void PaintParticleStar(PaintSurface& s, const Sprite& sprite) {
    Pen pen = MakePen(s, sprite, 48);
    pen.Paint(RadialFalloff(22, 3));
    pen.Shape([](V2 p) { return Star5(p, 21, 0.45f); }, Solid({1, 1, 1, 1}), 1.5f);
}

void PaintParticleSpark(PaintSurface& s, const Sprite& sprite) {
    Pen pen = MakePen(s, sprite, 64);
    pen.Shape([](V2 p) { return Segment(p, {-26, 0}, {26, 0}, 3); }, Solid({1, 1, 1, 1}), 6);
}

void PaintParticleShard(PaintSurface& s, const Sprite& sprite) {
    MakePen(s, sprite, 24).Shape([](V2 p) { return Rhombus(Rotate(p, 20), {7, 10}); }, Solid({1, 1, 1, 1}));
}

void PaintEffectRing(PaintSurface& s, const Sprite& sprite) {
    // The band covers radii 50 to 58 of a half width of 64, which leaves 6 units for its soft
    // edge.
    MakePen(s, sprite, 128).Shape([](V2 p) { return Ring(p, 54, 4); }, Solid({1, 1, 1, 0.9f}), 8);
}

void PaintEffectGlow(PaintSurface& s, const Sprite& sprite) {
    MakePen(s, sprite, 128).Paint(RadialFalloff(63, 2));
}

void PaintEffectBeam(PaintSurface& s, const Sprite& sprite) {
    Pen pen = MakePen(s, sprite, 256);
    pen.Paint([](V2 p) {
        // The sixth power keeps the beam even for most of its length and drops it near the ends:
        // about 0.98 halfway out and 0.47 at nine tenths.
        float along = std::clamp(1 - std::pow(std::fabs(p.x) / 127, 6.0f), 0.0f, 1.0f);
        float across = std::clamp(1 - std::fabs(p.y) / 23, 0.0f, 1.0f);
        // Squaring the crosswise term narrows the glow: halfway from the axis to the edge a
        // quarter of the alpha is left.
        return Color(1, 1, 1, along * across * across);
    });
    pen.Shape([](V2 p) { return Segment(p, {-118, 0}, {118, 0}, 3); }, Solid({1, 1, 1, 1}), 3);
}

// The multicolour's bolt: a zig-zag of bright segments in a violet glow, drawn left to right.
void PaintEffectLightning(PaintSurface& s, const Sprite& sprite) {
    Pen pen = MakePen(s, sprite, 256);
    pen.Paint([](V2 p) {
        float along = std::clamp(1 - std::pow(std::fabs(p.x) / 127, 8.0f), 0.0f, 1.0f);
        float across = std::clamp(1 - std::fabs(p.y) / 23, 0.0f, 1.0f);
        return Color(0.75f, 0.55f, 1, 0.6f * along * across * across);
    });
    // The first and last points lie on the axis, so the bolt enters and leaves at mid-height
    // however its corners swing.
    constexpr V2 points[] = {{-120, 0}, {-80, 14}, {-40, -12}, {0, 12}, {40, -14}, {80, 10}, {120, 0}};
    // Seven points give six segments. Their round caps overlap at the corners, so the zig-zag has
    // no gaps.
    for (size_t i = 0; i + 1 < std::size(points); ++i) {
        const V2 a = points[i], b = points[i + 1];
        pen.Shape([a, b](V2 p) { return Segment(p, a, b, 3); }, Solid({1, 1, 1, 1}), 2);
    }
}

// ---- Interface.

void PaintWhite(PaintSurface& s, const Sprite& sprite) {
    MakePen(s, sprite, 8).Paint(Solid({1, 1, 1, 1}));
}

void PaintPanel(PaintSurface& s, const Sprite& sprite) {
    Pen pen = MakePen(s, sprite);
    auto panel = [](V2 p) { return Box(p, {46, 46}, 24); };
    // The brown base is grown by 1 and the pale face shrunk by 3, leaving a border of 4 units; a
    // thin line follows the outline 8 units inside.
    pen.Shape([&](V2 p) { return panel(p) - 1; }, Solid(Rgb(130, 80, 44)));
    pen.Shape([&](V2 p) { return panel(p) + 3; }, Vertical(Rgb(255, 250, 232), Rgb(250, 228, 190), 40, -40));
    pen.Shape([&](V2 p) { return std::fabs(panel(p) + 8) - 1.2f; }, Solid(Rgb(220, 180, 130, 0.8f)));
}

void PaintPanelDark(PaintSurface& s, const Sprite& sprite) {
    MakePen(s, sprite, 64).Shape([](V2 p) { return Box(p, {31, 31}, 16); }, Solid({0, 0, 0, 0.6f}));
}

void PaintButton(const Pen& pen, Color c) {
    auto body = [](V2 p) { return Box(p - V2(0, 2), {46, 29}, 22); };
    // The dark base is 1 unit larger than the face and sits 3 units lower. It shows by 4 units
    // below and 1 at the sides but not at the top, which makes the button look raised.
    pen.Shape([](V2 p) { return Box(p - V2(0, -1), {47, 30}, 23); }, Solid(Darken(c, 0.5f)));
    pen.Shape(body, Vertical3(Lighten(c, 0.35f), c, Darken(c, 0.15f), 30, -26));
    pen.Shape(
        [&](V2 p) {
            return std::max(Box(p - V2(0, 17), {36, 7}, 7), body(p) + 3);
        },
        Solid({1, 1, 1, 0.35f}), 2);
}

void PaintButtonGreen(PaintSurface& s, const Sprite& sprite) {
    PaintButton(MakePen(s, sprite), Rgb(80, 200, 70));
}
void PaintButtonOrange(PaintSurface& s, const Sprite& sprite) {
    PaintButton(MakePen(s, sprite), Rgb(255, 150, 30));
}
void PaintButtonBlue(PaintSurface& s, const Sprite& sprite) {
    PaintButton(MakePen(s, sprite), Rgb(60, 140, 240));
}
void PaintButtonRed(PaintSurface& s, const Sprite& sprite) {
    PaintButton(MakePen(s, sprite), Rgb(230, 60, 60));
}

// A glyph icon: a coloured disc with a white symbol on it.
template <class Glyph>
void Badge(const Pen& pen, Color disc, Glyph glyph) {
    auto round = [](V2 p) { return Circle(p, 44); };
    Body(pen, round, disc, 44, -44);
    // `glyph` is any function from a design point to a distance. Its shadow is the same shape
    // grown by 1 and moved down by 3, painted before the white symbol.
    pen.Shape([&](V2 p) { return glyph(p + V2(0, 3)) - 1; }, Solid({0, 0, 0, 0.25f}), 3);
    pen.Shape(glyph, Solid({1, 1, 1, 1}));
}

constexpr Color kBadgeBlue = Rgb(60, 140, 240);

void PaintRoundButton(PaintSurface& s, const Sprite& sprite) {
    Pen pen = MakePen(s, sprite);
    auto round = [](V2 p) { return Circle(p, 45); };
    Body(pen, round, kBadgeBlue, 45, -45);
    Highlight(pen, round, {-14, 20}, {16, 9});
}

// `size` runs to the ends of the strokes' centre lines and the round caps add `width`: 17 and 6
// reach 23 units from the centre along each axis.
float CrossGlyph(V2 p, float size, float width) {
    return std::min(Segment(p, {-size, -size}, {size, size}, width),
                    Segment(p, {-size, size}, {size, -size}, width));
}

void PaintClose(PaintSurface& s, const Sprite& sprite) {
    Badge(MakePen(s, sprite), Rgb(230, 60, 60), [](V2 p) { return CrossGlyph(p, 17, 6); });
}

void PaintStarIcon(const Pen& pen, bool won) {
    // Both states use this one outline, so the won star and the empty one have the same shape and
    // place.
    auto star = [](V2 p) { return Star5(p + V2(0, 4), 46, 0.5f) - 3; };
    if (won) {
        Body(pen, star, Rgb(255, 200, 30), 44, -40);
        Highlight(pen, star, {-8, 14}, {10, 6});
    } else {
        pen.Shape([&](V2 p) { return star(p) - 1.5f; }, Solid(Rgb(90, 80, 100, 0.8f)));
        pen.Shape([&](V2 p) { return star(p) + 1.5f; }, Solid(Rgb(190, 186, 200, 0.7f)));
    }
}

void PaintStar(PaintSurface& s, const Sprite& sprite) {
    PaintStarIcon(MakePen(s, sprite), true);
}
void PaintStarEmpty(PaintSurface& s, const Sprite& sprite) {
    PaintStarIcon(MakePen(s, sprite), false);
}

void PaintHandOn(const Pen& pen) {
    auto hand = [](V2 p) {
        float d = Box(p - V2(6, -22), {20, 18}, 10);
        // The raised finger reaches y = 46, cap included, and blends into the palm.
        d = SmoothMin(d, Segment(p, {-6, -10}, {-6, 38}, 8), 4);
        // Three folded fingers that get shorter to the right: their centre lines end at y = 6, 2
        // and -1.6.
        for (float x : {6.0f, 16.0f, 25.0f})
            d = SmoothMin(d, Segment(p, {x, -12}, {x, 6 - (x - 6) * 0.4f}, 6.5f), 3);
        d = SmoothMin(d, Segment(p, {-12, -28}, {-26, -10}, 7), 4);
        // The cuff is joined with the plain minimum, which keeps a hard edge where the palm is
        // blended. It is painted over in blue at the end, one unit larger to each side.
        return std::min(d, Box(p - V2(8, -44), {16, 5}, 3));
    };
    Body(pen, hand, Rgb(255, 214, 176), 46, -48);
    pen.Shape([](V2 p) { return Box(p - V2(8, -44), {17, 6}, 3); }, Solid(Rgb(70, 130, 220)));
}

void PaintHand(PaintSurface& s, const Sprite& sprite) {
    PaintHandOn(MakePen(s, sprite));
}

void PaintHeartIcon(PaintSurface& s, const Sprite& sprite) {
    Pen pen = MakePen(s, sprite);
    auto heart = [](V2 p) { return Heart({0, 0}, p, 82) - 2; };
    Body(pen, heart, Rgb(240, 50, 80));
    Highlight(pen, heart, {-16, 14}, {10, 6});
}

void PaintGem(PaintSurface& s, const Sprite& sprite) {
    constexpr std::array<V2, 5> outline = {V2(-40, 12), V2(-22, 34), V2(22, 34), V2(40, 12), V2(0, -38)};
    Pen pen = MakePen(s, sprite);
    auto gem = [&](V2 p) { return Polygon(p, outline) - 2; };
    Body(pen, gem, Rgb(40, 200, 210), 34, -38);
    // The facet lines reuse corners of the outline: one line across the widest part, two down to
    // the tip and two up to the top edge.
    for (auto [a, b] : {std::pair{V2(-40, 12), V2(40, 12)}, std::pair{V2(-14, 12), V2(0, -38)},
                        std::pair{V2(14, 12), V2(0, -38)}, std::pair{V2(-22, 34), V2(-14, 12)},
                        std::pair{V2(22, 34), V2(14, 12)}})
        pen.Shape([a, b](V2 p) { return Segment(p, a, b, 1.2f); }, Solid({1, 1, 1, 0.55f}));
    pen.Shape(
        [](V2 p) {
            return Polygon(p, std::array{V2(-22, 34), V2(-14, 12), V2(-40, 12)});
        },
        Solid({1, 1, 1, 0.3f}));
}

void PaintLock(PaintSurface& s, const Sprite& sprite) {
    Pen pen = MakePen(s, sprite);
    // Keeps the ring's upper half. Its cut ends at y = 8 lie below the body's top at y = 10, so
    // the body painted next hides them.
    pen.Shape([](V2 p) { return std::max(Ring(p - V2(0, 8), 20, 6), -(p.y - 8)); },
              Vertical(Rgb(220, 224, 232), Rgb(130, 136, 150), 34, 8));
    auto body = [](V2 p) { return Box(p - V2(0, -14), {30, 24}, 7); };
    Body(pen, body, Rgb(240, 180, 40), 10, -38);
    pen.Shape(
        [](V2 p) {
            return std::min(Circle(p - V2(0, -8), 6), Box(p - V2(0, -20), {2.5f, 8}, 2));
        },
        Solid(Rgb(90, 60, 20)));
}

void PaintCheck(PaintSurface& s, const Sprite& sprite) {
    Badge(MakePen(s, sprite), Rgb(70, 190, 70), [](V2 p) {
        // The strokes share the point (-6, -14), where their round caps form the corner of the
        // tick.
        return std::min(Segment(p, {-20, 2}, {-6, -14}, 6), Segment(p, {-6, -14}, {22, 18}, 6));
    });
}

void PaintCross(PaintSurface& s, const Sprite& sprite) {
    Badge(MakePen(s, sprite), Rgb(220, 60, 60), [](V2 p) { return CrossGlyph(p, 17, 6); });
}

void PaintBarBack(PaintSurface& s, const Sprite& sprite) {
    Pen pen = MakePen(s, sprite, 64);
    pen.Shape([](V2 p) { return Box(p, {31, 15}, 14); }, Solid(Rgb(60, 36, 24, 0.85f)));
    pen.Shape([](V2 p) { return std::fabs(Box(p, {30, 14}, 13)) - 1; }, Solid(Rgb(255, 255, 255, 0.35f)));
}

void PaintBarFill(PaintSurface& s, const Sprite& sprite) {
    Pen pen = MakePen(s, sprite, 64);
    // A half size of {29, 12} against the back's {31, 15} leaves a margin of 2 units at the sides
    // and 3 above and below.
    auto bar = [](V2 p) { return Box(p, {29, 12}, 12); };
    pen.Shape(bar, Vertical3(Rgb(200, 255, 120), Rgb(110, 210, 50), Rgb(60, 150, 30), 12, -12));
    pen.Shape(
        [&](V2 p) {
            return std::max(Box(p - V2(0, 6), {24, 3}, 3), bar(p) + 2);
        },
        Solid({1, 1, 1, 0.45f}));
}

void PaintPauseIcon(PaintSurface& s, const Sprite& sprite) {
    Badge(MakePen(s, sprite), kBadgeBlue, [](V2 p) {
        return std::min(Box(p - V2(-11, 0), {6, 20}, 3), Box(p - V2(11, 0), {6, 20}, 3));
    });
}

void PaintPlayIcon(PaintSurface& s, const Sprite& sprite) {
    constexpr std::array<V2, 3> triangle = {V2(-12, 22), V2(22, 0), V2(-12, -22)};
    Badge(MakePen(s, sprite), Rgb(70, 190, 70), [&](V2 p) { return Polygon(p, triangle) - 3; });
}

void PaintGearIcon(PaintSurface& s, const Sprite& sprite) {
    Badge(MakePen(s, sprite), kBadgeBlue, [](V2 p) {
        float a = std::atan2(p.y, p.x);
        // Eight teeth per turn. Stretching the cosine by 2.5 before clamping flattens tips and
        // gaps, so the radius stays near 27 or 17 with short slopes between. Subtracting the inner
        // circle afterwards opens the hub.
        float teeth = std::clamp(std::cos(a * 8) * 2.5f, -1.0f, 1.0f);
        float outer = Length(p) - (22 + 5 * teeth);
        return std::max(outer, -Circle(p, 9));
    });
}

void PaintSoundIcon(PaintSurface& s, const Sprite& sprite) {
    constexpr std::array<V2, 6> speaker = {V2(-24, 9), V2(-12, 9),  V2(2, 22),
                                           V2(2, -22), V2(-12, -9), V2(-24, -9)};
    Badge(MakePen(s, sprite), kBadgeBlue, [&](V2 p) {
        float d = Polygon(p, speaker) - 2;
        for (float r : {12.0f, 22.0f})
            d = std::min(d, std::max(Ring(p - V2(2, 0), r, 2.8f), std::fabs(p.y) - 0.75f * (p.x - 2)));
        return d;
    });
}

void PaintMusicIcon(PaintSurface& s, const Sprite& sprite) {
    Badge(MakePen(s, sprite), kBadgeBlue, [](V2 p) {
        float d = std::min(Ellipse(Rotate(p - V2(-10, -16), 20), {9, 7}),
                           Ellipse(Rotate(p - V2(14, -10), 20), {9, 7}));
        // Two stems, the right one 6 units higher. The beam added last joins their tops at (-2,
        // 20) and (22, 26).
        d = std::min(d, Box(p - V2(-2, 2), {2.5f, 18}, 1));
        d = std::min(d, Box(p - V2(22, 8), {2.5f, 18}, 1));
        return std::min(d, Segment(p, {-2, 20}, {22, 26}, 4));
    });
}

void PaintPlusIcon(PaintSurface& s, const Sprite& sprite) {
    Badge(MakePen(s, sprite), Rgb(70, 190, 70), [](V2 p) {
        return std::min(Box(p, {20, 6}, 3), Box(p, {6, 20}, 3));
    });
}

// A named function, because the clock badge and the extra-time boost both draw it.
float ClockGlyph(V2 p) {
    float d = Ring(p, 22, 4);
    d = std::min(d, Segment(p, {0, 0}, {0, 15}, 3.5f));
    return std::min(d, Segment(p, {0, 0}, {11, -6}, 3.5f));
}

void PaintClockIcon(PaintSurface& s, const Sprite& sprite) {
    Badge(MakePen(s, sprite), Rgb(250, 150, 40), ClockGlyph);
}

void PaintLevelButton(PaintSurface& s, const Sprite& sprite) {
    Pen pen = MakePen(s, sprite);
    auto spot = [](V2 p) { return Circle(p, 42); };
    Body(pen, spot, Rgb(250, 120, 150), 42, -42);
    pen.Shape([](V2 p) { return Ring(p, 34, 2); }, Solid({1, 1, 1, 0.6f}));
    Highlight(pen, spot, {-14, 20}, {14, 8});
}

// ---- Boost icons: a rounded tile with a picture.

void BoostTile(const Pen& pen) {
    // The tile has to be painted before the picture, as later shapes cover earlier ones.
    auto tile = [](V2 p) { return Box(p, {44, 44}, 18); };
    Body(pen, tile, Rgb(120, 80, 200), 44, -44);
}

template <class Glyph>
void PaintBoostGlyph(PaintSurface& s, const Sprite& sprite, Glyph glyph) {
    Pen pen = MakePen(s, sprite);
    BoostTile(pen);
    // The same shadow and symbol steps as a badge, on the boost tile instead of a disc.
    pen.Shape([&](V2 p) { return glyph(p + V2(0, 3)) - 1; }, Solid({0, 0, 0, 0.3f}), 3);
    pen.Shape(glyph, Solid({1, 1, 1, 1}));
}

void PaintBoostExtraMoves(PaintSurface& s, const Sprite& sprite) {
    PaintBoostGlyph(s, sprite, [](V2 p) {
        // Keeps the part of the ring to the right of the slanted line x + 0.3y = -6. The triangle
        // below sits at the upper cut as the arrow's head, and a plus sign fills the middle.
        float arrow = std::max(Ring(p, 26, 5), -(p.x + p.y * 0.3f) - 6);
        constexpr std::array<V2, 3> head = {V2(-14, 34), V2(6, 26), V2(-12, 12)};
        float d = std::min(arrow, Polygon(p, head));
        return std::min(d, std::min(Box(p, {11, 3.5f}, 2), Box(p, {3.5f, 11}, 2)));
    });
}

void PaintBoostExtraTime(PaintSurface& s, const Sprite& sprite) {
    PaintBoostGlyph(s, sprite, ClockGlyph);
}

void PaintBoostPackages(PaintSurface& s, const Sprite& sprite) {
    Pen pen = MakePen(s, sprite);
    BoostTile(pen);
    // The whole 96-unit design shrinks to 72 units and moves 2 down. Edge ramps are measured in
    // pixels, so they do not shrink with it. The piece goes first and its overlay second.
    Pen inner = pen.At({0, -2}, 0.75f);
    PaintPieceOfColor(inner, 5);
    PaintPackageOn(inner);
}

void PaintBoostStripes(PaintSurface& s, const Sprite& sprite) {
    Pen pen = MakePen(s, sprite);
    BoostTile(pen);
    Pen inner = pen.At({0, 0}, 0.75f);
    PaintPieceOfColor(inner, 3);
    PaintStripes(inner, false);
}

void PaintBoostBomb(PaintSurface& s, const Sprite& sprite) {
    Pen pen = MakePen(s, sprite);
    BoostTile(pen);
    // The offset to the lower left makes room for the fuse and spark, which stick out at the
    // bomb's upper right.
    PaintBombOn(pen.At({-2, -4}, 0.8f), false);
}

void PaintBoostMulticolor(PaintSurface& s, const Sprite& sprite) {
    Pen pen = MakePen(s, sprite);
    BoostTile(pen);
    PaintMulticolorOn(pen.At({0, 0}, 0.8f));
}

void PaintBoostFreeMove(PaintSurface& s, const Sprite& sprite) {
    Pen pen = MakePen(s, sprite);
    BoostTile(pen);
    PaintHandOn(pen.At({0, 0}, 0.8f));
}

void PaintBoostExplodeArea(PaintSurface& s, const Sprite& sprite) {
    Pen pen = MakePen(s, sprite);
    BoostTile(pen);
    auto burst = [](V2 p) {
        float a = std::atan2(p.y, p.x);
        // The absolute cosine of five times the angle peaks ten times per turn, giving ten rays
        // between radius 26 and 36.
        return Length(p) - (26 + 10 * std::fabs(std::cos(a * 5)));
    };
    pen.Shape(burst, Vertical(Rgb(255, 240, 120), Rgb(255, 120, 30), 36, -36));
    pen.Shape([](V2 p) { return Circle(p, 14); }, Solid(Rgb(255, 255, 230)), 4);
}

void PaintBoostMarmalade(PaintSurface& s, const Sprite& sprite) {
    Pen pen = MakePen(s, sprite);
    BoostTile(pen);
    Pen inner = pen.At({0, -4}, 0.75f);
    PaintPieceOfColor(inner, 2);
    PaintMarmaladeOn(inner);
}

struct Painter {
    // Used for the compile-time comparison; Layout() takes the registered name from kAtlasSprites.
    std::string_view name;
    SpriteAtlas::PaintFn paint;
};

// In the order of kAtlasSprites; checked at compile time below.
constexpr Painter kPainters[] = {
    {"item_red", PaintPiece<0>},
    {"item_yellow", PaintPiece<1>},
    {"item_green", PaintPiece<2>},
    {"item_blue", PaintPiece<3>},
    {"item_purple", PaintPiece<4>},
    {"item_orange", PaintPiece<5>},
    {"overlay_striped_v", PaintStripesV},
    {"overlay_striped_h", PaintStripesH},
    {"overlay_package", PaintPackage},
    {"overlay_marmalade", PaintMarmalade},
    {"overlay_timebomb", PaintTimeBomb},
    {"item_multicolor", PaintMulticolor},
    {"item_spiral", PaintSpiralPiece},
    {"item_ingredient_0", PaintCherries},
    {"item_ingredient_1", PaintHazelnut},
    {"marmalade_fly", PaintMarmaladeFly},
    {"cell_light", PaintCellLight},
    {"cell_dark", PaintCellDark},
    {"cell_border", PaintCellBorder},
    {"cell_arrow", PaintCellArrow},
    {"cell_teleport_in", PaintTeleportIn},
    {"cell_teleport_out", PaintTeleportOut},
    {"block_sugar_1", PaintSugar<1>},
    {"block_sugar_2", PaintSugar<2>},
    {"block_sugar_3", PaintSugar<3>},
    {"block_wire_1", PaintWire<1>},
    {"block_wire_2", PaintWire<2>},
    {"block_solid_1", PaintSolid<1>},
    {"block_solid_2", PaintSolid<2>},
    {"block_solid_3", PaintSolid<3>},
    {"block_thriving", PaintThriving},
    {"block_jelly", PaintJelly},
    {"block_spiral", PaintSpiralBlock},
    {"block_undestroyable", PaintUndestroyable},
    {"block_big", PaintBigBlock},
    {"block_biscuit_1", PaintBiscuit<1>},
    {"block_biscuit_2", PaintBiscuit<2>},
    {"block_apple_green", PaintAppleGreen},
    {"block_apple_pink", PaintApplePink},
    {"block_apple_yellow", PaintAppleYellow},
    {"block_boombox", PaintBoomBox},
    {"background_game", PaintBackgroundGame},
    {"background_map", PaintBackgroundMap},
    {"particle_dot", PaintParticleDot},
    {"particle_star", PaintParticleStar},
    {"particle_spark", PaintParticleSpark},
    {"particle_shard", PaintParticleShard},
    {"effect_ring", PaintEffectRing},
    {"effect_glow", PaintEffectGlow},
    {"effect_beam", PaintEffectBeam},
    {"effect_lightning", PaintEffectLightning},
    {"ui_white", PaintWhite},
    {"ui_panel", PaintPanel},
    {"ui_panel_dark", PaintPanelDark},
    {"ui_button_green", PaintButtonGreen},
    {"ui_button_orange", PaintButtonOrange},
    {"ui_button_blue", PaintButtonBlue},
    {"ui_button_red", PaintButtonRed},
    {"ui_button_round", PaintRoundButton},
    {"ui_close", PaintClose},
    {"ui_star", PaintStar},
    {"ui_star_empty", PaintStarEmpty},
    {"ui_hand", PaintHand},
    {"ui_heart", PaintHeartIcon},
    {"ui_gem", PaintGem},
    {"ui_lock", PaintLock},
    {"ui_check", PaintCheck},
    {"ui_cross", PaintCross},
    {"ui_bar_back", PaintBarBack},
    {"ui_bar_fill", PaintBarFill},
    {"ui_pause", PaintPauseIcon},
    {"ui_play", PaintPlayIcon},
    {"ui_gear", PaintGearIcon},
    {"ui_sound", PaintSoundIcon},
    {"ui_music", PaintMusicIcon},
    {"ui_plus", PaintPlusIcon},
    {"ui_clock", PaintClockIcon},
    {"ui_level_button", PaintLevelButton},
    {"boost_ExtraMoves", PaintBoostExtraMoves},
    {"boost_Packages", PaintBoostPackages},
    {"boost_Stripes", PaintBoostStripes},
    {"boost_ExtraTime", PaintBoostExtraTime},
    {"boost_Bomb", PaintBoostBomb},
    {"boost_MulticolorCandy", PaintBoostMulticolor},
    {"boost_FreeMove", PaintBoostFreeMove},
    {"boost_ExplodeArea", PaintBoostExplodeArea},
    {"boost_Marmalade", PaintBoostMarmalade},
};

constexpr bool PaintersMatchTable() {
    // The sizes are compared first, so the loop cannot run past the shorter table.
    if (std::size(kPainters) != std::size(kAtlasSprites)) return false;
    for (std::size_t i = 0; i < std::size(kPainters); ++i)
        if (kPainters[i].name != kAtlasSprites[i].name) return false;
    return true;
}
static_assert(PaintersMatchTable(), "every sprite of kAtlasSprites needs its painter, in the same order");

constexpr std::array<std::string_view, AtlasPainter::kPieceColors> kColorNames = {"red",  "yellow", "green",
                                                                                  "blue", "purple", "orange"};

constexpr bool PiecesLeadTable() {
    // "item_red" splits into "item_" and "red". The prefix test comes first, so the second substr
    // is reached only for names of at least five characters.
    for (int c = 0; c < AtlasPainter::kPieceColors; ++c)
        if (kAtlasSprites[c].name.substr(0, 5) != "item_" ||
            kAtlasSprites[c].name.substr(5) != kColorNames[c])
            return false;
    return true;
}
static_assert(PiecesLeadTable(), "the table starts with the pieces of colours 0..5, named item_<colour>");

// Guards the table lookups of the public functions: an index outside the range, such as -1 or 6,
// is logged and answered with 0, so callers get the red piece instead of reading past an array.
int ValidColor(int color) {
    if (color >= 0 && color < AtlasPainter::kPieceColors) return color;
    Debug::LogError("AtlasPainter: piece colour " + std::to_string(color) + " is outside 0.." +
                    std::to_string(AtlasPainter::kPieceColors - 1));
    return 0;
}

}  // namespace

void AtlasPainter::Layout(SpriteAtlas& atlas) {
    for (std::size_t i = 0; i < std::size(kAtlasSprites); ++i) {
        const AtlasSpriteEntry& entry = kAtlasSprites[i];
        int b = entry.border;
        // The painter is passed along as a function, and the entry's one border value is used for
        // all four sides.
        atlas.Add(entry.name, entry.width, entry.height, entry.pixelsPerUnit, kPainters[i].paint,
                  {b, b, b, b});
    }
}

std::string_view AtlasPainter::PieceColorName(int color) {
    return kColorNames[ValidColor(color)];
}

std::string_view AtlasPainter::PieceSpriteName(int color) {
    // Works because PiecesLeadTable() holds the pieces at the front of the table in colour order.
    return kAtlasSprites[ValidColor(color)].name;
}

Color AtlasPainter::PieceColor(int color) {
    return kPieceColor[static_cast<size_t>(ValidColor(color))];
}

}  // namespace Brisvale::Content
