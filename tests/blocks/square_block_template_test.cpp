// Block templates: every kind of the game has one, each reads as authored, faults name their JSON path,
// and each resources folder is read on its own.
#include "blocks/square_block_template.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "level/temp_resources.h"
#include "platform/debug_log.h"
#include "system/record_reader.h"

namespace Brisvale::Tests {
namespace {

using Scripts::Blocks::SquareBlockTemplate;
using Scripts::Blocks::SquareTypes;
using Scripts::System::RecordReader;

TEST(SquareBlockTemplateTest, EveryKindOfTheGameHasATemplate) {
    // Capturing begins before the first lookup, so a fault reported while any template is read
    // ends up in this log and fails the emptiness check after the loop.
    Platform::LogCapture log;
    // The loop covers the values from 0 up to BoomBoxBlock; a kind numbered above BoomBoxBlock
    // would not be checked here.
    for (int kind = 0; kind <= static_cast<int>(SquareTypes::BoomBoxBlock); ++kind) {
        const auto type = static_cast<SquareTypes>(kind);
        const SquareBlockTemplate* found = SquareBlockTemplate::Find(type);
        ASSERT_NE(found, nullptr) << kind;
        EXPECT_EQ(found->type, type);
        EXPECT_EQ(found->name, Scripts::Blocks::SquareTypeName(type));
        for (const auto& layer : found->layers) EXPECT_EQ(layer.type, type);
    }
    EXPECT_TRUE(log.Lines().empty());
    const auto* plain = SquareBlockTemplate::Find(SquareTypes::EmptySquare);
    EXPECT_TRUE(plain->canMoveIn && plain->canMoveOut && !plain->cannotBeDestroy && !plain->undestroyable);
    EXPECT_TRUE(SquareBlockTemplate::Find(SquareTypes::UndestrBlock)->undestroyable);
    const auto* boomBox = SquareBlockTemplate::Find(SquareTypes::BoomBoxBlock);
    ASSERT_TRUE(boomBox->layered);
    // The flag belongs to the first layer of the list, not to the final one: layers are listed
    // from the bottom up.
    EXPECT_TRUE(boomBox->layers.front().LastBlock);
    EXPECT_FALSE(boomBox->layers.back().LastBlock);
    // Jelly is drawn under every other block.
    for (const auto& entry : SquareBlockTemplate::OrderTable()) {
        // JellyBlock has to be left out because its order cannot be greater than itself; NONE and
        // EmptySquare are not held to the rule.
        if (entry.name == "NONE" || entry.name == "EmptySquare" || entry.name == "JellyBlock") continue;
        EXPECT_GT(entry.order, SquareBlockTemplate::Find(SquareTypes::JellyBlock)->order) << entry.name;
    }
}

TEST(SquareBlockTemplateTest, LayersStartFromTheirKindsValues) {
    // The name given to the reader only labels its faults here, since the JSON is handed to Read
    // directly.
    RecordReader reader("Blocks/Test.json");
    // Layer "a" names only its sprite, so it takes score 30, canMoveIn false and size 2 by 1 from
    // the members outside the list. Layer "b" replaces the score with 50 and canMoveIn with true.
    auto read = SquareBlockTemplate::Read(reader, nlohmann::json::parse(R"({
        "order": 4, "canMoveIn": false, "score": 30, "sizeInSquares": [2, 1],
        "layers": [{"sprite": "a"}, {"sprite": "b", "score": 50, "canMoveIn": true}]})"),
                                          "$");
    ASSERT_TRUE(read) << ::testing::PrintToString(reader.FormattedErrors());
    EXPECT_TRUE(read->layered);
    EXPECT_EQ(read->order, 4);
    ASSERT_EQ(read->layers.size(), 2u);
    EXPECT_EQ(read->layers[0].score, 30);
    EXPECT_FALSE(read->layers[0].canMoveIn);
    EXPECT_EQ(read->layers[0].sizeInSquares, (Platform::Vector2Int{2, 1}));
    EXPECT_EQ(read->layers[1].score, 50);
    EXPECT_TRUE(read->layers[1].canMoveIn);
    EXPECT_EQ(read->layers[1].sprite, "b");
}

TEST(SquareBlockTemplateTest, FaultsAreReportedWithTheirPath) {
    struct Case {
        const char* json;
        std::string fault;
    };
    // The same member can be right in one place and wrong in another: "order" is required at the
    // top, yet unknown inside a layer. Array faults carry the index, as in $.sizeInSquares[0] for
    // the 0 in [0, 2].
    const Case cases[] = {
        {R"({"canMoveIn": true})", "Blocks/Test.json: $: missing member \"order\""},
        {R"({"order": 1, "canMoveIn": "yes"})",
         "Blocks/Test.json: $.canMoveIn: expected a boolean, found a string"},
        {R"({"order": 1, "sizeInSquares": [0, 2]})",
         "Blocks/Test.json: $.sizeInSquares[0]: must be between 1 and 9"},
        {R"({"order": 1, "layers": []})",
         "Blocks/Test.json: $.layers: a layered kind needs at least one layer"},
        {R"({"order": 1, "layers": [{"sprite": "a", "order": 2}]})",
         "Blocks/Test.json: $.layers[0]: unknown member \"order\""},
        {R"({"order": 1, "canMoveInn": true})", "Blocks/Test.json: $: unknown member \"canMoveInn\""},
    };
    for (const Case& c : cases) {
        // Each case gets its own reader, so the faults searched below can only come from this
        // case's JSON.
        RecordReader reader("Blocks/Test.json");
        EXPECT_FALSE(SquareBlockTemplate::Read(reader, nlohmann::json::parse(c.json), "$")) << c.json;
        const auto faults = reader.FormattedErrors();
        // The expected fault is looked for among all those reported, so a case may give further
        // ones, but its text must match in full, path included.
        EXPECT_NE(std::find(faults.begin(), faults.end(), c.fault), faults.end())
            << c.json << " gave " << ::testing::PrintToString(faults);
    }
}

TEST(SquareBlockTemplateTest, EachResourcesFolderIsReadOnItsOwn) {
    // The game's layered template is looked up before the folder changes. If it were handed out
    // again for the temporary folder, the checks on the flat template below would fail.
    const SquareBlockTemplate* game = SquareBlockTemplate::Find(SquareTypes::SolidBlock);
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->layered);
    {
        // This folder is in force until the end of the inner block; the lookup after the block
        // must find the game's template again.
        TempResources resources;
        resources.Write("Blocks/SolidBlock.json",
                        R"({"version": 1, "order": 3, "sprite": "flat", "score": 7})");
        const SquareBlockTemplate* own = SquareBlockTemplate::Find(SquareTypes::SolidBlock);
        ASSERT_NE(own, nullptr);
        EXPECT_FALSE(own->layered);
        EXPECT_EQ(own->score, 7);
        Platform::LogCapture log;
        // The lookup is repeated on purpose: both calls return null, but only the first may add a
        // line to the log.
        EXPECT_EQ(SquareBlockTemplate::Find(SquareTypes::WireBlock), nullptr);
        EXPECT_EQ(SquareBlockTemplate::Find(SquareTypes::WireBlock), nullptr);
        EXPECT_EQ(log.Lines().size(), 1u) << "a missing template is reported once";
        EXPECT_TRUE(log.ContainsError("Blocks/WireBlock: the block template of WireBlock is missing"));
        // A version above the supported one makes the whole file refused, so JellyBlock ends up
        // without a template although its file exists.
        resources.Write("Blocks/JellyBlock.json", R"({"version": 2, "order": 1})");
        EXPECT_EQ(SquareBlockTemplate::Find(SquareTypes::JellyBlock), nullptr);
        EXPECT_TRUE(log.ContainsError("$.version: version 2 is newer than the supported version 1"));
        // SolidBlock is the one entry: WireBlock has no file here and the JellyBlock file was
        // refused.
        EXPECT_EQ(SquareBlockTemplate::OrderTable().size(), 1u) << "only the kinds that have a template";
        EXPECT_TRUE(log.ContainsError("is missing"));
        // A value outside the known kinds is reported and gives null, so callers have to check the
        // result.
        EXPECT_EQ(SquareBlockTemplate::Find(static_cast<SquareTypes>(40)), nullptr);
        EXPECT_TRUE(log.ContainsError("40 is no block kind"));
    }
    EXPECT_TRUE(SquareBlockTemplate::Find(SquareTypes::SolidBlock)->layered);
}

}  // namespace
}  // namespace Brisvale::Tests
