// The multicolour piece: swapped with a piece it clears that piece's colour, turns it into specials, or
// with another multicolour sweeps the board; set off by a blast it clears one colour.
#include "items/item_multicolor.h"

#include <cmath>
#include <numbers>

#include "blocks/square.h"
#include "blocks/square_types.h"
#include "content/atlas_painter.h"
#include "core/game_state.h"
#include "core/level_manager.h"
#include "gui/sound_base.h"
#include "items/destroying_pipeline.h"
#include "items/item_marmalade.h"
#include "items/special_effects.h"
#include "level/field_board.h"
#include "level/field_data.h"
#include "level/level_data.h"
#include "platform/awaitables.h"
#include "platform/game_object.h"
#include "platform/random.h"
#include "platform/tween.h"
#include "system/wait_while_destroy_pipeline.h"

namespace Brisvale::Scripts::Items {

using Blocks::Square;
using Core::GameState;
using Core::LevelManager;
using Platform::Ref;
using Platform::Routine;
using Platform::Vector3;

namespace {

constexpr float GatherSeconds = 0.5f;  // the piece flies to the centre point
constexpr float StepSeconds = 0.2f;    // between pairs of victims, and after the walk
constexpr float BurnSeconds = 0.5f;
constexpr float MeetSeconds = 0.2f;  // the two multicolours of a double meet
constexpr float IgniteSeconds = 0.3f;
constexpr float ColumnSeconds = 0.1f;  // between the columns of the sweep
// CentrePoint adds the same offset on later sublevels, so changing this value moves the meeting
// point there as well.
constexpr float PartnerOffset = 0.9f;  // the second multicolour waits this far right of the centre
constexpr float BoltWidth = 256 / Content::kBoardPixelsPerUnit;  // the bolt image, world units
constexpr float BoltThickness = 0.5f;

bool IsStriped(ItemsTypes type) {
    return type == ItemsTypes::VERTICAL_STRIPED || type == ItemsTypes::HORIZONTAL_STRIPED;
}

Level::FieldBoard* CurrentField() {
    return LevelManager::THIS ? LevelManager::THIS->field() : nullptr;
}

void FindMatches() {
    if (LevelManager::THIS) LevelManager::THIS->FindMatches();
}

// Every piece of the colour on the current field that is not already going, except `except`.
std::vector<Ref<Item>> PiecesOfColor(int color, const Item* except, bool plainOnly) {
    Level::FieldBoard* board = CurrentField();
    std::vector<Ref<Item>> pieces = board ? board->GetItemsByColor(color) : std::vector<Ref<Item>>{};
    // With plainOnly set, pieces that are already special are dropped as well, so a conversion
    // leaves their kind alone.
    std::erase_if(pieces, [&](const Ref<Item>& piece) {
        return piece.get() == except || (plainOnly && piece->currentType != ItemsTypes::NONE);
    });
    return pieces;
}

// Switches the effect object off; null is accepted because placing an effect can yield none.
void Release(Platform::GameObject* effect) {
    if (effect) effect->SetActive(false);
}

}  // namespace

// The counter is per life: the first plain combination after the piece is enabled must again do
// the gathering flight.
void ItemMulticolor::OnEnable() {
    multiCandyPlusNoneActionCnt = 0;
    ItemSimple::OnEnable();
}

// Keeps a pooled piece from coming back with its highlight still lit.
void ItemMulticolor::OnDisable() {
    ShowHighlight(false);
}

void ItemMulticolor::ShowHighlight(bool show) {
    if (MultiColorSprite) MultiColorSprite->SetActive(show);
}

// Sublevels count from 1, boards from 0. Sublevel 1, or one without a board, gives the origin;
// sublevel 2 reads fieldBoards[1], and a board at x = 10 gives x = 10.9. Callers add the piece's
// own z to keep its depth.
Vector3 ItemMulticolor::CentrePoint() {
    const LevelManager* level = LevelManager::THIS.get();
    if (!level || level->currentSubLevel <= 1 ||
        level->fieldBoards.size() < std::size_t(level->currentSubLevel))
        return Vector3::zero();
    const auto& board = level->fieldBoards[std::size_t(level->currentSubLevel - 1)];
    return board ? board->transform().localPosition() + Vector3{PartnerOffset, 0, 0} : Vector3::zero();
}

// Lays one bolt image between two points: centred halfway, turned to the line's angle and
// stretched to its length. From (0, 0) to (3, 4) it sits at (1.5, 2), is turned about 53 degrees
// and is 5 units long. Depth plays no part in length or angle.
void ItemMulticolor::CreateLightning(Vector3 from, Vector3 to) {
    const Vector3 along = to - from;
    const float length = std::hypot(along.x, along.y);
    Platform::GameObject* bolt = SpecialEffects::PlaceEffect("Lightning", (from + to) * 0.5f);
    if (!bolt) return;
    bolt->transform().SetLocalEulerAngles(
        {0, 0, std::atan2(along.y, along.x) * 180 / std::numbers::pi_v<float>});
    // The minimum length keeps the bolt from shrinking to zero width when both points coincide.
    bolt->transform().SetLocalScale({std::max(length, 0.1f) / BoltWidth, BoltThickness, 1});
}

// ---- Swap ----

void ItemMulticolor::Check(Item* item1, Item* item2) {
    // Noted before any return and kept in a field, because the routines started below read it
    // later, when the swapped pieces may have left their cells.
    for (const Item* piece : {item1, item2})
        if (piece && piece->square && piece->square->type == Blocks::SquareTypes::JellyBlock)
            jellySpread = true;
    // Partners that cannot combine end the swap here. Another multicolour is let through whatever
    // its Combinable says, as it has its own case below.
    if (item2 && !item2->Combinable && item2->currentType != ItemsTypes::MULTICOLOR) return;
    SpecialEffects::TakeForCombination(this);
    if (!item1 || item1->currentType != ItemsTypes::MULTICOLOR || !item2) return;
    switch (item2->currentType) {
        case ItemsTypes::NONE:
            // The colour is passed by value, so the routine does not depend on the partner still
            // being there after its wait.
            StartCoroutine(PlainCombination(item2->color(), item2));
            break;
        case ItemsTypes::MULTICOLOR:
            // Both pieces are taken for the combination, but only this one runs the routine, so
            // the board is swept once.
            SpecialEffects::TakeForCombination(item2);
            StartCoroutine(DestroyDoubleMulticolor(static_cast<ItemMulticolor*>(item2)));
            break;
        case ItemsTypes::MARMALADE:
        case ItemsTypes::PACKAGE:
        case ItemsTypes::VERTICAL_STRIPED:
        case ItemsTypes::HORIZONTAL_STRIPED:
            // On the level controller: the conversion goes on after this piece is back in the pool.
            if (LevelManager::THIS) LevelManager::THIS->StartCoroutine(ColorConversion(this, item2));
            break;
        default:
            break;
    }
}

// The bolt is drawn first, while the victim is still at its place on the board.
void ItemMulticolor::DestroyVictim(Item* victim) {
    CreateLightning(transform().position(), victim->transform().position());
    victim->DestroyItem(true, true, this, true);
}

// Walks the victims in pairs, pausing after every second one and once more at the end. Five live
// victims take three pauses, 0.6 s in all; a list of one takes two, 0.4 s. The list is held by
// value because the routine outlives the call that started it.
Routine ItemMulticolor::IterateItems(std::vector<Ref<Item>> items, std::function<void(Item*)> iterateItem) {
    int counted = 0;
    for (const Ref<Item>& piece : items) {
        // Checked at each piece's turn, not up front: during the pauses earlier hits may have
        // removed pieces further down the list. Skipped pieces do not count towards a pair.
        if (!piece || !piece->gameObject()->activeInHierarchy()) continue;
        ++counted;
        // Jelly is spread before the callback, which may destroy the piece and so cost it its
        // cell.
        if (jellySpread) SpecialEffects::SpreadJelly(piece->square.get());
        iterateItem(piece.get());
        if (counted % 2 == 0 || items.size() == 1) co_await Platform::WaitForSeconds(StepSeconds);
    }
    co_await Platform::WaitForSeconds(StepSeconds);
}

// Clears the colour of the plain partner. Only the first call in a life lights up, flies to the
// centre and places the burning effect; further calls wait the same 0.5 s and then clear their own
// colour.
Routine ItemMulticolor::PlainCombination(int color, Ref<Item> plain) {
    ++multiCandyPlusNoneActionCnt;
    Platform::GameObject* burning = nullptr;
    if (multiCandyPlusNoneActionCnt == 1) {
        ShowHighlight(true);
        Platform::Tween::Move(transform(), CentrePoint() + Vector3{0, 0, transform().position().z},
                              GatherSeconds);
        co_await Platform::WaitForSeconds(GatherSeconds);
        burning = SpecialEffects::PlaceEffect("BurningEffect", Vector3::zero());
    } else {
        co_await Platform::WaitForSeconds(GatherSeconds);
    }
    // Started without waiting for it, so the burn timer below runs beside the walk over the
    // victims.
    StartCoroutine(DestroyColorCor(color));
    if (burning && plain) plain->DestroyItem(false, true, nullptr, false);
    co_await Platform::WaitForSeconds(BurnSeconds);
    Release(burning);
}

// A routine needs an active object to run on, so a piece already switched off clears nothing.
void ItemMulticolor::DestroyColor(int color) {
    if (gameObject()->activeInHierarchy()) StartCoroutine(DestroyColorCor(color));
}

// The victims are listed once at the start, specials of the colour included, so pieces that arrive
// during the walk are not added. This piece is left out of the list and goes last, since the bolts
// start from it and the walk runs on it.
Routine ItemMulticolor::DestroyColorCor(int color) {
    GUI::SoundBase::Play("colorBombExpl");
    co_await IterateItems(PiecesOfColor(color, this, false), [this](Item* victim) { DestroyVictim(victim); });
    FindMatches();
    SmoothDestroy();
}

// Turns the plain pieces of the special's colour into its kind, then sets them off. It runs on the
// level controller and can outlast both pieces, so it works through references that are tested
// again after waits.
Routine ItemMulticolor::ColorConversion(Ref<ItemMulticolor> self, Ref<Item> special) {
    if (!self || !special) co_return;
    // Colour and kind are copied before the first wait, since the special is destroyed partway
    // through and may be gone even earlier.
    const int color = special->color();
    const ItemsTypes kind = special->currentType;
    self->ShowHighlight(true);
    Platform::Tween::Move(self->transform(), CentrePoint() + Vector3{0, 0, self->transform().position().z},
                          GatherSeconds);
    co_await Platform::WaitForSeconds(GatherSeconds);
    if (!self) co_return;
    Platform::GameObject* burning = SpecialEffects::PlaceEffect("BurningEffect", Vector3::zero());
    const std::vector<Ref<Item>> victims = PiecesOfColor(color, self.get(), true);
    if (special) special->DestroyItem(false, true, nullptr, false);
    co_await self->IterateItems(victims, [self, kind](Item* victim) {
        ItemsTypes becomes = kind;
        // Stripe direction is drawn anew for each victim, whichever way the swapped piece was
        // striped. The upper bound is exclusive, so the draw gives 0 or 1.
        if (IsStriped(kind))
            becomes = Platform::Random::Range(0, 2) == 0 ? ItemsTypes::VERTICAL_STRIPED
                                                         : ItemsTypes::HORIZONTAL_STRIPED;
        victim->SetNextType(becomes);
        victim->ChangeType(nullptr, false, true);
        if (self) CreateLightning(self->transform().position(), victim->transform().position());
    });
    if (self) {
        // After a marmalade conversion the new pieces are left to the match search and this piece
        // goes at once. For the other kinds DestroyColor hits all pieces of the colour, the
        // converted ones included, and removes this piece itself.
        if (kind == ItemsTypes::MARMALADE) {
            FindMatches();
            self->SmoothDestroy();
        } else {
            self->DestroyColor(color);
        }
    }
    co_await Platform::WaitForSeconds(BurnSeconds);
    Release(burning);
    if (self) self->ShowHighlight(false);
}

// Brings both pieces together, then sweeps the board. This piece flies to the centre and the
// partner to its right, then this one closes the gap. The steps of 0.5, 0.2 and 0.3 s put the
// sweep one second after the start.
Routine ItemMulticolor::DestroyDoubleMulticolor(Ref<ItemMulticolor> other) {
    const Vector3 centre = CentrePoint();
    const Vector3 beside = centre + Vector3{PartnerOffset, 0, 0};
    // Both pieces move at this piece's depth, so they meet in one plane.
    const float depth = transform().position().z;
    ShowHighlight(true);
    if (other) other->ShowHighlight(true);
    Platform::Tween::Move(transform(), centre + Vector3{0, 0, depth}, GatherSeconds);
    if (other) Platform::Tween::Move(other->transform(), beside + Vector3{0, 0, depth}, GatherSeconds);
    co_await Platform::WaitForSeconds(GatherSeconds);
    Platform::Tween::Move(transform(), beside + Vector3{0, 0, depth}, MeetSeconds);
    co_await Platform::WaitForSeconds(MeetSeconds);
    Platform::GameObject* burning = SpecialEffects::PlaceEffect("BurningEffect", Vector3::zero());
    co_await Platform::WaitForSeconds(IgniteSeconds);
    if (other) other->SmoothDestroy();
    Release(burning);
    ShowHighlight(false);
    if (other) other->ShowHighlight(false);
    // Awaited, because the sweep runs on this piece and draws its bolts from here; it may be
    // destroyed only afterwards.
    co_await DestroyDoubleBombCor();
    if (other) other->SmoothDestroy();
    SmoothDestroy();
}

// Clears the board column by column from column 0: first the pieces, then the cells left empty.
// Without a board there are no columns and the routine ends at once.
Routine ItemMulticolor::DestroyDoubleBombCor() {
    LevelManager* level = LevelManager::THIS.get();
    Level::FieldBoard* board = CurrentField();
    const int columns = board && board->fieldData ? board->fieldData->maxCols : 0;
    for (int col = 0; col < columns; ++col) {
        std::vector<Ref<Item>> pieces = level ? level->GetColumn(col) : std::vector<Ref<Item>>{};
        // Pieces already on their way out are dropped, so they are neither hit again nor waited
        // for.
        std::erase_if(pieces, [](const Ref<Item>& piece) { return piece->destroying; });
        std::vector<Item*> checked;
        for (const Ref<Item>& piece : pieces) {
            piece->globalExplEffect = true;
            // Must be set before CheckItems: a marmalade hit with this flag goes at once and sends
            // out no fliers in the middle of the sweep.
            if (auto* marmalade = dynamic_cast<ItemMarmalade*>(piece.get()))
                marmalade->noMarmaladeLaunch = true;
            CreateLightning(transform().position(), piece->transform().position());
            if (jellySpread) SpecialEffects::SpreadJelly(piece->square.get());
            checked.push_back(piece.get());
        }
        SpecialEffects::CheckItems(checked);
        // The column's pieces must be gone before its cells are looked at, or those cells would
        // still count as occupied. The list is moved into the wait, so it cannot be used below.
        if (!pieces.empty()) {
            System::WaitWhileDestroyPipeline destroyed(std::move(pieces), {});
            co_await destroyed;
        }
        // Fetched again because the level controller may have changed or gone during the wait.
        level = LevelManager::THIS.get();
        if (level)
            for (const auto& cell : level->GetColumnSquare(col)) {
                // Only empty cells get a hit of their own here; a cell that holds a piece is
                // passed over.
                if (!cell || cell->GetItem() || cell->cannotBeDestroy) continue;
                CreateLightning(transform().position(), cell->transform().position());
                cell->DestroyBlock(false);
            }
        co_await Platform::WaitForSeconds(ColumnSeconds);
    }
}

// ---- Destroyed by other means ----

void ItemMulticolor::Destroy(Item* item1, Item* item2) {
    Item* piece = item1 ? item1 : this;
    // With a partner given, the piece just goes, without clearing a colour.
    if (item2) {
        piece->SmoothDestroy();
        return;
    }
    // The wire is hit, but unlike the marmalade this piece does not stop there and still clears a
    // colour.
    if (piece->square && piece->square->type == Blocks::SquareTypes::WireBlock)
        piece->square->DestroyBlock(false);
    // In the pre-win show the piece acts as if swapped with the first plain piece in board order.
    // If there is none, it falls through to the ordinary colour choice below.
    if (LevelManager::GetGameStatus() == GameState::PreWinAnimations) {
        if (Level::FieldBoard* board = CurrentField())
            for (const auto& cell : board->squaresArray)
                if (Item* plain = cell ? cell->GetItem() : nullptr;
                    plain && plain->currentType == ItemsTypes::NONE) {
                    Check(piece, plain);
                    return;
                }
    }
    if (explodedItem) {
        DestroyColor(explodedItem->color());
        return;
    }
    // Without level data the limit is 2, so the draw can only give colour 0. The lower bound of 1
    // keeps the range from being empty when the limit is 1.
    const int colorLimit = Level::LevelData::THIS ? Level::LevelData::THIS->colorLimit : 2;
    DestroyColor(Platform::Random::Range(0, std::max(1, colorLimit - 1)));
}

}  // namespace Brisvale::Scripts::Items
