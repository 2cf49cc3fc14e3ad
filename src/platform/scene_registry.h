// The scenes one engine knows (a name and the function that builds it), the active one and a pending load.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/event.h"

namespace Brisvale::Platform {

class SceneRegistry {
public:
    using Builder = void (*)();

    // Registering a name again replaces its builder; a null builder is refused with a logged error.
    void Register(std::string name, Builder build);
    // False (logged) for an unknown name. A later request in the same frame replaces an earlier one.
    bool RequestLoad(std::string_view name);

    bool hasPendingLoad() const { return pendingBuilder != nullptr; }
    // The pending load, cleared.
    std::pair<std::string, Builder> TakePendingLoad();

    const std::string& activeScene() const { return active; }
    void SetActiveScene(std::string name) { active = std::move(name); }

    // Called with the scene's name after its builder ran.
    Event<const std::string&>& loaded() { return loadedEvent; }

private:
    struct Scene {
        std::string name;
        Builder build;
    };

    std::vector<Scene> scenes;
    std::string active;
    std::string pendingName;
    Builder pendingBuilder = nullptr;
    Event<const std::string&> loadedEvent;
};

}  // namespace Brisvale::Platform
