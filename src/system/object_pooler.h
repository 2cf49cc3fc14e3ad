// Pools of scene objects by tag, set up from "Scriptable/PoolSettings"; pieces and effects are taken
// from here and put back, never freed during play.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/platform_types.h"
#include "platform/ref.h"

namespace Brisvale::Scripts::System {

// The pools are filled when the pooler starts (or at the first request before that), so every pooled
// object comes after the scene's controllers in the creation order the engine runs hooks in.
class ObjectPooler : public Platform::Component {
public:
    struct Pool {
        std::string poolName;  // the tag objects of this pool are asked for by
        Platform::Template objectTemplate = nullptr;
        int amount = 0;  // made when the pool is filled
        bool canGrow = true;
        std::vector<Platform::Ref<Platform::GameObject>> objects;  // in creation order
    };

    static inline Platform::Ref<ObjectPooler> Instance;

    std::vector<Pool> pools;

    // The template builders the pool settings name; registered by the scene content. A name registered
    // again takes the new builder.
    static void RegisterTemplate(std::string name, Platform::Template build);
    // Null when no builder has that name.
    static Platform::Template FindTemplate(std::string_view name);

    // An inactive object of that tag (an active one only when canBeActive), grown from the template
    // when the pool may grow; null when there is none. `active` activates it before it is returned.
    Platform::GameObject* GetPooledObject(std::string_view tag, Platform::Object* activatedBy = nullptr,
                                          bool active = true, bool canBeActive = false);
    // Deactivates the object and parents it under the pooler again.
    void PutBack(Platform::GameObject* obj);
    // Puts back every object of the pool.
    void HideObjects(std::string_view tag);
    // Destroys every object of the pool; the pool stays and grows again when it may.
    void DestroyObjects(std::string_view tag);

protected:
    void Awake() override;
    void Start() override;

private:
    Pool* FindPool(std::string_view tag);
    void Fill();
    Platform::GameObject* Grow(Pool& pool);

    bool filled = false;
};

}  // namespace Brisvale::Scripts::System
