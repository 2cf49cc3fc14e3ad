// The window controller every menu window carries: what the window does when it opens, at its clip's
// events, when its buttons are pressed and when it closes, chosen by the window object's name.
#pragma once

#include <string_view>

#include "platform/animation_event_receiver.h"
#include "platform/component.h"
#include "platform/platform_types.h"
#include "platform/routine.h"

namespace Brisvale::Scripts::GUI {

class AnimationEventManager : public Platform::Component, public Platform::AnimationEventReceiver {
public:
    // Clip events.
    void OnFinished();
    // The pause windows' hold point: the clip waits there for a button.
    void WaitForPause();
    // The continue offer's hold point, where it waits for the player's choice.
    void WaitForGiveUp();

    // Buttons.
    void Play();
    // Win window: on to the next level.
    void Next();
    // Plays the level again from its start window.
    void Again();
    // Leaves the level for the map.
    void BackToMap();
    // "Exit": to the map; "End": quit the game.
    void MenuPauseBtn_Click(std::string_view mode);
    // Plays the pause window's clip on to its end.
    void MenuPauseClose();
    // The continue offer's gem button: with too few gems the gem shop would open and the offer stays.
    void BuyFailed(Platform::Button* button);
    // The video button of the continue offer, the gem shop or the life shop.
    void ShowAds();
    void GoOnFailed();
    void GiveUp();
    // The window's closing steps.
    void CloseMenu();

    // Shop buttons (bodies in animation_event_manager_shops.cpp).
    void BuyGems();
    // The life shop, when lives are below the cap.
    void BuyLifeShop();
    // A full refill for the gems the button's "Price" label shows; too few open the gem shop.
    void BuyLife(Platform::GameObject& button);
    // A gem shop pack by its button name: "Pack1".."Pack10", "No_AD".
    void Buy(std::string_view pack);

    bool OnAnimationEvent(std::string_view functionName) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Platform::GameObject* Child(std::string_view path) const;
    Platform::GameObject* VideoButton() const;
    void PlayClip(std::string_view clip);
    // "Image/TargetCheck<n>" shown exactly when `check`, "Image/TargetUnCheck<n>" exactly when not.
    void TargetCheck(bool check, int n);
    Platform::Routine ShowStars();
    Platform::Routine CountScore();
};

}  // namespace Brisvale::Scripts::GUI
