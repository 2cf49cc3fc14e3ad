// A piece on the board: its record, the drag and swap, kind changes, the destroy sequence and its fall.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "blocks/blocks_types.h"
#include "blocks/i_square_item_common.h"
#include "combiner/combiner_types.h"
#include "items/bound_square.h"
#include "items/i_marmalade_targetable.h"
#include "items/item_behaviour_base.h"
#include "items/items_types.h"
#include "level/i_field.h"
#include "level/level_types.h"
#include "level/waypoint.h"
#include "platform/platform_types.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/vector.h"

namespace Brisvale::Scripts::Items {

// Pieces are pooled objects: enabled when taken from the pool (InitItem), returned to it when destroyed.
// `square` always names the cell the piece is bound for; during a fall it is claimed ahead of arrival.
class Item : public ItemBehaviourBase,
             public Level::IField,
             public IMarmaladeTargetable,
             public Blocks::ISquareItemCommon {
public:
    using Combines = std::vector<std::shared_ptr<System::Combiner::Combine>>;

    struct SpawnAmountRecord {
        int SpawnAmount = 0;  // five-second pickups allowed on the field at once
    };

    // The single piece evaluating a drag; at most one at a time.
    static inline Platform::Ref<Item> usedItem;

    int instanceID = 0;
    bool Combinable = false;
    bool CombinableWithBonus = false;
    int scoreForItem = 0;
    SpawnAmountRecord SpawnAmount;
    std::vector<Platform::Ref<Platform::SpriteRenderer>> SpriteRenderers;
    BoundSquare square{*this};
    Platform::Ref<Blocks::Square> previousSquare;
    // Given a new cell and still to get there; blocks destruction.
    bool needFall = false;
    Platform::Ref<Level::FieldBoard> field;
    bool dragThis = false;
    Platform::Ref<Platform::GameObject> marmaladeTarget;
    Platform::Vector2 mousePos;  // pointer world position at the press
    Platform::Vector2 deltaPos;  // press position minus current pointer position
    // A unit vector along x or y, or zero.
    Platform::Vector2 switchDirection;
    Platform::Ref<Blocks::Square> neighborSquare;
    // The swap partner; during destruction, the piece that exploded this one.
    Platform::Ref<Item> switchItem;
    bool falling = false;
    ItemsTypes nextType = ItemsTypes::NONE;
    ItemsTypes currentType = ItemsTypes::NONE;
    // Set from a debugging inspector through SetDebugType.
    ItemsTypes debugType = ItemsTypes::NONE;
    // First child: carries the images, moved by animations and effects.
    Platform::Ref<Platform::Transform> itemAnimTransform;
    Platform::Ref<Platform::Animator> anim;
    Platform::Ref<Platform::Timeline> director;
    int orderInSequence = 0;
    bool canBePooled = true;
    int COLORView = 0;
    bool destroying = false;
    bool animationFinished = false;
    float xScale = 1, yScale = 1;
    bool tutorialItem = false;  // placed by the level description or a tutorial
    bool tutorialUsableItem = false;
    bool globalExplEffect = false;
    bool destroyNext = false;
    bool dontDestroyOnThisMove = false;  // cleared when the turn ends
    std::shared_ptr<const Level::ItemForEditor> itemForEditor;
    // Cleared 0.5 s after InitItem when set then.
    bool dontDestroyForThisCombine = false;
    Platform::Template plusTime = nullptr;
    Platform::Ref<Platform::GameObject> plusTimeObj;
    // 0 while no fall routine owns the piece, 1 while one does.
    int fallingID = 0;
    Platform::Vector3 defaultTransformPosition;
    Platform::Vector3 defaultTransformScale{1, 1, 1};
    Platform::Vector3 defaultTransformRotation;  // Euler angles, degrees
    Platform::Ref<IColorableComponent> colorableComponent;
    Platform::Ref<Item> explodedItem;
    bool destroySequenceStarted = false;

    // The holder's colour; without a holder the negated object identity, which equals no colour index and
    // no other piece's colour.
    int color() const;
    void SetColor(int value);
    ItemsTypes NextType() const { return nextType; }
    void SetNextType(ItemsTypes value);
    // A kind different from currentType converts the piece on its next Update.
    void SetDebugType(ItemsTypes value);
    bool JustCreatedItem() const { return justCreatedItem; }
    // Also switches the images between their falling-in and resting display.
    void SetJustCreatedItem(bool value);
    // IsExplodable / SetExplodable of the top interface; false without one.
    bool Explodable();
    void Explodable(bool value);

    // A piece whose per-frame drop check has no open cell ahead rests out of the Update pass; it is woken
    // when one of those cells changes its piece, when it is bound to another cell, pressed, given a debug
    // kind or enabled. The check would have done nothing in every frame it slept through.
    void Wake();
    bool Resting() const { return resting; }
    // The cells the drop check of a piece bound for `cell` could move a piece into: the next cell and
    // the two diagonals ahead in the fall direction; null where there is none.
    static std::array<Blocks::Square*, 3> CellsAhead(const Blocks::Square& cell);
    // None of those cells can take a piece: each is missing, outside the board's shape or holds one.
    static bool WayAheadClosed(const Blocks::Square& cell);

    // Virtual operations the kinds override.
    virtual void InitItem();
    // The swap's reaction point: a plain piece forwards to a special partner with the arguments reversed.
    virtual void Check(Item* item1, Item* item2);
    virtual void OnStopFall();
    virtual void OnColorChanged(int newColor);

    // Kind changes.
    void SetType(ItemsTypes newType, bool destroyBlock);
    void ChangeType(std::function<void(Item*)> callback, bool dontDestroyForThisCombine, bool destroyBlock);
    void CheckAndChangeTypes();

    // Destruction.
    void DestroyItem(bool showScore = false, bool particles = true, Item* explodedItem = nullptr,
                     bool explEffect = false);
    void StopDestroy();
    void SmoothDestroy();
    // The end of every destruction: the piece leaves every cell of its field and goes back to the pool.
    void OnDestroyItem();

    // Adds the matches around the piece's cell, resolved, to `into`, and their number to
    // LevelManager::combo.
    void GetMatchesAround(Combines& into);
    IItemInterface* GetTopItemInterface();
    std::vector<IItemInterface*> GetItemInterfaces();
    void Hide(bool hide);
    void HideSprites(bool hide);
    void PlayDestroyAnimation(std::string_view trigger);
    void OnNextMove();
    void GenColor();
    Platform::Routine DirectionAnimation(std::function<void()> callback);
    Item* GetLeftItem();
    Item* GetTopItem();
    void ResetAnimTransform();
    void SetAnimationDestroyingFinished();
    void CheckPlusFive();

    // Drag and swap.
    void SwitchDirection(Platform::Vector2 delta);
    void ResetDrag();
    // Whether the swap with `other` is a pair of specials (or a multicolour with a piece) that the game
    // combines and counts without a match.
    bool IsBonusPairWith(const Item& other) const;
    bool IsSwitchBonus();
    // Whether a swap with `other` stands, given whether it made a match (the no-boost take-back rule).
    bool SwitchStands(Item* other, bool matchFound);
    // Tries the swap with `other` on the board by the game's rules and undoes it; changes nothing else.
    bool IsSwitchAccepted(Item* other);
    // The resolved matches around both pieces that the swap with `other` would make, found on the board
    // as the swap would leave it and then undone; empty when the two cannot be swapped.
    Combines MatchesIfSwitched(Item* other);
    // Whether a swap with `other` that stands sets the pair off together: two specials, or a multicolour
    // with any piece, each combinable with a special.
    bool CombinesWhenSwappedWith(const Item& other) const;
    void BonusesAnimation(Item* item1, Item* item2);

    // Falling.
    void CheckSquareBelow();
    void ReplaceCurrentSquareToFalling(Blocks::Square* _square);
    std::vector<Level::Waypoint> GenerateWaypoints(Blocks::Square* targetSquare);
    void StartFallingTo(std::vector<Level::Waypoint> generateWaypoints);
    Platform::Routine FallingCor(std::vector<Level::Waypoint> waypoints, bool animate,
                                 std::function<void()> callback);
    void CheckNearEmptySquares();
    bool GetBarrierBefore(Blocks::Square* checkingSquare);
    bool CheckNearSquare(bool nearEmptySquareDetected, Blocks::Square* checkingSquare);
    void StartFallingSides();
    // The piece ahead found by the fall's ray is bound for a cell beyond this one along the same direction.
    bool ShouldSkipItem(Item* hitItem);
    void StopFallFinished();
    void TeleportationEffect(Blocks::Square* _square);

    // IField, IMarmaladeTargetable, ISquareItemCommon.
    Level::FieldBoard* GetField() override;
    Platform::GameObject* GetMarmaladeTarget() override;
    void SetMarmaladeTarget(Platform::GameObject* marker) override;
    Platform::GameObject* GetSceneObject() override;
    Item* GetItem() override;
    bool IsBottom() override;
    const Platform::Sprite* GetSprite() override;
    Platform::SpriteRenderer* GetSpriteRenderer() override;
    const std::vector<Platform::Ref<Platform::SpriteRenderer>>& GetSpriteRenderers() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Platform::Routine Switching();
    // Moves both pieces linearly over 0.2 s, one step per physics step, a multicolour one too: it is drawn
    // where the swap puts it.
    Platform::Routine SwapAnimation(Platform::Ref<Item> other, Platform::Vector3 thisFrom,
                                    Platform::Vector3 thisTo, Platform::Vector3 otherFrom,
                                    Platform::Vector3 otherTo);
    Platform::Routine ChangeTypeCor(std::function<void(Item*)> callback, bool dontDestroyForThisCombine,
                                    bool destroyBlock);
    Platform::Routine DestroySequence(bool showScore, bool particles, Platform::Ref<Item> explodedBy,
                                      bool explEffect);
    Platform::Routine SmoothDestroyCor();
    Platform::Routine ClearDontDestroyForThisCombine();

    // Adds the resolved matches the piece's cell makes now to `into`; `record` keeps the met pieces in the
    // field's countedSquares.
    void FindMatchesHere(bool record, Combines& into);
    // Both pieces held by their own cells, the cells letting them out, and `other` a neighbour.
    bool CanSwitchWith(Item* other) const;
    // The swap made in the cells only, the matches around this piece (and, unless `firstOnly` and this
    // one found some, around the other), then undone; the matches are added to `into`.
    void MatchesWhileSwitched(Item& other, bool firstOnly, Combines& into);
    // The take-back rule of the swap; an armed free move lifts only the plain no-match case.
    bool IsTakenBack(Item* other, bool matchFound, bool freeMoveArmed);
    // The neighbour cell a drag along `direction` (a unit vector, drag space: +x left, +y down) reaches.
    Blocks::Square* NeighborInDirection(Platform::Vector2 direction) const;
    void ResetFirstChild();
    // Places a pooled effect at the piece; null when the pool has none.
    Platform::GameObject* PlaceEffect(std::string_view poolName);

    // Out of the Update pass while the way ahead of `square` is closed.
    bool RestIfWayAheadClosed();

    bool justCreatedItem = false;
    bool resting = false;
    // The cells ahead a resting piece watches.
    std::array<Platform::Ref<Blocks::Square>, 3> watchedCells;
};

}  // namespace Brisvale::Scripts::Items
