// The game's sound catalogue: every single clip and clip list it plays, made from recipes of tones.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/audio_clip.h"

namespace Brisvale::Content {

// A clip list holds variants drawn at random, stars in order or music tracks. The same name gives the
// same samples every time.
class SoundRecipes {
public:
    // Names of the single clips and of the clip lists the game plays.
    static std::vector<std::string_view> ClipNames();
    static std::vector<std::string_view> ListNames();

    // nullopt for a name that has no recipe.
    static std::optional<Platform::AudioClip> Synthesize(std::string_view clipName);
    // The list's clips in order, named after the list and their number from 1 ("swish1", ...); empty
    // for a name that has no recipes.
    static std::vector<Platform::AudioClip> SynthesizeList(std::string_view listName);
};

}  // namespace Brisvale::Content
