// The move search: finds a swap that makes a match, shows it as a hint after a delay, reports a board
// without moves, and plays the move itself in automatic play.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "blocks/blocks_types.h"
#include "combiner/combine_type.h"
#include "combiner/combiner_types.h"
#include "core/core_types.h"
#include "items/items_types.h"
#include "items/move.h"
#include "level/level_types.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/routine_handle.h"
#include "platform/vector.h"

namespace Brisvale::Scripts::Items {

// Cells are addressed (row, col) here; pattern offsets are (row offset, column offset), row -1 above.
// A found move is always one the game accepts (checked with Item::IsSwitchAccepted); when the patterns
// find none, every neighbouring pair is tried, so the search fails exactly when no swap would stand.
class AI : public Platform::Component {
public:
    static inline Platform::Ref<AI> THIS;

    std::shared_ptr<const Core::DebugSettings> _debugSettings;
    bool gotTip = false;        // a move was found in the current search cycle
    bool allowShowTip = false;  // a hint may show while drags are blocked; cleared when a turn starts
    int tipID = 0;              // LevelManager::moveID when the hint routine started
    int corCount = 0;           // hint routines in progress; one proceeds
    // The piece to move first, then the pieces it completes.
    std::vector<Platform::Ref<Item>> currentPreCombine;
    // The way the piece to move goes, in board space: x to the right, y up (towards row 0), so the
    // partner stands at (column + x, row - y).
    Platform::Vector2 vDirection;
    System::Combiner::CombineType currentCombineType = System::Combiner::CombineType::LShape;
    bool changeTipAI = false;
    Platform::Ref<IColorableComponent> itemSprites;
    int maxRow = 0, maxCol = 0;
    int _noMatchAgainCnt = 0;  // consecutive searches that found nothing

    Item* TipItem() const { return tipItem.get(); }
    void SetTipItem(Item* item);

    Platform::Routine CheckPossibleCombines();
    Platform::Routine NoMatchAgain();
    void showTip(std::vector<Platform::Ref<Item>> nextMoveItems);
    // The first 2 x 2 block of one colour on `field` (the current field when null), or null.
    std::shared_ptr<System::Combiner::Combine> GetMarmaladeCombines(Level::FieldBoard* field = nullptr);
    // One synchronous search of the current field: the patterns, then a multicolour and its neighbour,
    // then every right and bottom neighbour pair. On success sets currentPreCombine, vDirection and the
    // tip piece. Used by the search routine and by the board dump.
    bool FindPossibleCombine();
    // The move the last successful search found, in board coordinates (rows downwards); nullopt when
    // there is none or its piece is gone.
    std::optional<Move> FoundMove() const;

    bool CheckSquare(Blocks::Square* square, int color, bool moveThis);
    bool CheckColorCondition(Blocks::Square* square, int color);
    // Null outside the field or when a direction restriction lies on the way from `from`.
    Blocks::Square* GetSquare(int row, int col, Blocks::Square* from);
    // `pattern` is a 3 x 3 grid around the cell, row by row: 1 a piece of the colour, 2 the piece to
    // move. `findIndex` is the grid index of the cell that must accept a piece.
    bool CheckMatrix(Blocks::Square* square, std::span<const int, 9> pattern, int color, int findIndex);
    bool GetCrossCombine(Blocks::Square* square, int color);
    // The move of line pattern `index` (0 .. 11), in vDirection's terms.
    Platform::Vector2 GetDirection(int index);
    // `offset` is (column offset, row offset); null outside the field.
    Blocks::Square* GetRelativeSquare(Blocks::Square* square, Platform::Vector2 offset);
    bool IsVerticalCombine();

protected:
    void Awake() override;

private:
    Platform::Routine showTipCor(std::vector<Platform::Ref<Item>> nextMoveItems);

    // What the search reads of each cell, taken once per search so that a pattern is tried only where
    // the colours allow it; every pattern that passes is still tested on the board itself.
    struct CellColours {
        int hint = NoColour;    // the colour a pattern may use the piece for
        int colour = NoColour;  // the piece's own colour, whatever its kind
        bool plain = false;
        bool movable = false;  // holds a piece and lets it out
    };
    static constexpr int NoColour = -1000000;

    static Level::FieldBoard* CurrentField();
    // In a tutorial only the tutorial's own pieces are hinted.
    static bool HintablePiece(const Item* piece);
    static int HintColour(const Item* piece);
    void TakeSnapshot(Level::FieldBoard& field);
    const CellColours* SnapshotAt(int col, int row) const;
    int HintAt(int col, int row) const;
    // Whether an orthogonal neighbour of (col, row) other than `except` holds a piece of `colour`.
    bool ColourBeside(int col, int row, int colour, int exceptCol, int exceptRow) const;
    void FetchItemSprites();
    int ColourCount();
    void StartSearch();
    bool FindPatternMove(Level::FieldBoard& field);
    bool TryCell(Blocks::Square* square, int color);
    bool LinePattern(Blocks::Square* square, int color, int index);
    bool SpecialPair(Blocks::Square* square);
    bool FindMulticolorMove(Level::FieldBoard& field);
    bool FindAcceptedSwap(Level::FieldBoard& field);
    // The swap of the piece on `from` with its neighbour in `direction` (vDirection's terms), when the
    // game accepts it: it becomes the found move.
    bool AcceptMove(Blocks::Square* from, Platform::Vector2 direction);
    static bool AnyPieceBusy();

    Platform::Ref<Item> tipItem;
    Platform::RoutineHandle tipRoutine;
    std::vector<CellColours> snapshot;  // row-major, as the field's cells
    bool missingColoursLogged = false;
};

}  // namespace Brisvale::Scripts::Items
