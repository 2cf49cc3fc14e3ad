// The window controller's shop buttons: the gem shop's packs and the life shop's refill.
#include <charconv>
#include <string>

#include "ads/store_in_apps_integration.h"
#include "core/init_script.h"
#include "gui/animation_event_manager.h"
#include "gui/boost_shop.h"
#include "gui/menu_reference.h"
#include "gui/shop_catalogue.h"
#include "gui/sound_base.h"
#include "platform/debug_log.h"
#include "platform/game_object.h"

namespace Brisvale::Scripts::GUI {

using Core::InitScript;

namespace {

// Each button handler plays the click first, then tests what it needs, and either opens another
// window or trades something. A life refill is paid at once from the gem balance, while a pack is
// handed to the store by product id. What a pack should bring is left in InitScript's static
// waited fields before the store is asked.
constexpr int GemPacks = 6;
constexpr int LastPack = 10;

void Click() {
    SoundBase::Play("click");
}

void OpenGemsShop() {
    if (MenuReference::THIS) MenuReference::THIS->OpenWindow(MenuReference::THIS->GemsShop, "GemsShop");
}

// "Pack7" -> 7; 0 for any other name.
int PackNumber(std::string_view pack) {
    constexpr std::string_view prefix = "Pack";
    if (!pack.starts_with(prefix)) return 0;
    int number = 0;
    const auto [end, error] = std::from_chars(pack.data() + prefix.size(), pack.data() + pack.size(), number);
    // The whole rest of the name must be a number from 1 to 10: "Pack7x" leaves a character over,
    // and "Pack0" and "Pack11" are out of range, so each gives 0.
    return error == std::errc() && end == pack.data() + pack.size() && number >= 1 && number <= LastPack
               ? number
               : 0;
}

}  // namespace

void AnimationEventManager::BuyGems() {
    Click();
    OpenGemsShop();
}

void AnimationEventManager::BuyLifeShop() {
    Click();
    // With a cap of 5, 4 lives open the shop; at 5 the tap just clicks.
    if (InitScript::Instance && InitScript::lifes() < InitScript::Instance->CapOfLife && MenuReference::THIS)
        MenuReference::THIS->OpenWindow(MenuReference::THIS->LiveShop, "LiveShop");
}

void AnimationEventManager::BuyLife(Platform::GameObject& button) {
    Click();
    InitScript* economy = InitScript::Instance.get();
    const std::optional<int> price = BoostShop::NumberShown(button, "Price");
    if (!economy || !price) {
        Platform::Debug::LogError("AnimationEventManager: the button " + button.name() + " shows no price");
        return;
    }
    if (InitScript::Gems < *price) {
        OpenGemsShop();
        return;
    }
    // Lives are refilled only after SpendGems reports success; a refused payment leaves the window
    // open.
    if (!economy->SpendGems(*price)) return;
    economy->RestoreLifes();
    CloseMenu();
}

void AnimationEventManager::Buy(std::string_view pack) {
    Click();
    AdsEvents::StoreInAppsIntegration* store = AdsEvents::StoreInAppsIntegration::Instance.get();
    const ShopCatalogue& catalogue = ShopCatalogue::Get();
    const int number = PackNumber(pack);
    std::size_t product = 0;
    // A pack from 1 to 6 with no catalogue entry fails this test and the package test too, and so
    // ends in the error branch.
    if (number >= 1 && number <= GemPacks &&
        static_cast<std::size_t>(number) <= catalogue.gemsProducts.size()) {
        InitScript::waitedPurchaseGems = catalogue.gemsProducts[static_cast<std::size_t>(number - 1)].count;
        product = static_cast<std::size_t>(number - 1);
    } else if (number > GemPacks &&
               static_cast<std::size_t>(number - GemPacks) <= catalogue.packageProducts.size()) {
        // Packages are numbered after the six gem packs: Pack7 reads package 7 - 6 - 1 = 0, while
        // its store index is 7 - 1 = 6.
        const PackageProduct& package =
            catalogue.packageProducts[static_cast<std::size_t>(number - GemPacks - 1)];
        InitScript::waitedPurchaseGems = package.count_01;
        InitScript::waitedPurchaseBooster = package.count_02;
        product = static_cast<std::size_t>(number - 1);
    } else if (pack == "No_AD") {
        // The no-ads product is taken from the end of InAppIDs, so it has to stay the last entry
        // there.
        product = AdsEvents::StoreInAppsIntegration::InAppIDs.size() - 1;
    } else {
        Platform::Debug::LogError("AnimationEventManager: no gem shop pack is named " + std::string(pack));
        return;
    }
    if (!store) {
        Platform::Debug::LogError("AnimationEventManager: no store to buy " + std::string(pack) + " from");
        return;
    }
    store->BuyProductID(AdsEvents::StoreInAppsIntegration::InAppIDs[product]);
}

}  // namespace Brisvale::Scripts::GUI
