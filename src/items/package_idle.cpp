// The package's idle animation: while its animator plays "package_idle", the wrapped piece wobbles
// gently, squashing and stretching in turn.
#include "items/package_idle.h"

#include <cmath>
#include <numbers>

#include "platform/animator.h"
#include "platform/transform.h"

namespace Brisvale::Scripts::Items {

void PackageIdle::Awake() {
    animator = GetComponent<Platform::Animator>();
    rest = transform().localScale();
}

void PackageIdle::LateUpdate() {
    Platform::Animator* playing = animator.get();
    if (!playing || !playing->isActiveAndEnabled() || !playing->IsInState(State)) {
        if (posed) transform().SetLocalScale(rest);
        posed = false;
        return;
    }
    const float phase = playing->normalizedTime();
    const float swell = Amplitude * std::sin(2 * std::numbers::pi_v<float> * (phase - std::floor(phase)));
    transform().SetLocalScale({rest.x * (1 + swell), rest.y * (1 - swell), rest.z});
    posed = true;
}

}  // namespace Brisvale::Scripts::Items
