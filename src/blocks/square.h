// One cell of a field: its piece, its fall links, its block stack and the hits it takes.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "blocks/blocks_types.h"
#include "blocks/colours_around.h"
#include "blocks/i_square_item_common.h"
#include "blocks/square_types.h"
#include "combiner/find_separating.h"
#include "items/i_marmalade_targetable.h"
#include "items/items_types.h"
#include "level/i_field.h"
#include "level/level_types.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/routine_handle.h"
#include "platform/subscription.h"
#include "platform/vector.h"

namespace Brisvale::Scripts::Blocks {

// The cell and every block object carry one. Blocks are Square components on objects made from a
// SquareBlockTemplate; their flags decide passability, and `mainSquare` names the cell that owns them.
class Square : public Platform::Component,
               public Level::IField,
               public Items::IMarmaladeTargetable,
               public ISquareItemCommon {
public:
    int score = 0;  // points shown when this block is destroyed
    int row = 0, col = 0;
    // EmptySquare, NONE, or the kind of the top block.
    SquareTypes type = SquareTypes::EmptySquare;
    std::string borderSprite = "cell_border";
    bool canMoveIn = true;
    bool canMoveOut = true;
    // On a cell the whole cell ignores hits; on a block, hits other than target hits.
    bool cannotBeDestroy = false;
    bool undestroyable = false;
    Platform::Vector2Int sizeInSquares{1, 1};
    bool aboveItem = false;  // the block is drawn in front of the piece
    Platform::Vector2 direction = Platform::Vector2::down();
    bool isEnterPoint = false;
    Platform::Ref<Square> enterSquare;
    Platform::Ref<Square> nextSquare;
    Platform::Vector2Int teleportDestinationCoord{-1, -1};  // (column, row) of the exit; (-1, -1) none
    Platform::Ref<Square> teleportDestination;
    Platform::Ref<Square> teleportOrigin;
    Platform::Ref<Level::FieldBoard> field;
    Platform::Template teleportEffect = nullptr;
    Platform::Ref<TeleportDirector> teleport;
    std::vector<Platform::Ref<Square>> subSquares;  // the block stack, bottom first
    // The sequence is fed by an enter point with no NONE or undestroyable cell in it.
    bool linkedEnterSquare = false;
    bool LastBlock = false;  // on a BoomBoxBlock layer: the last one, whose loss sets off the blast
    std::vector<Platform::Ref<Square>> squaresGroup;
    std::vector<Platform::Vector2> directionRestriction;
    int orderInSequence = 0;                      // 0 = bottom
    std::vector<Platform::Ref<Square>> sequence;  // bottom first
    // Non-zero for 0.2 s after an accepted hit: at most one hit per destroy pass.
    int destroyIteration = 0;
    std::vector<Platform::Ref<Square>> sequenceBeforeThisSquare;  // upstream, nearest first
    std::string border = "cell_border";                           // outline image
    Platform::Ref<Square> mainSquare;
    Platform::Ref<Platform::GameObject> marmaladeTarget;
    bool isSquareToClear = false;
    int hashCode = 0;  // on a block: the identity code of its cell

    // The piece in the cell. Setting it orders the piece against the top block and, on an emptied
    // enter point, starts the refill.
    void SetItem(Items::Item* value);

    // Resting pieces woken when this cell's piece changes (see Item::Wake).
    void Watch(Items::Item& piece);
    void Unwatch(const Items::Item& piece);
    void WakeWatchers();
    // Holds every cell's wakes while it lives: for a swap that is only tried and undone (the board is then
    // as it was, so no resting piece has anything new to look at).
    class HeldWakes {
    public:
        HeldWakes();
        ~HeldWakes();
        HeldWakes(const HeldWakes&) = delete;
        HeldWakes& operator=(const HeldWakes&) = delete;
    };

    // Passability, all asked of the top block.
    Square* GetSubSquare();
    bool CanGoInto();
    bool CanGoOut();
    bool IsObstacle();
    bool IsFree();
    bool IsNone() const;
    bool IsAvailable();
    bool IsUndestroyable();
    bool IsHaveDestroybleObstacle();
    bool IsTypeExist(SquareTypes t) const;
    Platform::Vector2 GetPosition() const;  // (col, row)

    // Neighbours: top is row - 1, bottom row + 1.
    Square* GetNeighborLeft(bool considerRestrictions = true, bool safe = false);
    Square* GetNeighborRight(bool considerRestrictions = true, bool safe = false);
    Square* GetNeighborTop(bool considerRestrictions = true, bool safe = false);
    Square* GetNeighborBottom(bool considerRestrictions = true, bool safe = false);
    bool IsDirectionRestricted(Platform::Vector2 dir) const;
    // Bottom, top, left, right; existing and not NONE.
    std::vector<Platform::Ref<Square>> GetAllNeghborsCross();
    // The same four places without making a list: null where GetAllNeghborsCross has no cell.
    std::array<Square*, 4> NeighborsCross();
    std::vector<Platform::Ref<Square>> GetVerticalNeghbors();

    // Sequence links.
    Square* GetNextSquare(bool safe = false);
    Square* GetPreviousSquare(bool safe = false);
    Platform::Vector2 GetReverseDirection() const;
    std::vector<Platform::Ref<Square>> GetSeqBeforeFromThis();
    Square* GetNextSquareRecursively(Square* origin);
    bool IsHaveSolidAbove();
    bool IsHaveItemsAbove();
    bool IsItemAbove();
    bool IsHaveFallingItemsAbove();
    // Free, without a piece, fed by an enter point and with nothing solid above to hold the refill back.
    bool AwaitsRefill();
    Items::Item* GetItemAbove();

    // Building.
    void SetType(const Level::SquareBlocks& sqBlock);
    void SetType(SquareTypes type, int sqLayer, SquareTypes obstacleType, int obLayer);
    void CreateObstacle(SquareTypes obstacleType, int obLayer);
    void CreateSubblock(SquareTypes type, const SquareBlockTemplate* blockTemplate, int index,
                        const Level::SquareTypeLayer& layerSquare);
    static std::vector<const SquareBlockTemplate*> GetBlockTemplate(SquareTypes type, int layer);
    void SetTeleports();
    void SetDirection();
    void SetBorderDirection();
    void SetOutline();
    void SetSquareRestriction(Platform::Vector2 dir);
    // The cells of this one's direction group, grown from `group`.
    std::vector<Platform::Ref<Square>> GetGroupsSquare(std::vector<Platform::Ref<Square>> group);

    // Play.
    Items::Item* GenItem(bool falling = true, Items::ItemsTypes itemType = Items::ItemsTypes::NONE,
                         int color = -1, const Level::ItemForEditor* squareBlockItem = nullptr);
    void DestroyBlock(bool destroyTarget = false);
    // The colours a new piece in this cell is weighed against; GetMatchColorAround(c) is their
    // MatchCount(c), and a piece drawn over all the colours reads them once.
    ColoursAround GetColoursAround();
    int GetMatchColorAround(int col);
    // The connected same-colour group around the piece, when it has at least `matches` pieces.
    std::vector<Platform::Ref<Items::Item>> FindMatchesAround(
        System::Combiner::FindSeparating separating, int matches,
        std::vector<Platform::Ref<Items::Item>>* countedSquaresGlobal);
    std::vector<Platform::Ref<Items::Item>>& FindMoreMatches(
        int color, std::vector<Platform::Ref<Items::Item>>& counted,
        System::Combiner::FindSeparating separating,
        std::vector<Platform::Ref<Items::Item>>* countedSquaresGlobal);
    void CheckFallOut();
    bool IsCleared();
    Platform::Routine CheckNullItem();
    Items::Item* GetIngredientItem();
    void GenSpiral();

    // IField, IMarmaladeTargetable, ISquareItemCommon.
    Level::FieldBoard* GetField() override;
    Platform::GameObject* GetMarmaladeTarget() override;
    void SetMarmaladeTarget(Platform::GameObject* marker) override;
    Platform::GameObject* GetSceneObject() override;
    // Final, so that the board's scans reach the piece without a virtual call.
    Items::Item* GetItem() final { return item.get(); }
    bool IsBottom() override;
    const Platform::Sprite* GetSprite() override;
    Platform::SpriteRenderer* GetSpriteRenderer() override;
    const std::vector<Platform::Ref<Platform::SpriteRenderer>>& GetSpriteRenderers() override;

protected:
    void Start() override;

private:
    // Puts a spiral generated before the level finished loading in front of its cell, once it has.
    Platform::Subscription spiralPlacement;
    void SetBorderDirection(Platform::Vector2 dir);
    void CreateTeleports();
    void CreateArrow(bool enterArrow);
    // One block object made from `blockTemplate` under this cell: a jelly goes to the bottom of the stack,
    // every other kind on top. Null for a template that makes no block.
    Square* AddBlock(const SquareBlockTemplate& blockTemplate, int order, Platform::Vector3 localPosition);
    // Takes `block` off every cell of the field that holds it and destroys its object.
    void RemoveBlock(Square* block);
    void DropMissingBlocks();
    // `type` follows the top block; EmptySquare without one.
    void UpdateType();
    int ImageOrder();
    Platform::Routine ClearDestroyIteration();
    Platform::Routine CheckClearTarget(Platform::Ref<Square> block);

    Platform::Ref<Items::Item> item;
    Platform::RoutineHandle refill;
    std::vector<Platform::Ref<Items::Item>> watchers;
    // What GetSpriteRenderers hands out, kept so that asking again allocates nothing.
    std::vector<Platform::Ref<Platform::SpriteRenderer>> spriteRendererList;
};

}  // namespace Brisvale::Scripts::Blocks
