// Every boost on a real board with real input: the pre-play boosts leave their specials, the bomb and
// the area explosion destroy exactly their cells, the free move costs nothing and the extra moves add
// moves or seconds; each boost is spent when it has acted, and kept when it has not.
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "blocks/square.h"
#include "core/init_script.h"
#include "core/level_manager.h"
#include "gui/animation_event_manager.h"
#include "gui/boost_animation.h"
#include "gui/boost_icon.h"
#include "gui/menu_reference.h"
#include "items/item.h"
#include "level/field_board.h"
#include "level/level_data.h"
#include "platform/game_object.h"
#include "platform/player_prefs.h"
#include "platform/scene_manager.h"
#include "scenes/scenes.h"
#include "support/board_fixture.h"

namespace Brisvale::Tests {
namespace {

using Platform::PlayerPrefs;
using Platform::Ref;
using Scripts::Core::BoostType;
using Scripts::Core::InitScript;
using Scripts::Core::LevelManager;
using Scripts::GUI::BoostIcon;
using Scripts::Items::Item;
using Scripts::Items::ItemsTypes;
using Scripts::Level::LevelData;

using Spot = std::pair<int, int>;

// 5 x 5, no match anywhere and no swap that needs one to be tested here.
std::string Board(const char* items, const char* limitType = "MOVES") {
    // The items argument is JSON text, a whole array of row strings, and is pasted in unchanged.
    // The limit of 20 means moves or seconds, depending on limitType.
    return std::string(R"({"version": 1, "limitType": ")") + limitType +
           R"(", "limit": 20, "colorLimit": 5, "stars": [100000, 200000, 300000],
  "target": "Stars", "targets": [{"type": "Stars", "count": 1}], "subTargets": [{"count": 1}],
  "fields": [{"maxRows": 5, "maxCols": 5,
    "blocks": ["o o o o o", "o o o o o", "o o o o o", "o o o o o", "o o o o o"],
    "items": )" +
           items + "}]}";
}

// The last row holds 3 3 0 3, so moving the 3 at (2,3) down completes a row of threes: the board
// has a move although it has no match. Swapping (0,0) with (1,0) matches nothing, which the free
// move test relies on.
constexpr const char* kPlain = R"(["0 1 2 3 4", "2 3 4 0 1", "4 0 1 2 3", "1 2 3 4 0", "3 3 0 3 2"])";
// A multicolour piece on (1,1).
constexpr const char* kMulticolour = R"(["0 1 2 3 4", "2 M 4 0 1", "4 0 1 2 3", "1 2 3 4 0", "3 3 0 3 2"])";

// A test opens a board, arms a boost through its icon and, for a boost that needs a target,
// touches a cell. Pieces are noted before the touch and compared once the effect has ended, before
// the board is left to settle.
class BoostOnBoardTest : public BoardFixture {
protected:
    void Open(const std::string& level) {
        WriteLevel(1, level);
        // A failed assertion in a helper like this leaves only the helper, so the calling test
        // runs on.
        ASSERT_TRUE(OpenLevel(1));
    }

    static BoostIcon* InGameIcon(BoostType type) {
        // Empty slots in the bar are skipped. The result is null when no icon has this type, so
        // callers that use it directly rely on the bar holding one.
        for (const auto& icon : LevelManager::THIS->InGameBoosts)
            if (icon && icon->type == type) return icon.get();
        return nullptr;
    }

    // Owns one, taps its icon in the in-level bar.
    static void Arm(BoostType type) {
        // The owned count is stored under the boost's type name and is overwritten, not raised.
        // After one use it must therefore read exactly 0.
        PlayerPrefs::SetInt(Scripts::Core::BoostTypeName(type), 1);
        BoostIcon* icon = InGameIcon(type);
        ASSERT_NE(icon, nullptr);
        // A tap toggles: on an icon that is already armed it would release the boost instead.
        icon->ActivateBoost();
    }

    // With nothing armed the type reads as None, and the tests compare against that value.
    static BoostType Armed() { return LevelManager::THIS->ActivatedBoost()->type; }

    void Touch(int col, int row) {
        const Platform::Vector2 at = Cell(col, row)->transform().position().xy();
        driver().PressAt(at);
        // A frame runs between press and release, so the game handles them as two separate events.
        driver().RunFrame();
        driver().ReleaseAt(at);
        driver().RunFrame();
    }

    // Every piece of the board by its cell.
    std::map<Spot, Ref<Item>> Pieces() const {
        // Keeps the pieces themselves, not just their cells, because pieces falling in later would
        // make a destroyed cell look untouched.
        std::map<Spot, Ref<Item>> pieces;
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 5; ++col) pieces[{col, row}] = Piece(col, row);
        return pieces;
    }

    // Runs until the boost's effect has acted; the cells whose pieces it destroyed.
    std::set<Spot> DestroyedByTheBlast(const std::map<Spot, Ref<Item>>& before) {
        // The wait ends when no boost animation is left, for at most 120 frames. The touch must
        // already have started the effect, or the wait would end at once with nothing destroyed.
        const bool acted = driver().RunUntil(
            [] {
                return Platform::GameObject::FindObjectsOfType<Scripts::GUI::BoostAnimation>(true).empty();
            },
            120);
        EXPECT_TRUE(acted);
        std::set<Spot> destroyed;
        // A piece counts as destroyed if it is gone, marked as being destroyed, or no longer
        // active in the scene, so it is caught at whichever of these stages it has reached.
        for (const auto& [cell, piece] : before)
            if (!piece || piece->destroying || !piece->gameObject()->activeInHierarchy())
                destroyed.insert(cell);
        return destroyed;
    }
};

// The 3 x 3 block around (col, row) that lies on the 5 x 5 board.
std::set<Spot> Around(int col, int row) {
    // Cells off the board are dropped. Around (0,0) only columns 0 to 1 and rows 0 to 1 remain, 4
    // cells; around (2,0) three columns and two rows remain, 6 cells.
    std::set<Spot> cells;
    for (int r = row - 1; r <= row + 1; ++r)
        for (int c = col - 1; c <= col + 1; ++c)
            if (c >= 0 && c < 5 && r >= 0 && r < 5) cells.insert({c, r});
    return cells;
}

TEST_F(BoostOnBoardTest, TheBombAndTheAreaExplosionDestroyExactlyTheirCells) {
    struct Case {
        BoostType boost;
        Spot touched;
        std::size_t cells;
    };
    const Case cases[] = {
        {BoostType::Bomb, {2, 2}, 1},        {BoostType::Bomb, {0, 0}, 1},
        {BoostType::Bomb, {4, 3}, 1},        {BoostType::ExplodeArea, {2, 2}, 9},
        {BoostType::ExplodeArea, {0, 0}, 4}, {BoostType::ExplodeArea, {4, 4}, 4},
        {BoostType::ExplodeArea, {2, 0}, 6}, {BoostType::ExplodeArea, {0, 3}, 6},
        {BoostType::ExplodeArea, {4, 1}, 6},
    };
    for (const Case& c : cases) {
        const auto [col, row] = c.touched;
        SCOPED_TRACE(std::string(Scripts::Core::BoostTypeName(c.boost)) + " at " + std::to_string(col) + "," +
                     std::to_string(row));
        // Clears the stored player data for each case. Opening a level spends a life, and these
        // nine openings would use up the five lives of one player.
        PlayerPrefs::Use(nullptr);
        Open(Board(kPlain));
        Arm(c.boost);
        ASSERT_EQ(Armed(), c.boost);
        const auto before = Pieces();
        const int moves = LevelData::THIS->limit;
        Touch(col, row);
        EXPECT_TRUE(LevelManager::THIS->DragBlocked()) << "no swap while the effect runs";
        EXPECT_EQ(Armed(), BoostType::None);
        EXPECT_EQ(InitScript::BoostCount(c.boost), 0) << "spent";
        // Read before the board settles, since matches among falling pieces could destroy cells
        // the boost never hit.
        const std::set<Spot> destroyed = DestroyedByTheBlast(before);
        const std::set<Spot> expected =
            c.boost == BoostType::Bomb ? std::set<Spot>{c.touched} : Around(col, row);
        // The hand-written count checks Around as well, which would otherwise be the only source
        // of the expected cells.
        EXPECT_EQ(destroyed.size(), c.cells);
        EXPECT_EQ(destroyed, expected);
        ASSERT_TRUE(RunUntilStill());
        EXPECT_EQ(LevelData::THIS->limit, moves) << "a boost costs no move";
        EXPECT_FALSE(LevelManager::THIS->DragBlocked());
    }
}

TEST_F(BoostOnBoardTest, MulticolourPiecesWithstandTheBoosts) {
    Open(Board(kMulticolour));
    Item* multicolour = Piece(1, 1);
    ASSERT_EQ(multicolour->currentType, ItemsTypes::MULTICOLOR);

    Arm(BoostType::Bomb);
    Touch(1, 1);
    EXPECT_EQ(Armed(), BoostType::Bomb) << "a bomb on a multicolour piece does nothing and stays armed";
    EXPECT_EQ(InitScript::BoostCount(BoostType::Bomb), 1);
    // The bomb must be released before the next boost is armed, because an armed boost locks the
    // other icons.
    InGameIcon(BoostType::Bomb)->ActivateBoost();
    EXPECT_EQ(Armed(), BoostType::None) << "a second tap on the armed icon releases it";
    EXPECT_EQ(InitScript::BoostCount(BoostType::Bomb), 1) << "released unused, not spent";

    Arm(BoostType::ExplodeArea);
    const auto before = Pieces();
    Touch(2, 2);
    std::set<Spot> expected = Around(2, 2);
    // The block around (2,2) has 9 cells; without the multicolour piece at (1,1), 8 are expected.
    expected.erase({1, 1});
    EXPECT_EQ(DestroyedByTheBlast(before), expected);
    EXPECT_EQ(multicolour->currentType, ItemsTypes::MULTICOLOR);
    // Checked right after the blast: (1,2) and (1,3) below it have just been emptied, so it may
    // fall once the board settles.
    EXPECT_EQ(Piece(1, 1), multicolour) << "still in its cell after the blast";
}

TEST_F(BoostOnBoardTest, AnArmedBoostLocksTheOtherIconsAndTheyIgnoreTaps) {
    Open(Board(kPlain));
    Arm(BoostType::Bomb);
    // The second boost is owned, so the refused tap can't be put down to a count of zero.
    PlayerPrefs::SetInt("ExplodeArea", 1);
    InGameIcon(BoostType::ExplodeArea)->ActivateBoost();
    EXPECT_EQ(Armed(), BoostType::Bomb);
    EXPECT_TRUE(InGameIcon(BoostType::ExplodeArea)->locked);
}

TEST_F(BoostOnBoardTest, TheFreeMoveLetsASwapWithoutAMatchStandAndCostsNoMove) {
    Open(Board(kPlain));
    Arm(BoostType::FreeMove);
    ASSERT_EQ(Armed(), BoostType::FreeMove);
    Item* left = Piece(0, 0);
    Item* right = Piece(1, 0);
    const int moves = LevelData::THIS->limit;
    // Row 0 becomes 1 0 2 3 4, which matches nothing. Without the boost such a swap would not
    // stand.
    ASSERT_TRUE(Swap(0, 0, 1, 0));
    EXPECT_EQ(Piece(0, 0), right);
    EXPECT_EQ(Piece(1, 0), left);
    EXPECT_EQ(LevelData::THIS->limit, moves);
    EXPECT_EQ(Armed(), BoostType::None);
    EXPECT_EQ(InitScript::BoostCount(BoostType::FreeMove), 0);
}

TEST_F(BoostOnBoardTest, ExtraMovesAddFiveMovesOrThirtySeconds) {
    struct Case {
        const char* limitType;
        BoostType shown;  // the bar shows the one that fits the level
        int added;
    };
    for (const Case& c : {Case{"MOVES", BoostType::ExtraMoves, 5}, Case{"TIME", BoostType::ExtraTime, 30}}) {
        SCOPED_TRACE(c.limitType);
        PlayerPrefs::Use(nullptr);
        Open(Board(kPlain, c.limitType));
        EXPECT_TRUE(InGameIcon(c.shown)->gameObject()->activeSelf());
        // The limit is read just before the tap and no frame runs until the check, so a running
        // clock can't disturb the sum: 20 moves become 25.
        const int limit = LevelData::THIS->limit;
        Arm(c.shown);
        EXPECT_EQ(LevelData::THIS->limit, limit + c.added);
        // These boosts act on the tap itself, with no cell to touch, so they are already spent
        // here.
        EXPECT_EQ(Armed(), BoostType::None);
        EXPECT_EQ(InitScript::BoostCount(c.shown), 0);
    }
}

// Boosts chosen in the level start window before Play, the way a player chooses them: the window's own
// icons, tapped after it has opened.
TEST_F(BoostOnBoardTest, PrePlayBoostsLeaveTheirSpecialsAndSpendOneBoostEach) {
    WriteLevel(1, Board(kPlain));
    // The scenes are loaded by hand instead of through OpenLevel, which would start the level
    // before any boost could be chosen.
    Platform::SceneManager::LoadScene(Scenes::RegisterAll(Scenes::LaunchOptions{0}));
    Platform::SceneManager::LoadScene("game");
    driver().RunFrames(3);
    ASSERT_EQ(LevelManager::GetGameStatus(), Scripts::Core::GameState::Map);
    const BoostType chosen[] = {BoostType::Packages, BoostType::Stripes, BoostType::MulticolorCandy,
                                BoostType::Marmalade};
    // Owning two of each and ending with one tells spending a single boost apart from clearing the
    // count.
    for (BoostType type : chosen) PlayerPrefs::SetInt(Scripts::Core::BoostTypeName(type), 2);
    InitScript::Instance->OpenMenuPlay(1);
    Platform::GameObject* window = Scripts::GUI::MenuReference::THIS->MenuPlay.get();
    ASSERT_TRUE(window->activeSelf());
    for (int i = 0; i < 4; ++i) {
        // The icons are numbered from 1 in the window, in the same order as the chosen list.
        auto* icon = window->transform()
                         .Find("Panel/Boosters/Boost" + std::to_string(i + 1))
                         ->GetComponent<BoostIcon>();
        ASSERT_EQ(icon->type, chosen[i]);
        icon->ActivateBoost();
        EXPECT_TRUE(icon->checkOn);
    }
    // One striped boost stands for two striped pieces, and the number is already set when the icon
    // is ticked, before Play.
    EXPECT_EQ(LevelManager::THIS->BoostStriped, 2);
    window->GetComponent<Scripts::GUI::AnimationEventManager>()->Play();
    driver().RunFrame();
    ASSERT_TRUE(RunUntilStill());

    std::map<ItemsTypes, int> specials;
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 5; ++col)
            if (Item* piece = Piece(col, row)) ++specials[piece->currentType];
    EXPECT_EQ(specials[ItemsTypes::PACKAGE], 1);
    EXPECT_EQ(specials[ItemsTypes::MULTICOLOR], 1);
    // Either direction is accepted, so only the sum of the two kinds is fixed.
    EXPECT_EQ(specials[ItemsTypes::VERTICAL_STRIPED] + specials[ItemsTypes::HORIZONTAL_STRIPED], 2);
    EXPECT_EQ(specials[ItemsTypes::MARMALADE], 1);
    for (BoostType type : chosen)
        EXPECT_EQ(InitScript::BoostCount(type), 1) << Scripts::Core::BoostTypeName(type);
    EXPECT_EQ(LevelManager::THIS->BoostStriped, 0);
}

}  // namespace
}  // namespace Brisvale::Tests
