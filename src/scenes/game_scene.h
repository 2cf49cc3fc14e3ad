// The scene "game": the level map and level play.
#pragma once

namespace Brisvale::Scenes {

void BuildGameScene();
// The next build of the game scene opens this level at once (0: none); later builds do not.
void OpenLevelOnNextBuild(int level);

}  // namespace Brisvale::Scenes
