// Fall blocker: while one lives, no piece starts to fall and every moving piece stands still.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"

namespace Brisvale::Scripts::System {

class GameBlocker : public Platform::Component {
public:
    // Whether a blocker has started and is not gone yet; the level controller's StopFall.
    static bool AnyLive() { return !live.empty(); }
    static std::size_t LiveCount() { return live.size(); }
    static void ResetLive() { live.clear(); }

protected:
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static inline std::vector<Platform::Ref<GameBlocker>> live;
};

}  // namespace Brisvale::Scripts::System
