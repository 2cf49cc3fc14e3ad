// The Animation phase: animators, then timelines, in creation order.
#include "platform/animator_system.h"

#include <algorithm>

#include "platform/animator.h"
#include "platform/creation_order.h"
#include "platform/engine.h"
#include "platform/timeline.h"

namespace Brisvale::Platform {

template <class T>
void AnimatorSystem::Registry<T>::Add(T* item, bool duringPhase) {
    if (!duringPhase) {
        CreationOrder::Insert(members, item);
    } else if (std::find(joining.begin(), joining.end(), item) == joining.end()) {
        joining.push_back(item);
    }
}

template <class T>
void AnimatorSystem::Registry<T>::Remove(T* item, bool duringPhase) {
    std::erase(joining, item);
    if (duringPhase) {
        std::replace(members.begin(), members.end(), item, static_cast<T*>(nullptr));
    } else {
        std::erase(members, item);
    }
}

template <class T>
void AnimatorSystem::Registry<T>::Settle() {
    std::erase(members, nullptr);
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
void AnimatorSystem::Remove(Animator* animator) {
    animators.Remove(animator, advancing);
}
void AnimatorSystem::Add(Timeline* timeline) {
    timelines.Add(timeline, advancing);
}
void AnimatorSystem::Remove(Timeline* timeline) {
    timelines.Remove(timeline, advancing);
}

void AnimatorSystem::Animation(float dt) {
    advancing = true;
    // Indexed: handlers may null entries, never reorder them, while the phase runs.
    for (size_t i = 0; i < animators.members.size(); ++i)
        if (Animator* animator = animators.members[i]) animator->Advance(dt);
    for (size_t i = 0; i < timelines.members.size(); ++i)
        if (Timeline* timeline = timelines.members[i]) timeline->Advance(dt);
    advancing = false;
    animators.Settle();
    timelines.Settle();
}

}  // namespace Brisvale::Platform
