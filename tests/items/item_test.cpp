// The piece on its own: the swap's take-back rule, colours, the swap reaction's dispatch, destruction
// requests, the destroy sequence (score, splash, pool return), the smooth fade, the resets of a reused
// piece, and the nudge.
#include "items/item.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "blocks/square.h"
#include "content/atlas_painter.h"
#include "core/level_manager.h"
#include "items/i_colorable_component.h"
#include "items/item_simple.h"
#include "level/temp_resources.h"
#include "platform/debug_log.h"
#include "platform/game_object.h"
#include "platform/headless_driver.h"
#include "platform/random.h"
#include "platform/sprite_renderer.h"
#include "scenes/item_templates.h"
#include "system/object_pooler.h"

namespace Brisvale::Scripts::Items {
namespace {

using Platform::GameObject;
using Platform::LogCapture;
using Platform::Vector2;
using Platform::Vector3;

// A piece that records the swap reactions it receives.
class ProbeItem : public ItemSimple {
public:
    // The pairs stand in call order with the arguments exactly as received, so a test can tell a
    // direct call from one handed over with its arguments reversed.
    std::vector<std::pair<Item*, Item*>> checks;
    // The call is recorded before it is passed on, and the real reaction still runs. When
    // ItemSimple::Check calls the partner's Check, a partner that is also a probe records that
    // nested call in its own list.
    void Check(Item* item1, Item* item2) override {
        checks.emplace_back(item1, item2);
        ItemSimple::Check(item1, item2);
    }
};

class ItemTest : public ::testing::Test {
protected:
    // The constructor body runs after resources and driver have been built, so the seed is the
    // last thing set before a test body starts and each test draws the same random sequence.
    ItemTest() { Platform::Random::InitState(1); }

    // A plain piece from the game's template, awake and active, on no cell.
    static Item* MakePiece(ItemsTypes kind = ItemsTypes::NONE) {
        GameObject* object = Scenes::ItemTemplate();
        object->SetActive(true);
        Item* piece = object->GetComponent<Item>();
        // Both fields are written because the type is given after activation. Activation is what
        // brings debugType into line with currentType, as the reuse test below checks, so setting
        // currentType alone here would leave the two different.
        piece->currentType = piece->debugType = kind;
        return piece;
    }

    // A probe is a bare object with one component and none of the template's parts, so it has no
    // colour holder. The colour test for such pieces depends on that. Combinable is set by hand
    // for the same reason: no template supplies it.
    static ProbeItem* MakeProbe(ItemsTypes kind) {
        auto* probe = GameObject::Create("probe")->AddComponent<ProbeItem>();
        probe->currentType = probe->debugType = kind;
        probe->Combinable = true;
        return probe;
    }

    // Members are destroyed in reverse order, so the temporary resources outlive the driver that
    // runs the frames.
    Tests::TempResources resources;
    Platform::HeadlessDriver driver;
};

// ---- The take-back rule ----

struct SwapCase {
    // The dragged piece is the one SwitchStands is called on and the other is its argument, so a
    // rule that must hold both ways needs two rows with the types exchanged.
    ItemsTypes dragged, other;
    bool match;
    bool draggedWithBonus, otherWithBonus;  // CombinableWithBonus
    // True when the swap is kept, false when it is taken back.
    bool stands;
    const char* why;
};

constexpr ItemsTypes NONE = ItemsTypes::NONE;
constexpr ItemsTypes MULTI = ItemsTypes::MULTICOLOR;
constexpr ItemsTypes VSTRIPE = ItemsTypes::VERTICAL_STRIPED;
constexpr ItemsTypes HSTRIPE = ItemsTypes::HORIZONTAL_STRIPED;
constexpr ItemsTypes PACKAGE = ItemsTypes::PACKAGE;
constexpr ItemsTypes INGREDIENT = ItemsTypes::INGREDIENT;
constexpr ItemsTypes SPIRAL = ItemsTypes::SPIRAL;
constexpr ItemsTypes BOMB = ItemsTypes::TimeBomb;

// Several rows differ from a neighbour in a single field, so a failing pair shows which condition
// broke. A vertical stripe with a package and no match stands while both take bonus swaps, and is
// taken back once the package's flag is false. Keep such pairs together when adding rows.
constexpr SwapCase kSwapCases[] = {
    {NONE, NONE, false, true, true, false, "two plain pieces without a match"},
    {NONE, NONE, true, true, true, true, "two plain pieces with a match"},
    {MULTI, NONE, false, true, true, true, "a multicolour with a plain piece needs no match"},
    {NONE, MULTI, false, true, true, true, "the same, the plain piece dragged"},
    {NONE, MULTI, false, false, true, false, "a partner that takes no bonus swap"},
    {MULTI, INGREDIENT, true, true, true, false, "a multicolour never goes with an ingredient"},
    {INGREDIENT, MULTI, false, true, true, false, "nor the other way round"},
    {SPIRAL, MULTI, true, true, true, false, "a multicolour never goes with a spiral"},
    {BOMB, BOMB, false, true, true, false, "two time bombs without a match"},
    {BOMB, BOMB, true, true, true, true, "two time bombs with a match"},
    {VSTRIPE, NONE, false, true, true, false, "a striped piece with a plain one needs a match"},
    {HSTRIPE, NONE, true, true, true, true, "a striped piece with a plain one and a match"},
    {VSTRIPE, PACKAGE, false, true, true, true, "two specials that combine"},
    {VSTRIPE, PACKAGE, false, true, false, false, "two specials, one taking no bonus swap"},
    {SPIRAL, NONE, false, true, true, false, "a spiral is no activatable special"},
    {INGREDIENT, NONE, false, true, true, false, "an ingredient with a plain piece needs a match"},
};

TEST_F(ItemTest, SwitchStandsFollowsTheTakeBackRule) {
    for (const SwapCase& c : kSwapCases) {
        SCOPED_TRACE(c.why);
        Item* dragged = MakePiece(c.dragged);
        Item* other = MakePiece(c.other);
        // Combinable is true for both pieces in all rows, which leaves the types, the match and
        // the two bonus flags as the inputs under test.
        dragged->Combinable = other->Combinable = true;
        dragged->CombinableWithBonus = c.draggedWithBonus;
        other->CombinableWithBonus = c.otherWithBonus;
        // For the plain piece dragged onto a multicolour without a match, the result is true with
        // both bonus flags set and false when the plain piece's own flag is cleared. The flag
        // therefore counts for plain pieces too, not just for specials.
        EXPECT_EQ(dragged->SwitchStands(other, c.match), c.stands);
    }
}

TEST_F(ItemTest, IsSwitchBonusNeedsCombinableSpecialsOrAMulticolour) {
    struct Case {
        ItemsTypes a, b;
        bool combinableA, combinableB, bonus;
    };
    // A multicolour with a plain piece needs the partner to be combinable, while its own flag may
    // be false; two multicolours need neither flag. Two other specials need both flags: stripe and
    // package give true with true/true and false with true/false. An ingredient does not count as
    // such a special, so stripe with ingredient stays false even with both flags set.
    const Case cases[] = {
        {MULTI, NONE, false, true, true},       {MULTI, MULTI, false, false, true},
        {MULTI, NONE, false, false, false},     {VSTRIPE, PACKAGE, true, true, true},
        {VSTRIPE, PACKAGE, true, false, false}, {VSTRIPE, INGREDIENT, true, true, false},
        {NONE, NONE, true, true, false},        {VSTRIPE, NONE, true, true, false},
    };
    for (const Case& c : cases) {
        Item* a = MakePiece(c.a);
        Item* b = MakePiece(c.b);
        a->Combinable = c.combinableA;
        b->Combinable = c.combinableB;
        // The link is set on one side only, so the answer has to come from the asking piece and
        // its switchItem, without a link back from the partner.
        a->switchItem = b;
        EXPECT_EQ(a->IsSwitchBonus(), c.bonus) << ItemsTypeName(c.a) << " with " << ItemsTypeName(c.b);
    }
}

// ---- Colours ----

TEST_F(ItemTest, AColourHolderSetsTheImageAndTellsThePiece) {
    Item* piece = MakePiece();
    piece->SetColor(3);
    EXPECT_EQ(piece->color(), 3);
    EXPECT_EQ(piece->GetSpriteRenderer()->spriteName(), "item_blue");

    // The capture has to exist before the refused SetColor, or the error would be logged with
    // nothing there to catch it.
    LogCapture log;
    // Piece colours run from 0 to 5, so 6 is the first value past the end. The request must leave
    // the earlier colour 3 in place instead of storing a number without an image.
    piece->SetColor(6);
    EXPECT_TRUE(log.ContainsError("has no image for colour 6; it keeps colour 3"));
    EXPECT_EQ(piece->color(), 3);
}

TEST_F(ItemTest, APieceWithoutAColourHolderMatchesNoColourAndNoOtherPiece) {
    ProbeItem* first = MakeProbe(MULTI);
    ProbeItem* second = MakeProbe(MULTI);
    // Two pieces with equal colours would count as a match, so each colourless piece needs a value
    // of its own, not one shared marker.
    EXPECT_NE(first->color(), second->color());
    for (Item* piece : {static_cast<Item*>(first), static_cast<Item*>(second)}) {
        EXPECT_TRUE(piece->color() < 0 || piece->color() > 5) << piece->color();
        EXPECT_NE(piece->color(), -1) << "-1 means 'no colour given' to the cells";
    }
}

// ---- The swap reaction ----

TEST_F(ItemTest, APlainPieceHandsTheSwapReactionToASpecialPartnerWithTheArgumentsReversed) {
    ProbeItem* plain = MakeProbe(NONE);
    ProbeItem* special = MakeProbe(VSTRIPE);
    // This one call should leave one record on each probe: (plain, special) on the plain piece,
    // then (special, plain) on the special one through the base class.
    plain->Check(plain, special);
    ASSERT_EQ(special->checks.size(), 1u);
    // The casts give the expected pair the same Item pointers as the recorded ones, so the two
    // pairs have the same type.
    EXPECT_EQ(special->checks[0], std::make_pair(static_cast<Item*>(special), static_cast<Item*>(plain)));
    ASSERT_EQ(plain->checks.size(), 1u) << "a special partner does not hand it back";

    ProbeItem* other = MakeProbe(NONE);
    plain->Check(plain, other);
    EXPECT_TRUE(other->checks.empty()) << "nothing to hand to a plain partner";

    special->Check(special, MakeProbe(PACKAGE));
    // One record came from the plain piece and one from the direct call above. A package that
    // handed the reaction back would make it 3.
    EXPECT_EQ(special->checks.size(), 2u);
}

// ---- Destruction requests ----

TEST_F(ItemTest, DestructionRequestsOnProtectedOrUnexplodablePiecesAreRefused) {
    struct Case {
        const char* what;
        // Plain function pointers are enough here because the lambdas capture nothing; a case that
        // needs outside state would need another type.
        void (*prepare)(Item&);
        bool byExplosion;
        bool destroying;
    };
    const Case cases[] = {
        {"a plain piece", [](Item&) {}, false, true},
        {"kept for the current combination", [](Item& p) { p.dontDestroyForThisCombine = true; }, false,
         false},
        {"kept, but hit by an explosion", [](Item& p) { p.dontDestroyForThisCombine = true; }, true, true},
        {"kept for this move", [](Item& p) { p.dontDestroyOnThisMove = true; }, false, false},
        {"still to fall", [](Item& p) { p.needFall = true; }, false, false},
        {"not explodable", [](Item& p) { p.Explodable(false); }, true, false},
        {"inactive", [](Item& p) { p.gameObject()->SetActive(false); }, true, false},
    };
    // One exploder serves all cases. Passing it as the third argument marks the request as coming
    // from an explosion, which overrides the combination guard but not a piece that is not
    // explodable or is inactive.
    Item* exploder = MakePiece();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Item* piece = MakePiece();
        c.prepare(*piece);
        // The mark is set beforehand so that a refusal has something to cancel; on a fresh piece
        // the check below would pass without proving anything.
        piece->destroyNext = true;
        piece->DestroyItem(true, false, c.byExplosion ? exploder : nullptr, false);
        // No frame is run, so this reads what DestroyItem decided during the call itself, before
        // any later step of the sequence.
        EXPECT_EQ(piece->destroying, c.destroying);
        // An inactive piece is left out: its request is refused as well, but the test makes no
        // claim about its mark.
        if (!c.destroying && piece->gameObject()->activeSelf()) {
            EXPECT_FALSE(piece->destroyNext) << "a refused request is cancelled";
        }
    }
}

TEST_F(ItemTest, ARefusedRequestDoesNotUndoADestructionUnderWay) {
    // The templates and the pool settings are put in place before the pooler is created, and the
    // pooler then gets one frame before a piece is used. The other pool tests keep the same order.
    Scenes::RegisterItemTemplates();
    resources.CopyFromGame("Scriptable/PoolSettings.json");
    GameObject::Create("ObjectPooler")->AddComponent<System::ObjectPooler>();
    driver.RunFrame();
    Item* piece = MakePiece();
    piece->DestroyItem(true, false, nullptr, false);
    ASSERT_TRUE(piece->destroying);
    // On a resting piece this flag would make the request be refused and cancelled. Here the first
    // request is already running, so the second must leave destroying set, or the piece would stay
    // on the board half destroyed.
    piece->needFall = true;
    piece->DestroyItem(true, false, nullptr, false);
    EXPECT_TRUE(piece->destroying);
    driver.RunFrames(10);
    EXPECT_FALSE(piece->gameObject()->activeSelf()) << "the first request still ends in the pool";
}

TEST_F(ItemTest, TheDestroySequenceAddsTheScoreAndPutsThePieceBackInThePool) {
    Scenes::RegisterItemTemplates();
    resources.CopyFromGame("Scriptable/PoolSettings.json");
    auto* pooler = GameObject::Create("ObjectPooler")->AddComponent<System::ObjectPooler>();
    driver.RunFrame();
    GameObject* object = pooler->GetPooledObject("Item");
    Item* piece = object->GetComponent<Item>();
    auto* cell = GameObject::Create("Square")->AddComponent<Blocks::Square>();
    // The cell's item, the piece's square and the transform's parent are three separate links, and
    // none is assumed to set the others. The sequence has to undo all three, and each is checked
    // below.
    cell->SetItem(piece);
    piece->square = cell;
    piece->transform().SetParent(&cell->transform());
    piece->scoreForItem = 40;
    // Score is static and may already hold points from an earlier test, so the check compares the
    // difference: the score before plus 40.
    const int scoreBefore = Core::LevelManager::Score;

    piece->DestroyItem(true, true, nullptr, false);
    EXPECT_TRUE(piece->destroySequenceStarted);
    driver.RunFrames(10);

    EXPECT_EQ(Core::LevelManager::Score, scoreBefore + 40);
    EXPECT_FALSE(object->activeSelf());
    EXPECT_EQ(object->transform().parent(), &pooler->transform());
    EXPECT_EQ(cell->GetItem(), nullptr);
    EXPECT_FALSE(piece->square);
    // This lends the piece out again, so the two checks after it read the flags as the next user
    // would find them. Moving them above this line would test something else.
    EXPECT_EQ(pooler->GetPooledObject("Item"), object) << "the same object is lent again";
    EXPECT_FALSE(piece->destroying);
    EXPECT_FALSE(piece->destroySequenceStarted);
}

TEST_F(ItemTest, APlainPieceLeavesASplashOfItsColourThatGoesBackToThePool) {
    Scenes::RegisterItemTemplates();
    resources.CopyFromGame("Scriptable/PoolSettings.json");
    auto* pooler = GameObject::Create("ObjectPooler")->AddComponent<System::ObjectPooler>();
    driver.RunFrame();
    Item* piece = pooler->GetPooledObject("Item")->GetComponent<Item>();
    piece->SetColor(2);
    piece->transform().SetPosition({1, 2, 0});
    piece->DestroyItem(true, true, nullptr, false);
    // The reference is to the pool's own list, so the splash can be watched after it has been
    // returned. Looking for the active object avoids asking the pooler, which would lend out
    // another one.
    const auto& splashes = std::find_if(pooler->pools.begin(), pooler->pools.end(), [](const auto& pool) {
                               return pool.poolName == "FireworkSplash";
                           })->objects;
    auto shown =
        std::find_if(splashes.begin(), splashes.end(), [](const auto& o) { return o->activeSelf(); });
    ASSERT_NE(shown, splashes.end());
    EXPECT_EQ((*shown)->transform().position(), Vector3(1, 2, 0));
    EXPECT_EQ((*shown)->GetComponentInChildren<Platform::SpriteRenderer>()->color,
              Content::AtlasPainter::PieceColor(2));
    driver.RunSeconds(1);
    EXPECT_FALSE((*shown)->activeSelf());
}

TEST_F(ItemTest, ASmoothDestroyFadesThePieceOutOfItsCellAndIntoThePool) {
    Scenes::RegisterItemTemplates();
    resources.CopyFromGame("Scriptable/PoolSettings.json");
    auto* pooler = GameObject::Create("ObjectPooler")->AddComponent<System::ObjectPooler>();
    driver.RunFrame();
    Item* piece = pooler->GetPooledObject("Item")->GetComponent<Item>();
    auto* cell = GameObject::Create("Square")->AddComponent<Blocks::Square>();
    cell->SetItem(piece);
    piece->square = cell;
    piece->SmoothDestroy();
    // The two runs bracket the end of the fade: at 0.4 s the cell must still hold the piece, and
    // at 0.7 s it must be empty. A change to the fade's length has to stay between those times or
    // move them.
    driver.RunSeconds(0.4f);
    EXPECT_EQ(cell->GetItem(), piece) << "still fading";
    driver.RunSeconds(0.3f);
    EXPECT_EQ(cell->GetItem(), nullptr);
    EXPECT_FALSE(piece->gameObject()->activeSelf());
    EXPECT_EQ(piece->transform().parent(), &pooler->transform());
}

// ---- A reused piece ----

TEST_F(ItemTest, APieceTakenAgainStartsFromItsRestingState) {
    Item* piece = MakePiece();
    Platform::Transform* image = piece->itemAnimTransform.get();
    // The rest scale is read from the fresh piece instead of being taken as 1, so the test holds
    // whatever scale the template gives the image.
    const Vector3 restScale = image->localScale();
    piece->destroying = piece->falling = piece->destroyNext = piece->dragThis = true;
    piece->fallingID = 1;
    piece->switchDirection = Vector2{1, 0};
    // Only currentType is changed, so finding the stripe in debugType afterwards shows that
    // activation copied it.
    piece->currentType = VSTRIPE;
    piece->HideSprites(true);
    image->SetLocalPosition({0.3f, 0.2f, 0});
    image->SetLocalScale({2, 2, 1});
    // Switching the object off and on gives the piece the same inactive spell it has in the pool,
    // without needing a pooler.
    piece->gameObject()->SetActive(false);
    piece->gameObject()->SetActive(true);

    EXPECT_FALSE(piece->destroying || piece->falling || piece->destroyNext || piece->dragThis);
    EXPECT_EQ(piece->fallingID, 0);
    EXPECT_EQ(piece->switchDirection, Vector2::zero());
    EXPECT_EQ(piece->debugType, VSTRIPE);
    EXPECT_EQ(image->localPosition(), Vector3::zero());
    EXPECT_EQ(image->localScale(), restScale);
    EXPECT_TRUE(piece->GetSpriteRenderer()->enabled());
    EXPECT_TRUE(piece->canBePooled);
}

TEST_F(ItemTest, TheCombinationGuardOfANewPieceLapsesHalfASecondLater) {
    Item* piece = MakePiece();
    piece->dontDestroyForThisCombine = true;
    // The waits add up to 0.4 s and then 0.6 s, one on each side of the half second.
    driver.RunSeconds(0.4f);
    EXPECT_TRUE(piece->dontDestroyForThisCombine);
    driver.RunSeconds(0.2f);
    EXPECT_FALSE(piece->dontDestroyForThisCombine);
}

// ---- The idle nudge ----

// The nudge moves the piece's images, never the piece itself, so nothing that cuts it short can leave
// the piece away from its cell.
TEST_F(ItemTest, TheNudgeMovesTheImagesATenthOfAUnitAlongTheFallDirectionAndBack) {
    auto* cell = GameObject::Create("Square")->AddComponent<Blocks::Square>();
    cell->direction = Vector2{1, 0};
    Item* piece = MakePiece();
    ASSERT_TRUE(piece->itemAnimTransform);
    const Vector3 rest = piece->itemAnimTransform->localPosition();
    piece->square = cell;
    // The position is away from the origin, so code that wrote the nudge's offset to the piece
    // itself would show up as a jump.
    piece->transform().SetLocalPosition({2, 1, 0});
    int reports = 0;
    auto count = [&reports] { ++reports; };
    piece->StartCoroutine(piece->DirectionAnimation(count));
    float farthest = 0;
    for (int frame = 0; frame < 40; ++frame) {
        driver.RunFrame();
        // The largest offset over all frames is kept because the peak can fall on any frame. It is
        // measured from the rest position, so an image that rests off centre still gives about
        // 0.1.
        farthest = std::max(farthest, piece->itemAnimTransform->localPosition().x - rest.x);
        EXPECT_NEAR(piece->itemAnimTransform->localPosition().y, rest.y, 1e-4f);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(piece->transform().localPosition(), (Vector3{2, 1, 0}));
    }
    EXPECT_NEAR(farthest, 0.1f, 0.01f);
    EXPECT_EQ(piece->itemAnimTransform->localPosition(), rest) << "back where it started";
    EXPECT_GT(reports, 0);
}

TEST_F(ItemTest, TheNudgeStopsAtItsRestWhenCutShort) {
    struct Case {
        const char* what;
        void (*cutShort)(Item& piece);
    };
    const Case cases[] = {
        {"to be destroyed", [](Item& piece) { piece.destroyNext = true; }},
        {"swapped to another cell",
         [](Item& piece) { piece.square = GameObject::Create("Other")->AddComponent<Blocks::Square>(); }},
        {"falling", [](Item& piece) { piece.falling = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* cell = GameObject::Create("Square")->AddComponent<Blocks::Square>();
        cell->direction = Vector2{0, -1};
        Item* piece = MakePiece();
        const Vector3 rest = piece->itemAnimTransform->localPosition();
        piece->square = cell;
        piece->transform().SetLocalPosition({0, 0, 0});
        int reports = 0;
        auto count = [&reports] { ++reports; };
        piece->StartCoroutine(piece->DirectionAnimation(count));
        // A tenth of a second puts the image in mid-nudge, and the next check confirms it. Without
        // an offset to undo, returning to rest would prove nothing.
        driver.RunSeconds(0.1f);
        EXPECT_LT(piece->itemAnimTransform->localPosition().y, rest.y);
        // The coroutine is not stopped from outside; the case only changes the piece's state, and
        // the nudge has to notice that by itself and put the image back.
        c.cutShort(*piece);
        // The swap or the fall owns the piece from here: a position it sets stays.
        piece->transform().SetLocalPosition({5, 5, 0});
        driver.RunSeconds(0.05f);
        EXPECT_EQ(piece->itemAnimTransform->localPosition(), rest);
        EXPECT_EQ(piece->transform().localPosition(), (Vector3{5, 5, 0}));
        // The count is taken once the image is at rest and must not move during the next half
        // second. An image at rest alone would not show that the coroutine has stopped calling
        // back.
        const int reported = reports;
        driver.RunSeconds(0.5f);
        EXPECT_EQ(reports, reported) << "the nudge has ended";
    }
}

}  // namespace
}  // namespace Brisvale::Scripts::Items
