// A boost button of the level start window or the in-level bar: choosing or arming its boost, its count,
// its lock, and buying more when none is owned.
#pragma once

#include "core/boost_type.h"
#include "platform/component.h"
#include "platform/platform_types.h"
#include "platform/ref.h"

namespace Brisvale::Scripts::GUI {

class BoostIcon : public Platform::Component {
public:
    Core::BoostType type = Core::BoostType::None;
    bool checkOn = false;  // chosen in the level start window
    bool locked = false;   // the lock overlay is shown: the icon cannot be armed

    // Display parts, each optional.
    Platform::Ref<Platform::Text> countText;
    Platform::Ref<Platform::GameObject> plus;  // shown when none is owned
    Platform::Ref<Platform::GameObject> checkMark;
    Platform::Ref<Platform::GameObject> counter;
    Platform::Ref<Platform::GameObject> lockOverlay;
    Platform::Ref<Platform::GameObject> indicator;

    // The icon's tap.
    void ActivateBoost();
    // Chooses (or drops) the pre-play amount of the icon's kind.
    void Check(bool checkIt);
    void UnCheckBoost();
    // The level start window has opened: nothing chosen, every count shown.
    void InitBoost();
    void LockBoost();
    void UnLockBoost();
    int BoostCount() const;
    // The boost shop on this icon's product; a purchase taps the icon again.
    void OpenBoostShop();

    static bool IsPrePlay(Core::BoostType type);

protected:
    void OnEnable() override;

private:
    void ShowCount();
};

}  // namespace Brisvale::Scripts::GUI
