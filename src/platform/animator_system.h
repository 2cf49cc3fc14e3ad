// The Animation phase of one engine: advances its animators, then its timelines, in creation order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine_system.h"
#include "platform/platform_types.h"

namespace Brisvale::Platform {

// Animators and timelines join when enabled on an active object and leave when disabled; one that
// joins during the phase (from an event handler) first advances in the next frame, one that leaves
// is not advanced again.
//
// An animator with nothing to do but let its clip time run rests out of the phase: it costs nothing per
// frame, and the frames it rests through are counted and run on its clip time when that is read. Woken
// (a parameter, its state or its speed changed) it is advanced again in the same frame as it would have
// been in the phase: in this frame when the wake comes before the phase or from an animator created
// before it, otherwise in the next.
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
    friend class Animator;

    void Wake(Animator* animator);
    // The Animation phases a resting animator has been through by now: during the phase, the current
    // one only once the animators created before it have been advanced.
    uint64_t FramesRun(const Animator& animator) const;
    void Rest(size_t member, float dt);
    // Off the resting list with the frames it rested through owed.
    void StopResting(Animator* animator);
    // Every resting frame has the same length: when it changes, the frames owed so far are run first.
    void Retime(float dt);

    template <class T>
    struct Registry {
        // Creation order; null where one left during the phase.
        std::vector<T*> members;
        std::vector<T*> joining;
        // Some member is null.
        bool holes = false;

        void Add(T* item, bool advancing);
        void Remove(T* item, bool advancing);
        void Settle();
    };

    Registry<Animator> animators;
    Registry<Timeline> timelines;
    // In no order: an animator knows its slot.
    std::vector<Animator*> resting;
    uint64_t framesRun = 0;
    float restingDelta = 0;
    bool advancing = false;
    // During the phase, the animator being advanced and its place; null once the timelines run.
    const Animator* advanced = nullptr;
    size_t advancedMember = 0;
};

}  // namespace Brisvale::Platform
