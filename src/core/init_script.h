// The player state: lives, owned boosts and the opening of the level start window from the map.
#pragma once

#include "core/boost_type.h"
#include "platform/component.h"
#include "platform/ref.h"

#include <string>
#include <string_view>

namespace Brisvale::Scripts::Core {

class InitScript : public Platform::Component {
public:
    static inline Platform::Ref<InitScript> Instance;
    static inline int openLevel = 0;  // the level last opened in the level start window
    // Server time, as text, when the life and gem timers were last left running.
    static inline std::string DateOfExit;
    static inline std::string DateOfGold;

    int CapOfLife = 5;
    int ShowRateEvery = 0;  // levels between rating prompts; 0 never prompts

    // Read from the store when the player state is created; a player without a save starts with
    // CapOfLife. Written through on every change.
    static int lifes() { return lifesValue; }
    static void SetLifes(int value);
    // Extra moves or seconds earned by an advertisement for the next level start.
    static bool PlayAdd();
    static void SetPlayAdd(bool value);

    int GetLife();
    void AddLife(int count);
    // Does nothing at 0 lives.
    void SpendLife(int count);
    void SpendBoost(BoostType type);

    virtual void ShowRate();
    virtual void ShowProfile();
    virtual void ShowGemsReward(int amount);

    void OpenMenuPlay(int num);
    void OpenMissionMenuPlay(int num, std::string_view _missionKind);

protected:
    void Awake() override;

private:
    void OpenLevelStartWindow(int num);

    static inline int lifesValue = 0;
};

}  // namespace Brisvale::Scripts::Core
