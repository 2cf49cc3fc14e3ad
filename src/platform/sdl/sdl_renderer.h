// Draws the engine's world and interface through SDL2's renderer: sprites by layer and order, then canvases.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <SDL.h>

#include "platform/engine_system.h"
#include "platform/platform_types.h"
#include "platform/sdl/sdl_text_cache.h"
#include "platform/sdl/sdl_types.h"
#include "platform/ui_draw_list.h"
#include "platform/vector.h"

namespace Brisvale::Platform {

// The Render phase: clears to the main camera's background, draws every active sprite renderer and
// world-space canvas through Camera::main() by sorting layer, order and creation order, then the
// overlay canvases in their order. The atlas is uploaded once as one texture; labels come from the
// text cache. Presenting the frame is the driver's.
class SdlRenderer final : public IEngineSystem {
public:
    SdlRenderer(SDL_Renderer* renderer, SpriteAtlas& atlas, SdlFontSet& fonts);
    ~SdlRenderer() override;

    // Paints the atlas when it is not yet, and uploads it; false (logged) when SDL refuses.
    bool Prepare();
    void Render() override;

    const SdlTextCache& textCache() const { return texts; }
    // What the last frame drew.
    int spritesDrawn() const { return spriteCount; }
    int elementsDrawn() const { return elementCount; }

    // Local 2D -> output pixels (y down): origin + axisX * x + axisY * y.
    struct Mapping {
        Vector2 origin{0, 0};
        Vector2 axisX{1, 0};
        Vector2 axisY{0, 1};
        Vector2 Apply(Vector2 p) const { return origin + axisX * p.x + axisY * p.y; }
    };

private:
    struct WorldItem {
        int layer;
        int order;
        std::uint32_t generation;
        SpriteRenderer* sprite;   // null for a canvas
        std::size_t canvasRange;  // into drawList.canvases()
    };

    void DrawSprite(const SpriteRenderer& renderer, const Mapping& view);
    void DrawCanvas(const UiDrawList::CanvasRange& range, const Mapping& view);
    void DrawImage(Image& image, const Mapping& toScreen, Color color);
    void DrawText(Text& text, const Mapping& toScreen, Color color, bool worldSpace, float canvasScale);
    // Texture rectangle `uv` (pixels; u0, v0 the lower-left corner) into the local rectangle.
    void DrawQuad(SDL_Texture* texture, int textureWidth, int textureHeight, Rect local, float u0, float v0,
                  float u1, float v1, const Mapping& toScreen, Color color, bool flipX, bool flipY);
    void DrawFan(Rect local, float u0, float v0, float u1, float v1, const Vector2* outline, int count,
                 const Mapping& toScreen, Color color);
    bool Visible(const Vector2 (&corners)[4]) const;

    SDL_Renderer* renderer;
    SpriteAtlas& atlas;
    // Images without a sprite are plain rectangles of their colour.
    const Sprite* whiteSprite;
    SdlTextCache texts;
    SDL_Texture* atlasTexture = nullptr;
    UiDrawList drawList;
    std::vector<WorldItem> worldItems;
    std::vector<SDL_Vertex> fanVertices;
    std::vector<int> fanIndices;
    int outputWidth = 0, outputHeight = 0;
    int spriteCount = 0, elementCount = 0;
};

}  // namespace Brisvale::Platform
