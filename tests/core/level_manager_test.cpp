// Level play: the start of a level, the entry actions of the play states, the win and loss decision,
// armed boosts, input on pieces and the release of blocked input.
#include <algorithm>

#include <gmock/gmock.h>

#include "core/boost_type.h"
#include "core/level_play_fixture.h"
#include "core/preference_keys.h"
#include "gui/boost_animation.h"
#include "items/item.h"
#include "items/item_time_bomb.h"
#include "platform/circle_collider2d.h"
#include "platform/layers.h"

namespace Brisvale::Tests {
namespace {

using Platform::Vector2;
using Platform::Vector3;
using Scripts::Core::BoostType;
using Scripts::Core::CrosssceneData;
using Scripts::Core::InitScript;
using Scripts::GUI::MenuReference;
using ::testing::ElementsAre;

// The static helpers look up the controller through Controller() on each call, so a test has to
// open the scene before it uses them, and the two that place objects also need a current field, so
// they come after the level start. Most waits below come in pairs: one run of the driver ends just
// before an event is due and the next ends just after it, which pins the delay from both sides.
class LevelManagerTest : public LevelPlayFixture {
protected:
    // Returns the first icon of that type, or null when there is none. Callers dereference the
    // result without a check, so they may ask just for types that InGameBoosts holds.
    static Scripts::GUI::BoostIcon* Icon(BoostType type) {
        for (const auto& icon : Controller().InGameBoosts)
            if (icon->type == type) return icon.get();
        return nullptr;
    }

    // A time bomb on the current field.
    static Scripts::Items::itemTimeBomb* PlaceTimeBomb(int timer) {
        // The bomb hangs under the field that is current now. A test that changes the sub-level
        // afterwards leaves it on the earlier field.
        GameObject* bomb = GameObject::Create("item TimeBomb", Controller().field()->gameObject());
        auto* item = bomb->AddComponent<Scripts::Items::itemTimeBomb>();
        item->timer = timer;
        return item;
    }

    // A piece under the pointer at `position`.
    static Scripts::Items::Item* PlacePiece(Vector2 position) {
        GameObject* piece = GameObject::Create("item NONE", Controller().field()->gameObject());
        piece->layer = Platform::Layers::Get("Item");
        piece->transform().SetPosition({position.x, position.y, 0});
        // The radius decides which presses count as hits: with the piece at (1, 2), a press at
        // (1.2, 2.1) is about 0.22 from the centre and inside, while (3, 2) is 2 away and outside.
        piece->AddComponent<Platform::CircleCollider2D>()->SetRadius(0.5f);
        return piece->AddComponent<Scripts::Items::Item>();
    }

    // A press and its release at a world point, through the camera where the level start left it.
    void Press(Vector2 position) {
        // The press and the release each get a frame of their own, so the game sees the pointer go
        // down in one frame and come up in a later one. The press is therefore complete when this
        // returns.
        driver.PressAt(position);
        driver.RunFrame();
        driver.ReleaseAt(position);
        driver.RunFrame();
    }
};

TEST_F(LevelManagerTest, PlayBuildsOneFieldPerSubLevelAndSpendsALife) {
    resources.Write("Levels/Level_2.json", TinyLevel({.fields = 2}));
    LevelManager& levelManager = OpenScene();
    // Recording starts once the scene is open, so the exact event list checked below covers the
    // level start alone.
    RecordEvents();
    ASSERT_EQ(levelManager.gameStatus(), GameState::Map);
    ASSERT_EQ(InitScript::lifes(), 5);

    StartLevel(2);

    EXPECT_EQ(levelManager.gameStatus(), GameState::PrepareGame);
    EXPECT_TRUE(levelManager.levelLoaded);
    EXPECT_EQ(levelManager.currentLevel, 2);
    // Two numberings of the same thing are in use: CurrentSubLevel counts from 1, while
    // currentSublevelIndex counts from 0 and indexes the fields. They have to move together.
    EXPECT_EQ(levelManager.CurrentSubLevel(), 1);
    EXPECT_EQ(levelManager.levelData->currentSublevelIndex, 0);
    EXPECT_EQ(CrosssceneData::passLevelCounter, 1);
    EXPECT_EQ(InitScript::lifes(), 4);
    // The spent life must be in the save as well as in memory, or a restart would give it back.
    EXPECT_EQ(PlayerPrefs::GetInt("Lifes"), 4);
    EXPECT_THAT(LevelPlayRecord::Get().events, ElementsAre("OnEnterGame", "OnLevelLoaded"));
    ASSERT_EQ(levelManager.GetLastSubLevel(), 2);
    for (int k = 0; k < 2; ++k) {
        // With two fields the x positions are -0.9 for k = 0 and 14.1 for k = 1. The sub-level
        // glide further down relies on this distance of 15.
        auto& board = *levelManager.fieldBoards[k];
        // Fifteen units apart from x -0.9, each field's centre at height 0.
        EXPECT_FLOAT_EQ(board.transform().position().x, 15.0f * k - 0.9f);
        EXPECT_FLOAT_EQ(board.GetPosition().y, 0);
        EXPECT_EQ(board.transform().parent(), &levelManager.FieldsParent->transform());
        EXPECT_EQ(board.squaresArray.size(), 9u);
        EXPECT_EQ(board.fieldData, levelManager.levelData->fields[k]);
    }
    EXPECT_EQ(levelManager.field(), levelManager.fieldBoards[0].get());
    EXPECT_FALSE(levelManager.LevelsMap->activeSelf());
    EXPECT_TRUE(levelManager.Level->activeSelf());
}

TEST_F(LevelManagerTest, WithoutLivesTheLifeShopOpensInstead) {
    OpenScene();
    // Lives are set after the scene is open, because a freshly opened scene is expected to hold 5,
    // and before the start, which is where the count is tested.
    InitScript::SetLifes(0);
    StartLevel(1);
    EXPECT_EQ(Controller().gameStatus(), GameState::Map);
    EXPECT_TRUE(MenuReference::THIS->LiveShop->activeSelf());
    EXPECT_EQ(FieldObjects(), 0);
}

// A level that cannot be loaded is not played: the state stays, nothing is built, no life is spent,
// nothing of the save changes, and the log names the file and the JSON path at fault.
TEST_F(LevelManagerTest, ALevelThatCannotBeLoadedIsNotPlayed) {
    // This level names its target but has no "targets" member, so the loader has to turn to the
    // separate target list. Three cases share it: the list is absent, has a count of the wrong
    // type, or gives a member twice.
    const std::string withoutTargets = R"({"version": 1, "limitType": "MOVES", "limit": 5, "stars": [1, 2, 3],
        "target": "CollectItems", "subTargets": [{"template": "Item", "count": 3}],
        "fields": [{"maxRows": 3, "maxCols": 3, "blocks": ["o o o", "o o o", "o o o"]}]})";
    std::string brokenCatalogue = TinyCatalogue;
    // The search text is longer than the text replaced. The extra members pick out one catalogue
    // entry, the one reported as targets[1], while the length passed covers the collectAction
    // member alone, so the rest of the entry survives. If TinyCatalogue changes and the text is no
    // longer found, replace throws std::out_of_range.
    brokenCatalogue.replace(
        brokenCatalogue.find(
            R"("collectAction": "Destroy", "setCount": "Manually", "CanSwithSublevel": false)"),
        std::string_view(R"("collectAction": "Destroy")").size(), R"("collectAction": "Explode")");
    struct Case {
        const char* name;
        std::string level;                // written as Levels/Level_5.json; empty: no file
        std::string targetList;           // written as Levels/Targets/TargetLevel5.json; empty: no file
        std::string catalogue;            // replaces the catalogue; empty: the good one
        const char* fault;                // a part of the logged error that says why
        const char* alsoFault = nullptr;  // a second fault of the same level, reported too
    };
    // Each fault text gives the file, the JSON path and the reason, so a change of wording in the
    // loader shows up here. The unknown target is reported twice, once at $.target and once at
    // $.targets[0].type, which shows that loading goes on to collect further faults after the
    // first.
    const Case cases[] = {
        {"missing file", "", "", "", "Levels/Level_5: no description of level 5"},
        {"syntax error", R"({"version": 1, "limit": )", "", "", "Level_5.json: $: invalid JSON at line 1"},
        {"unknown target", TinyLevel({.target = "NoSuchTarget"}), "", "",
         R"(Level_5.json: $.target: unknown target "NoSuchTarget")",
         R"(Level_5.json: $.targets[0].type: unknown target "NoSuchTarget")"},
        {"no target list", withoutTargets, "", "",
         R"(Levels/Targets/TargetLevel5: level 5 has no "targets" member and no target list)"},
        {"a broken target list", withoutTargets,
         R"({"version": 1, "targets": [{"type": "CollectItems", "count": "ten"}]})", "",
         R"(TargetLevel5.json: $.targets[0].count: "count" must be a whole number of at least 0, found the string "ten")"},
        {"a target list with a member given twice", withoutTargets,
         R"({"version": 1, "targets": [{"type": "CollectItems", "count": 3, "count": 0}]})", "",
         R"(TargetLevel5.json: $.targets[0].count: member "count" is given twice)"},
        {"a broken catalogue entry", TinyLevel(), "", brokenCatalogue,
         R"(TargetEditorScriptable.json: $.targets[1].collectAction: unknown collect action "Explode")"},
        {"a catalogue that is empty", TinyLevel(), "", " ", "TargetEditorScriptable.json: $: invalid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files are removed first, so that a case which writes none does not inherit those of
        // the case before it.
        resources.Remove("Levels/Level_5.json");
        resources.Remove("Levels/Targets/TargetLevel5.json");
        if (!c.level.empty()) resources.Write("Levels/Level_5.json", c.level);
        if (!c.targetList.empty()) resources.Write("Levels/Targets/TargetLevel5.json", c.targetList);
        LevelManager& levelManager = OpenScene();
        // The catalogue is swapped after the scene has opened, so the fault is met by the level
        // start. The last case passes a single space: that is not empty(), so it is written as it
        // stands and fails as invalid JSON, whereas an empty text would select the good catalogue.
        resources.Write("Levels/TargetEditorScriptable.json",
                        c.catalogue.empty() ? TinyCatalogue : c.catalogue);
        // The counter is static and outlives the scene. Setting it to 0 makes the later check
        // speak for this start alone, since a successful start raises it by one.
        CrosssceneData::passLevelCounter = 0;
        const auto saved = [] {
            using namespace Scripts::Core;
            // The vector takes its element type from the braces, so all six reads must yield the
            // same type. A new entry of another type does not compile here.
            return std::vector{Read(PreferenceKeys::Lifes),           Read(PreferenceKeys::Gems),
                               Read(PreferenceKeys::ReachedLevel),    Read(PreferenceKeys::PlayNum),
                               PlayerPrefs::GetInt(LevelStarsKey(5)), PlayerPrefs::GetInt(LevelScoreKey(5))};
        };
        // A result the player already has for the level.
        PlayerPrefs::SetInt(Scripts::Core::LevelStarsKey(5), 2);
        PlayerPrefs::SetInt(Scripts::Core::LevelScoreKey(5), 150);
        // The snapshot is taken after a result of 2 stars and 150 points has been stored, so a
        // start that wiped or overwrote that result would differ from it. With nothing stored, a
        // reset to 0 would go unnoticed.
        const auto before = saved();
        // A capture per case keeps an error logged by an earlier case from satisfying the checks
        // of this one.
        Platform::LogCapture log;
        StartLevel(5);
        EXPECT_EQ(levelManager.gameStatus(), GameState::Map);
        EXPECT_FALSE(levelManager.levelLoaded);
        EXPECT_EQ(levelManager.levelData, nullptr);
        EXPECT_TRUE(levelManager.fieldBoards.empty());
        EXPECT_EQ(FieldObjects(), 0);
        EXPECT_EQ(CrosssceneData::passLevelCounter, 0);
        EXPECT_EQ(InitScript::lifes(), 5);
        EXPECT_EQ(saved(), before);
        EXPECT_TRUE(log.ContainsError("Level 5 cannot be loaded"));
        EXPECT_TRUE(log.ContainsError(c.fault)) << c.fault;
        if (c.alsoFault) {
            EXPECT_TRUE(log.ContainsError(c.alsoFault)) << c.alsoFault;
        }
        EXPECT_TRUE(levelManager.LevelsMap->activeSelf());
        // The good catalogue goes back now because the next case opens its scene before it writes
        // its own.
        resources.Write("Levels/TargetEditorScriptable.json", TinyCatalogue);
    }
}

TEST_F(LevelManagerTest, ExtraMovesOrSecondsEarnedByAnAdvertisementAreAddedOnce) {
    struct Case {
        const char* limitType;
        bool playAdd;
        int expectedLimit;
    };
    // The rows without an advertisement show the plain limit of 20 for both types. The earned
    // extra is thus 5 moves (20 + 5 = 25) or 20 seconds (20 + 20 = 40).
    const Case cases[] = {{"MOVES", true, 25}, {"TIME", true, 40}, {"MOVES", false, 20}, {"TIME", false, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.limitType) + (c.playAdd ? " with" : " without"));
        resources.Write("Levels/Level_1.json", TinyLevel({.limitType = c.limitType}));
        LevelManager& levelManager = OpenScene();
        // The flag has to be set between opening the scene and starting the level, as the start is
        // what turns it into a higher limit.
        InitScript::SetPlayAdd(c.playAdd);
        StartLevel(1);
        EXPECT_EQ(levelManager.levelData->limit, c.expectedLimit);
        // The conversion to std::string matters: comparing two const char* values with == would
        // compare addresses, not text.
        const bool timeLevel = std::string(c.limitType) == "TIME";
        EXPECT_EQ(Icon(BoostType::ExtraTime)->gameObject()->activeSelf(), timeLevel);
        EXPECT_EQ(Icon(BoostType::ExtraMoves)->gameObject()->activeSelf(), !timeLevel);
    }
}

TEST_F(LevelManagerTest, ReachingTheFieldMovesTheCameraAndOpensTheStartBanner) {
    LevelManager& levelManager = OpenScene();
    StartLevel(1);
    const Platform::Camera* camera = Platform::Camera::main();
    EXPECT_EQ(camera->orthographicSize, 4);
    FieldReady();
    // animStarted is true from the moment the field is ready until the banner opens, so it marks
    // the whole camera move together with the pause after it.
    EXPECT_TRUE(levelManager.animStarted);
    driver.RunSeconds(0.1f);
    // The field's centre is 0.3 units from where the camera stood: it has arrived; play starts 0.5 s later.
    EXPECT_EQ(camera->transform().position(), levelManager.field()->GetPosition() + Vector3(0, 0.4f, 0));
    EXPECT_FLOAT_EQ(camera->orthographicSize, 10.4f);
    // This brings the total to 0.5 s, just short of the camera's travel time plus the 0.5 s pause.
    // The next 0.1 s passes that point, and only then may the banner be open.
    driver.RunSeconds(0.4f);
    EXPECT_FALSE(MenuReference::THIS->PrePlay->activeSelf());
    driver.RunSeconds(0.1f);
    EXPECT_TRUE(MenuReference::THIS->PrePlay->activeSelf());
    EXPECT_FALSE(levelManager.animStarted);
}

TEST_F(LevelManagerTest, ASubLevelChangeGlidesToTheNextFieldAndResumesPlay) {
    resources.Write("Levels/Level_1.json", TinyLevel({.fields = 2, .target = "Stars"}));
    LevelManager& levelManager = OpenScene();
    PlayLevel(1);
    RecordEvents();
    const Platform::Camera* camera = Platform::Camera::main();

    // With the "Stars" target and a second field left, one check is enough to leave the first
    // field. State and sub-level number change within the call, before the camera has moved.
    levelManager.CheckWinLose();

    EXPECT_EQ(levelManager.gameStatus(), GameState::ChangeSubLevel);
    EXPECT_EQ(levelManager.CurrentSubLevel(), 2);
    EXPECT_EQ(levelManager.levelData->currentSublevelIndex, 1);
    // 15 units at 10 units per second.
    const float secondField = levelManager.fieldBoards[1]->GetPosition().x;
    // After 1.4 s the camera has covered about 14 of the 15 units. The bounds ask that it is still
    // short of the second field, yet less than 1.6 units away.
    driver.RunSeconds(1.4f);
    EXPECT_LT(camera->transform().position().x, secondField);
    EXPECT_GT(camera->transform().position().x, secondField - 1.6f);
    // At 1.6 s the glide of 1.5 s is over, but the state must still be ChangeSubLevel: play waits
    // for a further pause and is back by 2.1 s in total.
    driver.RunSeconds(0.2f);
    EXPECT_FLOAT_EQ(camera->transform().position().x, secondField);
    EXPECT_EQ(levelManager.gameStatus(), GameState::ChangeSubLevel);
    driver.RunSeconds(0.5f);
    EXPECT_EQ(levelManager.gameStatus(), GameState::Playing);
    EXPECT_THAT(LevelPlayRecord::Get().events, ElementsAre("OnSublevelChanged"));
    // The start banner belongs to the start of the level, so a change of field must not open it
    // again.
    EXPECT_FALSE(MenuReference::THIS->PrePlay->activeSelf());
}

TEST_F(LevelManagerTest, SubLevelTargetsChangeTheFieldOnlyBeforeTheLast) {
    struct Case {
        int fields;
        int subLevel;
        GameState expected;
    };
    // The same target gives different results by position: field 1 of 2 moves on, while field 1 of
    // 1 and field 2 of 2 have no next field and play continues.
    const Case cases[] = {
        {1, 1, GameState::Playing}, {2, 1, GameState::ChangeSubLevel}, {2, 2, GameState::Playing}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fields) + " fields, on " + std::to_string(c.subLevel));
        resources.Write("Levels/Level_1.json", TinyLevel({.fields = c.fields, .target = "Stars"}));
        LevelManager& levelManager = OpenScene();
        PlayLevel(1);
        levelManager.SetCurrentSubLevel(c.subLevel);
        levelManager.CheckWinLose();
        EXPECT_EQ(levelManager.gameStatus(), c.expected);
        // None of these checks starts a win or a loss, so none may leave input blocked.
        EXPECT_FALSE(levelManager.DragBlocked());
    }
}

TEST_F(LevelManagerTest, TheLimitRunningOutWithTheTargetMetIsAWin) {
    LevelManager& levelManager = OpenScene();
    PlayLevel(1);
    // Limit and target reach 0 together, so the check has both a reason to lose and a reason to
    // win. The win has to take precedence.
    levelManager.levelData->limit = 0;
    Counter().count = 0;

    levelManager.CheckWinLose();

    EXPECT_EQ(levelManager.gameStatus(), GameState::Playing);
    EXPECT_TRUE(levelManager.DragBlocked());
    // A win is not entered at once. Input is blocked straight away, the state stays Playing at 0.9
    // s and has changed by 1.1 s, so the confirmation falls about 1 s after the check.
    driver.RunSeconds(0.9f);
    EXPECT_EQ(levelManager.gameStatus(), GameState::Playing);
    driver.RunSeconds(0.2f);
    EXPECT_EQ(levelManager.gameStatus(), GameState::PreWinAnimations);
    EXPECT_TRUE(levelManager._isWin);
    EXPECT_FALSE(levelManager._isLose);
}

TEST_F(LevelManagerTest, ALossHoldsOnlyAfterItsReCheck) {
    struct Case {
        const char* name;
        bool targetMetDuringTheWait;
        GameState atReCheck;  // 1.6 s after the first check
        GameState later;      // 2.6 s after it
    };
    // In the second row the re-check at about 1.5 s finds the target met and starts the win wait
    // of about 1 s, instead of failing the level. The win is therefore due near 2.5 s: still
    // Playing at 1.6 s, PreWinAnimations at 2.6 s.
    const Case cases[] = {
        {"still lost", false, GameState::PreFailed, GameState::PreFailed},
        {"last cascade met the target", true, GameState::Playing, GameState::PreWinAnimations}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelManager& levelManager = OpenScene();
        PlayLevel(1);
        // A limit below zero is possible input for the check, which must treat it as run out and
        // bring it back to 0.
        levelManager.levelData->limit = -1;

        levelManager.CheckWinLose();

        EXPECT_EQ(levelManager.levelData->limit, 0);
        EXPECT_EQ(levelManager.gameStatus(), GameState::Playing);
        EXPECT_TRUE(levelManager.DragBlocked());
        driver.RunSeconds(1.4f);
        EXPECT_EQ(levelManager.gameStatus(), GameState::Playing);
        EXPECT_FALSE(levelManager._isLose);
        // The target is met at 1.4 s, after the first check has chosen the loss and before the
        // re-check looks again. Earlier or later it would test a different path.
        if (c.targetMetDuringTheWait) Counter().count = 0;
        driver.RunSeconds(0.2f);
        EXPECT_EQ(levelManager.gameStatus(), c.atReCheck);
        // The flag is set in both rows: it says that the loss re-check has run, not that the level
        // is lost.
        EXPECT_TRUE(levelManager._isLose);
        driver.RunSeconds(1.0f);
        EXPECT_EQ(levelManager.gameStatus(), c.later);
    }
}

TEST_F(LevelManagerTest, ChecksInTheSameFrameShareOneReCheck) {
    LevelManager& levelManager = OpenScene();
    PlayLevel(1);
    levelManager.levelData->limit = 0;
    levelManager.CheckWinLose();
    levelManager.CheckWinLose();
    // Five seconds cover the re-check (about 1.5 s) and the continue offer that follows PreFailed
    // (about 3 s). Had each check started its own re-check, the offer could be recorded twice, and
    // the single element expected below would not match.
    driver.RunSeconds(5);
    EXPECT_EQ(levelManager.gameStatus(), GameState::PreFailed);
    EXPECT_THAT(LevelPlayRecord::Get().preFailedModes, ElementsAre("failed"));
}

TEST_F(LevelManagerTest, ATargetToFinishOnlyWhenMovesRunOutKeepsTheLevelGoing) {
    resources.Write("Levels/Level_1.json", TinyLevel({.notFinishUntilMoveOut = true}));
    LevelManager& levelManager = OpenScene();
    PlayLevel(1);
    Counter().count = 0;
    // The target is met with 3 moves left. An ordinary level would be won about 1 s after the
    // check, so the 2 s run below is long enough to show that this one goes on.
    levelManager.levelData->limit = 3;

    levelManager.CheckWinLose();
    driver.RunSeconds(2);

    EXPECT_EQ(levelManager.gameStatus(), GameState::Playing);
    EXPECT_FALSE(levelManager.DragBlocked());
    levelManager.levelData->limit = 0;
    levelManager.CheckWinLose();
    driver.RunSeconds(1.1f);
    EXPECT_EQ(levelManager.gameStatus(), GameState::PreWinAnimations);
    EXPECT_EQ(levelManager.levelData->limit, 0);
}

TEST_F(LevelManagerTest, ATimeBombAtZeroFailsTheLevelUnlessTheCheckConfirmsAnEnd) {
    struct Case {
        const char* name;
        TinyLevelShape level;
        int limit;
        bool targetMet;
        bool lossConfirmed;
        bool winConfirmed;
        GameState expected;
    };
    // The bomb outranks an ordinary turn, a loss still waiting for its re-check and a change of
    // field. It gives way just when the same check confirms an end: limit 0 gives BombFailed with
    // _isLose false and PreFailed with it true.
    const Case cases[] = {
        {"ordinary turn end", {}, 5, false, false, false, GameState::BombFailed},
        {"the check that starts the loss re-check", {}, 0, false, false, false, GameState::BombFailed},
        {"the check confirming a loss", {}, 0, false, true, false, GameState::PreFailed},
        {"the check confirming a win", {}, 4, true, false, true, GameState::PreWinAnimations},
        {"right after a sub-level change",
         {.fields = 2, .target = "Stars"},
         5,
         false,
         false,
         false,
         GameState::BombFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resources.Write("Levels/Level_1.json", TinyLevel(c.level));
        LevelManager& levelManager = OpenScene();
        PlayLevel(1);
        // The record is kept across cases, and the exact list expected below must hold the offer
        // of this case alone.
        LevelPlayRecord::Get().preFailedModes.clear();
        PlaceTimeBomb(0);
        levelManager.levelData->limit = c.limit;
        if (c.targetMet) Counter().count = 0;
        // Setting the flags by hand puts the controller where the wait of a win or loss would have
        // left it, so the next check is the confirming one and no time has to pass.
        levelManager._isLose = c.lossConfirmed;
        levelManager._isWin = c.winConfirmed;

        levelManager.CheckWinLose();

        EXPECT_EQ(levelManager.gameStatus(), c.expected);
        if (c.expected == GameState::BombFailed) {
            // The bomb's offer opens between 0.2 s and 0.35 s after the check, far sooner than the
            // 3 s or so of an ordinary failure.
            driver.RunSeconds(0.2f);
            EXPECT_FALSE(MenuReference::THIS->PreFailed->activeSelf());
            driver.RunSeconds(0.15f);
            EXPECT_TRUE(MenuReference::THIS->PreFailed->activeSelf());
            EXPECT_THAT(LevelPlayRecord::Get().preFailedModes, ElementsAre("bomb"));
        }
    }
}

TEST_F(LevelManagerTest, ABombWithTimeLeftChangesNothing) {
    LevelManager& levelManager = OpenScene();
    PlayLevel(1);
    // One step above the failing value: a timer of 1 must count as time left.
    PlaceTimeBomb(1);
    levelManager.CheckWinLose();
    EXPECT_EQ(levelManager.gameStatus(), GameState::Playing);
}

TEST_F(LevelManagerTest, TheWinSequenceRunsOncePerLevel) {
    LevelManager& levelManager = OpenScene();
    PlayLevel(1);
    // The level is taken through its win states first. The target met and _isWin set would
    // otherwise send this check into PreWinAnimations, as in the bomb case that confirms a win,
    // and the sequence would start again from Win.
    levelManager.SetGameStatus(GameState::PreWinAnimations);
    levelManager.SetGameStatus(GameState::Win);
    Counter().count = 0;
    levelManager._isWin = true;

    levelManager.CheckWinLose();

    EXPECT_EQ(levelManager.gameStatus(), GameState::Win);
}

TEST_F(LevelManagerTest, EntryActionsOfTheEndStates) {
    LevelManager& levelManager = OpenScene();
    GameObject::Create("Backend")->AddComponent<RecordingBackend>();
    PlayerPrefs::SetString("Phone_id_real", "player-7");
    PlayLevel(1);
    RecordEvents();

    levelManager.SetGameStatus(GameState::GameOver);
    EXPECT_TRUE(MenuReference::THIS->MenuFailed->activeSelf());
    EXPECT_THAT(LevelPlayRecord::Get().events, ElementsAre("OnLose"));

    LevelPlayRecord::Get().events.clear();
    levelManager.SetGameStatus(GameState::Win);
    EXPECT_TRUE(MenuReference::THIS->MenuComplete->activeSelf());
    // The order is part of the check: the menu event comes before the win event.
    EXPECT_THAT(LevelPlayRecord::Get().events, ElementsAre("OnMenuComplete", "OnWin"));
    EXPECT_THAT(LevelPlayRecord::Get().gemRewards, ElementsAre(3));
    // The list has not been cleared since the level started, so its two entries are one request
    // for GameOver and one for Win, each with the stored player id.
    EXPECT_THAT(LevelPlayRecord::Get().levelInfoRequests, ElementsAre("player-7", "player-7"));

    // A mission level is not the main map's: no level information is asked for.
    PlayerPrefs::SetString("MissionLevel", "Hard");
    levelManager.SetGameStatus(GameState::GameOver);
    EXPECT_EQ(LevelPlayRecord::Get().levelInfoRequests.size(), 2u);
}

TEST_F(LevelManagerTest, TheContinueOfferFollowsTheFailedWord) {
    LevelManager& levelManager = OpenScene();
    PlayLevel(1);
    levelManager.SetGameStatus(GameState::PreFailed);
    // The times run from the entry into PreFailed: the word appears between 0.95 s and 1.05 s, the
    // offer between 2.95 s and 3.05 s.
    driver.RunSeconds(0.95f);
    EXPECT_FALSE(levelManager.FailedWord->activeSelf());
    driver.RunSeconds(0.1f);
    EXPECT_TRUE(levelManager.FailedWord->activeSelf());
    driver.RunSeconds(1.9f);
    EXPECT_FALSE(MenuReference::THIS->PreFailed->activeSelf());
    driver.RunSeconds(0.1f);
    EXPECT_TRUE(MenuReference::THIS->PreFailed->activeSelf());
    EXPECT_THAT(LevelPlayRecord::Get().preFailedModes, ElementsAre("failed"));
}

TEST_F(LevelManagerTest, TheAdvertisementManagerHearsOfEveryChangeFirst) {
    LevelManager& levelManager = OpenScene();
    GameObject::Create("Ads")->AddComponent<RecordingAds>();
    RecordEvents();
    StartLevel(1);
    EXPECT_THAT(LevelPlayRecord::Get().events, ElementsAre("ads", "OnEnterGame", "OnLevelLoaded"));
    levelManager.SetGameStatus(GameState::Pause);
    // Setting the same state again is still reported, so the state lists below hold Pause twice.
    levelManager.SetGameStatus(GameState::Pause);
    EXPECT_THAT(LevelPlayRecord::Get().adsStates,
                ElementsAre(GameState::PrepareGame, GameState::Pause, GameState::Pause));
    // The manager reads the new state from the controller while it is being told. The state must
    // therefore be stored first, then the manager told, and the entry events raised last, as the
    // event list above shows.
    EXPECT_THAT(LevelPlayRecord::Get().statesWhenAdsTold,
                ElementsAre(GameState::PrepareGame, GameState::Pause, GameState::Pause));
}

TEST_F(LevelManagerTest, TheMapJumpsToAPendingEditorTestLevel) {
    // The key is set before the scene opens, because opening it is what acts on the key. It must
    // be back at 0 afterwards, or each later opening would jump into the level again.
    PlayerPrefs::SetInt("OpenLevelTest", 1);
    LevelManager& levelManager = OpenScene();
    EXPECT_EQ(levelManager.gameStatus(), GameState::PrepareGame);
    EXPECT_TRUE(levelManager.levelLoaded);
    EXPECT_EQ(PlayerPrefs::GetInt("OpenLevelTest"), 0);
}

TEST_F(LevelManagerTest, TheMapShowsItselfAndTheRatingAndProfilePrompts) {
    struct Case {
        int passed;
        int showRateEvery;
        int rated;
        int nameChanged;
        int rates;
        int profiles;
    };
    // The rating needs passed to be a multiple of showRateEvery, the profile a multiple of
    // showRateEvery - 3. With 10 and 5, both 10 % 5 and 10 % 2 are 0, so both prompts show; with 4
    // and 5, 4 % 5 is 4 and 4 % 2 is 0, so just the profile does. Divisors of 0 need their own
    // test, since an integer remainder by 0 is undefined.
    const Case cases[] = {
        {0, 5, 0, 0, 0, 0},  // no level played yet
        {5, 5, 0, 0, 1, 0},  // every 5th: rating; the profile every 2nd (5 - 3) misses
        {4, 5, 0, 0, 0, 1}, {10, 5, 0, 0, 1, 1}, {5, 5, 1, 0, 0, 0},  // rated already
        {4, 5, 0, 1, 0, 0},                                           // the name was set already
        {6, 3, 0, 0, 1, 0},                                           // profile divisor 0: never
        {4, 0, 0, 0, 0, 0},  // rating never; profile divisor -3 misses 4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("passed " + std::to_string(c.passed) + " every " + std::to_string(c.showRateEvery));
        LevelManager& levelManager = OpenScene();
        RecordEvents();
        LevelPlayRecord::Get().rates = LevelPlayRecord::Get().profiles = 0;
        InitScript::Instance->ShowRateEvery = c.showRateEvery;
        CrosssceneData::passLevelCounter = c.passed;
        PlayerPrefs::SetInt("Rated", c.rated);
        PlayerPrefs::SetInt("USER_NAME_CHANGE", c.nameChanged);

        // The controller is on the map already, so this relies on the entry actions running even
        // when the state does not change.
        levelManager.SetGameStatus(GameState::Map);

        EXPECT_EQ(LevelPlayRecord::Get().rates, c.rates);
        EXPECT_EQ(LevelPlayRecord::Get().profiles, c.profiles);
        EXPECT_THAT(LevelPlayRecord::Get().events, ElementsAre("OnMapState"));
        EXPECT_TRUE(levelManager.LevelsMap->activeSelf());
        EXPECT_FALSE(levelManager.Level->activeSelf());
        LevelPlayRecord::Get().events.clear();
        // Recording ends before the next case opens its scene, so that the events of the opening
        // stay out of that case's list.
        StopRecording();
    }
}

TEST_F(LevelManagerTest, ReturningToTheMapRemovesTheFields) {
    LevelManager& levelManager = OpenScene();
    StartLevel(1);
    ASSERT_EQ(FieldObjects(), 1);
    levelManager.SetGameStatus(GameState::Map);
    // The count is taken a frame after the change, which allows the removal of the objects to be
    // completed at the end of a frame.
    driver.RunFrame();
    EXPECT_EQ(FieldObjects(), 0);
    EXPECT_FLOAT_EQ(Platform::Camera::main()->orthographicSize, 5.3f);
}

TEST_F(LevelManagerTest, TheTutorialCheckLetsPlayStart) {
    LevelManager& levelManager = OpenScene();
    RecordEvents();
    StartLevel(1);
    LevelPlayRecord::Get().events.clear();
    levelManager.SetGameStatus(GameState::Tutorial);
    EXPECT_THAT(LevelPlayRecord::Get().events, ElementsAre("OnWaitForTutorial"));
    // No frame runs in between: with no tutorial to show, the change to Tutorial raises its event
    // and ends in Playing within the one call.
    EXPECT_EQ(levelManager.gameStatus(), GameState::Playing);
}

TEST_F(LevelManagerTest, ChosenPreLevelBoostsAreSpentWhenTheFieldsAreGenerated) {
    LevelManager& levelManager = OpenScene();
    for (const char* key : {"Packages", "Stripes", "MulticolorCandy", "Marmalade"})
        PlayerPrefs::SetInt(key, 2);
    levelManager.BoostPackage = 1;
    // The value marks the boost as chosen and is not an amount: with 2 here the saved "Stripes"
    // still falls by one, from 2 to 1. The two boosts left unchosen keep their 2.
    levelManager.BoostStriped = 2;
    StartLevel(1);
    EXPECT_EQ(PlayerPrefs::GetInt("Packages"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Stripes"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("MulticolorCandy"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("Marmalade"), 2);
    // The choices are cleared with the spending, or the next level would spend them again.
    EXPECT_EQ(levelManager.BoostPackage, 0);
    EXPECT_EQ(levelManager.BoostStriped, 0);
}

TEST_F(LevelManagerTest, ExtraMovesAndTimeBoostsActAtOnceAndAreSpent) {
    struct Case {
        const char* limitType;
        BoostType boost;
        int expectedLimit;
    };
    // The gain follows the limit type of the level, not the boost: from 20, a move level gets 5
    // more and a time level 30 more with either boost.
    const Case cases[] = {{"MOVES", BoostType::ExtraMoves, 25},
                          {"TIME", BoostType::ExtraMoves, 50},
                          {"MOVES", BoostType::ExtraTime, 25},
                          {"TIME", BoostType::ExtraTime, 50}};
    for (const Case& c : cases) {
        const std::string key(Scripts::Core::BoostTypeName(c.boost));
        SCOPED_TRACE(std::string(c.limitType) + " " + key);
        resources.Write("Levels/Level_1.json", TinyLevel({.limitType = c.limitType}));
        LevelManager& levelManager = OpenScene();
        PlayLevel(1);
        // Starting from 2 tells spending one apart from clearing the count.
        PlayerPrefs::SetInt(key, 2);
        auto* icon = GameObject::Create("Boost")->AddComponent<Scripts::GUI::BoostIcon>();
        icon->type = c.boost;

        levelManager.SetActivatedBoost(icon);

        EXPECT_EQ(levelManager.levelData->limit, c.expectedLimit);
        EXPECT_EQ(PlayerPrefs::GetInt(key), 1);
        // With no boost armed, ActivatedBoost() still returns an icon, one of type None, so
        // callers test its type and not for null.
        EXPECT_EQ(levelManager.ActivatedBoost()->type, BoostType::None);
        for (const auto& other : levelManager.InGameBoosts) EXPECT_FALSE(other->locked);
    }
}

TEST_F(LevelManagerTest, AnArmedBoostLocksTheOthersUntilItIsSpent) {
    LevelManager& levelManager = OpenScene();
    PlayLevel(1);
    PlayerPrefs::SetInt("Bomb", 1);
    levelManager.SetActivatedBoost(Icon(BoostType::Bomb));
    EXPECT_EQ(levelManager.ActivatedBoost()->type, BoostType::Bomb);
    EXPECT_FALSE(Icon(BoostType::Bomb)->locked);
    EXPECT_TRUE(Icon(BoostType::ExplodeArea)->locked);
    EXPECT_TRUE(Icon(BoostType::ExtraMoves)->locked);
    EXPECT_EQ(PlayerPrefs::GetInt("Bomb"), 1);

    // Passing null releases the armed boost, and this is the step that takes it from the save.
    // Arming left the count at 1.
    levelManager.SetActivatedBoost(nullptr);

    EXPECT_EQ(PlayerPrefs::GetInt("Bomb"), 0);
    for (const auto& icon : levelManager.InGameBoosts) EXPECT_FALSE(icon->locked);
}

TEST_F(LevelManagerTest, ABoostReleasedOutsidePlayIsNotSpent) {
    LevelManager& levelManager = OpenScene();
    PlayerPrefs::SetInt("Bomb", 1);
    // No level has been started, so the state is still Map. Releasing the boost there must leave
    // the count alone.
    levelManager.SetActivatedBoost(Icon(BoostType::Bomb));
    levelManager.SetActivatedBoost(nullptr);
    EXPECT_EQ(PlayerPrefs::GetInt("Bomb"), 1);
}

TEST_F(LevelManagerTest, APressOnAPieceStartsPlayWhenInputIsAllowed) {
    struct Case {
        const char* name;
        bool blocked;
        bool tutorialTime;
        bool usable;
        bool pressOnPiece;
        bool startsPlay;
    };
    const Case cases[] = {
        {"free press", false, false, false, true, true},
        {"press beside the piece", false, false, false, false, false},
        {"input blocked", true, false, false, true, false},
        {"tutorial, piece not usable", false, true, false, true, false},
        {"tutorial, usable piece", false, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelManager& levelManager = OpenScene();
        PlayLevel(1);
        RecordEvents();
        auto* piece = PlacePiece({1, 2});
        piece->tutorialUsableItem = c.usable;
        levelManager.tutorialTime = c.tutorialTime;
        // The member is written directly because SetDragBlocked(true) would also start the timed
        // release.
        levelManager.dragBlocked = c.blocked;

        Press(c.pressOnPiece ? Vector2{1.2f, 2.1f} : Vector2{3, 2});

        // The touched piece is noted even when input is blocked or the tutorial forbids the piece;
        // just the start of play is held back.
        EXPECT_EQ(levelManager.lastTouchedItem.get(), c.pressOnPiece ? piece : nullptr);
        EXPECT_EQ(LevelPlayRecord::Get().events.size(), c.startsPlay ? 1u : 0u);
        // The press that starts play also ends tutorial time, while a refused press leaves it on.
        EXPECT_EQ(levelManager.tutorialTime, c.tutorialTime && !c.startsPlay);
        EXPECT_FALSE(piece->dragThis);
        StopRecording();
        LevelPlayRecord::Get().events.clear();
    }
}

TEST_F(LevelManagerTest, PressesOutsidePlayReachNoPiece) {
    LevelManager& levelManager = OpenScene();
    // The level is started but not brought to Playing. Unlike a blocked press during play, a press
    // in this state must not even note the piece.
    StartLevel(1);
    PlacePiece({1, 2});
    RecordEvents();
    Press({1, 2});
    EXPECT_FALSE(levelManager.lastTouchedItem);
    EXPECT_TRUE(LevelPlayRecord::Get().events.empty());
}

TEST_F(LevelManagerTest, ReleasingThePointerStopsTheDrag) {
    LevelManager& levelManager = OpenScene();
    PlayLevel(1);
    auto* piece = PlacePiece({1, 2});
    driver.PressAt({1, 2});
    driver.RunFrame();
    // The drag is set by hand between press and release, as a swipe in progress would have it.
    piece->dragThis = true;
    piece->switchDirection = {1, 0};
    // The release point is 1 unit from the centre and so outside the piece. The drag must stop all
    // the same, which means that the release cannot depend on what lies under the pointer.
    driver.ReleaseAt({2, 2});
    driver.RunFrame();
    EXPECT_EQ(levelManager.lastTouchedItem.get(), piece);
    EXPECT_FALSE(piece->dragThis);
    EXPECT_EQ(piece->switchDirection, Vector2::zero());
}

TEST_F(LevelManagerTest, AnArmedTouchBoostGoesOffAtThePressedPiece) {
    struct Case {
        BoostType boost;
        Scripts::Items::ItemsTypes piece;
        const char* effect;  // null: the boost does not go off
    };
    const Case cases[] = {
        {BoostType::ExplodeArea, Scripts::Items::ItemsTypes::NONE, "area_explosion"},
        {BoostType::Bomb, Scripts::Items::ItemsTypes::PACKAGE, "simple_explosion"},
        {BoostType::Bomb, Scripts::Items::ItemsTypes::MULTICOLOR, nullptr},
        {BoostType::ExplodeArea, Scripts::Items::ItemsTypes::INGREDIENT, nullptr},
    };
    for (const Case& c : cases) {
        const std::string key(Scripts::Core::BoostTypeName(c.boost));
        SCOPED_TRACE(key + " on " + std::to_string(static_cast<int>(c.piece)));
        LevelManager& levelManager = OpenScene();
        PlayLevel(1);
        PlayerPrefs::SetInt(key, 1);
        auto* piece = PlacePiece({1, 2});
        piece->currentType = c.piece;
        levelManager.SetActivatedBoost(Icon(c.boost));

        Press({1, 2});

        GameObject* effect = c.effect ? GameObject::Find(c.effect) : nullptr;
        EXPECT_EQ(effect != nullptr, c.effect != nullptr);
        if (effect) {
            EXPECT_TRUE(effect->GetComponent<Scripts::GUI::BoostAnimation>());
            EXPECT_EQ(effect->transform().position(), piece->transform().position());
        }
        EXPECT_EQ(levelManager.DragBlocked(), c.effect != nullptr);
        EXPECT_EQ(PlayerPrefs::GetInt(key), c.effect ? 0 : 1);
        // A boost that does not go off stays armed and unspent, so the player can press another
        // piece. One that goes off is disarmed and spent, and input stays blocked.
        EXPECT_EQ(levelManager.ActivatedBoost()->type, c.effect ? BoostType::None : c.boost);
    }
}

TEST_F(LevelManagerTest, BlockedInputIsReleasedAfterThreeSecondsWithoutANewMove) {
    struct Case {
        bool moveMade;
        bool releasedAfterThreeSeconds;
    };
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.moveMade ? "a move was made" : "no move");
        LevelManager& levelManager = OpenScene();
        PlayLevel(1);
        Scripts::Items::Item::usedItem = PlacePiece({1, 2});
        levelManager.SetDragBlocked(true);
        // The move number is raised after the block began, which tells the timed release that a
        // move has been made since. It must then leave both the block and usedItem as they are.
        if (c.moveMade) ++levelManager.moveID;
        driver.RunSeconds(2.9f);
        EXPECT_TRUE(levelManager.DragBlocked());
        driver.RunSeconds(0.2f);
        EXPECT_EQ(levelManager.DragBlocked(), !c.releasedAfterThreeSeconds);
        EXPECT_EQ(static_cast<bool>(Scripts::Items::Item::usedItem), !c.releasedAfterThreeSeconds);
        // usedItem is static, so a piece left in it would carry over into the next case or test.
        Scripts::Items::Item::usedItem = nullptr;
    }
}

// A refused swap blocks and frees input without a move; the release its block started must not free the
// block of a swap made within the next 3 s, or the next swipe would start under that swap's animation.
TEST_F(LevelManagerTest, ALeftOverReleaseNeverFreesALaterBlock) {
    LevelManager& levelManager = OpenScene();
    PlayLevel(1);
    levelManager.SetDragBlocked(true);
    levelManager.SetDragBlocked(false);
    // The first block's release is due at 3 s and the second block begins at 2 s. The check at 3.5
    // s lies past the first release and must find input blocked; the second block's own release is
    // due at 5 s and is seen at 5.1 s. moveID does not change here, so comparing move numbers
    // alone could not tell the two blocks apart.
    driver.RunSeconds(2);
    levelManager.SetDragBlocked(true);
    driver.RunSeconds(1.5f);
    EXPECT_TRUE(levelManager.DragBlocked());
    driver.RunSeconds(1.6f);
    EXPECT_FALSE(levelManager.DragBlocked());
}

TEST_F(LevelManagerTest, HotKeysDriveTheLevelWhenEnabled) {
    resources.Write("Scriptable/DebugSettings.json", DebugSettingsJson(true));
    LevelManager& levelManager = OpenScene();
    // Escape depends on the state: on the map it opens MenuPause, during play PlayPause.
    driver.PressKey(Platform::KeyCode::Escape);
    driver.RunFrames(2);
    EXPECT_TRUE(MenuReference::THIS->MenuPause->activeSelf());

    PlayLevel(1);
    driver.PressKey(Platform::KeyCode::L);
    driver.RunFrames(2);
    EXPECT_EQ(levelManager.levelData->limit, 1);
    driver.PressKey(Platform::KeyCode::Escape);
    driver.RunFrames(2);
    EXPECT_TRUE(MenuReference::THIS->PlayPause->activeSelf());
    // The pause menu was opened just before, and the win key has to work all the same.
    driver.PressKey(Platform::KeyCode::W);
    driver.RunFrames(2);
    EXPECT_EQ(levelManager.gameStatus(), GameState::PreWinAnimations);
    EXPECT_EQ(levelManager.stars, 1);
}

TEST_F(LevelManagerTest, HotKeysAreOffByDefault) {
    LevelManager& levelManager = OpenScene();
    PlayLevel(1);
    driver.PressKey(Platform::KeyCode::W);
    driver.RunFrames(2);
    EXPECT_EQ(levelManager.gameStatus(), GameState::Playing);
}

TEST_F(LevelManagerTest, TimeScalesFollowTheStateAndRefuseBadValues) {
    resources.Write("Scriptable/DebugSettings.json",
                    R"({"version": 1, "TimeScaleItems": 2.5, "TimeScaleUI": 500})");
    // The capture is created before the scene opens because the settings are read, and the bad
    // value reported, during the opening.
    Platform::LogCapture log;
    OpenScene();
    EXPECT_TRUE(log.ContainsError("TimeScaleUI"));
    // The refused 500 leaves the map at a time scale of 1. The valid 2.5 from the same file still
    // applies once play starts, so one bad member does not discard the others.
    EXPECT_FLOAT_EQ(Platform::Time::timeScale(), 1);
    PlayLevel(1);
    driver.RunFrame();
    EXPECT_FLOAT_EQ(Platform::Time::timeScale(), 2.5f);
}

TEST_F(LevelManagerTest, AutomaticPlayRestartsTheLevelWhenItEnds) {
    resources.Write("Scriptable/DebugSettings.json", DebugSettingsJson(false, true));
    LevelManager& levelManager = OpenScene();
    // The id is copied because the restart replaces the controller. After the frames below,
    // levelManager may refer to a destroyed object, so the check goes through LevelManager::THIS.
    const int firstController = levelManager.GetInstanceID();
    PlayLevel(1);
    levelManager.levelData->limit = 0;
    // With the loss marked as confirmed, the check ends the level within the call and the result
    // is logged before a frame has run.
    levelManager._isLose = true;
    Platform::LogCapture log;
    levelManager.CheckWinLose();
    EXPECT_TRUE(log.Contains("lose  score 0 stars 0 moves/time rest 0"));
    driver.RunFrames(3);
    EXPECT_NE(LevelManager::THIS->GetInstanceID(), firstController);
    EXPECT_TRUE(MenuReference::THIS->MenuPlay->activeSelf());
}

}  // namespace
}  // namespace Brisvale::Tests
