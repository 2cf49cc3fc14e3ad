// An interface label: UTF-8 text in a font size and colour, aligned and wrapped inside its rectangle.
#pragma once

#include <string>
#include <string_view>

#include "platform/graphic.h"

namespace Brisvale::Platform {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

enum class FontFace {
    Sans,    // DejaVu Sans
    Korean,  // Nanum Gothic: Hangul and the other East Asian letters DejaVu lacks
};

class Text : public Graphic {
public:
    // Labels do not catch presses by default: a score or a counter over the board must not swallow a
    // press meant for a piece. A button's label lets the press through to the button under it anyway.
    Text() { raycastTarget = false; }

    std::string text;
    // In canvas units (screen pixels at a canvas scale of 1).
    int fontSize = 32;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    // Lines break at the rectangle's width; '\n' always breaks.
    bool wrap = true;
    // Drawn around the letters, `outlineWidth` units wide (of the label's own space, so it scales with the
    // label); 0 draws none. Its opacity follows the text's.
    Color outlineColor = Color::black();
    float outlineWidth = 0;

    FontFace face() const;
    // Korean for text holding Hangul or other East Asian letters, else Sans.
    static FontFace FaceFor(std::string_view utf8);
    // With "Korean" every label uses the Korean face, so digits and Latin letters match the Hangul.
    static void SetLanguage(std::string_view language);
};

}  // namespace Brisvale::Platform
