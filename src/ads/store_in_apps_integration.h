// The store wrapper: the products of the gem shop and the hand-over of completed purchases. Until a
// store is wired in, a local stand-in confirms every purchase at once.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/ref.h"

namespace Brisvale::Scripts::AdsEvents {

class StoreInAppsIntegration : public Platform::Component {
public:
    static inline Platform::Ref<StoreInAppsIntegration> Instance;

    // 0-5 gem packs, 6-9 packages, 10 no advertisements.
    static constexpr std::array<std::string_view, 11> InAppIDs = {
        "vornics_gold_01",    "vornics_gold_02",    "vornics_gold_03",    "vornics_gold_04",
        "vornics_gold_05",    "vornics_gold_06",    "vornics_package_01", "vornics_package_02",
        "vornics_package_03", "vornics_package_04", "vornics_no_ad"};

    bool IsInitialized() const { return initialized; }
    void InitializePurchasing();
    // Starts the purchase of `productId`; a product not in InAppIDs is refused with a logged line.
    void BuyProductID(std::string_view productId);
    // The store reports `productId` bought: its grant goes to the player's economy.
    void ProcessPurchase(std::string_view productId);

protected:
    void Awake() override;
    void Start() override;

private:
    bool initialized = false;
};

}  // namespace Brisvale::Scripts::AdsEvents
