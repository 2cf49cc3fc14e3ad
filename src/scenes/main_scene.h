// The scene "main": the title screen, whose Play opens the game.
#pragma once

namespace Brisvale::Scenes {

void BuildMainScene();

}  // namespace Brisvale::Scenes
