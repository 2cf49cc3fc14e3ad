// Every picture the shipped levels, target lists, the target catalogue and the block descriptions name is
// in the atlas: a misspelt name would draw the placeholder and count nothing for its target.
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/sprite_atlas.h"

namespace Brisvale::Tests {
namespace {

using nlohmann::json;

// The members that hold sprite names, alone or in a list.
bool NamesSprites(std::string_view member) {
    return member == "sprite" || member == "sprites" || member == "uiSprite" || member == "extraObject" ||
           member == "defaultSprites";
}

void Collect(const json& value, std::set<std::string>& names, bool spriteMember = false) {
    if (value.is_string() && spriteMember) names.insert(value.get<std::string>());
    if (value.is_array())
        for (const json& entry : value) Collect(entry, names, spriteMember);
    if (value.is_object())
        for (const auto& [member, entry] : value.items()) Collect(entry, names, NamesSprites(member));
}

TEST(ResourceSprites, EveryNamedPictureIsInTheAtlas) {
    const std::filesystem::path resources = BRISVALE_RESOURCE_DIR;
    int files = 0;
    for (const char* folder : {"Levels", "Blocks"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(resources / folder)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            const json document = json::parse(in, nullptr, false);
            ASSERT_FALSE(document.is_discarded()) << entry.path();
            std::set<std::string> names;
            Collect(document, names);
            for (const std::string& name : names)
                EXPECT_NE(Platform::SpriteAtlas::Shared().Find(name), nullptr)
                    << entry.path().filename() << " names \"" << name << "\", which the atlas lacks";
            ++files;
        }
    }
    EXPECT_GT(files, 20) << "the shipped levels, the catalogue and the blocks";
}

// Level 12 brings cherries down: the level, its target and the catalogue agree on the picture.
TEST(ResourceSprites, TheIngredientsLevelCountsThePictureTheCatalogueOffers) {
    const std::filesystem::path levels = std::filesystem::path(BRISVALE_RESOURCE_DIR) / "Levels";
    std::ifstream levelFile(levels / "Level_12.json"), catalogueFile(levels / "TargetEditorScriptable.json");
    const json level = json::parse(levelFile, nullptr, false);
    const json catalogue = json::parse(catalogueFile, nullptr, false);
    ASSERT_TRUE(level.is_object() && catalogue.is_object());
    std::set<std::string> offered;
    for (const json& target : catalogue["targets"])
        if (target.value("name", "") == "Ingredients") Collect(target, offered);
    ASSERT_FALSE(offered.empty());
    for (const json& target : level["targets"])
        for (const json& sprite : target["sprites"])
            EXPECT_TRUE(offered.count(sprite.get<std::string>())) << sprite;
    for (const json& sub : level["subTargets"])
        EXPECT_TRUE(offered.count(sub["extraObject"].get<std::string>())) << sub;
}

}  // namespace
}  // namespace Brisvale::Tests
