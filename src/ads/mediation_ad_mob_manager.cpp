// The advertisement manager: banners, interstitials between levels and rewarded videos.
#include "ads/mediation_ad_mob_manager.h"

#include "platform/static_resets.h"

namespace Brisvale::Scripts::AdsEvents {

void MediationAdMobManager::Awake() {
    THIS = this;
}

void MediationAdMobManager::CheckAdsEvents(Core::GameState) {}

namespace {

// Back to the first values when a game ends (see Platform::StaticResets).
[[maybe_unused]] const bool staticsRegistered =
    Platform::StaticResets::Add("MediationAdMobManager", [] { MediationAdMobManager::THIS = {}; });

}  // namespace

}  // namespace Brisvale::Scripts::AdsEvents
