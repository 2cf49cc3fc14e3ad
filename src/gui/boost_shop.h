// The boost shop window: one boost product with its name, description, count and gem price, bought with
// gems (the gem shop opens instead when they are too few).
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "gui/shop_catalogue.h"
#include "platform/component.h"
#include "platform/platform_types.h"
#include "platform/ref.h"

namespace Brisvale::Scripts::GUI {

class BoostShop : public Platform::Component {
public:
    Core::BoostType boostType = Core::BoostType::None;
    BoostProduct product;
    std::function<void()> callback;  // after a purchase

    // Labels, each optional: the product's name and description; the buy button holds "Count" and
    // "Price" labels of its own.
    Platform::Ref<Platform::Text> nameText;
    Platform::Ref<Platform::Text> descriptionText;
    Platform::Ref<Platform::GameObject> buyButton;

    // Shows the window for `shown`.
    void SetBoost(const BoostProduct& shown, std::function<void()> afterPurchase);
    // Buys the count and price the pressed button shows.
    void BuyBoost(Platform::GameObject& button);

    // The whole number the label `name` under `button` shows, without a leading "x"; nothing when
    // there is no such label or it holds no number.
    static std::optional<int> NumberShown(Platform::GameObject& button, std::string_view name);
};

}  // namespace Brisvale::Scripts::GUI
