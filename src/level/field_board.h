// The playing field of one sub-level: its grid of cells, their fall sequences, the first fill and the
// board queries.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "blocks/blocks_types.h"
#include "combiner/combiner_types.h"
#include "items/items_types.h"
#include "level/level_types.h"
#include "level/waypoint.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/live_count.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/vector.h"
#include "system/system_types.h"
#include "targets/targets_types.h"

namespace Brisvale::Scripts::Level {

class FieldBoard : public Platform::Component {
public:
    Platform::Template squareTemplate = nullptr;
    std::string squareSprite1;  // second image of the chequered cell pattern
    float squareWidth = 1.2f;   // cell pitch, world units
    float squareHeight = 1.2f;
    Platform::Vector2 firstSquarePosition;  // local position of cell (column 0, row 0)
    // Row-major: the cell at row r, column c is element CellIndex(c, r, fieldData->maxCols).
    std::vector<Platform::Ref<Blocks::Square>> squaresArray;
    // Parent of all cells: the board's own object, taken when the board is enabled.
    Platform::Ref<Platform::GameObject> GameField;
    // Scratch record of the pieces the local match search has met.
    std::vector<Platform::Ref<Items::Item>> countedSquares;
    std::shared_ptr<FieldData> fieldData;
    // Child "Pivot" at the centre of the cells: the board's reference point.
    Platform::Ref<Platform::GameObject> pivot;
    int enterPoints = 0;  // cells whose isEnterPoint is set
    // Some cell description places an INGREDIENT: no ingredient is spawned at random.
    bool IngredientsByEditor = false;
    // The opening clean-up (DeleteMatches) has left no match: the level controller moves play on.
    Platform::Event<> OnOpeningCleanedUp;

    // Construction and placement.
    void CreateField();
    Platform::Vector3 GetPosition() const;
    void SetPosY(int y);
    Platform::Vector3 GetCenter() const;
    Platform::Rect GetFieldRect() const;

    // Cell access. Safe clamps both coordinates to the grid; otherwise out of the grid gives null.
    Blocks::Square* GetSquare(int col, int row, bool safe = false) const;
    Blocks::Square* GetSquare(Platform::Vector2 position) const;
    std::vector<Platform::Ref<Blocks::Square>> GetSquares(bool withUndestroyble = false) const;
    // Row by row; a coordinate outside the grid gives a null entry.
    std::vector<Platform::Ref<Blocks::Square>> GetFieldSeqment(Platform::RectInt rect) const;
    // The cells that await a piece from their enter point (Square::AwaitsRefill).
    std::vector<Platform::Ref<Blocks::Square>> GetEmptySquares() const;
    // Whether GetEmptySquares would list any, without listing them.
    bool HasEmptySquares() const;
    std::vector<Platform::Ref<Blocks::Square>> GetBottomRow() const;
    // Each sequence bottom first.
    std::vector<std::vector<Platform::Ref<Blocks::Square>>> GetSquareSequence() const;
    std::vector<Waypoint> GetWaypoints(Blocks::Square* start, Blocks::Square* dest,
                                       std::vector<Waypoint> list) const;

    // Piece queries, all in array order.
    std::vector<Platform::Ref<Items::Item>> GetItems(
        bool onlySimple = false, std::span<const Platform::Ref<Items::Item>> exceptItems = {},
        bool nonDestroying = false) const;
    std::vector<Platform::Ref<Items::Item>> GetItemsByColor(int color) const;
    std::vector<Platform::Ref<Items::Item>> GetRandomItems(int count) const;
    std::vector<Platform::Ref<Items::Item>> GetAllExtaItems() const;
    std::vector<Platform::Ref<Items::Item>> GetLonelyItemsOrCage() const;
    // Every target marker in the scene whose object belongs to this board.
    std::vector<Platform::Ref<TargetScripts::TargetComponent>> GetTargetObjects() const;
    // `type` is a block kind's name, optionally with the targets' namespace prefix.
    int CountSquaresByType(std::string_view type) const;

    // Placement and recolouring.
    void GenerateNewItems(bool falling);
    void GenSimpleItem(bool falling, Blocks::Square* square);
    void RegenItems(bool falling);
    void Err_RegenItems(bool falling);
    void ChangeFoundCombines(std::span<const std::shared_ptr<System::Combiner::Combine>> combines);
    void ChangeFoundCombines(std::span<const std::vector<Platform::Ref<Items::Item>>> combines);
    // Recolours the opening position until no match is left, then raises OnOpeningCleanedUp. A match
    // made only of placed pieces cannot be broken: the level is then refused (logged) and never raises it.
    Platform::Routine DeleteMatches();
    void CreateMarmalade();
    void ChangeBonusItem(int cnt);
    void DestroyItemsAround(Blocks::Square* square, Items::Item* item1);

protected:
    void OnEnable() override;

private:
    void CreateSquare(int col, int row, bool chessColor);
    Blocks::Square* GetEnterPoint(Blocks::Square* square) const;
    std::vector<std::vector<Platform::Ref<Blocks::Square>>> ListofSequences(
        std::span<const Platform::Ref<Blocks::Square>> heads) const;
    void SetOrderInSequence();
    void SetPivot();
    // The cells of the first combine of `combines` that no recolouring can break; empty when there is none.
    static std::vector<Platform::Ref<Blocks::Square>> Unbreakable(
        std::span<const std::shared_ptr<System::Combiner::Combine>> combines);
    void RefuseLevel(std::span<const Platform::Ref<Blocks::Square>> cells, std::string_view why) const;

    Platform::LiveCount<FieldBoard> live;
};

}  // namespace Brisvale::Scripts::Level
