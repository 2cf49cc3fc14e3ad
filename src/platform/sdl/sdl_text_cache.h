// Rasterised labels as SDL textures, cached by text and style, bounded, least recently used evicted first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include <SDL.h>

#include "platform/sdl/sdl_types.h"
#include "platform/text.h"

namespace Brisvale::Platform {

// Text is rasterised white once and tinted when drawn, so a label that only changes colour or moves is
// never rasterised again; a hit allocates nothing.
class SdlTextCache {
public:
    enum class Align { Left, Center, Right };

    struct Key {
        std::string_view text;
        FontFace face;
        bool bold;
        int pixelSize;
        // Lines break at this many pixels; 0 breaks only at '\n'.
        int wrapWidth;
        Align align;
    };
    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };

    SdlTextCache(SDL_Renderer* renderer, SdlFontSet& fonts, std::size_t maxEntries = 256,
                 std::size_t maxPixels = 4u << 20);
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    // Null for empty text, or when no font can draw it (said once by the font set).
    const Texture* Get(const Key& key);

    std::size_t size() const { return entries.size(); }
    // How many times text was rasterised, for measurements.
    std::uint64_t rasterisations() const { return rasterised; }

private:
    struct Entry {
        std::uint64_t hash;
        std::string text;
        FontFace face;
        bool bold;
        int pixelSize, wrapWidth;
        Align align;
        Texture texture;
    };

    static std::uint64_t Hash(const Key& key);
    static bool Matches(const Entry& entry, const Key& key);
    void Evict();
    void Release(Entry& entry);

    SDL_Renderer* renderer;
    SdlFontSet& fonts;
    std::size_t maxEntries;
    std::size_t maxPixels;
    // Most recently used first.
    std::list<Entry> entries;
    std::unordered_map<std::uint64_t, std::list<Entry>::iterator> byHash;
    std::size_t pixelTotal = 0;
    std::uint64_t rasterised = 0;
};

}  // namespace Brisvale::Platform
