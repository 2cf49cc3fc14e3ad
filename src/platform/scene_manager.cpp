// Scene loading for game code: scenes are registered by name with the function that builds them.
#include "platform/scene_manager.h"

#include "platform/debug_log.h"
#include "platform/engine.h"

namespace Brisvale::Platform {

namespace {
SceneRegistry* Registry(const char* action) {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) Debug::LogError(std::string(action) + " without an engine; ignored");
    // Null tells the caller to skip its work; the error is already logged, under the name given in
    // action.
    return engine ? &engine->scenes() : nullptr;
}
}  // namespace

void SceneManager::RegisterScene(std::string name, Builder build) {
    if (SceneRegistry* registry = Registry("RegisterScene")) registry->Register(std::move(name), build);
}

void SceneManager::LoadScene(std::string_view name) {
    if (SceneRegistry* registry = Registry("LoadScene")) registry->RequestLoad(name);
}

Scene SceneManager::GetActiveScene() {
    // Asks the engine directly instead of through Registry, so a query without an engine logs
    // nothing and gives a Scene whose IsValid() is false.
    Engine* engine = Engine::CurrentOrNull();
    return engine ? Scene{engine->scenes().activeScene()} : Scene{};
}

Event<const std::string&>& SceneManager::sceneLoaded() {
    // Gives callers a valid reference even without an engine. Handlers added to it are not carried
    // over to the event of an engine created later.
    static Event<const std::string&> detached;
    SceneRegistry* registry = Registry("sceneLoaded");
    return registry ? registry->loaded() : detached;
}

}  // namespace Brisvale::Platform
