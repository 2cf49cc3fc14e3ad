// The game's texture atlas: sprite records looked up by name and the RGBA pixels they index.
#include "platform/sprite_atlas.h"

#include <algorithm>
#include <numeric>
#include <thread>

#include "platform/debug_log.h"

namespace Brisvale::Platform {

namespace {

// Paints a 4 by 4 checkerboard whatever the region's size, by scaling each coordinate to a cell
// index from 0 to 3. In the 16x16 placeholder, x = 5, y = 0 gives cells 1 and 0, whose odd sum
// makes the pixel dark.
void PaintPlaceholder(PaintSurface& surface, const Sprite& sprite) {
    const Sprite::Region& r = sprite.region;
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            bool dark = ((x * 4 / r.width) + (y * 4 / r.height)) % 2 == 1;
            surface.Blend(r.x + x, r.y + y, dark ? Color(0.2f, 0, 0.2f) : Color(1, 0, 1), 1);
        }
}

// Constant-initialised, so a catalogue installed while static objects are built is never overwritten.
constinit SpriteAtlas::LayoutFn sharedLayout = nullptr;
bool sharedBuilt = false;

}  // namespace

void SpriteAtlas::SetSharedLayout(LayoutFn layout) {
    if (sharedBuilt)
        Debug::LogError("SpriteAtlas: the shared atlas is already laid out; the new layout is ignored");
    // Shared reads this pointer only while it builds the atlas, so a value stored later changes
    // nothing there.
    sharedLayout = layout;
}

SpriteAtlas& SpriteAtlas::Shared() {
    // Built once and never deleted, so the sprite pointers handed out stay valid even while static
    // objects are destroyed. The layout function must add through the reference it receives:
    // calling Shared or Get from inside it would re-enter this initialiser.
    static SpriteAtlas* atlas = [] {
        auto* a = new SpriteAtlas();
        if (sharedLayout)
            sharedLayout(*a);
        else
            Debug::LogWarning("SpriteAtlas: no sprite catalogue installed; every sprite is a placeholder");
        a->Pack();
        sharedBuilt = true;
        return a;
    }();
    return *atlas;
}

const Sprite* SpriteAtlas::Get(std::string_view name) {
    return Shared().FindOrPlaceholder(name);
}

SpriteAtlas::SpriteAtlas() {
    // Added first, so the name is taken before any catalogue runs and FindOrPlaceholder can
    // dereference its lookup without a null check.
    Add(kPlaceholderName, 16, 16, 16, PaintPlaceholder);
}

bool SpriteAtlas::Add(std::string_view name, int width, int height, float pixelsPerUnit, PaintFn paint,
                      Sprite::Border border) {
    if (isPacked) {
        Debug::LogError("SpriteAtlas: \"" + std::string(name) + "\" added after the atlas was packed");
        return false;
    }
    // Padding is needed on both sides, so the largest accepted side is 2048 - 4 = 2044. This also
    // guarantees that every sprite fits on an empty shelf in Pack.
    if (width < 1 || height < 1 || width + 2 * kPadding > kWidth || height + 2 * kPadding > kWidth) {
        Debug::LogError("SpriteAtlas: \"" + std::string(name) + "\" has a size outside the atlas: " +
                        std::to_string(width) + "x" + std::to_string(height));
        return false;
    }
    if (byName.contains(name)) {
        Debug::LogError("SpriteAtlas: \"" + std::string(name) + "\" is added twice");
        return false;
    }
    // A deque keeps its elements in place as it grows at the end, which the pointers stored in
    // byName rely on.
    Sprite& sprite = laidOut.emplace_back();
    sprite.name = std::string(name);
    sprite.region = {0, 0, width, height};
    sprite.pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    sprite.border = border;
    painters.push_back(paint);
    byName.emplace(sprite.name, &sprite);
    return true;
}

void SpriteAtlas::Pack() {
    if (isPacked) return;
    std::vector<std::size_t> order(laidOut.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts indices, not sprites, so laidOut stays parallel to painters. Stability keeps equal
    // heights in the order they were added, which makes the layout repeatable.
    std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        return laidOut[a].region.height > laidOut[b].region.height;
    });
    int x = kPadding, y = kPadding, shelf = 0;
    for (std::size_t i : order) {
        Sprite::Region& r = laidOut[i].region;
        // With widths 1000, 1000 and 100, x goes 2, 1004, 2006; the third would need 2108, so it
        // opens a new shelf. If the first shelf is 50 tall, that one starts at y = 2 + 50 + 2 =
        // 54.
        if (x + r.width + kPadding > kWidth) {
            y += shelf + kPadding;
            x = kPadding;
            shelf = 0;
        }
        r.x = x;
        r.y = y;
        x += r.width + kPadding;
        shelf = std::max(shelf, r.height);
    }
    // A multiple of 4 keeps the texture rows aligned on every renderer.
    atlasHeight = (y + shelf + kPadding + 3) / 4 * 4;
    isPacked = true;
}

const Sprite* SpriteAtlas::Find(std::string_view name) const {
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
}

const Sprite* SpriteAtlas::FindOrPlaceholder(std::string_view name) {
    if (const Sprite* found = Find(name)) return found;
    Debug::LogWarning("SpriteAtlas: no sprite \"" + std::string(name) + "\"; drawing a placeholder");
    // The copy shares the placeholder's region, so it needs no painting of its own. It lives
    // outside laidOut to keep that list parallel to painters.
    Sprite& stand = placeholders.emplace_back(*Find(kPlaceholderName));
    stand.name = std::string(name);
    // Registering the missing name lets the next Find succeed, which is what limits the warning to
    // one per name.
    byName.emplace(stand.name, &stand);
    return &stand;
}

const std::vector<std::uint8_t>& SpriteAtlas::pixels() {
    if (!isPainted) {
        if (!isPacked) Pack();
        surface = PaintSurface(kWidth, atlasHeight);
        // Regions and their one-pixel bleed rings are disjoint (kPadding is 2), and painters keep no
        // state, so sprites paint in parallel and the result does not depend on the thread count.
        unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
        // Each worker takes every threads-th sprite from its own start: with 4 threads, worker 1
        // paints 1, 5, 9 and so on.
        auto paintEvery = [this, threads](unsigned first) {
            for (std::size_t i = first; i < laidOut.size(); i += threads) {
                const Sprite& sprite = laidOut[i];
                if (painters[i]) painters[i](surface, sprite);
                // One pixel wider on each side than the region: a 16-wide sprite at x = 2 covers
                // columns 1 to 18.
                surface.BleedEdges(sprite.region.x - 1, sprite.region.y - 1, sprite.region.width + 2,
                                   sprite.region.height + 2);
            }
        };
        std::vector<std::thread> workers;
        for (unsigned t = 1; t < threads; ++t) workers.emplace_back(paintEvery, t);
        paintEvery(0);
        // All workers must finish before the surface is marked painted and its pixels are handed
        // out; they also use this frame's locals by reference.
        for (std::thread& worker : workers) worker.join();
        isPainted = true;
    }
    return surface.pixels();
}

}  // namespace Brisvale::Platform
