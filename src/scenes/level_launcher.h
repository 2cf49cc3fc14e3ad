// Opens one level as soon as the game scene has started, the way a player does: its level start
// window, then that window's Play.
#pragma once

#include <string>

#include "platform/component.h"

namespace Brisvale::Scenes {

class LevelLauncher : public Platform::Component {
public:
    int level = 1;
    // Instead of a level: the window shown over the level map ("Map" for none, "MenuPlay" for the
    // start window of level 1, or a shop).
    std::string window;
    // Off: only the level start window opens.
    bool pressPlay = true;

protected:
    void Start() override;

private:
    void ShowWindow();
};

}  // namespace Brisvale::Scenes
