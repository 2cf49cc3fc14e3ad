// An interface label: UTF-8 text in a font size and colour, aligned and wrapped inside its rectangle.
#include "platform/text.h"

#include <cstdint>

namespace Brisvale::Platform {

namespace {

// One setting for all labels, read whenever face is called, so a language change needs no visit to
// existing labels.
bool koreanLanguage = false;

bool IsEastAsian(std::uint32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xA960 && c <= 0xA97F) ||
           (c >= 0xAC00 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

}  // namespace

FontFace Text::face() const {
    return koreanLanguage ? FontFace::Korean : FaceFor(text);
}

FontFace Text::FaceFor(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
        auto b = static_cast<unsigned char>(utf8[i]);
        // The lead byte's high bits give the sequence length; a stray continuation byte counts as
        // one byte, so the scan always advances. For EA B0 80 the length is 3, the lead keeps
        // 0x0A, and the two following bytes build 0x2B0, then 0xAC00, a Hangul syllable.
        int length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
        // A sequence cut off at the end is never read past the text.
        if (i + length > utf8.size()) break;
        std::uint32_t c = length == 1 ? b : b & (0x7F >> length);
        for (int k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        if (length > 1 && IsEastAsian(c)) return FontFace::Korean;
        i += length;
    }
    return FontFace::Sans;
}

void Text::SetLanguage(std::string_view language) {
    koreanLanguage = language == "Korean";
}

}  // namespace Brisvale::Platform
