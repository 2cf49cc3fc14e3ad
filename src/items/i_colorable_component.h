// The colour holder of a piece: its colour, the image of each colour per level, and recolouring.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/platform_types.h"
#include "platform/ref.h"

namespace Brisvale::Scripts::Items {

// A component despite the interface-style name the game gives it.
class IColorableComponent : public Platform::Component {
public:
    // 0 .. LevelData::colorLimit - 1.
    int color = 0;
    // Image names by colour.
    std::vector<std::string> Sprites;
    Platform::Ref<Platform::SpriteRenderer> directSpriteRenderer;
    // Ignores colour changes (the multicolour piece).
    bool ignoreColorChanges = false;

    // Sets the colour and its image, and passes it on to nested holders and the piece. A colour without
    // an image is refused (logged) and the colour stays.
    void SetColor(int newColor);
    // A colour that completes no run around the piece's cell.
    void RandomizeColor();
    // The images of the colours used on `level`; their count is the number of colours the move search tries.
    const std::vector<std::string>& GetSprites(int level) const;
};

}  // namespace Brisvale::Scripts::Items
