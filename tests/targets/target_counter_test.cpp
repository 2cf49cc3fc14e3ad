// Target counters: the count that never goes below zero, score stars, and the reached tests.
#include "targets/target_counter.h"

#include <gtest/gtest.h>

#include "level/level_data.h"

namespace Brisvale::Scripts::TargetScripts::TargetSystem {
namespace {

// Builds target counters from hand-made kinds and checks their starting counts, how changes are
// applied and when they say they are reached. Kind makes the catalogue entry, Make wraps it in a
// counter together with a level and a level target, and the tests then drive changeCount or read
// the fields. The count-reached handler is set on the TargetCounter class, not on one counter, so
// the test that installs it also removes it.
std::shared_ptr<const TargetContainer> Kind(std::string name, SetCount setCount = SetCount::Manually,
                                            bool canSwitch = false) {
    auto kind = std::make_shared<TargetContainer>();
    kind->name = std::move(name);
    kind->setCount = setCount;
    kind->CanSwithSublevel = canSwitch;
    // StartsWithTheAmountEverywhere reads this value back as collectingAction, which shows that a
    // counter takes its action from the kind.
    kind->collectAction = CollectingTypes::Spread;
    return kind;
}

// The level is static, so it outlives the counters built from it; each call writes the same three
// thresholds again. Icons are passed in sprite order, which the panel image test relies on.
TargetCounter Make(std::shared_ptr<const TargetContainer> kind, int count, TargetObject object = {}) {
    static Level::LevelData level(1);
    level.star1 = 1000;
    level.star2 = 3000;
    level.star3 = 6000;
    std::vector<std::string> icons;
    for (const auto& sprite : object.sprites) icons.push_back(sprite.icon);
    return TargetCounter("Item", count, icons, -1, std::move(kind), false, object, level);
}

// CountReached has no object to write to, so the tally lives at file scope and a test must zero it
// before use.
int reached = 0;
void CountReached() {
    ++reached;
}

TEST(TargetCounterTest, StartsWithTheAmountEverywhere) {
    TargetCounter counter = Make(Kind("CollectItems"), 10);
    EXPECT_EQ(counter.count, 10);
    EXPECT_EQ(counter.Savecount, 10);
    EXPECT_EQ(counter.preCount, 10);
    EXPECT_EQ(counter.color, -1);
    EXPECT_EQ(counter.collectingAction, CollectingTypes::Spread);
    EXPECT_EQ(counter.targetTemplate, "Item");
    EXPECT_EQ(counter.GetTargetName(), "CollectItems");
    EXPECT_FALSE(counter.IsTargetStars());
}

// Traces 3 - 2 = 1 with no report, then 1 - 4, which is held at 0 and reported once. Raising the
// count to 2 afterwards reports nothing.
TEST(TargetCounterTest, ChangeCountClampsAtZeroAndReportsReachingIt) {
    TargetCounter::SetCountReachedHandler(CountReached);
    reached = 0;
    TargetCounter counter = Make(Kind("CollectItems"), 3);
    counter.changeCount(-2);
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(reached, 0);
    counter.changeCount(-4);
    EXPECT_EQ(counter.count, 0);
    EXPECT_EQ(counter.preCount, 0);
    EXPECT_EQ(reached, 1);
    counter.changeCount(2);
    EXPECT_EQ(counter.count, 2);
    EXPECT_EQ(reached, 1);
    // With the handler cleared, reaching zero again from 2 must work and leave the tally at 1. It
    // also keeps CountReached from being called by counters in later tests.
    TargetCounter::SetCountReachedHandler(nullptr);
    counter.changeCount(-2);
    EXPECT_EQ(reached, 1);
}

// For a "Stars" target the amount is a star number. With showScores it is swapped for that star's
// threshold, so 2 becomes 3000; without it the count stays 2.
TEST(TargetCounterTest, ScoreStarTargetCountsTheThresholdOfItsStar) {
    struct Case {
        int stars;
        bool showScores;
        int count;
    };
    for (const Case& c : {Case{1, true, 1000}, Case{2, true, 3000}, Case{3, true, 6000}, Case{2, false, 2}}) {
        TargetObject object;
        object.ShowTheScoreForStar = c.showScores;
        TargetCounter counter = Make(Kind("Stars"), c.stars, object);
        EXPECT_TRUE(counter.IsTargetStars());
        EXPECT_EQ(counter.showScores, c.showScores);
        EXPECT_EQ(counter.count, c.count);
        EXPECT_EQ(counter.Savecount, c.count);
        EXPECT_EQ(counter.GetCount(true), c.count);
    }
}

// The flag alone is not enough: the kind must be the star one, otherwise the amount 2 is kept as a
// plain count.
TEST(TargetCounterTest, ShowScoreOnAnotherKindIsIgnored) {
    TargetObject object;
    object.ShowTheScoreForStar = true;
    TargetCounter counter = Make(Kind("CollectItems"), 2, object);
    EXPECT_FALSE(counter.showScores);
    EXPECT_EQ(counter.count, 2);
}

TEST(TargetCounterTest, PanelImageIsTheMarkedSpriteElseTheFirst) {
    TargetObject object;
    object.sprites = {{"Item_1"}, {"Item_4", true}};
    TargetCounter marked = Make(Kind("CollectItems"), 2, object);
    EXPECT_EQ(marked.extraObject, "Item_4");
    EXPECT_EQ(marked.extraObjects, (std::vector<std::string>{"Item_1", "Item_4"}));
    // With no sprite marked, the choice falls back to the first in the list, and with no sprites
    // extraObject is empty.
    object.sprites[1].uiSprite = false;
    EXPECT_EQ(Make(Kind("CollectItems"), 2, object).extraObject, "Item_1");
    EXPECT_EQ(Make(Kind("CollectItems"), 2).extraObject, "");
}

TEST(TargetCounterTest, ReachedTests) {
    TargetCounter open = Make(Kind("CollectItems"), 1);
    EXPECT_FALSE(open.IsTotalTargetReached());
    EXPECT_FALSE(open.IsTargetReachedSublevel());
    open.changeCount(-1);
    EXPECT_TRUE(open.IsTotalTargetReached());
    EXPECT_TRUE(open.IsTargetReachedSublevel());

    // A kind that can switch sub-level passes the sub-level test with 1 still to go, while the
    // total test goes on failing until the count is 0.
    TargetCounter neverHolds = Make(Kind("Stars", SetCount::Manually, true), 1);
    EXPECT_FALSE(neverHolds.IsTotalTargetReached());
    EXPECT_TRUE(neverHolds.IsTargetReachedSublevel());

    // A count of 0 taken from the level is reached from the start, without a call to changeCount.
    TargetCounter fromLevel = Make(Kind("JellyBlock", SetCount::FromLevel), 0);
    EXPECT_TRUE(fromLevel.IsTotalTargetReached());
    EXPECT_EQ(fromLevel.GetCount(false), 0);
}

}  // namespace
}  // namespace Brisvale::Scripts::TargetScripts::TargetSystem
