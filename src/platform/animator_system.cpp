// The Animation phase: animators, then timelines, in creation order.
#include "platform/animator_system.h"

#include <algorithm>
#include <bit>

#include "platform/animator.h"
#include "platform/creation_order.h"
#include "platform/engine.h"
#include "platform/timeline.h"

namespace Brisvale::Platform {

// During the phase newcomers wait in `joining`, so that `members` does not shift under the running
// loop. The search keeps an item from being queued twice.
template <class T>
void AnimatorSystem::Registry<T>::Add(T* item, bool duringPhase) {
    if (!duringPhase) {
        CreationOrder::Insert(members, item);
    } else if (std::find(joining.begin(), joining.end(), item) == joining.end()) {
        joining.push_back(item);
    }
}

// Clearing `joining` first means an item that joined and left within one phase is never inserted.
// During the phase its member entry is nulled, not erased, so the loop's indexes stay good.
template <class T>
void AnimatorSystem::Registry<T>::Remove(T* item, bool duringPhase) {
    std::erase(joining, item);
    if (duringPhase) {
        std::replace(members.begin(), members.end(), item, static_cast<T*>(nullptr));
        holes = true;
    } else {
        std::erase(members, item);
    }
}

template <class T>
void AnimatorSystem::Registry<T>::Settle() {
    if (holes) std::erase(members, nullptr);
    holes = false;
    for (T* item : joining) CreationOrder::Insert(members, item);
    joining.clear();
}

AnimatorSystem* AnimatorSystem::Current() {
    return Engine::CurrentSystem<AnimatorSystem>();
}

AnimatorSystem* AnimatorSystem::Find() {
    return Engine::FindSystem<AnimatorSystem>();
}

void AnimatorSystem::Add(Animator* animator) {
    animators.Add(animator, advancing);
}
// A resting animator has no entry in `members`, so leaving the resting list is all it needs.
void AnimatorSystem::Remove(Animator* animator) {
    if (animator->restingSlot >= 0) {
        StopResting(animator);
        return;
    }
    animators.Remove(animator, advancing);
}
void AnimatorSystem::Add(Timeline* timeline) {
    timelines.Add(timeline, advancing);
}
void AnimatorSystem::Remove(Timeline* timeline) {
    timelines.Remove(timeline, advancing);
}

// With framesRun at 8 during the phase, an animator created after the one being advanced has been
// through 7; the others have been through 8.
uint64_t AnimatorSystem::FramesRun(const Animator& animator) const {
    return advancing && advanced && CreationOrder::Before(advanced, &animator) ? framesRun - 1 : framesRun;
}

void AnimatorSystem::StopResting(Animator* animator) {
    // Frames are counted before the slot is given up. The last entry then fills the gap, and the
    // slot is set to -1 at the end because the animator may itself be that last entry.
    animator->OweFramesUntil(FramesRun(*animator));
    Animator* last = resting.back();
    resting[size_t(animator->restingSlot)] = last;
    last->restingSlot = animator->restingSlot;
    resting.pop_back();
    animator->restingSlot = -1;
}

void AnimatorSystem::Wake(Animator* animator) {
    StopResting(animator);
    std::vector<Animator*>& members = animators.members;
    if (!advancing) {
        // Outside the phase it goes straight back into place and is advanced by the next one.
        CreationOrder::Insert(members, animator);
    } else if (advanced && CreationOrder::Before(advanced, animator)) {
        // Still to come in this phase: its place among the members after the one being advanced (some
        // of which may have left).
        size_t at = advancedMember + 1;
        while (at < members.size() && !(members[at] && CreationOrder::Before(animator, members[at]))) ++at;
        members.insert(members.begin() + ptrdiff_t(at), animator);
    } else {
        // Its turn in this phase has passed, so Settle puts it back for the next frame.
        animators.joining.push_back(animator);
    }
}

void AnimatorSystem::Rest(size_t member, float dt) {
    Animator* animator = animators.members[member];
    animators.members[member] = nullptr;
    animators.holes = true;
    // Frames still owed were counted at the old step, so they must be run before owedStep is
    // replaced.
    animator->RunOwedFrames();
    animator->owedStep = animator->FrameClipSeconds(dt);
    animator->restingSince = framesRun;
    animator->restingSlot = int(resting.size());
    resting.push_back(animator);
}

void AnimatorSystem::Retime(float dt) {
    for (Animator* animator : resting) {
        animator->OweFramesUntil(framesRun);
        animator->RunOwedFrames();
        animator->owedStep = animator->FrameClipSeconds(dt);
    }
    restingDelta = dt;
}

void AnimatorSystem::Animation(float dt) {
    // Compared by bits, so a NaN equals itself. Retime runs before framesRun is raised, so the new
    // frame is owed at the new length.
    if (std::bit_cast<uint32_t>(dt) != std::bit_cast<uint32_t>(restingDelta)) Retime(dt);
    ++framesRun;
    advancing = true;
    // Indexed: handlers may null entries and add some after the one advanced, never reorder them, while
    // the phase runs.
    std::vector<Animator*>& members = animators.members;
    for (size_t i = 0; i < members.size(); ++i) {
        Animator* animator = members[i];
        if (!animator) continue;
        advanced = animator;
        advancedMember = i;
        // A handler may have removed the animator during Advance, nulling its entry; then it must
        // not be put to rest.
        if (animator->Advance(dt) && members[i] == animator) Rest(i, dt);
    }
    // From here a woken animator waits for the next frame, and FramesRun counts this phase for
    // all.
    advanced = nullptr;
    for (size_t i = 0; i < timelines.members.size(); ++i)
        if (Timeline* timeline = timelines.members[i]) timeline->Advance(dt);
    advancing = false;
    animators.Settle();
    timelines.Settle();
}

}  // namespace Brisvale::Platform
