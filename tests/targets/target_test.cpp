// Target logic kinds: made by name, and what each sets up when the level's targets are initialised.
#include "targets/target.h"

#include <gtest/gtest.h>

#include "level/level_data.h"
#include "targets/ingredients.h"
#include "targets/sub_target_container.h"

namespace Brisvale::Scripts::TargetScripts {
namespace {

using Blocks::SquareTypes;
using TargetSystem::SubTargetContainer;
using enum Blocks::SquareTypes;

// Creates target kinds by name and checks what InitTarget works out from a level. A test makes the
// kind, hands it sub-targets, then calls InitTarget, which reads both; the collecting kinds sum
// the counts they were given, while the block kinds count cells in the level's fields. The last
// test covers the sub-target container by itself.
TEST(TargetTest, KindsAreMadeByName) {
    for (const char* name :
         {"CollectItems", "Ingredients", "JellyBlock", "SolidBlock", "Stars", "SugarSquare"}) {
        EXPECT_TRUE(Target::IsKind(name)) << name;
        EXPECT_TRUE(Target::Create(name)) << name;
    }
    // Names must match exactly: a lower-case first letter or a namespace in front is refused, and
    // Create then gives a null result.
    for (const char* name : {"", "WireBlock", "stars", "Brisvale.Scripts.TargetScripts.Stars"}) {
        EXPECT_FALSE(Target::IsKind(name)) << name;
        EXPECT_FALSE(Target::Create(name)) << name;
    }
    // Six is the length of the accepted list above, so a new kind fails here until it is added to
    // both.
    EXPECT_EQ(Target::KindNames().size(), 6u);
}

std::vector<std::shared_ptr<SubTargetContainer>> SubTargets(std::initializer_list<int> counts) {
    std::vector<std::shared_ptr<SubTargetContainer>> subTargets;
    for (int count : counts) subTargets.push_back(std::make_shared<SubTargetContainer>("Item", count, ""));
    return subTargets;
}

// Amounts are sums over the sub-targets: 5 + 7 = 12 for the first kind and 2 + 1 = 3 for the
// second, which also sets destAmount to 3.
TEST(TargetTest, CollectingKindsSumTheirSubTargets) {
    Level::LevelData level(1);
    level.AddNewField();
    level.AddNewField();
    auto collect = Target::Create("CollectItems");
    collect->subTargetContainers = SubTargets({5, 7});
    collect->InitTarget(level);
    EXPECT_EQ(collect->amount, 12);
    EXPECT_FALSE(collect->IsTotalTargetReached());

    auto ingredients = Target::Create("Ingredients");
    ingredients->subTargetContainers = SubTargets({2, 1});
    ingredients->InitTarget(level);
    EXPECT_EQ(ingredients->amount, 3);
    EXPECT_EQ(ingredients->destAmount, 3);
    // The static_cast is unchecked and relies on the kind having been created as "Ingredients"
    // above.
    EXPECT_EQ(static_cast<Ingredients&>(*ingredients).fulledCountPerLevel.size(), 2u);
}

Level::SquareBlocks Cell(SquareTypes block, std::vector<SquareTypes> layers) {
    Level::SquareBlocks cell;
    cell.block = block;
    for (SquareTypes layer : layers) cell.blocks.emplace_back(layer);
    return cell;
}

// Solid gives 3: two cells in the first field and one in the second. Two solid layers in a cell
// count once, and the cell that has SolidBlock only as its block, with no layers, adds nothing.
// Jelly gives 2, as the one lying under a solid layer counts too.
TEST(TargetTest, BlockKindsCountTheCellsOfEveryField) {
    Level::LevelData level(1);
    level.AddNewField()->levelSquares = {Cell(EmptySquare, {EmptySquare, SolidBlock}), Cell(SolidBlock, {}),
                                         Cell(EmptySquare, {EmptySquare, JellyBlock, SolidBlock})};
    level.AddNewField()->levelSquares = {Cell(EmptySquare, {EmptySquare, SolidBlock, SolidBlock}),
                                         Cell(EmptySquare, {EmptySquare, JellyBlock})};
    auto solid = Target::Create("SolidBlock");
    solid->subTargetContainers = SubTargets({0, 9});
    solid->InitTarget(level);
    EXPECT_EQ(solid->subTargetContainers[0]->count, 3);
    // The sub-target that came with 9 keeps it; only the one that came with 0 was filled from the
    // level.
    EXPECT_EQ(solid->subTargetContainers[1]->count, 9);

    auto jelly = Target::Create("JellyBlock");
    jelly->subTargetContainers = SubTargets({0});
    jelly->InitTarget(level);
    EXPECT_EQ(jelly->subTargetContainers[0]->count, 2);
    EXPECT_EQ(jelly->description, "Spread the jelly everywhere");
}

// Taking 6 from 4 stops at 0 in both count and preCount, so adding 3 gives 3 and not 1.
TEST(TargetTest, SubTargetCountNeverGoesBelowZero) {
    SubTargetContainer sub("Item", 4, "Item_2");
    EXPECT_EQ(sub.preCount, 4);
    sub.changeCount(-6);
    EXPECT_EQ(sub.GetCount(), 0);
    EXPECT_EQ(sub.preCount, 0);
    // Savecount is set to 8 so that the copy's 0 shows it is not carried over, unlike count,
    // preCount and extraObject.
    sub.Savecount = 8;
    sub.changeCount(3);
    auto copy = sub.DeepCopy();
    EXPECT_EQ(copy->count, 3);
    EXPECT_EQ(copy->preCount, 3);
    EXPECT_EQ(copy->Savecount, 0);
    EXPECT_EQ(copy->extraObject, "Item_2");
}

}  // namespace
}  // namespace Brisvale::Scripts::TargetScripts
