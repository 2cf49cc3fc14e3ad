// The play state of a level: which phase of level play the controller is in.
#pragma once

namespace Brisvale::Scripts::Core {

// Values are fixed: other subsystems compare against them (e.g. "past RegenLevel" means 2 or higher).
enum class GameState {
    Map = 0,
    PrepareGame = 1,
    RegenLevel = 2,
    Tutorial = 3,
    Pause = 4,
    Playing = 5,
    PreFailed = 6,
    GameOver = 7,
    ChangeSubLevel = 8,
    PreWinAnimations = 9,
    Win = 10,
    WaitForPopup = 11,
    WaitAfterClose = 12,
    BlockedGame = 13,
    BombFailed = 14,
};

}  // namespace Brisvale::Scripts::Core
