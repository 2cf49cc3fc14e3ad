// Rewarded advertisements through the provider in use, or the local stand-in.
#include "ads/rewarded_ads.h"

#include "platform/debug_log.h"

namespace Brisvale::Scripts::AdsEvents {

namespace {

// Sends both public calls to one provider picked at call time: the one set through Use, or a
// built-in one that is loaded at all times and reports success before its Show returns.
class StandInProvider : public RewardedAds::Provider {
public:
    bool IsLoaded() override { return true; }
    void Show(RewardedAds::Finished finished) override {
        Platform::Debug::Log(
            "RewardedAds: no advertisement network yet; the stand-in video counts as watched");
        finished(true);
    }
};

RewardedAds::Provider* providerInUse = nullptr;

RewardedAds::Provider& Current() {
    static StandInProvider standIn;
    return providerInUse ? *providerInUse : standIn;
}

}  // namespace

bool RewardedAds::IsLoaded() {
    return Current().IsLoaded();
}

void RewardedAds::Show(Finished finished) {
    Provider& provider = Current();
    // Returns without calling finished, so a caller must not wait for the callback in this case.
    if (!provider.IsLoaded()) return;
    provider.Show(std::move(finished));
}

// Only the pointer is kept, with no ownership, so the provider must outlive its use here.
void RewardedAds::Use(Provider* provider) {
    providerInUse = provider;
}

}  // namespace Brisvale::Scripts::AdsEvents
