// The move search: finds a swap that makes a match, shows it as a hint after a delay, reports a board
// without moves, and plays the move itself in automatic play.
#include "items/ai.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "blocks/square.h"
#include "combiner/combine.h"
#include "core/debug_settings.h"
#include "core/game_state.h"
#include "core/level_manager.h"
#include "items/i_colorable_component.h"
#include "items/item.h"
#include "level/field_board.h"
#include "level/field_data.h"
#include "platform/animator.h"
#include "platform/awaitables.h"
#include "platform/debug_log.h"
#include "platform/game_object.h"
#include "platform/spare_vectors.h"
#include "platform/static_resets.h"
#include "system/object_pooler.h"

namespace Brisvale::Scripts::Items {

using Blocks::Square;
using Core::GameState;
using Core::LevelManager;
using Platform::Ref;
using Platform::Routine;
using Platform::Vector2;

namespace {

// Every colour a piece can have: the marmalade check looks at all of them, whatever the level uses.
constexpr int MaxColours = 6;

// Row comes first here, while FieldBoard::GetSquare and SnapshotAt take the column first.
struct Offset {
    int row, col;
};

// Line patterns: the piece to move, then the two pieces of the colour already in line with the cell.
struct LinePatternCells {
    Offset move, first, second;
};

// LinePattern and GetDirection share the index into this table, and the first entry that fits
// wins. In entry 0 the mover lies below the cell and two pieces lie to its left, so moving up
// completes a row of three.
constexpr std::array<LinePatternCells, 12> Lines{{
    {{+1, 0}, {0, -1}, {0, -2}},
    {{-1, 0}, {0, -1}, {0, -2}},
    {{+1, 0}, {0, +1}, {0, +2}},
    {{-1, 0}, {0, +1}, {0, +2}},
    {{0, +1}, {-1, 0}, {-2, 0}},
    {{0, +1}, {+1, 0}, {+2, 0}},
    {{0, -1}, {-1, 0}, {-2, 0}},
    {{0, -1}, {+1, 0}, {+2, 0}},
    {{0, -1}, {0, +1}, {0, +2}},
    {{0, +1}, {0, -1}, {0, -2}},
    {{-1, 0}, {+1, 0}, {+2, 0}},
    {{+1, 0}, {-1, 0}, {-2, 0}},
}};

// 2 x 2 completions around the cell (the centre, left 0: it is the cell a piece moves into).
using Grid = std::array<int, 9>;
// 2 marks the piece to move, 1 a piece in place, 0 a cell that is not looked at. In the first grid
// the piece below moves up and completes the block with the left, upper and upper-left cells. The
// 2 has to stay directly above, below, left or right of the centre, as NeighbourBit knows no
// diagonals.
constexpr std::array<Grid, 8> Blocks2x2{{
    {1, 1, 0, 1, 0, 0, 0, 2, 0},
    {1, 1, 0, 1, 0, 2, 0, 0, 0},
    {0, 1, 1, 0, 0, 1, 0, 2, 0},
    {0, 1, 1, 2, 0, 1, 0, 0, 0},
    {0, 0, 0, 2, 0, 1, 0, 1, 1},
    {0, 2, 0, 0, 0, 1, 0, 1, 1},
    {0, 2, 0, 1, 0, 0, 1, 1, 0},
    {0, 0, 0, 1, 0, 2, 1, 1, 0},
}};
// Index 0 gives (-1, -1), the centre 4 gives (0, 0) and 7 gives (1, 0), the cell below.
constexpr Offset GridOffset(int index) {
    return {index / 3 - 1, index % 3 - 1};
}

// A block pattern unpacked: the grid index of the piece to move and the offsets of the three pieces
// already in place.
struct BlockPattern {
    int mover = 0;
    std::array<Offset, 3> inPlace{};
};

// Unpacked while compiling. Each grid needs one 2 and three 1s: a fourth 1 would write past
// inPlace, which the compiler rejects in a constant expression.
constexpr std::array<BlockPattern, 8> BlockPatterns = [] {
    std::array<BlockPattern, 8> patterns{};
    for (std::size_t p = 0; p < patterns.size(); ++p) {
        std::size_t placed = 0;
        for (int index = 0; index < 9; ++index) {
            const int value = Blocks2x2[p][static_cast<std::size_t>(index)];
            if (value == 2) patterns[p].mover = index;
            if (value == 1) patterns[p].inPlace[placed++] = GridOffset(index);
        }
    }
    return patterns;
}();

// The bit of an orthogonal neighbour in a mask of the four: above, below, left, right.
constexpr int NeighbourBit(Offset offset) {
    // Meant for the four direct neighbours only: the centre would pass as right, and a diagonal as
    // above or below.
    return offset.row < 0 ? 1 : offset.row > 0 ? 2 : offset.col < 0 ? 4 : 8;
}

// A finished 2 x 2 block: the cell, its left, upper and upper-left neighbours.
constexpr Grid MarmaladeBlock{1, 1, 0, 1, 1, 0, 0, 0, 0};
// This block has no piece to move, so the cell that CheckMatrix asks to accept a piece is its
// upper-left one.
constexpr int UpperLeft = 0;

// vDirection of a step by (row, col) offsets: up is towards row 0.
constexpr Vector2 DirectionOf(Offset step) {
    // One row down, (1, 0), becomes (0, -1).
    return {float(step.col), float(-step.row)};
}

int Sign(int value) {
    return (value > 0) - (value < 0);
}

// Ends with the routine, also when it is stopped, so a stopped hint never keeps its count.
struct CountedRoutine {
    int* count;
    explicit CountedRoutine(int* count) : count(count) { ++*count; }
    ~CountedRoutine() { --*count; }
    // A copy would lower the count a second time without having raised it.
    CountedRoutine(const CountedRoutine&) = delete;
    CountedRoutine& operator=(const CountedRoutine&) = delete;
};

}  // namespace

void AI::Awake() {
    THIS = this;
    // Read once per object: showTipCor takes the automatic play switch from this copy, not from
    // the file.
    _debugSettings = std::make_shared<const Core::DebugSettings>(Core::DebugSettings::Load());
}

void AI::SetTipItem(Item* item) {
    tipItem = item;
}

Level::FieldBoard* AI::CurrentField() {
    LevelManager* level = LevelManager::THIS.get();
    return level ? level->field() : nullptr;
}

// In the tutorial only marked pieces may be hinted, otherwise all may. The piece must not be null.
bool AI::HintablePiece(const Item* piece) {
    return LevelManager::GetGameStatus() != GameState::Tutorial || piece->tutorialItem;
}

// NoColour stands alike for an empty cell, a piece that cannot combine and one the tutorial leaves
// unmarked, so callers need to compare just one number.
int AI::HintColour(const Item* piece) {
    return piece && piece->Combinable && HintablePiece(piece) ? piece->color() : NoColour;
}

// Uses maxRow and maxCol, which FindPossibleCombine sets just before. Cells lie row by row: with 9
// columns, row 2 and column 3 is entry 21. The copy ages with the first change on the board, so
// each search takes a new one.
void AI::TakeSnapshot(Level::FieldBoard& field) {
    snapshot.assign(std::size_t(maxRow) * std::size_t(maxCol), CellColours());
    for (int row = 0; row < maxRow; ++row)
        for (int col = 0; col < maxCol; ++col) {
            Square* cell = field.GetSquare(col, row);
            const Item* piece = cell ? cell->GetItem() : nullptr;
            if (!piece) continue;
            CellColours& entry = snapshot[std::size_t(row) * std::size_t(maxCol) + std::size_t(col)];
            // The hint colour leaves out pieces that may not be hinted, while the plain colour
            // below keeps them: the filter in FindAcceptedSwap must count every piece that could
            // join a match.
            entry.hint = HintColour(piece);
            entry.colour = piece->color();
            entry.plain = piece->currentType == ItemsTypes::NONE;
            entry.movable = cell->CanGoOut();
        }
}

const AI::CellColours* AI::SnapshotAt(int col, int row) const {
    if (col < 0 || row < 0 || col >= maxCol || row >= maxRow) return nullptr;
    const std::size_t index = std::size_t(row) * std::size_t(maxCol) + std::size_t(col);
    // The second range test covers a snapshot smaller than the current limits, such as an empty
    // one before the first search.
    return index < snapshot.size() ? &snapshot[index] : nullptr;
}

int AI::HintAt(int col, int row) const {
    const CellColours* entry = SnapshotAt(col, row);
    return entry ? entry->hint : NoColour;
}

// The excepted cell is the one the mover comes from. After the swap its piece is no longer there,
// so it must not count as its own neighbour.
bool AI::ColourBeside(int col, int row, int colour, int exceptCol, int exceptRow) const {
    static constexpr std::array<Offset, 4> around{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};
    return std::any_of(around.begin(), around.end(), [&](Offset step) {
        const int c = col + step.col, r = row + step.row;
        const CellColours* entry = (c == exceptCol && r == exceptRow) ? nullptr : SnapshotAt(c, r);
        return entry && entry->colour == colour;
    });
}

// Leaves itemSprites null when there is no pool, no piece or no colour component. ColourCount then
// tries again at its next call.
void AI::FetchItemSprites() {
    System::ObjectPooler* pooler = System::ObjectPooler::Instance.get();
    Platform::GameObject* piece = pooler ? pooler->GetPooledObject("Item", this, false, true) : nullptr;
    itemSprites = piece ? piece->GetComponentInChildren<IColorableComponent>(true) : nullptr;
}

int AI::ColourCount() {
    if (!itemSprites) FetchItemSprites();
    if (!itemSprites) {
        if (!missingColoursLogged)
            Platform::Debug::LogError(
                "AI: no \"Item\" piece in the pool to read the colours from; moves are "
                "found by trying every swap");
        missingColoursLogged = true;
        // No colours means that FindPatternMove has nothing to loop over, and the search goes on
        // with the multicolour move and the accepted swaps.
        return 0;
    }
    const LevelManager* level = LevelManager::THIS.get();
    return static_cast<int>(itemSprites->GetSprites(level ? level->currentLevel : 0).size());
}

void AI::StartSearch() {
    if (gameObject()->activeInHierarchy()) StartCoroutine(CheckPossibleCombines());
}

// While a piece falls or is being destroyed the board is still changing, so finding no move says
// nothing yet.
bool AI::AnyPieceBusy() {
    Level::FieldBoard* field = CurrentField();
    if (!field) return false;
    return std::any_of(field->squaresArray.begin(), field->squaresArray.end(), [](const Ref<Square>& cell) {
        const Item* piece = cell ? cell->GetItem() : nullptr;
        return piece && (piece->falling || piece->destroying);
    });
}

// One round of the search: wait until play is on, look for a move, then either show it or count a
// miss. A hint starts the next round itself, a miss does so through NoMatchAgain or at the end of
// this routine.
Routine AI::CheckPossibleCombines() {
    if (!itemSprites) FetchItemSprites();
    co_await Platform::WaitForSeconds(1);
    allowShowTip = true;
    // Cleared here and set by showTipCor, so a hint begun elsewhere while this routine waits keeps
    // it from reporting a stuck board.
    gotTip = false;
    while (!LevelManager::THIS || (LevelManager::THIS->gameStatus() != GameState::Playing &&
                                   LevelManager::THIS->gameStatus() != GameState::Tutorial))
        co_await Platform::NextFrame{};
    // Fetched after the waits, since the level manager may have changed during them.
    LevelManager* level = LevelManager::THIS.get();
    // The round ends here without starting another, so the search rests until StartSearch is
    // called again.
    if (level->DragBlocked()) co_return;
    if (FindPossibleCombine()) {
        // Only two misses in a row count as a stuck board, so a find starts the count afresh.
        _noMatchAgainCnt = 0;
        // Every search ends in a hint: its copy of the pieces is a spare list, given back by the hint.
        std::vector<Ref<Item>> hinted = Platform::SpareVectors<Ref<Item>>::Take();
        hinted.assign(currentPreCombine.begin(), currentPreCombine.end());
        showTip(std::move(hinted));
        co_return;
    }
    // Automatic play reports a stuck board too: it has no player who could wait for a reshuffle.
    if (!level->DragBlocked() && !AnyPieceBusy() && !gotTip) {
        // The first miss only leads to a second look a second later, with the count then at 1. If
        // that fails too, the branch below reports the board.
        if (_noMatchAgainCnt == 0) {
            StartCoroutine(NoMatchAgain());
            co_return;
        }
        // Back to zero before the report, so the next stuck board gets its two looks as well.
        _noMatchAgainCnt = 0;
        level->NoMatches();
    }
    // Reached after a report, or when pieces were busy or a hint came up meanwhile. The next round
    // waits a frame, and two seconds more while dragging is blocked.
    co_await Platform::NextFrame{};
    if (LevelManager::THIS && LevelManager::THIS->DragBlocked()) co_await Platform::WaitForSeconds(2);
    StartSearch();
}

Routine AI::NoMatchAgain() {
    co_await Platform::WaitForSeconds(1);
    ++_noMatchAgainCnt;
    StartSearch();
}

void AI::showTip(std::vector<Ref<Item>> nextMoveItems) {
    if (!gameObject()->activeInHierarchy()) return;
    // The old hint has to go first: while it runs, corCount stays above zero, and showTipCor would
    // give up the new hint as a second one.
    StopCoroutine(tipRoutine);
    tipRoutine = StartCoroutine(showTipCor(std::move(nextMoveItems)));
}

Routine AI::showTipCor(std::vector<Ref<Item>> nextMoveItems) {
    // The list is a parameter by value, so it lives as long as the routine. The guard hands it
    // back at whichever exit the routine takes.
    const Platform::SpareVectors<Ref<Item>>::GiveBackAtEnd giveBack(nextMoveItems);
    const CountedRoutine counted(&corCount);
    // Set before the early exits, so a hint that gives up at once still holds back the report of a
    // stuck board.
    gotTip = true;
    const LevelManager* level = LevelManager::THIS.get();
    if (corCount > 1 || !level || (level->DragBlocked() && !allowShowTip)) co_return;
    // Noted before the wait. If the level's move number differs afterwards, the player has moved.
    tipID = level->moveID;
    co_await Platform::WaitForSeconds(1);

    // Read again because the level may have closed during the wait.
    level = LevelManager::THIS.get();
    // A move made since the hint was found makes it stale, also when that move's turn is already over.
    if (!level || tipID != level->moveID) co_return;
    // A piece back in the pool has left the board as surely as a destroyed one.
    if (std::any_of(nextMoveItems.begin(), nextMoveItems.end(), [](const Ref<Item>& piece) {
            return !piece || !piece->gameObject()->activeInHierarchy();
        }))
        co_return;
    for (const Ref<Item>& piece : nextMoveItems) {
        // A piece without an animator is passed over, and the others still show the hint.
        if (!piece->anim) continue;
        piece->anim->SetBool("package_idle", false);
        piece->anim->SetTrigger("tip");
    }
    co_await Platform::WaitForSeconds(0);

    // This keeps the hints coming: the next round looks again and repeats the hint if the board
    // has not changed.
    StartSearch();
    level = LevelManager::THIS.get();
    Item* tip = tipItem.get();
    const bool autoPlay = _debugSettings && _debugSettings->AI;
    // Automatic play moves only in real play, not in the tutorial. The tip piece is tested again
    // because it may have been pooled or marked for destruction since the search found it.
    if (level && autoPlay && level->gameStatus() == GameState::Playing && !nextMoveItems.empty() && tip &&
        tip->gameObject()->activeInHierarchy() && !tip->destroying && !level->findMatchesStarted &&
        !level->DragBlocked())
        tip->SwitchDirection(-vDirection);
    co_await Platform::WaitForSeconds(1);
    changeTipAI = allowShowTip;
}

// Looks for finished 2 x 2 blocks, so no swap is involved. It reads the live pieces instead of the
// snapshot and needs no search before it. A null field means the current one.
std::shared_ptr<System::Combiner::Combine> AI::GetMarmaladeCombines(Level::FieldBoard* field) {
    Level::FieldBoard* board = field ? field : CurrentField();
    if (!board || !board->fieldData) return nullptr;
    for (int color = 0; color < MaxColours; ++color)
        for (int col = 0; col < board->fieldData->maxCols; ++col)
            for (int row = 0; row < board->fieldData->maxRows; ++row) {
                Square* cell = board->GetSquare(col, row);
                // On success the four pieces of the block are left in currentPreCombine for the
                // two uses below.
                if (!cell || !CheckMatrix(cell, MarmaladeBlock, color, UpperLeft)) continue;
                auto combine = std::make_shared<System::Combiner::Combine>();
                combine->ConvertToCombine(currentPreCombine);
                showTip(currentPreCombine);
                return combine;
            }
    // A CheckMatrix that fails midway leaves the pieces it had collected so far.
    currentPreCombine.clear();
    return nullptr;
}

// Turns the tip piece and vDirection of the last search into cells. A tip at column 3, row 5 with
// direction (0, 1) gives 3,5 to 3,4.
std::optional<Move> AI::FoundMove() const {
    const Item* tip = tipItem.get();
    const Blocks::Square* from = tip ? tip->square.get() : nullptr;
    if (!from) return std::nullopt;
    // vDirection's y points up, towards row 0.
    return Move{from->col, from->row, from->col + static_cast<int>(std::lround(vDirection.x)),
                from->row - static_cast<int>(std::lround(vDirection.y))};
}

// Sets the limits and the snapshot that all three searches read, then takes the first hit:
// patterns, multicolour, any accepted swap. The hit leaves its pieces, tip and direction behind
// for the hint and for FoundMove.
bool AI::FindPossibleCombine() {
    currentPreCombine.clear();
    Level::FieldBoard* field = CurrentField();
    if (field && field->fieldData) {
        maxRow = field->fieldData->maxRows;
        maxCol = field->fieldData->maxCols;
        TakeSnapshot(*field);
        if (FindPatternMove(*field) || FindMulticolorMove(*field) || FindAcceptedSwap(*field)) return true;
    }
    currentPreCombine.clear();
    // Without this FoundMove would go on answering with the move of an earlier search.
    tipItem = nullptr;
    return false;
}

bool AI::FindPatternMove(Level::FieldBoard& field) {
    const int colours = ColourCount();
    // Colour is the outer loop, so a move for colour 0 anywhere on the board is found before one
    // for colour 1.
    for (int color = 0; color < colours; ++color)
        for (int col = 0; col < maxCol; ++col)
            for (int row = 0; row < maxRow; ++row)
                if (SnapshotAt(col, row)->movable && TryCell(field.GetSquare(col, row), color)) return true;
    return false;
}

// The snapshot sorts out patterns that cannot fit before the slower checks on live cells, which
// also look at restrictions and at whether pieces can move.
bool AI::TryCell(Square* square, int color) {
    auto holds = [&](Offset offset) {
        return HintAt(square->col + offset.col, square->row + offset.row) == color;
    };
    static constexpr std::array<Offset, 4> around{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};
    int beside = 0, count = 0;
    for (Offset offset : around)
        if (holds(offset)) {
            // Neighbours above and to the right give 1 + 8 = 9, so every pattern whose mover lies
            // below (2) or to the left (4) is skipped.
            beside |= NeighbourBit(offset);
            ++count;
        }
    currentPreCombine.clear();
    // Every line, block and cross pattern moves a neighbour of the colour into the cell.
    if (beside) {
        for (int index = 0; index < static_cast<int>(Lines.size()); ++index) {
            const LinePatternCells& line = Lines[static_cast<std::size_t>(index)];
            // LinePattern must come before AcceptMove: it fills currentPreCombine with the mover
            // in front, and front() needs a list that is not empty.
            if ((beside & NeighbourBit(line.move)) && holds(line.first) && holds(line.second) &&
                LinePattern(square, color, index) &&
                AcceptMove(currentPreCombine.front()->square.get(), GetDirection(index)))
                return true;
        }
        for (std::size_t p = 0; p < BlockPatterns.size(); ++p) {
            const BlockPattern& block = BlockPatterns[p];
            const Offset from = GridOffset(block.mover);
            if (!(beside & NeighbourBit(from)) ||
                !std::all_of(block.inPlace.begin(), block.inPlace.end(), holds))
                continue;
            // The mover travels opposite to its offset: from below the cell, (1, 0), it goes by
            // (-1, 0), which is up.
            if (CheckMatrix(square, Blocks2x2[p], color, block.mover) &&
                AcceptMove(currentPreCombine.front()->square.get(), DirectionOf({-from.row, -from.col})))
                return true;
        }
        // Fewer than three neighbours of the colour cannot make a cross, and leave at most two collected.
        currentPreCombine.clear();
        if (count >= 3 && GetCrossCombine(square, color) &&
            AcceptMove(currentPreCombine.front()->square.get(), vDirection))
            return true;
    }
    // SpecialPair does not look at colour, so it is tried for a special piece only after the
    // patterns of this colour have failed at this cell.
    return !SnapshotAt(square->col, square->row)->plain && SpecialPair(square);
}

// Collects the mover first, then the two pieces in line, as callers take the front piece for the
// mover. A failure may leave a partial list, which the next attempt clears.
bool AI::LinePattern(Square* square, int color, int index) {
    currentPreCombine.clear();
    currentCombineType = System::Combiner::CombineType::LShape;
    const LinePatternCells& line = Lines[static_cast<std::size_t>(index)];
    Square* mover = GetSquare(square->row + line.move.row, square->col + line.move.col, square);
    Square* first = GetSquare(square->row + line.first.row, square->col + line.first.col, square);
    Square* second = GetSquare(square->row + line.second.row, square->col + line.second.col, square);
    if (!mover || !first || !second) return false;
    // Only the mover has to be able to leave its cell; the other two stay where they are.
    return CheckSquare(mover, color, true) && CheckSquare(first, color, false) &&
           CheckSquare(second, color, false) && square->CanGoInto();
}

bool AI::SpecialPair(Square* square) {
    Item* own = square->GetItem();
    if (!own || own->currentType == ItemsTypes::NONE || own->currentType == ItemsTypes::TimeBomb)
        return false;
    if (!own->Combinable || !own->CombinableWithBonus || !square->CanGoInto() || !square->CanGoOut())
        return false;
    // A cross that failed can leave three or four pieces collected, and the cell then offers no
    // pair.
    if (currentPreCombine.size() > 2) return false;
    for (const Ref<Square>& neighbour : square->GetAllNeghborsCross()) {
        Item* other = neighbour ? neighbour->GetItem() : nullptr;
        if (!other || other->currentType == ItemsTypes::NONE || !other->CombinableWithBonus ||
            !other->Combinable || !neighbour->CanGoOut())
            continue;
        // AcceptMove makes the cell's own piece the tip, heading for the neighbour.
        if (!AcceptMove(square, DirectionOf({neighbour->row - square->row, neighbour->col - square->col})))
            continue;
        currentPreCombine = {own, other};
        return true;
    }
    return false;
}

bool AI::FindMulticolorMove(Level::FieldBoard& field) {
    // Only the first multicolour piece that can leave its cell is tried here. Swaps with another
    // one can still turn up in FindAcceptedSwap.
    auto first =
        std::find_if(field.squaresArray.begin(), field.squaresArray.end(), [](const Ref<Square>& cell) {
            const Item* piece = cell ? cell->GetItem() : nullptr;
            return piece && piece->currentType == ItemsTypes::MULTICOLOR && cell->CanGoOut();
        });
    if (first == field.squaresArray.end()) return false;
    Square* multicolor = first->get();
    for (const Ref<Square>& neighbour : multicolor->GetAllNeghborsCross()) {
        Item* piece = neighbour ? neighbour->GetItem() : nullptr;
        if (!piece || piece->currentType == ItemsTypes::SPIRAL || !neighbour->CanGoOut()) continue;
        // The neighbour is the one that moves, into the multicolour piece, so the direction runs
        // from the neighbour: one to the left of it goes (1, 0).
        if (!AcceptMove(neighbour.get(),
                        DirectionOf({multicolor->row - neighbour->row, multicolor->col - neighbour->col})))
            continue;
        currentPreCombine = {piece, multicolor->GetItem()};
        return true;
    }
    return false;
}

// The last resort, which does not depend on the colour count: it goes through the board asking the
// game about each piece with its right and its lower neighbour, so a pair comes up once.
bool AI::FindAcceptedSwap(Level::FieldBoard& field) {
    static constexpr std::array<Vector2, 2> rightAndDown{Vector2{1, 0}, Vector2{0, -1}};
    for (const Ref<Square>& cell : field.squaresArray) {
        Item* piece = cell ? cell->GetItem() : nullptr;
        if (!piece || !HintablePiece(piece)) continue;
        const CellColours* own = SnapshotAt(cell->col, cell->row);
        for (Vector2 direction : rightAndDown) {
            const int col = cell->col + int(direction.x), row = cell->row - int(direction.y);
            // Null beyond the board's edge. The filter then lets the pair through and AcceptMove
            // refuses it for want of a partner.
            const CellColours* other = SnapshotAt(col, row);
            // Two plain pieces swap only into a match, and a match needs a piece of the mover's colour
            // beside the cell it moves into.
            const bool matchPossible = !own || !other || !own->plain || !other->plain ||
                                       ColourBeside(col, row, own->colour, cell->col, cell->row) ||
                                       ColourBeside(cell->col, cell->row, other->colour, col, row);
            if (!matchPossible || !AcceptMove(cell.get(), direction)) continue;
            // The same lookup has just succeeded inside AcceptMove, so the partner is there. The y
            // is turned round because GetRelativeSquare counts rows downwards.
            currentPreCombine = {piece,
                                 GetRelativeSquare(cell.get(), {direction.x, -direction.y})->GetItem()};
            return true;
        }
    }
    return false;
}

// The final word on every move found: both pieces must be able to leave and the game must accept
// the swap. Tip and direction are written only on success, so a refused move does not replace
// them.
bool AI::AcceptMove(Square* from, Vector2 direction) {
    Square* to = from ? GetRelativeSquare(from, {direction.x, -direction.y}) : nullptr;
    Item* mover = from ? from->GetItem() : nullptr;
    Item* partner = to ? to->GetItem() : nullptr;
    if (!mover || !partner || !from->CanGoOut() || !to->CanGoOut() || from->IsDirectionRestricted(direction))
        return false;
    if (!mover->IsSwitchAccepted(partner)) return false;
    vDirection = direction;
    tipItem = mover;
    return true;
}

// Adds the piece to currentPreCombine only when it fits, so callers clear the list before the
// first check. `moveThis` marks the piece that has to leave its cell.
bool AI::CheckSquare(Square* square, int color, bool moveThis) {
    Item* piece = square ? square->GetItem() : nullptr;
    if (!piece || !CheckColorCondition(square, color) || (moveThis && !square->CanGoOut())) return false;
    currentPreCombine.emplace_back(piece);
    return true;
}

bool AI::CheckColorCondition(Square* square, int color) {
    return square && HintColour(square->GetItem()) == color;
}

// Takes the row first, unlike the field's own GetSquare. With `from` given, it also answers null
// when a restriction bars the straight way there.
Square* AI::GetSquare(int row, int col, Square* from) {
    Level::FieldBoard* field = from && from->field ? from->field.get() : CurrentField();
    Square* target = field ? field->GetSquare(col, row) : nullptr;
    if (!target || !from) return target;
    const int rows = row - from->row, cols = col - from->col;
    // The same cell or one off the straight lines has no single direction to test, so it is
    // returned as it is.
    if ((rows != 0) == (cols != 0)) return target;
    // One of the two is zero here, so the sum is the distance.
    const int steps = std::abs(rows + cols);
    const Vector2 direction = DirectionOf({Sign(rows), Sign(cols)});
    // A cell two steps away is reached through the one between: its restriction is the one in the way.
    Square* gate = steps == 1 ? from : field->GetSquare(from->col + Sign(cols), from->row + Sign(rows));
    // From row 4 to row 2 the direction is up and the gate is the cell in row 3. Beyond two steps
    // no restriction is tested.
    if (steps <= 2 && gate && gate->IsDirectionRestricted(direction)) return nullptr;
    return target;
}

// Checks a 3 x 3 pattern around the cell and collects its pieces. `findIndex` names the cell that
// must accept a piece: for a 2 x 2 move that is the mover's own, which receives the piece swapped
// out of the centre.
bool AI::CheckMatrix(Square* square, std::span<const int, 9> pattern, int color, int findIndex) {
    currentPreCombine.clear();
    auto cellAt = [&](int index) {
        const Offset offset = GridOffset(index);
        return index == 4 ? square : GetRelativeSquare(square, {float(offset.col), float(offset.row)});
    };
    Square* accepting = findIndex >= 0 && findIndex < 9 ? cellAt(findIndex) : nullptr;
    if (!accepting || !accepting->CanGoInto()) return false;
    for (int index = 0; index < 9; ++index) {
        // The piece to move gets a pass of its own before the others, so that it ends up in front
        // of the list wherever it lies in the grid.
        if (pattern[static_cast<std::size_t>(index)] != 2) continue;
        const Offset offset = GridOffset(index);
        if (!CheckSquare(GetSquare(square->row + offset.row, square->col + offset.col, square), color, true))
            return false;
    }
    for (int index = 0; index < 9; ++index)
        if (pattern[static_cast<std::size_t>(index)] == 1 && !CheckSquare(cellAt(index), color, false))
            return false;
    return true;
}

// Three of the four neighbours share the colour: two face each other and the third moves in
// between them. With pieces above, below and to the left, the left one moves right and completes a
// column.
bool AI::GetCrossCombine(Square* square, int color) {
    currentPreCombine.clear();
    currentCombineType = System::Combiner::CombineType::VShape;
    // Above and below come first: the count by axis and the direction further down rely on this
    // order.
    const std::array<Square*, 4> around{
        GetSquare(square->row - 1, square->col, square), GetSquare(square->row + 1, square->col, square),
        GetSquare(square->row, square->col - 1, square), GetSquare(square->row, square->col + 1, square)};
    std::array<Square*, 4> found{};
    int count = 0, vertical = 0, horizontal = 0;
    for (std::size_t i = 0; i < around.size(); ++i) {
        if (!around[i] || !CheckColorCondition(around[i], color)) continue;
        currentPreCombine.emplace_back(around[i]->GetItem());
        found[static_cast<std::size_t>(count++)] = around[i];
        (i < 2 ? vertical : horizontal)++;
    }
    // Exactly three, so four neighbours of the colour are refused here too; FindAcceptedSwap may
    // still offer such a swap.
    if (count != 3 || !square->CanGoInto() || !square->CanGoOut()) return false;
    const bool moveHorizontal = horizontal < vertical;
    // Three pieces on two axes always leave one axis with a single piece, so the search finds one
    // and the iterator can be read.
    auto single = std::find_if(found.begin(), found.begin() + count, [&](const Square* cell) {
        return moveHorizontal ? cell->row == square->row : cell->col == square->col;
    });
    Square* mover = *single;
    if (!mover->CanGoOut()) return false;
    // For a sideways move found[0] is the piece above or below, so its column is the centre's.
    if (moveHorizontal)
        vDirection = mover->col > found[0]->col ? Vector2::left() : Vector2::right();
    else
        vDirection = mover->row < square->row ? Vector2::down() : Vector2::up();
    // Brings the mover to the front, where TryCell expects it: above, below, left becomes left,
    // above, below. Both lists were filled in step, so an index in one fits the other.
    std::rotate(currentPreCombine.begin(), currentPreCombine.begin() + (single - found.begin()),
                currentPreCombine.begin() + (single - found.begin()) + 1);
    return true;
}

// The opposite of the mover's offset: in entry 0 it lies below the cell, so the answer is (0, 1),
// up. An index outside the table gives no direction.
Vector2 AI::GetDirection(int index) {
    if (index < 0 || index >= static_cast<int>(Lines.size())) return {};
    const Offset move = Lines[static_cast<std::size_t>(index)].move;
    return DirectionOf({-move.row, -move.col});
}

// Here y counts rows downwards, so callers holding a vDirection turn its y round first. Unlike
// GetSquare it pays no heed to restrictions.
Square* AI::GetRelativeSquare(Square* square, Vector2 offset) {
    Level::FieldBoard* field = square && square->field ? square->field.get() : nullptr;
    return field ? field->GetSquare(square->col + static_cast<int>(offset.x),
                                    square->row + static_cast<int>(offset.y))
                 : nullptr;
}

// Compares the heights of the first three pieces only: one that differs from the first is enough
// for true. A pair of special pieces is too short and gives false.
bool AI::IsVerticalCombine() {
    if (currentPreCombine.size() < 3) return false;
    using System::Combiner::Combine;
    const float row = Combine::PositionOf(currentPreCombine[0].get()).y;
    return Combine::PositionOf(currentPreCombine[1].get()).y != row ||
           Combine::PositionOf(currentPreCombine[2].get()).y != row;
}

namespace {

// Back to the first values when a game ends (see Platform::StaticResets).
[[maybe_unused]] const bool staticsRegistered = Platform::StaticResets::Add("AI", [] { AI::THIS = {}; });

}  // namespace

}  // namespace Brisvale::Scripts::Items
