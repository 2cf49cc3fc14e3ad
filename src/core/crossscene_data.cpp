// Values that outlive a scene load: what the map should do next and counts over the whole run.
#include "core/crossscene_data.h"

#include "platform/static_resets.h"

namespace Brisvale::Scripts::Core {

namespace {

// Back to the first values when a game ends (see Platform::StaticResets).
[[maybe_unused]] const bool staticsRegistered = Platform::StaticResets::Add("CrosssceneData", [] {
    CrosssceneData::openNextLevel = false;
    CrosssceneData::win = false;
    CrosssceneData::passLevelCounter = 0;
    CrosssceneData::totalLevels = 0;
    CrosssceneData::selectedLanguage.clear();
    CrosssceneData::isMissionLevelOpen = false;
});

}  // namespace

}  // namespace Brisvale::Scripts::Core
