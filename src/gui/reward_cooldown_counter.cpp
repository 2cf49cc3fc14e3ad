// The cool-down of a rewarded-advertisement gift.
#include "gui/reward_cooldown_counter.h"

#include <cmath>

#include "core/init_script.h"
#include "gui/lifes_add_counter.h"
#include "localization/localization_manager.h"
#include "platform/text.h"
#include "platform/time.h"
#include "system/server_time.h"

namespace Brisvale::Scripts::GUI {

using Core::InitScript;

// Returns a reference to the shared timer in InitScript, so CatchUp and CountDown change the
// economy's own value and this component keeps no copy.
double& RewardCooldownCounter::Timer() const {
    return gift == Gift::Lives ? InitScript::RestHeartTimer : InitScript::RestGoldTimer;
}

std::string& RewardCooldownCounter::Anchor() const {
    return gift == Gift::Lives ? InitScript::DateOfHeart : InitScript::DateOfGold;
}

float RewardCooldownCounter::Length() const {
    const InitScript* economy = InitScript::Instance.get();
    if (!economy) return 0;
    return gift == Gift::Lives ? economy->TotalTimeForRestHeart() : economy->TotalTimeForRestGold();
}

bool RewardCooldownCounter::LengthHasHours() const {
    const InitScript* economy = InitScript::Instance.get();
    if (!economy) return false;
    return (gift == Gift::Lives ? economy->TotalTimeForRestHeartHours : economy->TotalTimeForRestGoldHours) >
           0;
}

// The next Update then goes through CatchUp before any frame time is counted.
void RewardCooldownCounter::OnEnable() {
    startTimer = false;
}

void RewardCooldownCounter::OnApplicationPause(bool) {
    startTimer = false;
}

void RewardCooldownCounter::Update() {
    if (!Core::InitScript::Instance) return;
    // While no cool-down runs, CatchUp returns false and is tried again every frame, so a timer
    // set elsewhere is picked up without a call to this component.
    if (startTimer)
        CountDown(Platform::Time::deltaTime());
    else if (!System::ServerTime::THIS || System::ServerTime::THIS->dateReceived)
        startTimer = CatchUp();
    ShowLabel();
}

bool RewardCooldownCounter::CatchUp() {
    double& timer = Timer();
    // Returns before ConsumeElapsed, so the anchor is not touched while the gift is on offer.
    if (timer <= 0) return false;
    const float elapsed = Core::InitScript::ConsumeElapsed(Anchor());
    // With a length of 3600 and 600 left, 4000 seconds away set the timer to 0. 700 seconds are
    // subtracted instead and leave -100, which also means offered.
    if (elapsed > Length()) {
        timer = 0;
        return false;
    }
    CountDown(elapsed);
    return true;
}

void RewardCooldownCounter::CountDown(float seconds) {
    double& timer = Timer();
    // The last step may take the timer below 0; after that it stays put until a new cool-down is
    // set.
    if (timer > 0) timer -= seconds;
}

void RewardCooldownCounter::ShowLabel() {
    if (!textTxt || !textTxt->gameObject()->activeInHierarchy()) return;
    const double timer = Timer();
    // -2 stands for offered and differs from the initial -1, so the first "Free" is written too. A
    // timer of 0.4 still gives second 0 and shows as a time, not as "Free".
    const int seconds = timer > 0 ? static_cast<int>(std::floor(timer)) : -2;
    if (seconds == shownSeconds) return;
    shownSeconds = seconds;
    textTxt->text = timer > 0 ? LIFESAddCounter::FormatTime(static_cast<float>(timer), LengthHasHours())
                              : Localization::LocalizationManager::GetText(82, "Free");
}

}  // namespace Brisvale::Scripts::GUI
