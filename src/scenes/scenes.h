// The scenes of the game, built in code and registered with the scene manager by name.
#pragma once

#include <string>

namespace Brisvale::Scenes {

struct LaunchOptions {
    int level = 0;  // above 0: open this level straight away instead of the title screen
};

// The language of the texts for this run instead of the locale's; call before the first scene loads.
void ChooseLanguage(const std::string& language);

// Registers "main" and "game" and returns the name of the scene to load first.
const char* RegisterAll(const LaunchOptions& options);

}  // namespace Brisvale::Scenes
