// Opens one level as soon as the game scene has started, the way a player does: its level start
// window, then that window's Play.
#pragma once

#include "platform/component.h"

namespace Brisvale::Scenes {

class LevelLauncher : public Platform::Component {
public:
    int level = 1;

protected:
    void Start() override;
};

}  // namespace Brisvale::Scenes
