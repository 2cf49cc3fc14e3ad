// Draws the engine's world and interface through SDL2's renderer: sprites by layer and order, then canvases.
#include "platform/sdl/sdl_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <tuple>

#include "platform/button.h"
#include "platform/camera.h"
#include "platform/canvas.h"
#include "platform/debug_log.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/image_geometry.h"
#include "platform/rect_transform.h"
#include "platform/render_list.h"
#include "platform/screen.h"
#include "platform/sprite_atlas.h"
#include "platform/sprite_renderer.h"
#include "platform/text.h"

namespace Brisvale::Platform {

namespace {

using Mapping = SdlRenderer::Mapping;

float Length(Vector2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// `view` after an affine map given by where it takes the origin and the two unit points.
template <class Map>
Mapping Compose(const Mapping& view, Map map) {
    // Three probes are enough because the map is affine: the image of the origin gives the offset,
    // and the images of the unit points, less that offset, give the axes.
    Vector3 o = map(Vector3(0, 0, 0));
    Vector2 ax = (map(Vector3(1, 0, 0)) - o).xy();
    Vector2 ay = (map(Vector3(0, 1, 0)) - o).xy();
    // The origin goes through the whole view, but the axes are directions, so they are only
    // combined with the view's axes and never get its offset.
    return {view.Apply(o.xy()), view.axisX * ax.x + view.axisY * ax.y, view.axisX * ay.x + view.axisY * ay.y};
}

// Local point -> world -> output pixels.
Mapping Compose(const Mapping& view, const Transform& transform) {
    return Compose(view, [&transform](Vector3 p) { return transform.TransformPoint(p); });
}

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

Uint8 Byte(float v) {
    // Adding 0.5 before the cast rounds to nearest instead of cutting off: 0.5 becomes 127.5 + 0.5
    // = 128, and 1 becomes 255.5, which is cut to 255.
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

SDL_Color ToSdl(Color c) {
    return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

SdlTextCache::Align AlignOf(TextAnchor anchor) {
    // Anchors are numbered row by row, three to a row, so the remainder is the column: 5 % 3 = 2
    // is right. DrawText takes the row from the quotient.
    switch (static_cast<int>(anchor) % 3) {
        case 1:
            return SdlTextCache::Align::Center;
        case 2:
            return SdlTextCache::Align::Right;
        default:
            return SdlTextCache::Align::Left;
    }
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SpriteAtlas& atlas, SdlFontSet& fonts)
    : renderer(renderer), atlas(atlas), whiteSprite(atlas.Find("ui_white")), texts(renderer, fonts) {}

// Only the atlas texture is released here; the label textures go with `texts` after this body. SDL
// frees a renderer's textures along with it, so the SDL renderer has to outlive this object.
SdlRenderer::~SdlRenderer() {
    if (atlasTexture) SDL_DestroyTexture(atlasTexture);
}

bool SdlRenderer::Prepare() {
    // The texture is made once and then kept, so pixels changed in the atlas afterwards do not
    // reach the screen.
    if (atlasTexture) return true;
    const auto& pixels = atlas.pixels();
    // RGBA32 means the bytes lie in the order R, G, B, A on every platform, matching the four
    // bytes per pixel of the upload's row pitch.
    atlasTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                     atlas.width(), atlas.height());
    if (!atlasTexture) {
        Debug::LogError(std::string("renderer: cannot make the atlas texture: ") + SDL_GetError());
        return false;
    }
    SDL_SetTextureBlendMode(atlasTexture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(atlasTexture, SDL_ScaleModeLinear);
    if (SDL_UpdateTexture(atlasTexture, nullptr, pixels.data(), atlas.width() * 4) != 0) {
        Debug::LogError(std::string("renderer: cannot upload the atlas: ") + SDL_GetError());
        return false;
    }
    return true;
}

void SdlRenderer::Render() {
    // Read again each frame, because the window may have been resized; the view mapping, the
    // culling in Visible and the label size all use these values.
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    spriteCount = elementCount = 0;
    Camera* camera = Camera::main();
    SDL_Color background = ToSdl(camera ? camera->backgroundColor : Color(0.05f, 0.05f, 0.08f, 1));
    SDL_SetRenderDrawColor(renderer, background.r, background.g, background.b, 255);
    SDL_RenderClear(renderer);
    // The clear comes first, so a frame that stops here or at the missing list still shows the
    // background, with both counters at zero.
    if (!Prepare()) return;
    RenderList* list = RenderList::Current();
    if (!list) return;
    // Has to run before anything reads canvases() or elements(), since the ranges index into the
    // list as it is rebuilt for this frame.
    drawList.Refresh(*list);

    // Screen pixels (origin bottom-left, as input and cameras count them) to output pixels.
    float sx = static_cast<float>(outputWidth) / std::max(Screen::width(), 1);
    float sy = static_cast<float>(outputHeight) / std::max(Screen::height(), 1);
    // The y axis is negated and starts at the bottom edge. With a 1600x1200 output and an 800x600
    // screen, (10, 20) lands at (2 * 10, 1200 - 2 * 20) = (20, 1160).
    Mapping screenView{{0, static_cast<float>(outputHeight)}, {sx, 0}, {0, -sy}};

    // Without a camera, sprites and world-space canvases are left out, while the overlays below
    // are still drawn.
    if (camera) {
        Mapping worldView =
            Compose(screenView, [camera](Vector3 p) { return camera->WorldToScreenPoint(p); });

        // Clearing keeps the vector's capacity, so a steady scene does not allocate here every
        // frame.
        worldItems.clear();
        for (SpriteRenderer* sprite : list->spriteRenderers())
            if (sprite->sprite && sprite->color.a > 0 && sprite->isActiveAndEnabled())
                worldItems.push_back({sprite->sortingLayerValue(), sprite->sortingOrder,
                                      sprite->objectId().generation, sprite, 0});
        // The overlay canvases come first in this list and the world-space ones follow, so
        // overlayCount() is the boundary both loops rely on.
        const auto& ranges = drawList.canvases();
        for (std::size_t r = drawList.overlayCount(); r < ranges.size(); ++r) {
            const Canvas* c = ranges[r].canvas;
            worldItems.push_back(
                {c->sortingLayerValue(), c->sortingOrder, c->objectId().generation, nullptr, r});
        }
        // Object generations are handed out in creation order.
        std::sort(worldItems.begin(), worldItems.end(), [](const WorldItem& a, const WorldItem& b) {
            return std::tie(a.layer, a.order, a.generation) < std::tie(b.layer, b.order, b.generation);
        });
        for (const WorldItem& item : worldItems) {
            if (item.sprite)
                DrawSprite(*item.sprite, worldView);
            else
                DrawCanvas(ranges[item.canvasRange], worldView);
        }
    }
    // Overlays come after the whole world, so they cover it whatever its sorting layers, and they
    // skip the camera by using screenView directly.
    for (std::size_t r = 0; r < drawList.overlayCount(); ++r) DrawCanvas(drawList.canvases()[r], screenView);
}

void SdlRenderer::DrawSprite(const SpriteRenderer& sprite, const Mapping& view) {
    const Sprite& s = *sprite.sprite;
    Vector2 size = s.size();
    // The pivot is a fraction of the size and ends up at the local origin. A 2x1 sprite with pivot
    // (0.5, 0) covers x from -1 to 1 and y from 0 to 1.
    Rect local{-s.pivot.x * size.x, -s.pivot.y * size.y, size.x, size.y};
    auto uv = ImageGeometry::UvOf(s);
    Mapping toScreen = Compose(view, sprite.transform());
    // A flip turns the picture over inside this same rectangle; with an off-centre pivot the
    // rectangle does not move to the other side.
    DrawQuad(atlasTexture, atlas.width(), atlas.height(), local, uv.u0, uv.v0, uv.u1, uv.v1, toScreen,
             sprite.color, sprite.flipX, sprite.flipY);
    // Counts sprites submitted: DrawQuad does not report back when it culls one that is off
    // screen.
    ++spriteCount;
}

void SdlRenderer::DrawCanvas(const UiDrawList::CanvasRange& range, const Mapping& view) {
    const auto& elements = drawList.elements();
    bool worldSpace = range.canvas->renderMode() == RenderMode::WorldSpace;
    float canvasScale = range.canvas->scaleFactor();
    for (std::size_t i = range.begin; i < range.end; ++i) {
        const UiElement& e = elements[i];
        Graphic* graphic = e.graphic;
        if (!graphic || !graphic->isActiveAndEnabled() || e.rect->gameObject()->IsDestroyed()) continue;
        Color color = graphic->color;
        // Only the button's target graphic takes the tint; other graphics belonging to the button,
        // such as a label, keep their own colour.
        if (e.button && e.button->target() == graphic) color = Multiply(color, e.button->tint());
        // Tested after the tint, so a fully transparent tint hides the element as well.
        if (color.a <= 0) continue;
        Mapping toScreen = Compose(view, e.rect->transform());
        if (auto* image = dynamic_cast<Image*>(graphic))
            DrawImage(*image, toScreen, color);
        else if (auto* text = dynamic_cast<Text*>(graphic))
            DrawText(*text, toScreen, color, worldSpace, canvasScale);
        ++elementCount;
    }
}

void SdlRenderer::DrawImage(Image& image, const Mapping& toScreen, Color color) {
    // The white sprite multiplied by the colour gives a plain coloured rectangle. If the atlas has
    // no such sprite either, nothing is drawn.
    const Sprite* sprite = image.sprite ? image.sprite : whiteSprite;
    if (!sprite) return;
    Rect local = image.DrawRect();
    ImageGeometry::Piece whole{local, ImageGeometry::UvOf(*sprite)};
    int w = atlas.width(), h = atlas.height();
    auto quad = [&](const ImageGeometry::Piece& p) {
        DrawQuad(atlasTexture, w, h, p.local, p.uv.u0, p.uv.v0, p.uv.u1, p.uv.v1, toScreen, color, false,
                 false);
    };
    // A `break` means the image is drawn whole below: simple images, sliced ones whose sprite has
    // no border, and radial fills that are full. The other cases draw their own pieces and return.
    switch (image.type) {
        case ImageType::Sliced:
            if (sprite->hasBorder()) {
                std::array<ImageGeometry::Piece, 9> pieces;
                // Sprite pixels at 100 per unit are one canvas unit each, as the interface is laid out.
                int n = ImageGeometry::Sliced(local, *sprite, 100 / sprite->pixelsPerUnit, pieces);
                for (int i = 0; i < n; ++i) quad(pieces[i]);
                return;
            }
            break;
        case ImageType::Filled:
            if (image.fillMethod == FillMethod::Radial360) {
                // A full circle is just the rectangle, so it goes through DrawQuad and gets its
                // pixel snapping, which DrawFan does not do.
                if (image.fillAmount >= 1) break;
                std::array<Vector2, 6> outline;
                int n = ImageGeometry::RadialOutline(local, image.fillOrigin, image.fillAmount,
                                                     image.fillClockwise, outline);
                if (n > 0)
                    DrawFan(local, whole.uv.u0, whole.uv.v0, whole.uv.u1, whole.uv.v1, outline.data(), n,
                            toScreen, color);
                return;
            }
            if (auto part =
                    ImageGeometry::Filled(whole, image.fillMethod, image.fillOrigin, image.fillAmount))
                quad(*part);
            return;
        case ImageType::Simple:
            break;
    }
    quad(whole);
}

void SdlRenderer::DrawText(Text& text, const Mapping& toScreen, Color color, bool worldSpace,
                           float canvasScale) {
    // The font size test also protects the division that computes rasterPerUnit.
    if (text.text.empty() || text.fontSize <= 0) return;
    // Output pixels per local unit along the label's up axis, including camera zoom and object
    // scale. Near zero the label has collapsed and is not worth rasterising.
    float perUnit = Length(toScreen.axisY);
    if (perUnit <= 1e-4f) return;
    // Overlay labels are rasterised at the canvas scale and only stretched by animated scales; world
    // labels at their drawn size in steps of two pixels, so a zooming camera rasterises little.
    int raster;
    if (worldSpace) {
        // Size 20 at 0.83 pixels per unit is 16.6; halved and rounded that is 8, so the label is
        // rasterised at 16 and stretched slightly. Nearby zoom levels therefore share one cache
        // entry.
        raster = std::max(2, static_cast<int>(std::lround(text.fontSize * perUnit / 2)) * 2);
    } else {
        float outputScale = static_cast<float>(outputHeight) / std::max(Screen::height(), 1);
        // The element's own scale is left out on purpose: including it would make a new cache
        // entry for each step of a scale animation.
        raster = std::max(1, static_cast<int>(std::lround(text.fontSize * canvasScale * outputScale)));
    }
    // Converts between raster pixels and local units. Size 20 rasterised at 30 gives 1.5, so a
    // texture 90 pixels wide covers 60 units.
    float rasterPerUnit = static_cast<float>(raster) / text.fontSize;
    Rect r = text.rectTransform().rect();
    // The wrap width is in raster pixels, as the cache expects. It is held at 1 or more because 0
    // would turn wrapping off for a very narrow box.
    int wrapWidth = text.wrap ? std::max(1, static_cast<int>(std::lround(r.width * rasterPerUnit))) : 0;
    // The pointer belongs to the cache and a later Get may evict its entry, so it is used only
    // within this call.
    const SdlTextCache::Texture* made =
        texts.Get({text.text, text.face(), text.bold, raster, wrapWidth, AlignOf(text.alignment)});
    if (!made) return;
    float tw = made->width / rasterPerUnit, th = made->height / rasterPerUnit;
    int column = static_cast<int>(text.alignment) % 3, row = static_cast<int>(text.alignment) / 3;
    float x = column == 0 ? r.x : column == 1 ? r.x + (r.width - tw) / 2 : r.x + r.width - tw;
    // Local y grows upwards, so row 0, the top, sits at the upper edge less the text height, and
    // the last row starts at r.y.
    float y = row == 0 ? r.y + r.height - th : row == 1 ? r.y + (r.height - th) / 2 : r.y;
    auto draw = [&](float dx, float dy, Color tint) {
        // The v range runs from the texture height down to 0 because the first row of the raster
        // is the top of the text, while the quad starts at its lower edge.
        DrawQuad(made->texture, made->width, made->height, {x + dx, y + dy, tw, th}, 0,
                 static_cast<float>(made->height), static_cast<float>(made->width), 0, toScreen, tint, false,
                 false);
    };
    // The outline: the same white rasterisation, tinted and drawn shifted eight ways under the text.
    if (text.outlineWidth > 0 && text.outlineColor.a > 0) {
        Color outline = text.outlineColor;
        // The outline fades together with the text, including any button tint already in `color`.
        outline.a *= color.a;
        const float w = text.outlineWidth;
        // Diagonal shifts are shortened by the cosine of 45 degrees so that all eight copies lie
        // equally far out: a width of 2 gives 1.414 on each axis.
        const float d = w * 0.7071f;
        const Vector2 ways[] = {{w, 0}, {-w, 0}, {0, w}, {0, -w}, {d, d}, {-d, d}, {d, -d}, {-d, -d}};
        for (const Vector2 way : ways) draw(way.x, way.y, outline);
    }
    draw(0, 0, color);
}

// Tests the bounding box of the corners against the output. A turned quad near a screen corner may
// pass without showing, but one that does show is not dropped.
bool SdlRenderer::Visible(const Vector2 (&corners)[4]) const {
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vector2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return maxX >= 0 && maxY >= 0 && minX <= outputWidth && minY <= outputHeight;
}

void SdlRenderer::DrawQuad(SDL_Texture* texture, int textureWidth, int textureHeight, Rect local, float u0,
                           float v0, float u1, float v1, const Mapping& toScreen, Color color, bool flipX,
                           bool flipY) {
    if (!texture || local.width <= 0 || local.height <= 0) return;
    Vector2 corners[4] = {toScreen.Apply({local.x, local.y}),
                          toScreen.Apply({local.x, local.y + local.height}),
                          toScreen.Apply({local.x + local.width, local.y + local.height}),
                          toScreen.Apply({local.x + local.width, local.y})};
    if (!Visible(corners)) return;
    Vector2 edgeX = toScreen.axisX * local.width, edgeY = toScreen.axisY * local.height;
    float lx = Length(edgeX), ly = Length(edgeY);
    // An edge this short covers no pixel, and the later steps need a meaningful direction for both
    // edges.
    if (lx < 1e-3f || ly < 1e-3f) return;
    SDL_Color c = ToSdl(color);

    // Turned and scaled but not skewed: one textured rectangle, which every renderer filters.
    if (std::fabs(Vector2::Dot(edgeX, edgeY)) <= 1e-3f * lx * ly) {
        // Output y grows downwards, so an unmirrored picture has its local up axis turned a quarter
        // anticlockwise from its x axis on screen, which makes this cross product negative.
        bool mirrored = edgeX.x * edgeY.y - edgeX.y * edgeY.x > 0;
        // Two mirrorings cancel out, so flipY on an already mirrored quad leaves the vertical flag
        // off. A negative x scale works too: the angle becomes 180, and half a turn plus a
        // vertical flip equals a horizontal flip.
        int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | ((flipY != mirrored) ? SDL_FLIP_VERTICAL : 0);
        // SDL wants the top-left corner and a positive size, while v0 is the lower edge and
        // usually the larger value. A label 40 pixels high has v0 = 40 and v1 = 0, giving src.y =
        // 0 and src.h = 40.
        SDL_Rect src{static_cast<int>(std::lround(std::min(u0, u1))),
                     static_cast<int>(std::lround(std::min(v0, v1))), 0, 0};
        src.w = static_cast<int>(std::lround(std::max(u0, u1))) - src.x;
        src.h = static_cast<int>(std::lround(std::max(v0, v1))) - src.y;
        if (src.w <= 0 || src.h <= 0) return;
        Vector2 centre = toScreen.Apply({local.x + local.width / 2, local.y + local.height / 2});
        // This is the rectangle before turning, built around the centre, because SDL_RenderCopyExF
        // turns about the middle of dst when given no centre point.
        SDL_FRect dst{centre.x - lx / 2, centre.y - ly / 2, lx, ly};
        // With y pointing down, atan2 yields a clockwise angle, which is the direction SDL uses.
        double angle = std::atan2(edgeX.y, edgeX.x) * 180.0 / std::numbers::pi;
        // Upright pictures snap to whole pixels, so pieces that tile (cells, nine-patch parts) share
        // their edges exactly: no seams, no doubled translucent lines.
        if (std::fabs(edgeX.y) < 1e-3f && std::fabs(edgeY.x) < 1e-3f) {
            float x0 = std::round(dst.x), y0 = std::round(dst.y);
            // Both edges are rounded and the size follows from them; rounding the width itself
            // could open gaps. Pieces spanning 10.4 to 20.6 and 20.6 to 30.2 become 10 to 21 and
            // 21 to 30.
            dst = {x0, y0, std::round(dst.x + dst.w) - x0, std::round(dst.y + dst.h) - y0};
            if (dst.w <= 0 || dst.h <= 0) return;
            // Replaces an almost exact angle with an exact one, so that the comparison with 0
            // below can choose the plain copy.
            angle = edgeX.x < 0 ? 180 : 0;
        }
        // The tint stays on the texture after the call, and the atlas is shared by sprites and
        // images, so it is set before every copy.
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        // The plain copy is the cheap path of the software renderer (no temporary surface).
        if (angle == 0 && flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(renderer, texture, &src, &dst);
        else
            SDL_RenderCopyExF(renderer, texture, &src, &dst, angle, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
        return;
    }

    // Skewed quads go out as triangles. Mirroring by the transform is already in the corner
    // positions, so only the requested flips need the texture coordinates swapped.
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    // SDL_RenderGeometry takes texture coordinates from 0 to 1, not pixels.
    float iw = 1.0f / textureWidth, ih = 1.0f / textureHeight;
    SDL_Vertex v[4] = {{{corners[0].x, corners[0].y}, c, {u0 * iw, v0 * ih}},
                       {{corners[1].x, corners[1].y}, c, {u0 * iw, v1 * ih}},
                       {{corners[2].x, corners[2].y}, c, {u1 * iw, v1 * ih}},
                       {{corners[3].x, corners[3].y}, c, {u1 * iw, v0 * ih}}};
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    // The colour travels in the vertices here, so the tint left by an earlier copy is set back to
    // neutral.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_RenderGeometry(renderer, texture, v, 4, indices, 6);
}

void SdlRenderer::DrawFan(Rect local, float u0, float v0, float u1, float v1, const Vector2* outline,
                          int count, const Mapping& toScreen, Color color) {
    SDL_Color c = ToSdl(color);
    float iw = 1.0f / atlas.width(), ih = 1.0f / atlas.height();
    ImageGeometry::Piece piece{local, {u0, v0, u1, v1}};
    // Position and texture coordinate both come from the same local point, so the picture stays in
    // place while the fill grows and is cut rather than squeezed.
    auto vertex = [&](Vector2 p) {
        Vector2 at = toScreen.Apply(p);
        Vector2 uv = ImageGeometry::UvAt(piece, p);
        return SDL_Vertex{{at.x, at.y}, c, {uv.x * iw, uv.y * ih}};
    };
    fanVertices.clear();
    fanIndices.clear();
    fanVertices.push_back(vertex({local.x + local.width / 2, local.y + local.height / 2}));
    for (int i = 0; i < count; ++i) fanVertices.push_back(vertex(outline[i]));
    // Vertex 0 is the centre. Three outline points give the triangles (0, 1, 2) and (0, 2, 3); the
    // last point is not joined to the first, which leaves the unfilled part open.
    for (int i = 0; i + 1 < count; ++i) {
        fanIndices.push_back(0);
        fanIndices.push_back(i + 1);
        fanIndices.push_back(i + 2);
    }
    SDL_SetTextureColorMod(atlasTexture, 255, 255, 255);
    SDL_SetTextureAlphaMod(atlasTexture, 255);
    SDL_RenderGeometry(renderer, atlasTexture, fanVertices.data(), static_cast<int>(fanVertices.size()),
                       fanIndices.data(), static_cast<int>(fanIndices.size()));
}

}  // namespace Brisvale::Platform
