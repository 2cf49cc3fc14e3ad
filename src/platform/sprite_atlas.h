// The texture atlas: sprite records looked up by name and the RGBA pixels they index.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/paint_surface.h"
#include "platform/sprite.h"

namespace Brisvale::Platform {

// Laid out first (names, sizes, packed regions: cheap, enough for headless play), painted on the first
// request for pixels (only a renderer asks). Sprite pointers stay valid for the atlas's whole life, so
// components hold `const Sprite*` into the shared atlas. Main thread only.
class SpriteAtlas {
public:
    using PaintFn = void (*)(PaintSurface& surface, const Sprite& sprite);
    using LayoutFn = void (*)(SpriteAtlas& atlas);

    static constexpr int kWidth = 2048;
    // Transparent pixels between regions, so filtering at one edge never reads a neighbour.
    static constexpr int kPadding = 2;
    static constexpr std::string_view kPlaceholderName = "placeholder";

    // The game's sprite catalogue, installed by its content before main() runs; it adds every sprite
    // of the shared atlas.
    static void SetSharedLayout(LayoutFn layout);
    // The atlas of the game's procedural art, laid out by the installed catalogue on first use.
    static SpriteAtlas& Shared();
    // The shared atlas's sprite of that name; a missing name gets a magenta placeholder under that name
    // (so names still compare as written) and one warning per name.
    static const Sprite* Get(std::string_view name);

    SpriteAtlas();
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    // Before Pack only. A duplicate name, a size outside 1..kWidth or a call after Pack is refused with
    // a logged error.
    bool Add(std::string_view name, int width, int height, float pixelsPerUnit, PaintFn paint,
             Sprite::Border border = {});
    // Assigns every region (shelves, tallest first) and fixes the atlas height.
    void Pack();
    bool packed() const { return isPacked; }

    // nullptr when the name is not in the atlas.
    const Sprite* Find(std::string_view name) const;
    const Sprite* FindOrPlaceholder(std::string_view name);

    int width() const { return kWidth; }
    int height() const { return atlasHeight; }
    // Paints every sprite on the first call (after Pack).
    const std::vector<std::uint8_t>& pixels();

    // The laid-out sprites in the order they were added (placeholders made for missing names excluded).
    const std::deque<Sprite>& sprites() const { return laidOut; }

private:
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    std::deque<Sprite> laidOut;
    std::vector<PaintFn> painters;  // parallel to laidOut
    std::deque<Sprite> placeholders;
    std::unordered_map<std::string, const Sprite*, StringHash, std::equal_to<>> byName;
    PaintSurface surface;
    int atlasHeight = 0;
    bool isPacked = false;
    bool isPainted = false;
};

}  // namespace Brisvale::Platform
