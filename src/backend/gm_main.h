// The title screen: the device identity, the start-up backend calls, the play button with its sign-in
// and loading bar, and the move to the "game" scene.
#pragma once

#include <array>
#include <string>

#include "platform/component.h"
#include "platform/platform_types.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace Brisvale::Scripts::QEL {

// Most title objects come twice, element 0 in the portrait layout and element 1 in the landscape one;
// both are always updated.
class GMMain : public Platform::Component {
public:
    static inline Platform::Ref<GMMain> instance;

    // Loading bars (fill 0 to 1), each inside a parent shown while loading.
    std::array<Platform::Ref<Platform::Image>, 2> StatsBarImg;
    // Version labels; either may be absent.
    std::array<Platform::Ref<Platform::Text>, 2> GameVersioinTxt;
    // Set when the title screen may go on: sign-in done, restore done, refused, or timed out.
    bool _tryGoogleLogin = false;
    std::string _gameVer;
    // Sign-in indicators.
    std::array<Platform::Ref<Platform::GameObject>, 2> Loading;
    std::array<Platform::Ref<Platform::Button>, 2> StartButton;

    void Click_PlayBtn();
    // One step a second: the bar fills by 1/20 until the title screen may go on (at most 21 steps),
    // then "game" is loaded.
    Platform::Routine LoginAfterNextScene();

    // Loading bar: steps before the bar is full; the step after that forces the move on.
    static constexpr int LoadingSum = 20;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void CreateIdentity();
    static void RecoverMissionLevel();
    void SetBars(float fill);
};

}  // namespace Brisvale::Scripts::QEL
