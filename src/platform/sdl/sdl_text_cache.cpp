// Rasterised labels as SDL textures, cached by text and style, bounded, least recently used evicted first.
#include "platform/sdl/sdl_text_cache.h"

#include <SDL_ttf.h>

#include "platform/debug_log.h"
#include "platform/sdl/sdl_font_set.h"

namespace Brisvale::Platform {

namespace {

std::uint64_t Fnv(std::uint64_t h, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    // Takes the running hash in and hands it on, so several fields can be chained; Hash runs the
    // text through first and then the style.
    for (std::size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    return h;
}

int TtfAlign(SdlTextCache::Align align) {
    switch (align) {
        case SdlTextCache::Align::Center:
            return TTF_WRAPPED_ALIGN_CENTER;
        case SdlTextCache::Align::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        default:
            return TTF_WRAPPED_ALIGN_LEFT;
    }
}

}  // namespace

SdlTextCache::SdlTextCache(SDL_Renderer* renderer, SdlFontSet& fonts, std::size_t maxEntries,
                           std::size_t maxPixels)
    : renderer(renderer), fonts(fonts), maxEntries(maxEntries > 0 ? maxEntries : 1), maxPixels(maxPixels) {}

SdlTextCache::~SdlTextCache() {
    // Textures must be destroyed while their SDL renderer still exists, so the cache has to go
    // before it.
    for (Entry& entry : entries) Release(entry);
}

std::uint64_t SdlTextCache::Hash(const Key& key) {
    std::uint64_t h = 14695981039346656037ull;
    h = Fnv(h, key.text.data(), key.text.size());
    // The style is copied into a plain int array because hashing the struct itself would take in
    // padding bytes with undefined values.
    int style[5] = {static_cast<int>(key.face), key.bold, key.pixelSize, key.wrapWidth,
                    static_cast<int>(key.align)};
    return Fnv(h, style, sizeof(style));
}

bool SdlTextCache::Matches(const Entry& e, const Key& k) {
    // Compares every field that Hash covers, because equal hashes do not prove equal labels.
    return e.text == k.text && e.face == k.face && e.bold == k.bold && e.pixelSize == k.pixelSize &&
           e.wrapWidth == k.wrapWidth && e.align == k.align;
}

void SdlTextCache::Release(Entry& entry) {
    if (entry.texture.texture) SDL_DestroyTexture(entry.texture.texture);
    // Keeps pixelTotal equal to the sum over the stored entries. A failed entry has zero width and
    // height, so it subtracts nothing.
    pixelTotal -= static_cast<std::size_t>(entry.texture.width) * entry.texture.height;
    entry.texture = {};
}

void SdlTextCache::Evict() {
    // The newest entry stays even when it alone is over the pixel budget: it is about to be drawn.
    while (entries.size() > 1 && (entries.size() > maxEntries || pixelTotal > maxPixels)) {
        Entry& oldest = entries.back();
        // The map entry goes first, since the hash is read from the list node that pop_back
        // destroys.
        byHash.erase(oldest.hash);
        Release(oldest);
        entries.pop_back();
    }
}

const SdlTextCache::Texture* SdlTextCache::Get(const Key& key) {
    if (key.text.empty()) return nullptr;
    std::uint64_t hash = Hash(key);
    if (auto it = byHash.find(hash); it != byHash.end()) {
        if (Matches(*it->second, key)) {
            // Splicing moves the node to the front without copying it, so the iterator in byHash
            // and pointers to its texture stay valid.
            entries.splice(entries.begin(), entries, it->second);
            return it->second->texture.texture ? &it->second->texture : nullptr;
        }
        // Another text with the same hash: it makes way.
        Release(*it->second);
        entries.erase(it->second);
        byHash.erase(it);
    }

    Texture made;
    if (TTF_Font* font = fonts.Get(key.face, key.bold, key.pixelSize)) {
        // A string_view need not end in a zero byte, which SDL_ttf requires, so the text is
        // copied; this happens only on a miss.
        std::string text(key.text);
        // The alignment is a setting of the font, and labels of the same face and size share that
        // font, so it is set before each rasterisation.
        TTF_SetFontWrappedAlign(font, TtfAlign(key.align));
        SDL_Surface* surface =
            TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                           static_cast<Uint32>(key.wrapWidth > 0 ? key.wrapWidth : 0));
        ++rasterised;
        if (surface) {
            made.texture = SDL_CreateTextureFromSurface(renderer, surface);
            if (made.texture) {
                // The size is recorded only once the texture exists, so failures count nothing
                // towards the pixel budget.
                made.width = surface->w;
                made.height = surface->h;
                SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(made.texture, SDL_ScaleModeLinear);
            } else {
                Debug::LogError(std::string("text: cannot make a texture: ") + SDL_GetError());
            }
            SDL_FreeSurface(surface);
        } else {
            Debug::LogError(std::string("text: cannot rasterise \"") + text + "\": " + TTF_GetError());
        }
    }
    // Failures are cached too, so a bad label is not rasterised again every frame.
    entries.push_front(
        {hash, std::string(key.text), key.face, key.bold, key.pixelSize, key.wrapWidth, key.align, made});
    byHash[hash] = entries.begin();
    // Added before Evict, so the new label counts towards the budget and older ones make room for
    // it. Evict spares the front entry, which keeps the returned pointer valid.
    pixelTotal += static_cast<std::size_t>(made.width) * made.height;
    Evict();
    return made.texture ? &entries.front().texture : nullptr;
}

}  // namespace Brisvale::Platform
