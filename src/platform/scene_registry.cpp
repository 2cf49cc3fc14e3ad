// The scenes one engine knows (a name and the function that builds it), the active one and a pending load.
#include "platform/scene_registry.h"

#include "platform/debug_log.h"

namespace Brisvale::Platform {

void SceneRegistry::Register(std::string name, Builder build) {
    if (!build) {
        Debug::LogError("Scene '" + name + "' registered without a builder; ignored");
        return;
    }
    for (Scene& scene : scenes) {
        if (scene.name == name) {
            scene.build = build;
            return;
        }
    }
    scenes.push_back({std::move(name), build});
}

bool SceneRegistry::RequestLoad(std::string_view name) {
    for (const Scene& scene : scenes) {
        if (scene.name == name) {
            pendingName = scene.name;
            pendingBuilder = scene.build;
            return true;
        }
    }
    Debug::LogError("Scene '" + std::string(name) + "' couldn't be loaded: it is not registered");
    return false;
}

std::pair<std::string, SceneRegistry::Builder> SceneRegistry::TakePendingLoad() {
    Builder build = pendingBuilder;
    pendingBuilder = nullptr;
    return {std::move(pendingName), build};
}

}  // namespace Brisvale::Platform
