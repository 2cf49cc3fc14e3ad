// The shops' products read from their stored record.
#include "gui/shop_catalogue.h"

#include <cstdio>
#include <optional>

#include <nlohmann/json.hpp>

#include "system/record_object.h"

namespace Brisvale::Scripts::GUI {

using System::Need;
using System::RecordObject;

namespace {

// Upper limit given to the record reader for counts, gem prices and the refill cost.
constexpr int MaxCount = 1000000;
// Product numbers are split by range: 0 to 5 are gem products, 6 to 9 packages, and 10 the no-ad
// product. PriceText depends on these bounds.
constexpr int FirstPackageProduct = 6;
constexpr int NoAdProduct = 10;

// Calls `each` for every valid object of the list under `key`. A missing list adds nothing, and an
// invalid entry is skipped while the rest are still read. RejectUnknown comes last, after the
// callback has read the fields it knows.
template <typename Each>
void ForEachObject(RecordObject& root, std::string_view key, Each&& each) {
    const nlohmann::json* list = root.Array(key, Need::Required);
    if (!list) return;
    for (std::size_t i = 0; i < list->size(); ++i) {
        RecordObject entry =
            root.Reader().Object((*list)[i], System::RecordReader::Element(root.PathOf(key), i));
        if (!entry.Valid()) continue;
        each(entry);
        entry.RejectUnknown();
    }
}

// Two decimals and no currency sign: 4.9 becomes "4.90".
std::string PriceAsText(float price) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(price));
    return text;
}

}  // namespace

// The record is loaded on the first call and kept for the rest of the run, so references and
// pointers into the catalogue stay valid and later changes to the record aren't seen.
const ShopCatalogue& ShopCatalogue::Get() {
    static const ShopCatalogue catalogue = Load();
    return catalogue;
}

// Every field has a fallback, 0 or an empty text, so a value that can't be read doesn't stop the
// loading of the others.
ShopCatalogue ShopCatalogue::Load() {
    ShopCatalogue catalogue;
    RecordObject::ReadResource(ResourcePath, SupportedVersion, [&](RecordObject& root) {
        catalogue.CostIfRefill = root.Int("CostIfRefill", Need::Required, {0, MaxCount}).value_or(0);
        catalogue.noadProductPrice = root.Float("noadProductPrice", Need::Required).value_or(0);
        // The order in the record matters: a gem product's index in this list is its product
        // number in PriceText.
        ForEachObject(root, "gemsProducts", [&](RecordObject& entry) {
            catalogue.gemsProducts.push_back({entry.Int("count", Need::Required, {0, MaxCount}).value_or(0),
                                              entry.Float("price", Need::Required).value_or(0)});
        });
        // Packages are numbered by position as well, starting at FirstPackageProduct.
        ForEachObject(root, "packageProducts", [&](RecordObject& entry) {
            catalogue.packageProducts.push_back(
                {entry.Int("count_01", Need::Required, {0, MaxCount}).value_or(0),
                 entry.Int("count_02", Need::Required, {0, MaxCount}).value_or(0),
                 entry.Float("price", Need::Required).value_or(0)});
        });
        ForEachObject(root, "boostProducts", [&](RecordObject& entry) {
            BoostProduct product;
            // Kept as an optional because the last step needs to know whether the kind was read;
            // the fallback None alone wouldn't tell.
            auto type = entry.Enum("boostType", Need::Required, &Core::ParseBoostType, "boost kind");
            product.boostType = type.value_or(Core::BoostType::None);
            product.count = entry.Int("count", Need::Required, {1, MaxCount}).value_or(0);
            product.GemPrices = entry.Int("GemPrices", Need::Required, {0, MaxCount}).value_or(0);
            product.name = entry.String("name", Need::Required).value_or("");
            product.description = entry.String("description", Need::Required).value_or("");
            product.nameLocalizationReference = entry.Int("nameLocalizationReference").value_or(0);
            product.descriptionLocalizationRefrence =
                entry.Int("descriptionLocalizationRefrence").value_or(0);
            // A product without a readable kind is left out, since BoostProductOf finds products
            // by kind.
            if (type) catalogue.boostProducts.push_back(std::move(product));
        });
    });
    return catalogue;
}

// The first product of a kind wins if the record lists it twice. The result points into the
// catalogue's own list and is null when the kind isn't sold.
const BoostProduct* ShopCatalogue::BoostProductOf(Core::BoostType type) const {
    for (const BoostProduct& product : boostProducts)
        if (product.boostType == type) return &product;
    return nullptr;
}

// Number 2 gives the third gem product, 7 the second package (7 - 6 = 1), and 10 the no-ad price.
// A number with no product behind it, such as a negative one, gives "0".
std::string ShopCatalogue::PriceText(int productNumber) const {
    const int packages = static_cast<int>(packageProducts.size());
    // The upper bound keeps the ranges apart: a seventh gem product would have number 6, which
    // belongs to the first package.
    if (productNumber >= 0 && productNumber < static_cast<int>(gemsProducts.size()) &&
        productNumber < FirstPackageProduct)
        return PriceAsText(gemsProducts[static_cast<std::size_t>(productNumber)].price);
    if (productNumber >= FirstPackageProduct && productNumber - FirstPackageProduct < packages &&
        productNumber < NoAdProduct)
        return PriceAsText(
            packageProducts[static_cast<std::size_t>(productNumber - FirstPackageProduct)].price);
    if (productNumber == NoAdProduct) return PriceAsText(noadProductPrice);
    return "0";
}

}  // namespace Brisvale::Scripts::GUI
