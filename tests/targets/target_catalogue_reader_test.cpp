// The target catalogue: the stored one holds every kind levels name, and faults in one are reported.
#include "targets/target_catalogue_reader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "blocks/square_types.h"
#include "targets/target.h"

namespace Brisvale::Scripts::TargetScripts::TargetSystem {
namespace {

using nlohmann::json;
using System::RecordReader;

// Loads the stored catalogue and looks entries up by kind name, then feeds the reader a small
// broken document and compares the faults it gathers. Both routes go through
// TargetCatalogueReader: LoadResource for the stored data, and Read for JSON already parsed, with
// a RecordReader collecting the errors. IndexOf gives the position of a kind in targets, so a
// result of 0 or more means that the kind is present.
TEST(TargetCatalogueReaderTest, StoredCatalogueHoldsEveryTargetLogicKind) {
    auto catalogue = TargetCatalogueReader::LoadResource();
    ASSERT_TRUE(catalogue);
    for (auto kind : Target::KindNames()) EXPECT_GE(catalogue->IndexOf(kind), 0) << kind;
    auto stars = catalogue->targets[catalogue->IndexOf("Stars")];
    EXPECT_TRUE(stars->CanSwithSublevel);
    EXPECT_EQ(stars->GetDescription(), stars->localization.description.text);
    EXPECT_FALSE(stars->GetFailedDescription().empty());
    auto jelly = catalogue->targets[catalogue->IndexOf("JellyBlock")];
    EXPECT_EQ(jelly->collectAction, CollectingTypes::Spread);
    EXPECT_EQ(jelly->setCount, SetCount::FromLevel);
    // Cell kinds are matched to their blocks through their template, named like the block kind.
    for (const auto& entry : catalogue->targets)
        if (entry->setCount == SetCount::FromLevel) {
            // This one is an assertion because the next line calls front(), which is undefined on
            // an empty vector.
            ASSERT_FALSE(entry->templates.empty()) << entry->name;
            EXPECT_TRUE(Blocks::ParseSquareType(entry->templates.front())) << entry->name;
        }
}

// Read goes on after a fault, so a single call reports on three bad entries. Faults come in the
// order the reader checks members, not the order they are written: in targets[2] collectAction
// stands before failed but is reported after it. The second "Stars" is the one blamed for the
// duplicate.
TEST(TargetCatalogueReaderTest, FaultsOfACatalogue) {
    json document = json::parse(R"({"version": 1, "targets": [
        {"name": "Stars", "collectAction": "Destroy", "setCount": "Manually", "description": {"text": "Win", "index": 3}},
        {"name": "Stars", "collectAction": "Destroy", "setCount": "Manually"},
        {"name": "", "collectAction": "Vanish", "setCount": "Manually", "failed": {"index": -1}},
        {"collectAction": "Destroy", "templates": "Item", "colour": 1}
    ]})");
    RecordReader reader("TargetEditorScriptable.json");
    EXPECT_FALSE(TargetCatalogueReader::Read(document, reader));
    std::vector<std::string> faults;
    for (const auto& error : reader.Errors()) faults.push_back(error.path + ": " + error.message);
    // Comparing the whole list makes an extra, missing or reordered fault fail the test, and shows
    // that targets[0] raises none.
    EXPECT_EQ(faults, (std::vector<std::string>{
                          "$.targets[1].name: target \"Stars\" is listed twice",
                          "$.targets[2].name: must not be empty",
                          "$.targets[2].failed: missing member \"text\"",
                          "$.targets[2].failed.index: must be at least 0",
                          "$.targets[2].collectAction: unknown collect action \"Vanish\"",
                          "$.targets[3]: missing member \"name\"",
                          "$.targets[3]: missing member \"setCount\"",
                          "$.targets[3].templates: expected an array, found a string",
                          "$.targets[3]: unknown member \"colour\"",
                      }));
}

}  // namespace
}  // namespace Brisvale::Scripts::TargetScripts::TargetSystem
