// The striped piece: clears its row (horizontal) or its column (vertical), and the swap combinations
// with another striped piece and with a package.
#include "items/item_striped.h"

#include "blocks/square.h"
#include "blocks/square_types.h"
#include "core/level_manager.h"
#include "gui/sound_base.h"
#include "items/special_effects.h"
#include "platform/assert.h"
#include "platform/awaitables.h"
#include "platform/game_object.h"

namespace Brisvale::Scripts::Items {

using Blocks::Square;
using Core::LevelManager;
using Platform::Ref;
using Platform::Routine;

namespace {

// Clears lines of cells, either one for a single striped piece or several for a swap. Destroy
// first settles which piece gives the direction and then starts DestroyCor, which hits the pieces
// and the empty cells of that line. Check sorts a swap: two stripes go to DestroyCross, a stripe
// with a package to StripedWithPackage, and a multicolour or marmalade partner takes over with the
// arguments turned. The swaps gather their cells through GetSquaresInRow and test them for jelly
// before hitting them.
constexpr float LineSeconds = 0.2f;  // the line's effect plays before the piece goes
constexpr float PackageLinesDelay = 0.1f;

bool IsStriped(const Item* piece) {
    return piece && (piece->currentType == ItemsTypes::HORIZONTAL_STRIPED ||
                     piece->currentType == ItemsTypes::VERTICAL_STRIPED);
}

void ShowStripe(Item* at, bool horizontal) {
    if (LevelManager::THIS && at) LevelManager::THIS->StripedShow(at->gameObject(), horizontal);
}

}  // namespace

std::vector<Ref<Item>> ItemStriped::GetList(Square* cell) const {
    LevelManager* level = LevelManager::THIS.get();
    if (!BV_EXPECT(level, "a striped piece fires during level play") || !cell) return {};
    // Reads itemMain, so Destroy has to set it before the line is gathered; any kind but
    // HORIZONTAL_STRIPED, or no piece at all, gives the column.
    const bool horizontal = itemMain && itemMain->currentType == ItemsTypes::HORIZONTAL_STRIPED;
    return horizontal ? level->GetRow(cell->row) : level->GetColumn(cell->col);
}

std::vector<Ref<Square>> ItemStriped::GetSquaresInRow(Square* cell, ItemsTypes type) {
    LevelManager* level = LevelManager::THIS.get();
    if (!BV_EXPECT(level, "a striped piece fires during level play") || !cell) return {};
    return type == ItemsTypes::HORIZONTAL_STRIPED ? level->GetRowSquare(cell->row)
                                                  : level->GetColumnSquare(cell->col);
}

void ItemStriped::Destroy(Item* item1, Item* item2) {
    // Keeps item1 when it is this piece or comes alone; otherwise item2 decides the direction.
    // With both null the piece falls back to itself.
    itemMain = item1 == this || !item2 ? item1 : item2;
    if (!itemMain) itemMain = this;
    StartCoroutine(DestroyCor());
}

Routine ItemStriped::DestroyCor() {
    const Ref<Square> cell = square;
    if (cell) {
        cell->DestroyBlock(false);
        // The type is read after the hit, so the state the block is left in decides whether the
        // line fires. A cell that is still wired calls off the destruction and the piece stays.
        if (cell->type == Blocks::SquareTypes::WireBlock) {
            StopDestroy();
            co_return;
        }
    }
    GUI::SoundBase::Play("strippedExplosion");
    const ItemsTypes direction = itemMain ? itemMain->currentType : currentType;
    ShowStripe(this, direction == ItemsTypes::HORIZONTAL_STRIPED);
    if (cell) {
        const bool particles = gameObject()->activeInHierarchy();
        // This piece is left out because it has to outlast the wait below, and DestroyBehaviour
        // removes it at the end.
        for (const auto& piece : GetList(cell.get()))
            if (piece && piece.get() != this) piece->DestroyItem(true, particles, this, false);
        const auto cells = GetSquaresInRow(cell.get(), direction);
        cell->DestroyBlock(false);
        if (SpecialEffects::AnyJelly(cells)) SpecialEffects::CheckSquares(cells);
        // Cells that still hold a piece are passed over here, so only the empty ones have their
        // block hit directly.
        for (const auto& lineCell : cells)
            if (lineCell && !lineCell->GetItem()) lineCell->DestroyBlock(false);
    }
    co_await Platform::WaitForSeconds(LineSeconds);
    DestroyBehaviour();
}

void ItemStriped::Check(Item* item1, Item* item2) {
    // The stripe must be item1 for the package branch. ItemPackage::Check turns the pair before
    // passing it on, so a package dragged onto a stripe also arrives in that order.
    if (IsStriped(item1) && IsStriped(item2)) DestroyCross(item1, item2);
    const bool package = item2 && item2->currentType == ItemsTypes::PACKAGE;
    if (gameObject()->activeInHierarchy() && IsStriped(item1) && package)
        StartCoroutine(StripedWithPackage(item1, item2));
    if (item2 &&
        (item2->currentType == ItemsTypes::MULTICOLOR || item2->currentType == ItemsTypes::MARMALADE))
        item2->Check(item2, item1);
}

// Clears the row and the column through item1's cell: with item1 at row 4, column 2, that is all
// of row 4 and all of column 2. Both pieces are taken for the combination before anything is hit,
// and item1 goes last.
void ItemStriped::DestroyCross(Item* item1, Item* item2) {
    SpecialEffects::TakeForCombination(item1);
    SpecialEffects::TakeForCombination(item2);
    item2->DestroyBehaviour();
    GUI::SoundBase::Play("strippedExplosion");
    ShowStripe(this, true);
    ShowStripe(this, false);
    const Ref<Square> cell = item1->square;
    if (cell) {
        auto cells = GetSquaresInRow(cell.get(), ItemsTypes::HORIZONTAL_STRIPED);
        SpecialEffects::AddDistinct(cells, GetSquaresInRow(cell.get(), ItemsTypes::VERTICAL_STRIPED));
        // Jelly is looked for before the cells are hit, so the test sees them as they stood at the
        // swap.
        if (SpecialEffects::AnyJelly(cells)) SpecialEffects::CheckSquares(cells);
        SpecialEffects::DestroyCells(cells, this);
    }
    Item* pair[] = {item1, item2};
    SpecialEffects::CheckItems(pair);
    if (cell) cell->DestroyBlock(false);
    item1->DestroyBehaviour();
}

// Fires a row and a column through each cell around the package and through the stripe's own cell.
// A block over rows 3 to 5 and columns 3 to 5 gives those three rows and three columns. Without a
// level, a package or its cell, it ends before touching either piece.
Routine ItemStriped::StripedWithPackage(Ref<Item> item1, Ref<Item> item2) {
    LevelManager* level = LevelManager::THIS.get();
    Item* package = item2.get();
    if (!BV_EXPECT(level, "a striped piece fires during level play") || !package || !package->square)
        co_return;
    auto block = level->GetSquaresAroundSquare(package->square.get());
    if (item1->square) block.emplace_back(item1->square.get());
    std::vector<Ref<Square>> area;
    bool horizontal = true;
    for (const auto& cell : block) {
        if (!cell) continue;
        SpecialEffects::AddDistinct(area, GetSquaresInRow(cell.get(), ItemsTypes::HORIZONTAL_STRIPED));
        SpecialEffects::AddDistinct(area, GetSquaresInRow(cell.get(), ItemsTypes::VERTICAL_STRIPED));
        if (Item* at = cell->GetItem()) ShowStripe(at, horizontal);
        // Only the effect shown alternates between row and column; the area above takes both lines
        // for every cell. A missing cell does not turn the direction.
        horizontal = !horizontal;
    }
    if (SpecialEffects::AnyJelly(area)) SpecialEffects::CheckSquares(area);
    // Both pieces are taken before the wait, so they are already marked while the board runs on
    // for 0.1 s.
    SpecialEffects::TakeForCombination(item1.get());
    SpecialEffects::TakeForCombination(item2.get());
    co_await Platform::WaitForSeconds(PackageLinesDelay);
    for (const auto& cell : area) {
        if (!cell) continue;
        if (Item* piece = cell->GetItem()) {
            // The swapped pair is spared in the loop and removed together at the end, after their
            // own cells are hit.
            if (piece == item1.get() || piece == item2.get()) continue;
            piece->destroyNext = true;
            piece->DestroyItem(true, true, this, false);
        } else {
            cell->DestroyBlock(false);
        }
    }
    GUI::SoundBase::Play("explosion2");
    Item* pair[] = {item1.get(), item2.get()};
    // The pieces are tested again because either may have gone during the wait or the hits.
    for (Item* piece : pair)
        if (piece && piece->square) piece->square->DestroyBlock(false);
    SpecialEffects::CheckItems(pair);
    if (item2) item2->DestroyBehaviour();
    if (item1) item1->DestroyBehaviour();
    // Matches are looked for last, once the pair has been told to go and the area has been hit.
    level->FindMatches();
}

}  // namespace Brisvale::Scripts::Items
