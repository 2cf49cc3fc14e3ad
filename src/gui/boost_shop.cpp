// The boost shop window.
#include "gui/boost_shop.h"

#include <charconv>
#include <cstdio>
#include <string>

#include "core/init_script.h"
#include "gui/menu_reference.h"
#include "gui/sound_base.h"
#include "localization/localization_manager.h"
#include "platform/debug_log.h"
#include "platform/game_object.h"
#include "platform/text.h"

namespace Brisvale::Scripts::GUI {

using Core::InitScript;
using Localization::LocalizationManager;

namespace {

// The buy button's labels are both display and data: SetBoost writes the count and price into
// them, and BuyBoost reads them back through NumberShown as the amounts to trade. SetBoost has to
// come first, since it also stores the boost kind and the callback that BuyBoost uses. A missing
// label is skipped when writing but stops the purchase when reading.
Platform::Text* LabelOf(Platform::GameObject& button, std::string_view name) {
    Platform::Transform* child = button.transform().Find(name);
    return child ? child->GetComponent<Platform::Text>() : nullptr;
}

std::string CountText(int count) {
    char text[16];
    std::snprintf(text, sizeof text, "x%d", count);
    return text;
}

}  // namespace

std::optional<int> BoostShop::NumberShown(Platform::GameObject& button, std::string_view name) {
    const Platform::Text* label = LabelOf(button, name);
    if (!label) return std::nullopt;
    std::string_view text = label->text;
    if (!text.empty() && text.front() == 'x') text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use up the whole text: "x3" gives 3 and "120" gives 120, but "3 left", "x-2"
    // and an empty label give nothing.
    if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

void BoostShop::SetBoost(const BoostProduct& shown, std::function<void()> afterPurchase) {
    product = shown;
    boostType = shown.boostType;
    callback = std::move(afterPurchase);
    if (nameText) nameText->text = LocalizationManager::GetText(shown.nameLocalizationReference, shown.name);
    if (descriptionText)
        descriptionText->text =
            LocalizationManager::GetText(shown.descriptionLocalizationRefrence, shown.description);
    if (buyButton) {
        if (Platform::Text* count = LabelOf(*buyButton, "Count")) count->text = CountText(shown.count);
        if (Platform::Text* price = LabelOf(*buyButton, "Price"))
            price->text = std::to_string(shown.GemPrices);
    }
    gameObject()->SetActive(true);
}

void BoostShop::BuyBoost(Platform::GameObject& button) {
    SoundBase::Play("click");
    const std::optional<int> count = NumberShown(button, "Count");
    const std::optional<int> price = NumberShown(button, "Price");
    InitScript* economy = InitScript::Instance.get();
    if (!count || !price || !economy) {
        Platform::Debug::LogError("BoostShop: the button " + button.name() +
                                  " shows no count and price to buy");
        return;
    }
    // With too few gems the method leaves before the window is hidden or the callback taken, so
    // the same offer can be pressed again later.
    if (InitScript::Gems < *price) {
        if (MenuReference::THIS) MenuReference::THIS->OpenWindow(MenuReference::THIS->GemsShop, "GemsShop");
        return;
    }
    if (!economy->SpendGems(*price)) return;
    economy->BuyBoost(boostType, *price, *count);
    gameObject()->SetActive(false);
    // The window is hidden and the callback moved to a local before the call, because the call may
    // lead back into SetBoost. That assigns callback and shows the window, and neither may be
    // undone or disturbed by this purchase.
    if (auto after = std::move(callback)) after();
}

}  // namespace Brisvale::Scripts::GUI
