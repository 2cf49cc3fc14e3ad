// Hands the game's sprite and sound catalogues to the engine layer before main() runs.
#include "content/atlas_painter.h"
#include "content/sound_recipes.h"
#include "platform/audio.h"
#include "platform/sprite_atlas.h"

namespace Brisvale::Content {

namespace {

// Every program that links the content gets the catalogues, whether or not it names them: the content
// library is linked whole, so this object is never dropped.
[[maybe_unused]] const bool installed = [] {
    Platform::SpriteAtlas::SetSharedLayout(&AtlasPainter::Layout);
    Platform::Audio::SetClipSource({&SoundRecipes::Synthesize, &SoundRecipes::SynthesizeList});
    return true;
}();

}  // namespace

}  // namespace Brisvale::Content
