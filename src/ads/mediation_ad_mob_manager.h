// The advertisement manager: banners, interstitials between levels and rewarded videos. One instance
// lives for the whole run.
#pragma once

#include "core/game_state.h"
#include "platform/component.h"
#include "platform/ref.h"

namespace Brisvale::Scripts::AdsEvents {

class MediationAdMobManager : public Platform::Component {
public:
    static inline Platform::Ref<MediationAdMobManager> THIS;

    // Told of every change of the play state, before the state's entry action runs.
    virtual void CheckAdsEvents(Core::GameState state);

protected:
    void Awake() override;
};

}  // namespace Brisvale::Scripts::AdsEvents
