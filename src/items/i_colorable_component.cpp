// The colour holder of a piece: its colour, the image of each colour per level, and recolouring.
#include "items/i_colorable_component.h"

#include <string>

#include "items/color_generator.h"
#include "items/item.h"
#include "platform/debug_log.h"
#include "platform/game_object.h"
#include "platform/sprite_renderer.h"

namespace Brisvale::Scripts::Items {

namespace {
// Every colour holder draws from at most this many colours.
constexpr int MaxColors = 6;
}  // namespace

void IColorableComponent::SetColor(int newColor) {
    if (ignoreColorChanges) return;
    const auto& images = GetSprites(0);
    if (newColor < 0 || newColor >= static_cast<int>(images.size())) {
        Platform::Debug::LogError("IColorableComponent: '" + gameObject()->name() +
                                  "' has no image for colour " + std::to_string(newColor) +
                                  "; it keeps colour " + std::to_string(color));
        return;
    }
    color = newColor;
    if (directSpriteRenderer) directSpriteRenderer->SetSprite(images[static_cast<size_t>(newColor)]);
    gameObject()->ForEachComponentInChildren<IColorableComponent>(true, [&](IColorableComponent* nested) {
        if (nested != this) nested->SetColor(newColor);
    });
    if (Item* item = gameObject()->GetComponent<Item>()) {
        // A resting piece refreshes its inspection copy here rather than in its Update.
        item->COLORView = item->color();
        item->OnColorChanged(newColor);
    }
}

void IColorableComponent::RandomizeColor() {
    Item* item = gameObject()->GetComponent<Item>();
    SetColor(ColorGenerator::GenColor(item ? item->square.get() : nullptr, MaxColors, -1, false));
}

const std::vector<std::string>& IColorableComponent::GetSprites(int) const {
    return Sprites;
}

}  // namespace Brisvale::Scripts::Items
