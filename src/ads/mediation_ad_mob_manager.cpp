// The advertisement manager: banners, interstitials between levels and rewarded videos.
#include "ads/mediation_ad_mob_manager.h"

namespace Brisvale::Scripts::AdsEvents {

void MediationAdMobManager::Awake() {
    THIS = this;
}

void MediationAdMobManager::CheckAdsEvents(Core::GameState) {}

}  // namespace Brisvale::Scripts::AdsEvents
