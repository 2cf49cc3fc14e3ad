// The game's fonts through SDL2_ttf: DejaVu Sans and a Korean-capable face, opened per size on demand.
#include "platform/sdl/sdl_font_set.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/debug_log.h"

namespace Brisvale::Platform {

namespace {

// Finds the font files once, when the set is constructed, and opens them at a given pixel size
// when Get first needs it. Paths are kept by face and weight, opened fonts by face, weight and
// size. A missing bold file is replaced by the regular one and a missing face by the other face.
// The set owns the fonts it hands out and closes them when destroyed, so it has to go before
// SDL_ttf shuts down.
constexpr const char* kFolders[] = {
    "/usr/share/fonts/truetype/dejavu",
    "/usr/share/fonts/truetype/nanum",
    "/usr/share/fonts/TTF",
    "/usr/share/fonts/dejavu",
    "/usr/share/fonts/nanum",
    "/usr/share/fonts/dejavu-sans-fonts",
    "/usr/local/share/fonts",
};

const char* FileName(FontFace face, bool bold) {
    if (face == FontFace::Korean) return bold ? "NanumGothicBold.ttf" : "NanumGothic.ttf";
    return bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
}

// Sans is 0, Sans bold 1, Korean 2 and Korean bold 3; the number indexes `files` and leads the
// cache key in Get.
int Slot(FontFace face, bool bold) {
    return (face == FontFace::Korean ? 2 : 0) + (bold ? 1 : 0);
}

}  // namespace

std::optional<std::filesystem::path> SdlFontSet::Locate(FontFace face, bool bold) {
    std::error_code ec;
    // The variable replaces the folder list instead of going before it: a file missing there is
    // not looked for elsewhere.
    if (const char* only = std::getenv("BRISVALE_FONT_DIR")) {
        std::filesystem::path candidate = std::filesystem::path(only) / FileName(face, bold);
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
        return std::nullopt;
    }
    for (const char* folder : kFolders) {
        std::filesystem::path candidate = std::filesystem::path(folder) / FileName(face, bold);
        // With `ec` given, a folder that cannot be read counts as a miss instead of throwing. The
        // first folder in list order wins.
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

SdlFontSet::SdlFontSet() {
    for (FontFace face : {FontFace::Sans, FontFace::Korean}) {
        files[Slot(face, false)] = Locate(face, false);
        files[Slot(face, true)] = Locate(face, true);
        // Only bold borrows from regular, not the other way round.
        if (!files[Slot(face, true)]) files[Slot(face, true)] = files[Slot(face, false)];
    }
    std::string searched;
    if (const char* only = std::getenv("BRISVALE_FONT_DIR"))
        searched = std::string(only) + " (BRISVALE_FONT_DIR)";
    else
        for (const char* folder : kFolders) searched += std::string(searched.empty() ? "" : ", ") + folder;
    // Missing faces are reported once here, so Get can substitute silently on each call.
    for (FontFace face : {FontFace::Sans, FontFace::Korean}) {
        if (hasFace(face)) continue;
        bool korean = face == FontFace::Korean;
        FontFace other = korean ? FontFace::Sans : FontFace::Korean;
        Debug::LogError(std::string("fonts: ") + FileName(face, false) + " not found (searched " + searched +
                        "; install " + (korean ? "fonts-nanum" : "fonts-dejavu-core") + "); " +
                        (hasFace(other) ? std::string("its text is drawn with ") + FileName(other, false)
                                        : std::string("no text is drawn")));
    }
}

SdlFontSet::~SdlFontSet() {
    // Null entries are remembered failures and have nothing to close.
    for (auto& [key, font] : open)
        if (font) TTF_CloseFont(font);
}

// The regular file decides: a face with only its bold file counts as missing.
bool SdlFontSet::hasFace(FontFace face) const {
    return files[Slot(face, false)].has_value();
}

TTF_Font* SdlFontSet::Get(FontFace face, bool bold, int pixelSize) {
    if (!hasFace(face)) face = face == FontFace::Korean ? FontFace::Sans : FontFace::Korean;
    const auto& file = files[Slot(face, bold)];
    if (!file) return nullptr;
    // Clamped before the key is built, so sizes beyond a limit share one opened font.
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    // Slots lie 1024 apart, so Korean bold at 20 pixels is 3 * 1024 + 20 = 3092. Keys stay
    // distinct only while kMaxPixelSize is below 1024.
    int key = Slot(face, bold) * 1024 + pixelSize;
    auto it = open.find(key);
    if (it != open.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(file->c_str(), pixelSize);
    if (!font) Debug::LogError("fonts: cannot open " + file->string() + ": " + TTF_GetError());
    // A failure is remembered as null so the file is not retried every frame.
    open.emplace(key, font);
    return font;
}

}  // namespace Brisvale::Platform
