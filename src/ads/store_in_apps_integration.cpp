// The store wrapper and its local stand-in store.
#include "ads/store_in_apps_integration.h"

#include <algorithm>

#include "core/init_script.h"
#include "platform/debug_log.h"

namespace Brisvale::Scripts::AdsEvents {

using Platform::Debug;

namespace {

// Turns a product id into a grant for the player's economy. BuyProductID requires that Start has
// run the initialization and that the id is known, then goes straight on to ProcessPurchase. That
// method looks the id up again, because it is public and can be called on its own, and does
// nothing without an economy.
constexpr int FirstPackage = 6;
constexpr int NoAd = 10;

int IndexOf(std::string_view productId) {
    const auto& ids = StoreInAppsIntegration::InAppIDs;
    const auto found = std::find(ids.begin(), ids.end(), productId);
    return found == ids.end() ? -1 : static_cast<int>(found - ids.begin());
}

}  // namespace

void StoreInAppsIntegration::Awake() {
    Instance = this;
}

void StoreInAppsIntegration::Start() {
    InitializePurchasing();
}

void StoreInAppsIntegration::InitializePurchasing() {
    initialized = true;
}

void StoreInAppsIntegration::BuyProductID(std::string_view productId) {
    if (!initialized) {
        Debug::Log("BuyProductID FAIL. Not initialized.");
        return;
    }
    if (IndexOf(productId) < 0) {
        Debug::Log("BuyProductID: the product " + std::string(productId) + " is not sold here");
        return;
    }
    Debug::Log("StoreInAppsIntegration: no store on this machine; the stand-in confirms " +
               std::string(productId));
    ProcessPurchase(productId);
}

void StoreInAppsIntegration::ProcessPurchase(std::string_view productId) {
    const int index = IndexOf(productId);
    Core::InitScript* economy = Core::InitScript::Instance.get();
    if (index < 0 || !economy) return;
    // The kind follows from the position in InAppIDs, so reordering that array changes what is
    // granted: index 3 gives G, 6 to 9 give P and 10 gives A.
    const char* kind = index < FirstPackage ? "G" : index < NoAd ? "P" : "A";
    economy->PurchaseSucceded(kind, productId, index);
}

}  // namespace Brisvale::Scripts::AdsEvents
