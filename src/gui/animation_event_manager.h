// The window controller every menu window carries: what the window does when its clip ends and when
// its buttons are pressed, chosen by the window object's name.
#pragma once

#include "platform/animation_event_receiver.h"
#include "platform/component.h"

namespace Brisvale::Platform {
class GameObject;
}

#include <string_view>

namespace Brisvale::Scripts::GUI {

class AnimationEventManager : public Platform::Component, public Platform::AnimationEventReceiver {
public:
    // The end of the window's clip.
    void OnFinished();
    // The window's Play button.
    void Play();

    // Shop buttons (bodies in animation_event_manager_shops.cpp).
    void BuyGems();
    // The life shop, when lives are below the cap.
    void BuyLifeShop();
    // A full refill for the gems the button's "Price" label shows; too few open the gem shop.
    void BuyLife(Platform::GameObject& button);
    // A gem shop pack by its button name: "Pack1".."Pack10", "No_AD".
    void Buy(std::string_view pack);
    // The gift video of the gem shop or the life shop.
    void ShowAds();
    // The window's closing steps.
    void CloseMenu();

    bool OnAnimationEvent(std::string_view functionName) override;
};

}  // namespace Brisvale::Scripts::GUI
