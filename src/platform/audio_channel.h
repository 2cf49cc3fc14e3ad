// The two sound paths of the game: one-shot effects and the looping music, each with its own volume.
#pragma once

namespace Brisvale::Platform {

enum class AudioChannel { Sound, Music };

}  // namespace Brisvale::Platform
