// The game's fonts through SDL2_ttf: DejaVu Sans and a Korean-capable face, opened per size on demand.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <unordered_map>

#include <SDL_ttf.h>

#include "platform/text.h"

namespace Brisvale::Platform {

// Needs TTF_Init before use. A face whose file is missing is reported once (by name and the places
// searched); its text falls back to the other face, or is not drawn when neither exists.
class SdlFontSet {
public:
    static constexpr int kMinPixelSize = 4;
    static constexpr int kMaxPixelSize = 256;

    SdlFontSet();
    ~SdlFontSet();
    SdlFontSet(const SdlFontSet&) = delete;
    SdlFontSet& operator=(const SdlFontSet&) = delete;

    // Null when no font can draw the face. The size is clamped to kMinPixelSize..kMaxPixelSize.
    TTF_Font* Get(FontFace face, bool bold, int pixelSize);
    bool hasFace(FontFace face) const;

    // The first existing file of the face, searching the usual font folders of Linux distributions, or
    // only $BRISVALE_FONT_DIR when that is set.
    static std::optional<std::filesystem::path> Locate(FontFace face, bool bold);

private:
    std::array<std::optional<std::filesystem::path>, 4> files;  // [face * 2 + bold]
    std::unordered_map<int, TTF_Font*> open;
};

}  // namespace Brisvale::Platform
