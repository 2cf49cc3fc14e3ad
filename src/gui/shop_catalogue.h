// The shops' products as configured data: gem packs, packages, the advertisement-free product, boost
// products and the price of a life refill.
#pragma once

#include <string>
#include <vector>

#include "core/boost_type.h"

namespace Brisvale::Scripts::GUI {

struct GemProduct {
    int count = 0;
    float price = 0;  // in dollars
};

struct PackageProduct {
    int count_01 = 0;  // gems
    int count_02 = 0;  // boosts of every kind
    float price = 0;
};

// A boost shop entry.
struct BoostProduct {
    Core::BoostType boostType = Core::BoostType::None;
    int count = 0;      // boosts per purchase
    int GemPrices = 0;  // price in gems
    std::string name, description;
    int nameLocalizationReference = 0, descriptionLocalizationRefrence = 0;
};

struct ShopCatalogue {
    static constexpr const char* ResourcePath = "Scriptable/Shop";
    static constexpr int SupportedVersion = 1;

    std::vector<GemProduct> gemsProducts;
    std::vector<PackageProduct> packageProducts;
    float noadProductPrice = 0;
    int CostIfRefill = 0;  // gems for a full life refill
    std::vector<BoostProduct> boostProducts;

    // The record read once and kept; a record at fault is logged and gives an empty catalogue.
    static const ShopCatalogue& Get();
    static ShopCatalogue Load();

    // The boost shop entry of `type`; null when there is none.
    const BoostProduct* BoostProductOf(Core::BoostType type) const;
    // The catalogue price of store product `productNumber` (0-5 gem packs, 6-9 packages, 10 no
    // advertisements) as text, "0" for any other number.
    std::string PriceText(int productNumber) const;
};

}  // namespace Brisvale::Scripts::GUI
