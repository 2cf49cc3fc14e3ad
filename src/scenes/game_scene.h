// The scene "game": the level map and level play.
#pragma once

#include <string>

namespace Brisvale::Scenes {

void BuildGameScene();
// The next build of the game scene opens this level at once (0: none); later builds do not.
void OpenLevelOnNextBuild(int level);
// The next game scene built shows this window over the level map (empty: none).
void OpenWindowOnNextBuild(std::string window);

}  // namespace Brisvale::Scenes
