// The Animation phase of one engine: advances its animators, then its timelines, in creation order.
#pragma once

#include <vector>

#include "platform/engine_system.h"
#include "platform/platform_types.h"

namespace Brisvale::Platform {

// Animators and timelines join when enabled on an active object and leave when disabled; one that
// joins during the phase (from an event handler) first advances in the next frame, one that leaves
// is not advanced again.
class AnimatorSystem final : public IEngineSystem {
public:
    // The current engine's system, created and registered on first use; null without an engine.
    static AnimatorSystem* Current();
    // The same without creating one.
    static AnimatorSystem* Find();

    AnimatorSystem() = default;

    void Add(Animator* animator);
    void Remove(Animator* animator);
    void Add(Timeline* timeline);
    void Remove(Timeline* timeline);

    void Animation(float dt) override;

private:
    template <class T>
    struct Registry {
        // Creation order; null where one left during the phase.
        std::vector<T*> members;
        std::vector<T*> joining;

        void Add(T* item, bool advancing);
        void Remove(T* item, bool advancing);
        void Settle();
    };

    Registry<Animator> animators;
    Registry<Timeline> timelines;
    bool advancing = false;
};

}  // namespace Brisvale::Platform
