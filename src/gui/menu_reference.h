// The window registry: the window objects of the game scene, reached by the rest of the game.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/platform_types.h"
#include "platform/ref.h"

namespace Brisvale::Scripts::GUI {

// A window is shown by activating its object and hidden by deactivating it.
class MenuReference : public Platform::Component {
public:
    using WindowRef = Platform::Ref<Platform::GameObject>;

    static inline Platform::Ref<MenuReference> THIS;

    WindowRef PrePlay;  // start banner
    WindowRef PreCompleteBanner;
    WindowRef MenuPlay;  // level start window
    WindowRef MenuComplete;
    WindowRef MenuFailed;
    WindowRef PreFailed;  // continue offer
    WindowRef BoostShop;
    WindowRef LiveShop;
    WindowRef GemsShop;
    WindowRef Reward;  // the reward pop-up
    WindowRef MenuPause;
    WindowRef PlayPause;
    WindowRef MenuCompleteFirstStar3;

    // A window missing from the scene is logged by `name` and nothing opens.
    void OpenWindow(const WindowRef& window, std::string_view name) const;

protected:
    void Awake() override;
};

}  // namespace Brisvale::Scripts::GUI
