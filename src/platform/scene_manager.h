// Scene loading for game code: scenes are registered by name with the function that builds them.
#pragma once

#include <string>
#include <string_view>

#include "platform/event.h"
#include "platform/scene.h"

namespace Brisvale::Platform {

// Registrations, the active scene and the loaded callbacks belong to the current engine.
class SceneManager {
public:
    using Builder = void (*)();

    static void RegisterScene(std::string name, Builder build);
    // At the very end of the frame: every object not kept by DontDestroyOnLoad is destroyed (OnDisable,
    // OnDestroy), systems hear OnSceneUnloaded, the builder runs, then sceneLoaded fires. Loading the
    // active scene reloads it. An unknown name is logged and changes nothing.
    static void LoadScene(std::string_view name);
    static Scene GetActiveScene();
    static Event<const std::string&>& sceneLoaded();
};

}  // namespace Brisvale::Platform
