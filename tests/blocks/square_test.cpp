// The cell: passability by block kind, neighbours across edges and borders, hits layer by layer, big
// blocks, the colour count for new pieces, piece creation in NONE cells and the drawing order.
#include "blocks/square.h"

#include <gtest/gtest.h>

#include "blocks/square_block_template.h"
#include "blocks/test_board.h"
#include "gui/boost_animation.h"
#include "items/item.h"
#include "platform/sprite_renderer.h"
#include "targets/animate_items.h"

namespace Brisvale::Tests {
namespace {

using Platform::Vector2;
using Scripts::Blocks::Square;
using Scripts::Blocks::SquareTypes;
using Scripts::Items::ItemsTypes;

TEST(SquareTest, PassabilityFollowsTheTopBlock) {
    struct Case {
        const char* token;
        SquareTypes type;
        bool goInto, goOut, obstacle, free, available, undestroyable, destroyableObstacle;
    };
    // A piece can enter a wire cell but not leave it, and that alone makes the cell an obstacle
    // that is not free. The "." cell counts as a destroyable obstacle even though it is not
    // available, while the undestroyable block does not.
    const Case cases[] = {
        {"o", SquareTypes::EmptySquare, true, true, false, true, true, false, false},
        {".", SquareTypes::NONE, false, false, true, false, false, false, true},
        {"S", SquareTypes::SolidBlock, false, false, true, false, true, false, true},
        {"W", SquareTypes::WireBlock, true, false, true, false, true, false, false},
        {"J", SquareTypes::JellyBlock, true, true, false, true, true, false, false},
        {"U", SquareTypes::UndestrBlock, false, false, true, false, false, true, false},
        {"SW", SquareTypes::WireBlock, true, false, true, false, true, false, false},
    };
    // Each list runs from the bottom layer to the top one. In "SW" the wire lies over the sugar,
    // so the cell must report the wire's type and passability.
    TestBoard::Legend legend{{"S", {SquareTypes::SolidBlock}},
                             {"W", {SquareTypes::WireBlock}},
                             {"J", {SquareTypes::JellyBlock}},
                             {"U", {SquareTypes::UndestrBlock}},
                             {"SW", {SquareTypes::SugarSquare, SquareTypes::WireBlock}}};
    std::string row;
    for (const Case& c : cases) {
        // The separator goes only between tokens. A leading space would make the board's Tokens
        // return an empty first token, which has no legend entry, and Describe would throw.
        if (!row.empty()) row += ' ';
        row += c.token;
    }
    TestBoard test({row}, legend);
    test.Build();
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.token);
        // The row was joined in the order of the cases, so column i holds case i.
        Square* cell = test.Cell(i, 0);
        EXPECT_EQ(cell->type, c.type);
        EXPECT_EQ(cell->CanGoInto(), c.goInto);
        EXPECT_EQ(cell->CanGoOut(), c.goOut);
        EXPECT_EQ(cell->IsObstacle(), c.obstacle);
        EXPECT_EQ(cell->IsFree(), c.free);
        EXPECT_EQ(cell->IsAvailable(), c.available);
        EXPECT_EQ(cell->IsUndestroyable(), c.undestroyable);
        EXPECT_EQ(cell->IsHaveDestroybleObstacle(), c.destroyableObstacle);
    }
}

TEST(SquareTest, NeighboursStopAtEdgesAndAtBordersBetweenOppositeFalls) {
    TestBoard test({"o o o", "o o o"});
    // Column 2 falls up: a border parts it from column 1 in both directions.
    for (int r = 0; r < 2; ++r) test.Desc(2, r).direction = Vector2::up();
    // The board's constructor made the top cell of each column its enter point. This column falls
    // up, so its enter point has to move to the bottom row, and that before Build turns the
    // descriptions into cells.
    test.Desc(2, 0).enterSquare = false;
    test.Desc(2, 1).enterSquare = true;
    test.Build();
    Square* corner = test.Cell(0, 0);
    struct Case {
        const char* name;
        Square* got;
        Square* expected;
    };
    // With true as the second argument, a lookup that finds no neighbour gives back the cell
    // itself instead of null. With false as the first, it ignores the border and reaches the cell
    // on the other side.
    const Case cases[] = {
        {"left at the edge", corner->GetNeighborLeft(), nullptr},
        {"left at the edge, safe", corner->GetNeighborLeft(true, true), corner},
        {"top at the edge, safe", corner->GetNeighborTop(true, true), corner},
        {"right", corner->GetNeighborRight(), test.Cell(1, 0)},
        {"bottom", corner->GetNeighborBottom(), test.Cell(0, 1)},
        {"below the field", test.Cell(0, 1)->GetNeighborBottom(), nullptr},
        {"across the border", test.Cell(1, 0)->GetNeighborRight(), nullptr},
        {"back across the border", test.Cell(2, 0)->GetNeighborLeft(), nullptr},
        {"across the border, restrictions ignored", test.Cell(1, 0)->GetNeighborRight(false),
         test.Cell(2, 0)},
        {"up column 2 to its successor", test.Cell(2, 1)->nextSquare.get(), test.Cell(2, 0)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
    // The left and lower neighbours remain: the field ends above this cell and the border closes
    // its right side.
    EXPECT_EQ(test.Cell(1, 0)->GetAllNeghborsCross().size(), 2u);
    // Column 2 falls up, so the cell before the upper one is the one beneath it.
    EXPECT_EQ(test.Cell(2, 0)->GetPreviousSquare(), test.Cell(2, 1));
    // Outlines on both sides of the border, and around the field's edge.
    auto outlines = [](Square* cell) {
        int count = 0;
        for (auto* child : cell->gameObject()->GetComponentsInChildren<Platform::SpriteRenderer>())
            if (child->gameObject()->name() == "Outline") ++count;
        return count;
    };
    EXPECT_EQ(outlines(test.Cell(1, 0)), 2);  // top edge and the border
    EXPECT_EQ(outlines(test.Cell(2, 0)), 3);  // top edge, right edge and the border
    // The left edge and the bottom edge; towards its upper and right neighbours the cell is open.
    EXPECT_EQ(outlines(test.Cell(0, 1)), 2);
}

TEST(SquareTest, HitsTakeOneLayerPerWindow) {
    struct Case {
        const char* name;
        std::vector<SquareTypes> layers;
        // The hits, and the time to wait after each before the next one.
        std::vector<float> pauses;
        // Holds one entry for each pause. The loop counts by the pauses, so a shorter list here
        // would be read past its end.
        std::vector<SquareTypes> typeAfterEach;
    };
    // Layers are listed bottom first and hits take them from the end. In the 0.2 s case the first
    // hit leaves one solid layer; the second comes 0.1 s later and must do nothing, or the cell
    // would already be an EmptySquare. The pauses of 0.3 s are long enough for the next hit to
    // count.
    const Case cases[] = {
        {"three solid layers in three passes",
         {SquareTypes::SolidBlock, SquareTypes::SolidBlock, SquareTypes::SolidBlock},
         {0.3f, 0.3f, 0.3f},
         {SquareTypes::SolidBlock, SquareTypes::SolidBlock, SquareTypes::EmptySquare}},
        {"two hits within 0.2 s",
         {SquareTypes::SolidBlock, SquareTypes::SolidBlock},
         {0.1f, 0.3f},
         {SquareTypes::SolidBlock, SquareTypes::SolidBlock}},
        {"jelly under sugar survives",
         {SquareTypes::JellyBlock, SquareTypes::SugarSquare},
         {0.3f, 0.3f},
         {SquareTypes::JellyBlock, SquareTypes::JellyBlock}},
        {"undestroyable", {SquareTypes::UndestrBlock}, {0.3f}, {SquareTypes::UndestrBlock}},
        {"a wire cage, then the sugar under it",
         {SquareTypes::SugarSquare, SquareTypes::WireBlock},
         {0.3f, 0.3f},
         {SquareTypes::SugarSquare, SquareTypes::EmptySquare}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard test({"o X"}, {{"X", c.layers}});
        test.Build();
        Square* cell = test.Cell(1, 0);
        for (std::size_t hit = 0; hit < c.pauses.size(); ++hit) {
            cell->DestroyBlock(false);
            // The type is compared before any time runs, so the layer must be gone as soon as
            // DestroyBlock returns.
            EXPECT_EQ(cell->type, c.typeAfterEach[hit]) << "after hit " << hit + 1;
            test.driver.RunSeconds(c.pauses[hit]);
        }
    }
}

TEST(SquareTest, ABigBlockIsOneBlockSharedByItsCells) {
    TestBoard test({"o o o", "o o o"});
    Scripts::Level::SquareTypeLayer big(SquareTypes::BigBlock);
    big.size = {2, 2};
    test.Desc(1, 0).blocks.push_back(big);
    // The other three cells get a copy of the layer that is marked as belonging to another square
    // and points to the owner at (1, 0). Without these copies only the owner's description would
    // mention the block.
    for (auto [c, r] : {std::pair(2, 0), std::pair(1, 1), std::pair(2, 1)}) {
        Scripts::Level::SquareTypeLayer part = big;
        part.anotherSquare = true;
        part.originalPos = {1, 0};
        test.Desc(c, r).blocks.push_back(part);
    }
    test.Build();
    Square* owner = test.Cell(1, 0);
    // Only the owner keeps the block in its subSquares; the other cells reach the same object
    // through GetSubSquare.
    ASSERT_EQ(owner->subSquares.size(), 1u);
    Square* block = owner->subSquares.front().get();
    EXPECT_EQ(block->sizeInSquares, (Platform::Vector2Int{2, 2}));
    for (auto [c, r] : {std::pair(1, 0), std::pair(2, 0), std::pair(1, 1), std::pair(2, 1)}) {
        EXPECT_EQ(test.Cell(c, r)->GetSubSquare(), block);
        EXPECT_EQ(test.Cell(c, r)->type, SquareTypes::BigBlock);
        EXPECT_FALSE(test.Cell(c, r)->IsFree());
    }
    EXPECT_TRUE(block->IsCleared());
    // The block sits over the middle of its four cells.
    const auto centre =
        (test.Cell(1, 0)->transform().position() + test.Cell(2, 1)->transform().position()) / 2;
    EXPECT_FLOAT_EQ(block->transform().position().x, centre.x);
    EXPECT_FLOAT_EQ(block->transform().position().y, centre.y);

    // The hit lands on a cell that does not own the block, and still the one block must go from
    // all four cells at once.
    test.Cell(2, 1)->DestroyBlock(false);
    for (auto [c, r] : {std::pair(1, 0), std::pair(2, 0), std::pair(1, 1), std::pair(2, 1)}) {
        EXPECT_EQ(test.Cell(c, r)->type, SquareTypes::EmptySquare);
        EXPECT_TRUE(test.Cell(c, r)->IsFree());
    }
    // The types change within the hit, but GetSubSquare is compared only after a frame has run. A
    // cell without blocks then returns itself, not null.
    test.driver.RunFrame();
    for (auto [c, r] : {std::pair(1, 0), std::pair(2, 0), std::pair(1, 1), std::pair(2, 1)})
        EXPECT_EQ(test.Cell(c, r)->GetSubSquare(), test.Cell(c, r)) << "no cell keeps the destroyed block";
}

TEST(SquareTest, TheLastBoomBoxLayerSetsOffItsBlast) {
    TestBoard test({"o B"}, {{"B", {SquareTypes::BoomBoxBlock, SquareTypes::BoomBoxBlock}}});
    test.Build();
    Square* cell = test.Cell(1, 0);
    // Searches the scene anew on each call, so it can be used before and after a hit.
    auto blasts = [] {
        return Platform::GameObject::FindObjectsOfType<Scripts::GUI::BoostAnimation>().size();
    };
    cell->DestroyBlock(false);
    EXPECT_EQ(cell->type, SquareTypes::BoomBoxBlock);
    EXPECT_EQ(blasts(), 0u);
    // Waits out the 0.2 s in which a second hit on the cell would be ignored.
    test.driver.RunSeconds(0.3f);
    cell->DestroyBlock(false);
    EXPECT_EQ(cell->type, SquareTypes::EmptySquare);
    // An assertion that ends the test, since front() on an empty list below would be undefined.
    ASSERT_EQ(blasts(), 1u);
    EXPECT_EQ(Platform::GameObject::FindObjectsOfType<Scripts::GUI::BoostAnimation>().front()->square.get(),
              cell);
}

TEST(SquareTest, SpreadJellyGoesUnderTheStackOnce) {
    TestBoard test({"o U ."}, {{"U", {SquareTypes::SugarSquare}}});
    test.Build();
    Square* sugar = test.Cell(1, 0);
    // The same call is made twice: the first puts jelly beneath the sugar, the second must change
    // nothing.
    sugar->SetType(SquareTypes::JellyBlock, 1, SquareTypes::NONE, 1);
    sugar->SetType(SquareTypes::JellyBlock, 1, SquareTypes::NONE, 1);
    // Sugar and one jelly. The EmptySquare at the start of the cell's description makes no entry
    // of its own, so a third entry would mean the jelly was added twice.
    ASSERT_EQ(sugar->subSquares.size(), 2u);
    EXPECT_EQ(sugar->subSquares.front()->type, SquareTypes::JellyBlock);
    EXPECT_EQ(sugar->type, SquareTypes::SugarSquare);
    // A NONE cell takes no jelly, so its stack stays empty.
    test.Cell(2, 0)->SetType(SquareTypes::JellyBlock, 1, SquareTypes::NONE, 1);
    EXPECT_TRUE(test.Cell(2, 0)->subSquares.empty());
    // On a plain cell nothing lies over the jelly, so it becomes the type of the cell, unlike
    // under the sugar.
    test.Cell(0, 0)->SetType(SquareTypes::JellyBlock, 1, SquareTypes::NONE, 1);
    EXPECT_EQ(test.Cell(0, 0)->type, SquareTypes::JellyBlock);
}

TEST(SquareTest, LayerTemplatesComeFromTheKindsTemplate) {
    TestBoard test({"o"});
    struct Case {
        SquareTypes type;
        int layer;
        std::vector<std::string> sprites;
    };
    // Layer -1 asks for every layer, and a valid index for that layer alone. An index past the
    // end, such as 7 with three layers, falls back to all of them. ThrivingBlock has a single
    // template, which comes back whatever the index.
    const Case cases[] = {
        {SquareTypes::SolidBlock, -1, {"block_solid_1", "block_solid_2", "block_solid_3"}},
        {SquareTypes::SolidBlock, 0, {"block_solid_1"}},
        {SquareTypes::SolidBlock, 7, {"block_solid_1", "block_solid_2", "block_solid_3"}},
        {SquareTypes::ThrivingBlock, -1, {"block_thriving"}},
        {SquareTypes::ThrivingBlock, 2, {"block_thriving"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> sprites;
        for (const auto* layer : Square::GetBlockTemplate(c.type, c.layer)) sprites.push_back(layer->sprite);
        EXPECT_EQ(sprites, c.sprites) << static_cast<int>(c.type) << " layer " << c.layer;
    }
    // Only the test's own copy of the folder loses the file. The lookup must then give an empty
    // list and an error, not a null entry.
    test.resources.Remove("Blocks/BiscuitBlock.json");
    Platform::LogCapture log;
    EXPECT_TRUE(Square::GetBlockTemplate(SquareTypes::BiscuitBlock, -1).empty());
    EXPECT_TRUE(log.ContainsError("Blocks/BiscuitBlock: the block template of BiscuitBlock is missing"));
}

TEST(SquareTest, MatchColourCountFollowsTheCellsAround) {
    struct Case {
        const char* name;
        std::vector<std::pair<Platform::Vector2Int, int>> pieces;  // around the cell at (2, 2)
        int expected;
    };
    // Rows grow downwards, so (2, 3) lies below the centre and (2, 1) above it. In the first case
    // the right neighbour sets the count to 1, the left one differs, and the cell beyond it adds
    // one, giving 2. One above and one to the left give 1, because a direct neighbour sets the
    // count and does not add.
    const Case cases[] = {
        {"right neighbour and two to the left, left neighbour another colour",
         {{{3, 2}, 1}, {{1, 2}, 0}, {{0, 2}, 1}},
         2},
        {"two below", {{{2, 3}, 1}, {{2, 4}, 1}}, 2},
        {"one above and one to the left", {{{2, 1}, 1}, {{1, 2}, 1}}, 1},
        {"nothing of the colour", {{{2, 1}, 0}, {{1, 2}, 3}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Five by five leaves two cells on every side of (2, 2), as far as the pieces of the cases
        // reach.
        TestBoard test(std::vector<std::string>(5, "o o o o o"));
        test.Build();
        // Place needs the finished cells, so the pieces can only be put down after Build.
        for (const auto& [cell, colour] : c.pieces) test.Place(cell.x, cell.y, colour);
        EXPECT_EQ(test.Cell(2, 2)->GetMatchColorAround(1), c.expected);
    }
}

TEST(SquareTest, APieceIsMadeInANoneCellOnlyWhenItsTemplateLetsPiecesIn) {
    {
        // This board and its engine end with the inner block, before the second board is made.
        TestBoard test({"o ."});
        test.Build();
        // The capture starts after Build, because the first fill logs pool errors of its own that
        // would be mistaken for this call's.
        Platform::LogCapture log;
        EXPECT_EQ(test.Cell(1, 0)->GenItem(false), nullptr);
        EXPECT_FALSE(log.ContainsError("in pool")) << "refused before the pool is asked";
    }
    TestBoard test({"o ."});
    // The template has to be replaced before Build, so that the cell is made with canMoveIn true.
    // GenItem returns null here as well, for want of a pool; only the log tells the two outcomes
    // apart.
    test.resources.Write("Blocks/NONE.json", R"({"version": 1, "order": 0, "canMoveIn": true})");
    test.Build();
    Platform::LogCapture log;
    EXPECT_EQ(test.Cell(1, 0)->GenItem(false), nullptr);
    EXPECT_TRUE(log.ContainsError("there is no NONE in pool ")) << "asked the pool, which this test has not";
}

TEST(SquareTest, APieceIsDrawnBehindABlockInFrontOfIt) {
    TestBoard test({"o W J"}, {{"W", {SquareTypes::WireBlock}}, {"J", {SquareTypes::JellyBlock}}});
    test.Build();
    auto pieceOrders = [&](int col) {
        Platform::GameObject* object = Platform::GameObject::Create("Item");
        auto* piece = object->AddComponent<Scripts::Items::ItemSimple>();
        // Two images one step apart show whether SetItem moves the piece as a whole: the gap of 1
        // must survive in both cells.
        for (int order : {5, 6}) {
            auto* image =
                Platform::GameObject::Create("Sprite", object)->AddComponent<Platform::SpriteRenderer>();
            image->sortingOrder = order;
            piece->SpriteRenderers.emplace_back(image);
        }
        test.Cell(col, 0)->SetItem(piece);
        return std::pair(piece->SpriteRenderers[0]->sortingOrder, piece->SpriteRenderers[1]->sortingOrder);
    };
    const int wire = test.Cell(1, 0)->GetSpriteRenderer()->sortingOrder;
    const int jelly = test.Cell(2, 0)->GetSpriteRenderer()->sortingOrder;
    // Behind the wire even the piece's higher image must stay below the block's order; over the
    // jelly even its lower image must lie above it.
    auto [wireLow, wireHigh] = pieceOrders(1);
    EXPECT_LT(wireHigh, wire);
    EXPECT_EQ(wireHigh - wireLow, 1);
    auto [jellyLow, jellyHigh] = pieceOrders(2);
    EXPECT_GT(jellyLow, jelly);
    EXPECT_EQ(jellyHigh - jellyLow, 1);
}

TEST(SquareTest, AHitBlockFliesOffAndHoldsFurtherHitsOfItsCellUntilItHasFlown) {
    TestBoard test({"o S"},
                   {{"S", {SquareTypes::SolidBlock, SquareTypes::SolidBlock, SquareTypes::SolidBlock}}});
    test.Build();
    // The controller's animateItems lists the blocks in flight. The board of the timed hits above
    // has no controller, and there a layer goes every 0.3 s.
    Scripts::Core::LevelManager& level = test.Controller();
    Square* cell = test.Cell(1, 0);
    cell->DestroyBlock(false);
    ASSERT_EQ(level.animateItems.size(), 1u);
    // The flight carries the hash of the cell it left, which ties it to that cell.
    EXPECT_EQ(level.animateItems.front()->linkObjectHash, cell->hashCode);
    EXPECT_EQ(cell->subSquares.size(), 2u);
    // By now the 0.2 s window has passed, so only the flight can be the reason why the next hit
    // takes nothing.
    test.driver.RunSeconds(0.3f);
    cell->DestroyBlock(false);
    EXPECT_EQ(cell->subSquares.size(), 2u) << "the cell's block is still in the air";
    // A flight takes 0.625 to 1.25 s.
    test.driver.RunSeconds(0.3f);
    // 0.6 s after the first hit, still short of the quickest flight of 0.625 s.
    EXPECT_EQ(level.animateItems.size(), 1u);
    test.driver.RunSeconds(0.7f);
    // At 1.3 s even the slowest flight of 1.25 s is over, so the list is empty and the next hit
    // takes a layer again, leaving one of three.
    EXPECT_TRUE(level.animateItems.empty());
    EXPECT_EQ(Platform::GameObject::Find("Icon"), nullptr);
    cell->DestroyBlock(false);
    EXPECT_EQ(cell->subSquares.size(), 1u);
}

}  // namespace
}  // namespace Brisvale::Tests
