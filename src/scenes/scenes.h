// The scenes of the game, built in code and registered with the scene manager by name.
#pragma once

namespace Brisvale::Scenes {

struct LaunchOptions {
    int level = 0;  // above 0: open this level straight away instead of the title screen
};

// Registers "main" and "game" and returns the name of the scene to load first.
const char* RegisterAll(const LaunchOptions& options);

}  // namespace Brisvale::Scenes
