// The playing field of one sub-level: its grid of cells, their fall sequences, the first fill and the
// board queries.
#include "level/field_board.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "blocks/square.h"
#include "blocks/square_block_template.h"
#include "combiner/combine.h"
#include "combiner/combine_manager.h"
#include "core/game_state.h"
#include "core/level_manager.h"
#include "items/ai.h"
#include "items/i_colorable_component.h"
#include "items/item.h"
#include "level/cell_index.h"
#include "level/field_data.h"
#include "level/level_check_input.h"
#include "level/level_checks.h"
#include "level/level_data.h"
#include "level/level_file_reader.h"
#include "platform/assert.h"
#include "platform/awaitables.h"
#include "platform/debug_log.h"
#include "platform/game_object.h"
#include "platform/random.h"
#include "platform/sprite_renderer.h"
#include "system/record_reader.h"
#include "system/wait_while_fall.h"
#include "targets/target.h"
#include "targets/target_component.h"

namespace Brisvale::Scripts::Level {

using Blocks::Square;
using Blocks::SquareTypes;
using Items::Item;
using Items::ItemsTypes;
using Platform::Debug;
using Platform::Ref;
using Platform::Vector2;
using Platform::Vector3;
using System::Combiner::Combine;

namespace {

// Passes of the opening clean-up before a board that keeps matching is given up.
constexpr int MaxCleanUpPasses = 100;

// A piece placed by the level keeps its colour: GenerateNewItems marks it as tutorialItem, and the
// clean-up may then neither recolour it nor count on it to break a match.
bool Recolourable(const Item* piece) {
    return piece && !piece->tutorialItem && piece->colorableComponent;
}

}  // namespace

// Builds the board in phases that depend on each other: all cells first, then their block kinds,
// borders and teleports, then the enter points and fall sequences, which follow links between
// cells, and last the pivot and the pieces. The opening clean-up goes on over later frames, so the
// board is not ready when this returns; OnOpeningCleanedUp tells when it is.
void FieldBoard::CreateField() {
    // The loops below index levelSquares by cell without further tests, so a short description has
    // to be turned away before anything is created.
    if (!fieldData || fieldData->maxRows <= 0 || fieldData->maxCols <= 0 ||
        fieldData->levelSquares.size() < std::size_t(fieldData->maxRows) * fieldData->maxCols) {
        Debug::LogError(
            "FieldBoard: the field description is missing or smaller than its size; no field is built");
        return;
    }
    if (!squareTemplate) {
        Debug::LogError("FieldBoard: the field has no cell template; no field is built");
        return;
    }
    const int rows = fieldData->maxRows;
    const int cols = fieldData->maxCols;
    // CreateSquare stores each cell by its index, so the array has its full size before the first
    // cell exists.
    squaresArray.assign(std::size_t(rows) * cols, nullptr);

    // The flag flips after every cell, and once more per row on an even width, so the chequer alternates
    // along rows and columns whatever the width.
    bool chessColor = false;
    // With 4 columns row 0 starts true and row 1 false; with 3 columns row 0 starts false and ends
    // with the flag at true, which is how row 1 begins.
    for (int r = 0; r < rows; ++r) {
        if (cols % 2 == 0) chessColor = !chessColor;
        for (int c = 0; c < cols; ++c) {
            CreateSquare(c, r, chessColor);
            chessColor = !chessColor;
        }
    }

    for (std::size_t i = 0; i < squaresArray.size(); ++i) {
        const SquareBlocks& description = fieldData->levelSquares[i];
        // The last entry of blocks decides whether the cell has a layered block. The test against
        // SugarSquare goes by the order of the enumerators in SquareTypes, so moving a kind across
        // it changes which cells get SetType from their block alone.
        const bool layeredBlock = !description.blocks.empty() &&
                                  description.blocks.back().squareType != SquareTypes::NONE &&
                                  description.blocks.back().squareType != SquareTypes::EmptySquare;
        if (!squaresArray[i]->IsNone() && (layeredBlock || description.block >= SquareTypes::SugarSquare))
            squaresArray[i]->SetType(description);
    }
    for (const auto& cell : squaresArray) {
        cell->SetBorderDirection();
        cell->SetTeleports();
        if (!cell->IsNone()) cell->SetOutline();
    }
    // GetEnterPoint climbs from cell to cell, so it waits until the loop above has set borders and
    // teleports on the whole board.
    for (const auto& cell : squaresArray) cell->enterSquare = GetEnterPoint(cell.get());
    enterPoints = static_cast<int>(std::count_if(squaresArray.begin(), squaresArray.end(),
                                                 [](const auto& cell) { return cell->isEnterPoint; }));
    for (const auto& cell : squaresArray) cell->SetDirection();
    // Fills each cell's sequence, which the next loop reads for linkedEnterSquare.
    SetOrderInSequence();
    for (const auto& cell : squaresArray) {
        cell->sequenceBeforeThisSquare = cell->GetSeqBeforeFromThis();
        const auto& sequence = cell->sequence;
        // The cell counts as linked when its chain holds an enter point and no missing, NONE or
        // undestroyable cell anywhere, even below the cell itself. An empty chain must be ruled
        // out first, because none_of is true for it.
        cell->linkedEnterSquare =
            !sequence.empty() &&
            std::none_of(sequence.begin(), sequence.end(),
                         [](const auto& s) { return !s || s->IsNone() || s->undestroyable; }) &&
            std::any_of(sequence.begin(), sequence.end(), [](const auto& s) { return s->isEnterPoint; });
    }
    // A stored group is given to all its members, so the later ones are skipped instead of being
    // searched again. A group with fewer cells than the field has enter points is not stored: with
    // 3 enter points, a group of 2 is dropped.
    for (const auto& cell : squaresArray) {
        if (cell->IsNone() || !cell->squaresGroup.empty()) continue;
        auto group = cell->GetGroupsSquare({});
        if (static_cast<int>(group.size()) < enterPoints) continue;
        for (const auto& member : group) member->squaresGroup = group;
    }
    // The pivot is placed from the positions of the cells, so they must all stand by now.
    SetPivot();
    GenerateNewItems(false);
    StartCoroutine(DeleteMatches());
    if (Core::LevelManager::THIS && Core::LevelManager::THIS->enableMarmalade()) CreateMarmalade();
}

// Gives the zero vector until SetPivot has run.
Vector3 FieldBoard::GetPosition() const {
    return pivot ? pivot->transform().position() : Vector3();
}

// Moves the whole field by the distance the pivot lacks, so that the pivot, not the field's own
// origin, ends at y. With the field at 1, the pivot at -3 and y = 0, the field goes to 1 + 3 = 4.
// Any z offset is reset to 0.
void FieldBoard::SetPosY(int y) {
    const Vector3 position = transform().position();
    const float pivotY = pivot ? pivot->transform().position().y : position.y;
    transform().SetPosition({position.x, position.y + (float(y) - pivotY), 0});
}

// The middle of the box around the cell positions, not their average, so holes in the board do not
// pull it aside. NONE cells count too, and a field without cells gives the origin.
Vector3 FieldBoard::GetCenter() const {
    bool any = false;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (const auto& cell : squaresArray) {
        if (!cell) continue;
        const Vector3 p = cell->transform().position();
        // The first cell sets all four limits; starting from the zeros would stretch the box to
        // the origin for a board that lies away from it.
        minX = any ? std::min(minX, p.x) : p.x;
        maxX = any ? std::max(maxX, p.x) : p.x;
        minY = any ? std::min(minY, p.y) : p.y;
        maxY = any ? std::max(maxY, p.y) : p.y;
        any = true;
    }
    return {minX + (maxX - minX) * 0.5f, minY + (maxY - minY) * 0.5f, 0};
}

Platform::Rect FieldBoard::GetFieldRect() const {
    if (!fieldData) return {};
    Square* first = GetSquare(0, 0);
    Square* last = GetSquare(fieldData->maxCols - 1, fieldData->maxRows - 1);
    if (!first || !last) return {};
    const Vector3 a = first->transform().position();
    const Vector3 b = last->transform().position();
    return {a.x, a.y, b.x - a.x, a.y - b.y};
}

// With safe set, a position off the board gives the nearest edge cell, so column -1 becomes column
// 0; without it the result is null.
Square* FieldBoard::GetSquare(int col, int row, bool safe) const {
    if (!fieldData || fieldData->maxRows <= 0 || fieldData->maxCols <= 0) return nullptr;
    if (safe) {
        col = std::clamp(col, 0, fieldData->maxCols - 1);
        row = std::clamp(row, 0, fieldData->maxRows - 1);
    } else if (row < 0 || col < 0 || row >= fieldData->maxRows || col >= fieldData->maxCols) {
        return nullptr;
    }
    // The description can be present while the grid is still unbuilt, so the index is checked
    // against the array as well.
    const std::size_t index = CellIndex(col, row, fieldData->maxCols);
    return index < squaresArray.size() ? squaresArray[index].get() : nullptr;
}

// Takes column and row as floats, not a world position. Halves round away from zero, so 1.5 gives
// 2, and -0.5 gives -1, which is off the board and yields null.
Square* FieldBoard::GetSquare(Vector2 position) const {
    return GetSquare(static_cast<int>(std::lround(position.x)), static_cast<int>(std::lround(position.y)));
}

// The argument is ignored: the whole grid comes back in row-major order, NONE cells included.
std::vector<Ref<Square>> FieldBoard::GetSquares(bool) const {
    return squaresArray;
}

// Both maxima are inclusive, so 0 to 2 covers three columns. A position off the board adds an
// empty reference, which keeps the result rectangular but obliges the caller to test each entry.
std::vector<Ref<Square>> FieldBoard::GetFieldSeqment(Platform::RectInt rect) const {
    std::vector<Ref<Square>> segment;
    for (int r = rect.yMin; r <= rect.yMax; ++r)
        for (int c = rect.xMin; c <= rect.xMax; ++c) segment.emplace_back(GetSquare(c, r));
    return segment;
}

std::vector<Ref<Square>> FieldBoard::GetEmptySquares() const {
    std::vector<Ref<Square>> empty;
    for (const auto& cell : squaresArray)
        if (Square* square = cell.get(); square && square->AwaitsRefill()) empty.emplace_back(square);
    return empty;
}

// Uses the same AwaitsRefill test as GetEmptySquares and stops at the first hit; a change to the
// condition belongs in both.
bool FieldBoard::HasEmptySquares() const {
    return std::any_of(squaresArray.begin(), squaresArray.end(), [](const Ref<Square>& cell) {
        Square* square = cell.get();
        return square && square->AwaitsRefill();
    });
}

// The bottom is where each fall chain ends, not the last row of the grid. It is the front of a
// sequence because ListofSequences turns its chains round.
std::vector<Ref<Square>> FieldBoard::GetBottomRow() const {
    std::vector<Ref<Square>> bottom;
    for (const auto& sequence : GetSquareSequence()) {
        if (sequence.empty() || !sequence.front() || sequence.front()->IsNone()) continue;
        // Chains reached from two heads end in the same cell, which is one bottom cell.
        if (std::find(bottom.begin(), bottom.end(), sequence.front()) == bottom.end())
            bottom.push_back(sequence.front());
    }
    return bottom;
}

// Chains that start at enter points come first, then those that no enter point feeds. Within a
// chain the lowest cell is first.
std::vector<std::vector<Ref<Square>>> FieldBoard::GetSquareSequence() const {
    std::vector<Ref<Square>> enterHeads;
    for (const auto& cell : squaresArray)
        if (cell && cell->isEnterPoint) enterHeads.push_back(cell);
    auto sequences = ListofSequences(enterHeads);

    std::vector<bool> contained(squaresArray.size(), false);
    for (const auto& sequence : sequences)
        for (const auto& cell : sequence)
            contained[CellIndex(cell->col, cell->row, fieldData->maxCols)] = true;
    // A chain not fed by an enter point (below an obstacle, say) starts at its topmost cell. A NONE cell
    // belongs to no chain, so it heads none.
    std::vector<Ref<Square>> otherHeads;
    for (std::size_t i = 0; i < squaresArray.size(); ++i) {
        Square* head = squaresArray[i].get();
        if (!head || contained[i] || head->IsNone()) continue;
        // The climb is limited to as many steps as there are cells, so links that form a loop
        // cannot keep it running.
        for (std::size_t steps = 0; steps < squaresArray.size(); ++steps) {
            Square* previous = head->GetPreviousSquare(false);
            if (!previous || previous->IsNone()) break;
            head = previous;
        }
        // The contained marks are not updated here, so an unfed chain of three cells is listed
        // three times, once for each cell that climbs to the same head. GetBottomRow removes such
        // doubles, and SetOrderInSequence just writes the same values again.
        otherHeads.emplace_back(head);
    }
    auto more = ListofSequences(otherHeads);
    sequences.insert(sequences.end(), std::make_move_iterator(more.begin()),
                     std::make_move_iterator(more.end()));
    return sequences;
}

// Follows the nextSquare links from start and appends to the list it was given. The path can end
// before dest, at a missing link or at a cell that is not free, so the last waypoint need not be
// dest.
std::vector<Waypoint> FieldBoard::GetWaypoints(Square* start, Square* dest,
                                               std::vector<Waypoint> list) const {
    if (!start || start == dest) return list;
    // The start is added just to an empty list; a list that already has waypoints is continued
    // from its end.
    if (list.empty()) list.emplace_back(start->transform().position(), start);
    Square* current = start;
    // A path never visits a cell twice, so a loop of links cannot hold it longer than the field.
    for (std::size_t steps = 0; steps < squaresArray.size(); ++steps) {
        Square* next = current->nextSquare.get();
        if (!next || !next->IsFree()) break;
        list.emplace_back(next->transform().position(), next);
        if (next == dest) break;
        current = next;
    }
    return list;
}

std::vector<Ref<Item>> FieldBoard::GetItems(bool onlySimple, std::span<const Ref<Item>> exceptItems,
                                            bool nonDestroying) const {
    std::vector<Ref<Item>> items;
    items.reserve(squaresArray.size());
    for (const auto& cell : squaresArray) {
        Square* square = cell.get();
        Item* piece = square ? square->GetItem() : nullptr;
        if (!piece) continue;
        // The next type counts as well, so a plain piece that is about to turn into a special one
        // is no longer simple.
        if (onlySimple && (piece->currentType != ItemsTypes::NONE || piece->NextType() != ItemsTypes::NONE))
            continue;
        if (nonDestroying && piece->destroying) continue;
        if (std::any_of(exceptItems.begin(), exceptItems.end(),
                        [&](const auto& e) { return e.get() == piece; }))
            continue;
        items.emplace_back(piece);
    }
    return items;
}

std::vector<Ref<Item>> FieldBoard::GetItemsByColor(int color) const {
    std::vector<Ref<Item>> items = GetItems(false, {}, true);
    // Pieces being destroyed were already left out by the last argument of GetItems.
    std::erase_if(items, [&](const auto& piece) { return piece->color() != color; });
    return items;
}

std::vector<Ref<Item>> FieldBoard::GetRandomItems(int count) const {
    const std::vector<Ref<Item>> candidates = GetItems(true, {}, true);
    // Capping the count at the number of candidates lets the loop below end, since it draws again
    // whenever it hits a piece already chosen. A count of 10 with 4 candidates gives 4, and a
    // negative count gives none.
    const std::size_t wanted = std::size_t(std::clamp(count, 0, static_cast<int>(candidates.size())));
    std::vector<Ref<Item>> chosen;
    chosen.reserve(wanted);
    while (chosen.size() < wanted) {
        const Ref<Item>& pick =
            candidates[std::size_t(Platform::Random::Range(0, static_cast<int>(candidates.size())))];
        if (std::find(chosen.begin(), chosen.end(), pick) == chosen.end()) chosen.push_back(pick);
    }
    return chosen;
}

// Two passes over the same list put the multicolour pieces behind all the other specials, and a
// caller that goes through the result in order meets them last.
std::vector<Ref<Item>> FieldBoard::GetAllExtaItems() const {
    const std::vector<Ref<Item>> all = GetItems();
    std::vector<Ref<Item>> specials;
    for (const auto& piece : all)
        if (piece->Combinable && piece->currentType != ItemsTypes::NONE &&
            piece->currentType != ItemsTypes::MULTICOLOR)
            specials.push_back(piece);
    for (const auto& piece : all)
        if (piece->Combinable && piece->currentType == ItemsTypes::MULTICOLOR) specials.push_back(piece);
    return specials;
}

// Collects pieces that cannot take part in a swap from where they stand: the cell has no
// neighbours in the cross around it, or does not let its piece out.
std::vector<Ref<Item>> FieldBoard::GetLonelyItemsOrCage() const {
    std::vector<Ref<Item>> items;
    for (const auto& cell : squaresArray) {
        Item* piece = cell ? cell->GetItem() : nullptr;
        if (piece && (cell->GetAllNeghborsCross().empty() || !cell->CanGoOut())) items.emplace_back(piece);
    }
    return items;
}

std::vector<Ref<TargetScripts::TargetComponent>> FieldBoard::GetTargetObjects() const {
    std::vector<Ref<TargetScripts::TargetComponent>> markers;
    for (auto* marker : Platform::GameObject::FindObjectsOfType<TargetScripts::TargetComponent>()) {
        // The first component that implements IField decides for the whole marker. If it belongs
        // to another field the search stops there, and the marker is left out.
        for (auto* component : marker->gameObject()->GetComponents<Platform::Component>()) {
            auto* member = dynamic_cast<IField*>(component);
            if (!member) continue;
            if (member->GetField() == this) markers.emplace_back(marker);
            break;
        }
    }
    return markers;
}

// Counts block layers, not cells: a cell with two layers of the kind adds 2. The type may come
// with or without the target prefix, and a name that is no square type gives 0.
int FieldBoard::CountSquaresByType(std::string_view type) const {
    if (type.starts_with(TargetScripts::Target::KindPrefix))
        type.remove_prefix(TargetScripts::Target::KindPrefix.size());
    const auto kind = Blocks::ParseSquareType(type);
    if (!kind) return 0;
    int count = 0;
    for (const auto& cell : squaresArray)
        if (cell)
            count += static_cast<int>(
                std::count_if(cell->subSquares.begin(), cell->subSquares.end(),
                              [&](const auto& block) { return block && block->type == *kind; }));
    return count;
}

// With falling false this is the opening fill, which honours the pieces placed by the level. With
// falling true those are ignored, and cells with something solid above are passed over as well.
void FieldBoard::GenerateNewItems(bool falling) {
    // Read from the level description on each call, not from the pieces on the board, so it stays
    // true after the placed ingredients are gone.
    IngredientsByEditor =
        fieldData && std::any_of(fieldData->levelSquares.begin(), fieldData->levelSquares.end(),
                                 [](const SquareBlocks& cell) {
                                     return cell.item && cell.item->ItemType == ItemsTypes::INGREDIENT;
                                 });
    for (std::size_t i = 0; i < squaresArray.size(); ++i) {
        Square* cell = squaresArray[i].get();
        if (!cell || cell->IsNone() || !cell->CanGoInto() || (falling && cell->IsHaveSolidAbove())) continue;
        if (cell->GetItem()) continue;
        const auto& placed = fieldData->levelSquares[i].item;
        // An entry with neither a texture nor a special kind does not count as placed, even if it
        // carries a colour; the cell then gets a plain piece.
        if (!falling && placed && (!placed->Texture.empty() || placed->ItemType != ItemsTypes::NONE)) {
            if (Item* piece = cell->GenItem(false, placed->ItemType, placed->Color, placed.get())) {
                // This mark keeps the piece out of ChangeFoundCombines and CreateMarmalade, so
                // what the level placed survives the opening.
                piece->tutorialItem = true;
                piece->itemForEditor = placed;
                cell->SetItem(piece);
            }
        }
        // Also catches a placed piece that could not be generated, so the cell does not stay empty
        // on that account.
        if (!cell->GetItem()) GenSimpleItem(falling, cell);
    }
}

void FieldBoard::GenSimpleItem(bool falling, Square* square) {
    if (square) square->GenItem(falling, ItemsTypes::NONE, -1, nullptr);
}

// Recolours plain pieces where they stand and creates none; the argument is ignored. Unlike
// ChangeFoundCombines it does not spare pieces marked tutorialItem.
void FieldBoard::RegenItems(bool) {
    for (const auto& cell : squaresArray) {
        Item* piece = cell ? cell->GetItem() : nullptr;
        if (piece && piece->currentType == ItemsTypes::NONE && !cell->IsNone() && cell->CanGoInto() &&
            piece->colorableComponent)
            piece->colorableComponent->RandomizeColor();
    }
}

// Fills just the gaps, always with plain pieces: the level's placed pieces are not consulted, in
// contrast to GenerateNewItems.
void FieldBoard::Err_RegenItems(bool falling) {
    for (const auto& cell : squaresArray)
        if (cell && !cell->IsNone() && cell->CanGoInto() && !cell->GetItem())
            GenSimpleItem(falling, cell.get());
}

// The new colours are random and may form another match, which is why DeleteMatches searches again
// afterwards.
void FieldBoard::ChangeFoundCombines(std::span<const std::shared_ptr<Combine>> combines) {
    for (const auto& combine : combines)
        if (combine)
            for (const auto& piece : combine->items)
                if (Recolourable(piece.get())) piece->colorableComponent->RandomizeColor();
}

void FieldBoard::ChangeFoundCombines(std::span<const std::vector<Ref<Item>>> combines) {
    for (const auto& combine : combines)
        for (const auto& piece : combine)
            if (Recolourable(piece.get())) piece->colorableComponent->RandomizeColor();
}

// Returns the cells of the first match that has no recolourable piece; an empty result means that
// each match can still be broken. One free piece is enough: two placed pieces and a random one of
// the same colour are left to the recolouring.
std::vector<Ref<Square>> FieldBoard::Unbreakable(std::span<const std::shared_ptr<Combine>> combines) {
    for (const auto& combine : combines) {
        if (!combine) continue;
        const auto& items = combine->items;
        // A match whose pieces are all gone has nothing to recolour either, but it must not lead
        // to a refusal.
        const bool live =
            std::any_of(items.begin(), items.end(), [](const auto& piece) { return bool(piece); });
        if (!live || std::any_of(items.begin(), items.end(),
                                 [](const auto& piece) { return Recolourable(piece.get()); }))
            continue;
        std::vector<Ref<Square>> cells;
        for (const auto& piece : items)
            if (piece && piece->square && std::find(cells.begin(), cells.end(), piece->square) == cells.end())
                cells.push_back(piece->square);
        return cells;
    }
    return {};
}

// Only writes the error. Stopping is up to DeleteMatches, which returns right after the call and
// so never raises OnOpeningCleanedUp.
void FieldBoard::RefuseLevel(std::span<const Ref<Square>> cells, std::string_view why) const {
    const int level = Core::LevelManager::THIS ? Core::LevelManager::THIS->currentLevel
                      : LevelData::THIS        ? LevelData::THIS->levelNum
                                               : 0;
    std::string where;
    for (const auto& cell : cells) {
        if (!cell) continue;
        where += (where.empty() ? "" : ", ") + LevelFileReader::CellText({cell->col, cell->row});
    }
    Debug::LogError("Level " + std::to_string(level) + ", field " +
                    std::to_string(fieldData ? fieldData->subLevel : 0) + ": " + where + " " +
                    std::string(why) + "; the level is not started");
}

// Repeats search, recolour and search again, one pass per frame, until a pass ends without a
// match. Then it shows the pieces, waits for them to settle and raises OnOpeningCleanedUp. A match
// of placed pieces alone, or one that outlives the last pass, refuses the level instead, and the
// event is not raised.
Platform::Routine FieldBoard::DeleteMatches() {
    System::Combiner::CombineManager::Combines all;
    for (int pass = 1;; ++pass) {
        Core::LevelManager* level = Core::LevelManager::THIS.get();
        // A board built on its own (a test of the board alone) has no opening to clean up.
        if (!level) co_return;
        auto& finder = level->CombineManager();
        auto combs = finder.GetCombines(this, all);
        // Both results of the search are tested before any colour changes, so a board that cannot
        // be repaired is refused at once instead of using up its passes.
        for (const auto* found : {&combs, &all}) {
            if (auto cells = Unbreakable(*found); !cells.empty()) {
                RefuseLevel(cells, "hold placed pieces that make a match no recolouring can break");
                co_return;
            }
        }
        ChangeFoundCombines(combs);
        ChangeFoundCombines(all);
        // The second search sees the new colours and decides whether another pass is needed.
        combs = finder.GetCombines(this, all);
        std::shared_ptr<Combine> block = level->enableMarmalade() && Items::AI::THIS
                                             ? Items::AI::THIS->GetMarmaladeCombines(this)
                                             : nullptr;
        // An empty block would otherwise count as found below and keep the loop going on a board
        // without matches.
        if (block && block->items.empty()) block = nullptr;
        if (block) {
            if (auto cells = Unbreakable(std::span(&block, 1)); !cells.empty()) {
                RefuseLevel(cells, "hold placed pieces that make a 2 x 2 block no recolouring can break");
                co_return;
            }
            ChangeFoundCombines(std::span(&block, 1));
        }
        const bool found = !combs.empty() || block || std::any_of(all.begin(), all.end(), [](const auto& c) {
            return c && !c->items.empty();
        });
        // Passes are counted from 1, so a match still present at the end of pass 100 is refused,
        // while one at the end of pass 99 gets another try.
        if (found && pass >= MaxCleanUpPasses) {
            std::vector<Ref<Square>> cells;
            for (const auto& combine : combs.empty() ? all : combs)
                for (const auto& piece : combine ? combine->items : std::vector<Ref<Item>>{})
                    if (piece && piece->square) cells.push_back(piece->square);
            RefuseLevel(cells, "still match after " + std::to_string(pass) + " recolouring passes");
            co_return;
        }
        // Waiting inside the loop spreads the passes over frames; the pass that finds nothing
        // waits too, before the pieces are shown.
        co_await Platform::WaitForEndOfFrame{};
        if (!found) break;
    }
    // Pieces are revealed after the last recolouring, so the player does not see the colours
    // change.
    for (const auto& piece : GetItems(false, {}, true)) piece->Hide(false);
    System::WaitWhileFall falling(GetItems(false, {}, false));
    co_await falling;
    OnOpeningCleanedUp.Invoke();
}

// Turns up to two different plain pieces into marmalade. Pieces placed by the level are left
// alone, and with one candidate just one is made.
void FieldBoard::CreateMarmalade() {
    std::vector<Ref<Item>> candidates = GetItems(true, {}, true);
    std::erase_if(candidates, [](const auto& piece) { return piece->tutorialItem; });
    if (candidates.empty()) return;
    Ref<Item> first =
        candidates[std::size_t(Platform::Random::Range(0, static_cast<int>(candidates.size())))];
    // ChangeType is not told the kind, so the next type has to be set before it is called.
    first->SetNextType(ItemsTypes::MARMALADE);
    first->ChangeType(nullptr, false, true);
    // The first piece may still show its old kind while it changes, so it is left out by identity too.
    std::erase_if(candidates, [&](const auto& piece) {
        return !piece || piece == first || piece->currentType == ItemsTypes::MARMALADE;
    });
    if (candidates.empty()) return;
    Ref<Item> second =
        candidates[std::size_t(Platform::Random::Range(0, static_cast<int>(candidates.size())))];
    second->SetNextType(ItemsTypes::MARMALADE);
    second->ChangeType(nullptr, false, true);
}

void FieldBoard::ChangeBonusItem(int cnt) {
    for (const auto& piece : GetRandomItems(cnt)) {
        // The drawn number is cast straight to ItemsTypes, so reordering that enumeration changes
        // which bonus kinds appear. GetRandomItems picks each piece once, so none is changed
        // twice, and fewer than cnt change when plain pieces run short.
        piece->SetNextType(static_cast<ItemsTypes>(Platform::Random::Range(1, 6)));
        piece->ChangeType(nullptr, true, true);
    }
}

// Pieces around the cell go first and the blocks second. A piece that is neither combinable nor
// explodable is spared, and item1 is handed on to each DestroyItem call.
void FieldBoard::DestroyItemsAround(Square* square, Item* item1) {
    Core::LevelManager* level = Core::LevelManager::THIS.get();
    if (!BV_EXPECT(level, "a blast around a cell happens during level play") || !square) return;
    for (const auto& piece : level->GetItemsAround9(square))
        if (piece && (piece->Combinable || piece->Explodable()))
            piece->DestroyItem(false, true, item1, false);
    for (const auto& cell : level->GetSquaresAroundSquare(square))
        if (cell) cell->DestroyBlock(false);
}

void FieldBoard::OnEnable() {
    // CreateSquare hangs the cells under this object, or under the field's own transform while it
    // is unset.
    GameField = gameObject();
}

// Expects squaresArray at full size and a valid description for the cell, both of which
// CreateField has checked or set up. The kind written here is just EmptySquare or NONE;
// CreateField applies the real block kinds once all cells exist.
void FieldBoard::CreateSquare(int col, int row, bool chessColor) {
    const SquareBlocks& description = fieldData->levelSquares[CellIndex(col, row, fieldData->maxCols)];
    Platform::GameObject* object = squareTemplate();
    // The template may give no object, or one without a Square; either gap is filled here, so the
    // code below can rely on both.
    Square* square = object ? object->GetComponent<Square>() : nullptr;
    if (!square) {
        if (!object) object = Platform::GameObject::Create("Square");
        square = object->AddComponent<Square>();
    }
    auto* image = object->GetComponent<Platform::SpriteRenderer>();
    if (chessColor && image && !squareSprite1.empty()) image->SetSprite(squareSprite1);
    object->transform().SetParent(GameField ? &GameField->transform() : &transform(), false);
    // Set after the parent, since the position is local to it. y goes down as the row goes up:
    // with a height of 1 and a first cell at 0, row 2 lies at -2.
    object->transform().SetLocalPosition({firstSquarePosition.x + float(col) * squareWidth,
                                          firstSquarePosition.y - float(row) * squareHeight, 0});
    squaresArray[CellIndex(col, row, fieldData->maxCols)] = square;
    square->field = this;
    square->row = row;
    square->col = col;
    square->hashCode = object->GetInstanceID();
    square->type = SquareTypes::EmptySquare;
    square->direction = description.direction;
    // A cell that already has a teleport leading into it keeps its own flag instead of taking the
    // one from the description.
    if (!square->teleportOrigin) square->isEnterPoint = description.enterSquare;
    square->teleportDestinationCoord = description.teleportCoordinatesLinked;
    if (!description.IsNone()) return;
    square->type = SquareTypes::NONE;
    if (image) image->SetEnabled(false);
    // A NONE cell takes its passability from the NONE kind's template.
    if (const auto* none = Blocks::SquareBlockTemplate::Find(SquareTypes::NONE)) {
        square->canMoveIn = none->canMoveIn;
        square->canMoveOut = none->canMoveOut;
        square->cannotBeDestroy = none->cannotBeDestroy;
        square->undestroyable = none->undestroyable;
    }
}

// Climbs from the cell to the nearest enter point above it, or to the top of the chain if there is
// none. The cell itself is returned when nothing precedes it. The step limit ends the walk on
// links that form a loop, and a null cell gives null.
Square* FieldBoard::GetEnterPoint(Square* square) const {
    Square* current = square;
    // An enter point on a NONE cell feeds nothing: the walk goes on above it.
    for (std::size_t steps = 0; current && steps <= squaresArray.size(); ++steps) {
        Square* previous = current->GetPreviousSquare(false);
        if (!previous) return current;
        if (previous->isEnterPoint && !previous->IsNone()) return previous;
        current = previous;
    }
    return current;
}

std::vector<std::vector<Ref<Square>>> FieldBoard::ListofSequences(std::span<const Ref<Square>> heads) const {
    std::vector<std::vector<Ref<Square>>> sequences;
    std::vector<bool> seen(squaresArray.size());
    auto index = [&](const Square& cell) { return CellIndex(cell.col, cell.row, fieldData->maxCols); };
    for (const auto& head : heads) {
        if (!head) continue;
        // The marks are cleared for each head, because two chains may join and share their lower
        // cells; keeping the marks would cut the second chain short.
        std::fill(seen.begin(), seen.end(), false);
        std::vector<Ref<Square>> sequence{head};
        seen[index(*head)] = true;
        // A loop of links (teleports that lead back) ends where it would visit a cell again.
        for (Square* next = head->nextSquare.get(); next && !next->IsNone() && !seen[index(*next)];
             next = next->nextSquare.get()) {
            seen[index(*next)] = true;
            sequence.emplace_back(next);
        }
        // The walk went from top to bottom. Turning A, B, C into C, B, A puts the lowest cell at
        // index 0, which GetBottomRow and SetOrderInSequence build on.
        std::reverse(sequence.begin(), sequence.end());
        sequences.push_back(std::move(sequence));
    }
    return sequences;
}

// The order is counted from the bottom, so the lowest cell has 0. A cell shared by two chains
// keeps the values of the one written last.
void FieldBoard::SetOrderInSequence() {
    for (const auto& sequence : GetSquareSequence())
        for (std::size_t i = 0; i < sequence.size(); ++i) {
            sequence[i]->orderInSequence = static_cast<int>(i);
            sequence[i]->sequence = sequence;
        }
}

void FieldBoard::SetPivot() {
    Platform::GameObject* node = Platform::GameObject::Create("Pivot", gameObject());
    const Vector3 center = GetCenter();
    node->transform().SetPosition({center.x, center.y, 0});
    pivot = node;
    // SetPosY measures from the pivot, so the pivot must be stored before this call; the result is
    // a field centred on y = 0.
    SetPosY(0);
}

}  // namespace Brisvale::Scripts::Level
