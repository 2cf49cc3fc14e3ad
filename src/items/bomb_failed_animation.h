// The failure of a time bomb shown on the board: it grows, shakes, bursts and sends a shock wave.
#pragma once

#include <functional>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/vector.h"

namespace Brisvale::Scripts::Items {

class BombFailedAnimation : public Platform::Component {
public:
    Platform::Ref<Platform::GameObject> obj;   // the bomb object to animate
    Platform::Ref<Platform::GameObject> wave;  // a shock-wave object; none is fine

    // Runs the presentation towards `endPos` at `speed` units per second and calls `callback` at its end;
    // with `hide` the bomb is hidden when it bursts. Put it on an object of its own: the bomb's hiding
    // must not end it.
    void BombFailed(Platform::Vector3 endPos, float speed, bool hide, std::function<void()> callback);

private:
    Platform::Routine Play(Platform::Vector3 endPos, float speed, bool hide, std::function<void()> callback);
};

}  // namespace Brisvale::Scripts::Items
