// The player's economy: the first launch, balances that never go below zero and are reported, values
// out of range in the save, store purchases and the rewards of watched videos.
#include "core/init_script.h"

#include <cmath>
#include <limits>

#include "ads/rewarded_ads.h"
#include "core/crossscene_data.h"
#include "core/economy_fixture.h"
#include "core/preference_keys.h"
#include "platform/debug_log.h"

namespace Brisvale::Tests {
namespace {

using Platform::PlayerPrefs;
using Scripts::Core::BoostType;
using Scripts::Core::RewardsType;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class InitScriptTest : public EconomyFixture {};

// Spends 15 of the 20 gems and one of the five lives, then starts again: 5 gems and 4 lives show
// that the gifts were not handed out a second time.
TEST_F(InitScriptTest, TheFirstLaunchGivesFiveLivesTwentyGemsAndSoundOnceOnly) {
    InitScript& economy = Start();
    EXPECT_EQ(InitScript::lifes(), 5);
    EXPECT_EQ(InitScript::Gems, 20);
    EXPECT_EQ(PlayerPrefs::GetInt("Lifes"), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("Gems"), 20);
    EXPECT_EQ(PlayerPrefs::GetInt("Music"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Sound"), 1);
    // The key is spelled this way in the save; other tests write it to make a start count as a
    // later one.
    EXPECT_EQ(PlayerPrefs::GetInt("Lauched"), 1);
    // ElementsAre matches the complete list, so the opening gifts themselves must not be reported
    // as gains.
    EXPECT_THAT(BackendReports(), ElementsAre("QEL_UserAvatarUpdate 0"));

    ASSERT_TRUE(economy.SpendGems(15));
    economy.SpendLife(1);
    // The game is closed for one second, far less than the 900 s life timer, so the spent life is
    // not back yet.
    Restart(1);
    // The balances are static, so they can be read without the old reference, which must not be
    // used after a restart.
    EXPECT_EQ(InitScript::Gems, 5);
    EXPECT_EQ(InitScript::lifes(), 4);
}

// Follows one balance: 20 + 7 = 27, minus 27 is 0, then two refused payments leave it at 0 before
// it is set to 40.
TEST_F(InitScriptTest, GemsAreSavedAndReportedAndNeverSpentBelowZero) {
    InitScript& economy = Start();
    // Drops the reports of the start, so the list compared at the end holds only those of this
    // test.
    BackendReports().clear();
    economy.AddGems(7);
    EXPECT_EQ(InitScript::Gems, 27);
    EXPECT_TRUE(economy.SpendGems(27));
    EXPECT_FALSE(economy.SpendGems(1)) << "too few gems";
    EXPECT_FALSE(economy.SpendGems(-4)) << "a negative price would pay the player";
    EXPECT_EQ(InitScript::Gems, 0);
    economy.SetGems(40);
    EXPECT_EQ(PlayerPrefs::GetInt("Gems"), 40);
    // Only the two changes that went through appear: neither the refused payments nor SetGems adds
    // a report.
    EXPECT_THAT(BackendReports(), ElementsAre("QEL_UserGoldHeartSave G 7", "QEL_UserGoldHeartSave G -27"));
}

// Each change has to begin with the saved balance: 500 + 5 = 505 gems and 2 - 1 = 1 life.
// Beginning with the values in memory would give 25 and 4, and lose what was restored.
TEST_F(InitScriptTest, ABalanceRestoredIntoTheSaveWhilePlayingIsKeptByTheNextChange) {
    InitScript& economy = Start();
    PlayerPrefs::SetInt("Gems", 500);
    PlayerPrefs::SetInt("Lifes", 2);
    economy.AddGems(5);
    economy.SpendLife(1);
    EXPECT_EQ(InitScript::Gems, 505);
    EXPECT_EQ(InitScript::lifes(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Gems"), 505);
}

TEST_F(InitScriptTest, LivesStayBetweenZeroAndTheCap) {
    struct Case {
        const char* what;
        int before;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*act)(InitScript&);
        int after;
        const char* report;  // null: none
    };
    // The report carries the amount asked for, not the amount that fitted: AddLife(3) at 4 gains
    // one life and reports 3, and SpendLife(2) at 1 takes one and reports -2. A call that finds
    // nothing to spend reports nothing.
    const Case cases[] = {
        {"AddLife(3) at 4 of 5", 4, [](InitScript& e) { e.AddLife(3); }, 5, "QEL_UserGoldHeartSave H 3"},
        {"SpendLife at 0", 0, [](InitScript& e) { e.SpendLife(1); }, 0, nullptr},
        {"SpendLife(2) at 1", 1, [](InitScript& e) { e.SpendLife(2); }, 0, "QEL_UserGoldHeartSave H -2"},
        {"RestoreLifes at 2 reports the total", 2, [](InitScript& e) { e.RestoreLifes(); }, 5,
         "QEL_UserGoldHeartSave H 5"},
        {"GetLife above the cap", 8, [](InitScript& e) { e.GetLife(); }, 5, nullptr},
    };
    // One economy serves all rows, since every row sets its own number of lives first.
    InitScript& economy = Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InitScript::SetLifes(c.before);
        // Cleared after the lives are set, so that only the call under test can add a report.
        BackendReports().clear();
        c.act(economy);
        EXPECT_EQ(InitScript::lifes(), c.after);
        // Memory and save must agree after every call, also when the value was cut to the cap.
        EXPECT_EQ(PlayerPrefs::GetInt("Lifes"), c.after);
        if (c.report)
            EXPECT_THAT(BackendReports(), ElementsAre(c.report));
        else
            EXPECT_THAT(BackendReports(), IsEmpty());
    }
    // With the lives full there is nothing to wait for, so the refill timer has to stand at 0.
    economy.RestoreLifes();
    EXPECT_EQ(InitScript::RestLifeTimer, 0);
}

// Buys three bombs and spends one, leaving two; the refused first attempt must not show up among
// the reports.
TEST_F(InitScriptTest, BoostsAreBoughtSpentAndReportedByTheirKindsName) {
    InitScript& economy = Start();
    BackendReports().clear();
    EXPECT_FALSE(economy.SpendBoost(BoostType::Bomb)) << "none owned";
    // The price is passed in, but the gems stay at 20: taking them with SpendGems is a separate
    // step for the caller.
    economy.BuyBoost(BoostType::Bomb, 20, 3);
    EXPECT_TRUE(economy.SpendBoost(BoostType::Bomb));
    EXPECT_EQ(PlayerPrefs::GetInt("Bomb"), 2);
    EXPECT_EQ(InitScript::BoostCount(BoostType::Bomb), 2);
    EXPECT_EQ(InitScript::Gems, 20) << "the caller pays the price";
    EXPECT_THAT(BackendReports(), ElementsAre("QEL_UserBoosterSave Bomb 3", "QEL_UserBoosterSave Bomb -1"));

    // The reward takes the gems from 20 to 100 and adds two of each boost. Kind 4 is the bomb, of
    // which two were left, so it ends at 4 while the other kinds end at 2.
    economy.VIPMemberReward();
    EXPECT_EQ(InitScript::Gems, 100);
    for (int kind = 0; kind <= 8; ++kind)
        EXPECT_EQ(InitScript::BoostCount(static_cast<BoostType>(kind)), kind == 4 ? 4 : 2) << kind;
}

// Each row stores one bad value, starts the economy and checks that a usable value was also
// written back to the save.
TEST_F(InitScriptTest, ValuesOutOfRangeInTheSaveAreCutWhenReadAndSavedCut) {
    struct Case {
        const char* key;
        void (*store)();
        void (*expect)();
    };
    const Case cases[] = {
        {"negative gems", [] { PlayerPrefs::SetInt("Gems", -40); },
         [] {
             EXPECT_EQ(InitScript::Gems, 0);
             EXPECT_EQ(PlayerPrefs::GetInt("Gems"), 0);
         }},
        {"negative lives", [] { PlayerPrefs::SetInt("Lifes", -1); },
         [] {
             EXPECT_EQ(InitScript::lifes(), 0);
             EXPECT_EQ(PlayerPrefs::GetInt("Lifes"), 0);
         }},
        {"lives above the cap", [] { PlayerPrefs::SetInt("Lifes", 12); },
         [] {
             // A saved 12 is cut to the cap of 5 as soon as it is read, not at the next change of
             // lives.
             EXPECT_EQ(InitScript::lifes(), 5);
             EXPECT_EQ(PlayerPrefs::GetInt("Lifes"), 5);
         }},
        {"a negative boost count", [] { PlayerPrefs::SetInt("Stripes", -3); },
         [] { EXPECT_EQ(PlayerPrefs::GetInt("Stripes"), 0); }},
        {"a timer that is not a number",
         [] { PlayerPrefs::SetFloat("RestGoldTimer", std::numeric_limits<float>::quiet_NaN()); },
         [] {
             EXPECT_EQ(InitScript::RestGoldTimer, 0);
             EXPECT_EQ(PlayerPrefs::GetFloat("RestGoldTimer"), 0);
         }},
        {"a timer stored as text", [] { PlayerPrefs::SetString("RestHeartTimer", "soon"); },
         [] {
             EXPECT_EQ(InitScript::RestHeartTimer, 0);
             // The default of -1 tells a stored 0 from a missing key, so this proves that the text
             // was replaced by a number.
             EXPECT_EQ(PlayerPrefs::GetFloat("RestHeartTimer", -1), 0);
         }},
        {"a timer longer than its period", [] { PlayerPrefs::SetFloat("RestLifeTimer", 1e9f); },
         [] { EXPECT_EQ(PlayerPrefs::GetFloat("RestLifeTimer"), 900); }},
        {"a date that is no date", [] { PlayerPrefs::SetString("DateOfGold", "yesterday"); },
         [] { EXPECT_EQ(PlayerPrefs::GetString("DateOfGold"), "2026-03-01 12:00:00"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Begins each row with fresh preferences. It has to come before the writes below, or the
        // row's value would be left behind in the store being replaced.
        PlayerPrefs::Use(nullptr);
        // Marks the game as launched before; a first launch would write its own five lives and
        // twenty gems over the values of the row.
        PlayerPrefs::SetInt("Lauched", 1);
        c.store();
        // Has to exist before Start, because the cuts are logged while the save is being read.
        Platform::LogCapture log;
        Start();
        c.expect();
        EXPECT_FALSE(log.Lines().empty()) << "the cut is reported";
        Quit();
    }
}

// A purchase grants the waiting amounts times the sales event: with event 2, 100 waiting gems and
// one waiting boost become 200 gems and two of each boost.
TEST_F(InitScriptTest, StorePurchasesGrantWhatWasWaitingAndReportThePrice) {
    struct Case {
        const char* kind;
        int productNumber;
        const char* product;
        int productEvent;
        // Totals after the sales event was applied, not the waiting amounts.
        int gems, boostsEach;  // granted
        const char* price;
    };
    const Case cases[] = {
        {"G", 2, "vornics_gold_03", 1, 50, 0, "4.99"},
        {"P", 6, "vornics_package_01", 1, 100, 1, "2.99"},
        {"P", 7, "vornics_package_02", 2, 200, 2, "5.99"},
        {"A", 10, "vornics_no_ad", 1, 0, 0, "2.99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.product) + " with sales event " + std::to_string(c.productEvent));
        PlayerPrefs::Use(nullptr);
        // The event is set through the setup function of Start, which runs before Start returns,
        // so capturing the row by reference is fine.
        InitScript& economy = Start([&](InitScript& e) { e._productEvent = c.productEvent; });
        BackendReports().clear();
        // Works back from the granted total to the waiting amount: 200 / 2 = 100. Totals in the
        // table must be divisible by their event, as integer division would drop the rest.
        InitScript::waitedPurchaseGems = c.gems / c.productEvent;
        InitScript::waitedPurchaseBooster = c.boostsEach / c.productEvent;
        economy.PurchaseSucceded(c.kind, c.product, c.productNumber);
        // The 20 are the gift of the first launch, which every row gets because its preferences
        // are fresh.
        EXPECT_EQ(InitScript::Gems, 20 + c.gems);
        for (int kind = 0; kind <= 8; ++kind)
            EXPECT_EQ(InitScript::BoostCount(BoostType(kind)), c.boostsEach);
        // The std::string makes this a comparison of text; two const char pointers would be
        // compared by address.
        EXPECT_EQ(InitScript::waitedPurchaseGems, c.kind == std::string("A") ? c.gems : 0);
        EXPECT_EQ(InitScript::waitedPurchaseBooster, 0);
        // The default N stands for a purchase that never wrote the key.
        EXPECT_EQ(PlayerPrefs::GetString("NO_AD", "N"), c.kind == std::string("A") ? "Y" : "N");
        // Only the last report is compared, since granting gems and boosts may report before the
        // payment does.
        EXPECT_EQ(BackendReports().back(), std::string("QEL_UserPay ") + c.product + " " + c.price);
        Quit();
    }
}

TEST_F(InitScriptTest, AWatchedVideoGivesThePendingRewardAndIsReported) {
    InitScript& economy = Start();
    // One life leaves room for the reward to be seen: the video refills to the cap of five instead
    // of adding a single life.
    InitScript::SetLifes(1);
    economy.currentReward = RewardsType::GetLifes;
    economy._adName = "local";
    economy.RewardAdsSelect();
    EXPECT_EQ(InitScript::lifes(), 5);
    EXPECT_EQ(BackendReports().back(), "QEL_UserADView local");

    economy.currentReward = RewardsType::GetGems;
    // ShowReward pays directly, without going through the choice of a video: 20 + 5 = 25 gems.
    economy.ShowReward("local");
    EXPECT_EQ(InitScript::Gems, 25);

    economy.currentReward = RewardsType::GetGoAdd;
    economy.ShowReward("local");
    EXPECT_TRUE(InitScript::PlayAdd());
}

// A video network that has nothing to show, or whose video is closed before its end.
class ScriptedAds : public Scripts::AdsEvents::RewardedAds::Provider {
public:
    bool loaded = true;
    bool watchedToTheEnd = true;
    bool IsLoaded() override { return loaded; }
    // Calls back before returning, so the outcome is settled when RewardAdsSelect returns and the
    // test needs no frames in between.
    void Show(Scripts::AdsEvents::RewardedAds::Finished finished) override { finished(watchedToTheEnd); }
};

// Tries the two failures one at a time, with one life left so that a wrongly given refill would
// show.
TEST_F(InitScriptTest, AVideoClosedEarlyOrNotLoadedGivesNothing) {
    ScriptedAds ads;
    Scripts::AdsEvents::RewardedAds::Use(&ads);
    InitScript& economy = Start();
    InitScript::SetLifes(1);
    economy.currentReward = RewardsType::GetLifes;
    ads.watchedToTheEnd = false;
    economy.RewardAdsSelect();
    ads.loaded = false;
    // Set back to true, so that in the second half only the missing video can be the reason for
    // getting nothing.
    ads.watchedToTheEnd = true;
    EXPECT_FALSE(economy.CanRewardAd());
    EXPECT_FALSE(economy.ShowLifesVideo());
    economy.RewardAdsSelect();
    EXPECT_EQ(InitScript::lifes(), 1);
    EXPECT_EQ(InitScript::RestHeartTimer, 0) << "no cool-down for a video that was not offered";
    // The provider is a local object of this test, so the pointer to it has to be withdrawn before
    // it is destroyed.
    Scripts::AdsEvents::RewardedAds::Use(nullptr);
}

// Follows a cool-down of 60 s: 30 s of play leave 30, 20 s closed leave 10, and 11 s more end it.
// Each video that is shown pays 5 gems.
TEST_F(InitScriptTest, TheGemVideoIsOfferedAgainOnlyAfterItsCoolDown) {
    // Handed to Restart as well, because the new instance does not take this setting over from the
    // old one.
    auto oneMinute = [](InitScript& e) { e.TotalTimeForRestGoldMin = 1; };
    InitScript& economy = Start(oneMinute);
    ASSERT_TRUE(economy.ShowGemsVideo());
    EXPECT_EQ(InitScript::Gems, 25);
    EXPECT_FALSE(economy.ShowGemsVideo());
    RunSeconds(30);
    EXPECT_FALSE(economy.ShowGemsVideo());
    // The tolerance allows for time that advances in whole frames.
    EXPECT_NEAR(InitScript::RestGoldTimer, 30, 0.1);

    // Closed for 20 s: the cool-down goes on counting.
    InitScript& again = Restart(20, oneMinute);
    EXPECT_NEAR(InitScript::RestGoldTimer, 10, 0.1);
    EXPECT_FALSE(again.ShowGemsVideo());
    // One second more than the 10 that remain, to be clear of that tolerance.
    RunSeconds(11);
    EXPECT_TRUE(again.ShowGemsVideo());
    EXPECT_EQ(InitScript::Gems, 30);
}

TEST_F(InitScriptTest, ScreenSettingsAllowTheirOrientations) {
    using Orientations = InitScript::Orientations;
    InitScript& economy = Start();
    // The parentheses keep the macro from splitting its arguments at the commas inside the braces.
    // The first two flags are the portrait ones, the last two the landscape ones.
    EXPECT_EQ(economy.allowedOrientations, (Orientations{true, true, false, false})) << "PORTRAIT by default";
    economy.ScreenDirectApply("LANDSCAPE");
    EXPECT_EQ(economy.allowedOrientations, (Orientations{false, false, true, true}));
    // An unknown name changes nothing. It is tried after LANDSCAPE, so that keeping the last
    // setting can be told from falling back to the default.
    economy.ScreenDirectApply("sideways");
    EXPECT_EQ(economy.allowedOrientations, (Orientations{false, false, true, true}));
    economy.ScreenDirectApply("AUTO");
    EXPECT_EQ(economy.allowedOrientations, (Orientations{true, true, true, true}));
}

// The window opens only if the level is the next one and exists in its mission; otherwise the
// stored mission is cleared.
TEST_F(InitScriptTest, TheMapsMarkerReachingALevelOpensItsStartWindowWhenItIsTheNextOne) {
    struct Case {
        const char* mission;
        int level;
        bool next;
        const char* missionAfter;  // "MissionLevel" afterwards
        bool opened;
    };
    // With the sizes 10 and 5 below, level 6 of MissionB would fit the first entry but not the
    // second, which shows that B takes the second. MissionZ has no entry, so even its level 1
    // stays closed.
    const Case cases[] = {
        {"", 3, true, "", true},          {"", 3, false, "", false},
        {"", 99, true, "", false},        {"MissionB", 4, true, "MissionB", true},
        {"MissionB", 6, true, "", false}, {"MissionB", 4, false, "", false},
        {"MissionZ", 1, true, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mission) + " " + std::to_string(c.level));
        PlayerPrefs::Use(nullptr);
        InitScript& economy = Start([](InitScript& e) { e.totalMissionLevels = {10, 5}; });
        // Statics belong to no instance, so they are set again for every row, after Start.
        Scripts::Core::CrosssceneData::totalLevels = 10;
        Scripts::Core::CrosssceneData::openNextLevel = c.next;
        // 7 is not the level of any row: finding it in openLevel shows that the value came from
        // the save and not from the argument.
        PlayerPrefs::SetInt("OpenLevel", 7);
        InitScript::openLevel = 0;
        economy.OnLevelReached(c.level, c.mission);
        EXPECT_EQ(PlayerPrefs::GetString("MissionLevel"), c.missionAfter);
        EXPECT_EQ(InitScript::openLevel, c.opened ? 7 : 0);
        Quit();
    }
    // Puts the statics back, so that later tests do not inherit them.
    Scripts::Core::CrosssceneData::openNextLevel = false;
    Scripts::Core::CrosssceneData::totalLevels = 0;
}

TEST_F(InitScriptTest, ADelayedCallRunsAfterItsSeconds) {
    InitScript& economy = Start();
    int calls = 0;
    economy.delayedCall(0.5f, [&calls] { ++calls; });
    // An empty function is allowed; its time passes during the second run below, which must go
    // through without a crash.
    economy.delayedCall(0.5f, nullptr);
    driver->RunSeconds(0.4f);
    EXPECT_EQ(calls, 0);
    // Brings the total to 0.6 s, just past the delay; the count of 1 also shows that the call is
    // not repeated.
    driver->RunSeconds(0.2f);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace Brisvale::Tests
