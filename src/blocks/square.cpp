// One cell of a field: its piece, its fall links, its block stack and the hits it takes.
#include "blocks/square.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "blocks/square_block_template.h"
#include "blocks/teleport_director.h"
#include "blocks/thriving_block.h"
#include "core/game_state.h"
#include "core/level_manager.h"
#include "gui/boost_animation.h"
#include "gui/sound_base.h"
#include "items/item.h"
#include "level/field_board.h"
#include "level/item_for_editor.h"
#include "level/level_data.h"
#include "level/square_blocks.h"
#include "platform/animator.h"
#include "platform/awaitables.h"
#include "platform/debug_log.h"
#include "platform/game_object.h"
#include "platform/spare_vectors.h"
#include "platform/sprite_renderer.h"
#include "system/object_pooler.h"
#include "targets/animate_items.h"
#include "targets/target.h"
#include "targets/target_component.h"
#include "targets/target_counter.h"

namespace Brisvale::Scripts::Blocks {

using Core::GameState;
using Core::LevelManager;
using Items::Item;
using Items::ItemsTypes;
using Platform::Debug;
using Platform::GameObject;
using Platform::Ref;
using Platform::SpriteRenderer;
using Platform::Vector2;
using Platform::Vector3;
using TargetScripts::TargetSystem::CollectingTypes;

namespace {

// Resting pieces stand this far in front of their cell, towards the viewer.
constexpr Vector3 ItemDepth{0, 0, -0.2f};
constexpr float PieceScale = 0.42f;
constexpr float HitWindow = 0.2f;        // seconds during which a cell ignores further hits
constexpr float ClearCheckDelay = 1.5f;  // seconds
constexpr float TeleportOffset = 0.46f;  // world units from the cell centre along the fall direction
constexpr int BlockScoreColor = 6;       // the score pop-up's colour entry for blocks
// Blocks and pieces share the "Items" layer, so a block can be drawn in front of its cell's piece.
constexpr std::string_view BlockSortingLayer = "Items";
constexpr std::string_view CellSortingLayer = "Background";

// Compares the squared distance, so directions within about 0.00001 of each other count as equal
// and float rounding does not break the link and border tests.
bool SameDirection(Vector2 a, Vector2 b) {
    return (a - b).sqrMagnitude() < 1e-10f;
}

// Degrees from `from` to `to`, counter-clockwise positive.
float SignedAngle(Vector2 from, Vector2 to) {
    // The cross product gives the sine side and the dot product the cosine side, so the lengths
    // cancel and neither vector need be normalised. From (0, -1) to (1, 0) this is atan2(1, 0), or
    // 90 degrees.
    return std::atan2(from.x * to.y - from.y * to.x, Vector2::Dot(from, to)) * 180 /
           std::numbers::pi_v<float>;
}

// Without a level manager the state reads as Map, so GenItem then takes its branch for a board
// that is not in play.
GameState State() {
    return LevelManager::THIS ? LevelManager::THIS->gameStatus() : GameState::Map;
}

bool FallingLog() {
    return LevelManager::THIS && LevelManager::THIS->DebugSettings.FallingLog;
}

// Accepts a null cell, so GetColoursAround can hand over neighbours beyond the field without
// testing them.
std::optional<int> ColourOf(Square* square) {
    Item* piece = square ? square->GetItem() : nullptr;
    return piece ? std::optional<int>(piece->color()) : std::nullopt;
}

// Keeps the piece's images in their own order and moves them all behind or in front of `order`.
void OrderPiece(Item& piece, int order, bool behind) {
    // Finds the range of orders the piece uses and applies one shift to all its images. With
    // images at 3 to 7 and `order` 5, going behind shifts by 5 - 1 - 7 = -3, to 0 to 4; going in
    // front shifts by 5 + 1 - 3 = 3, to 6 to 10.
    int lowest = 0, highest = 0;
    bool any = false;
    for (const auto& renderer : piece.SpriteRenderers) {
        if (!renderer) continue;
        lowest = any ? std::min(lowest, renderer->sortingOrder) : renderer->sortingOrder;
        highest = any ? std::max(highest, renderer->sortingOrder) : renderer->sortingOrder;
        any = true;
    }
    if (!any) return;
    // Clamping at 0 leaves a piece alone when it is already on the right side, so repeated calls
    // do not push its orders further and further.
    const int shift = behind ? std::min(0, order - 1 - highest) : std::max(0, order + 1 - lowest);
    if (shift == 0) return;
    for (const auto& renderer : piece.SpriteRenderers)
        if (renderer) renderer->sortingOrder += shift;
}

}  // namespace

// Besides storing the piece, this starts the refill of an enter cell. Callers therefore pass null
// even to a cell that is already empty, for instance once the block that closed it is gone.
void Square::SetItem(Item* value) {
    // Compared before the assignment, so watchers are woken by a real change and not by setting
    // the same piece again.
    const bool changed = item.get() != value;
    item = value;
    if (changed) WakeWatchers();
    if (FallingLog()) Debug::Log(name() + (value ? " set square " + value->name() : std::string(" empty ")));
    if (value) {
        Square* top = GetSubSquare();
        // A cell without blocks is its own top and needs no reordering. With a block, `aboveItem`
        // decides whether the piece is drawn behind or in front of it.
        SpriteRenderer* blockImage = top != this ? top->GetSpriteRenderer() : nullptr;
        if (blockImage) OrderPiece(*value, blockImage->sortingOrder, top->aboveItem);
        return;
    }
    // The running check keeps one refill routine per cell, however often null is set. While the
    // level is being regenerated no refill is started here.
    if (isEnterPoint && isActiveAndEnabled() && State() != GameState::RegenLevel && !refill.IsRunning())
        refill = StartCoroutine(CheckNullItem());
}

// Adds without looking for an earlier entry, so a piece that watches twice is listed twice;
// Unwatch removes all its entries at once.
void Square::Watch(Item& piece) {
    watchers.emplace_back(&piece);
}

void Square::Unwatch(const Item& piece) {
    std::erase_if(watchers, [&](const Platform::Ref<Item>& watcher) { return watcher.get() == &piece; });
}

namespace {
// A count rather than a flag, so HeldWakes objects may be nested and waking resumes when the last
// one on the thread ends.
thread_local int wakesHeld = 0;
}  // namespace

Square::HeldWakes::HeldWakes() {
    ++wakesHeld;
}

// Lowers the count and wakes nobody. Watchers that were held back stay in their lists until a
// later change of the cell wakes them.
Square::HeldWakes::~HeldWakes() {
    --wakesHeld;
}

void Square::WakeWatchers() {
    if (wakesHeld > 0) return;
    // Each woken piece unwatches its other cells; this list is emptied first, so nothing is skipped.
    while (!watchers.empty()) {
        const Platform::Ref<Item> watcher = watchers.back();
        // Popped before Wake runs, because Wake may change this list; the Ref copied above still
        // tells whether the piece exists.
        watchers.pop_back();
        if (Item* piece = watcher.get()) piece->Wake();
    }
}

// The back of `subSquares` is the top of the stack. The topmost block that still exists sets the
// rules for the cell, and a cell with no blocks answers for itself.
Square* Square::GetSubSquare() {
    for (auto it = subSquares.rbegin(); it != subSquares.rend(); ++it)
        if (Square* block = it->get()) return block;
    return this;
}
// Asks the top block alone: what lies beneath it has no say until it is removed.
bool Square::CanGoInto() {
    Square* sub = GetSubSquare();
    return sub->canMoveIn && !sub->undestroyable;
}
bool Square::CanGoOut() {
    Square* sub = GetSubSquare();
    return sub->canMoveOut && !sub->undestroyable;
}
// Being closed in one direction is enough: a block that lets pieces in but not out still makes the
// cell an obstacle.
bool Square::IsObstacle() {
    Square* sub = GetSubSquare();
    return !sub->CanGoInto() || !sub->CanGoOut() || sub->undestroyable;
}
// Says nothing about a piece: a cell that holds one is still free if it is part of the board and
// its top block lets pieces through.
bool Square::IsFree() {
    return type != SquareTypes::NONE && !IsObstacle();
}
bool Square::IsNone() const {
    return type == SquareTypes::NONE;
}
// Wider than IsFree: a cell under a block that can be broken is available, though it is not free.
bool Square::IsAvailable() {
    return type != SquareTypes::NONE && !GetSubSquare()->undestroyable;
}
bool Square::IsUndestroyable() {
    return GetSubSquare()->undestroyable;
}
// Looks at entry alone, so a block that pieces can enter but not leave is not counted, although
// IsObstacle does count it.
bool Square::IsHaveDestroybleObstacle() {
    Square* sub = GetSubSquare();
    return !sub->undestroyable && !sub->canMoveIn;
}
// Searches the whole stack, so it also finds a block hidden under another one; the cell's own
// `type` shows just the top.
bool Square::IsTypeExist(SquareTypes t) const {
    return std::any_of(subSquares.begin(), subSquares.end(),
                       [&](const auto& b) { return b && b->type == t; });
}
Vector2 Square::GetPosition() const {
    return {float(col), float(row)};
}

// Rows grow downwards, so top is `row - 1` and bottom is `row + 1`. The four neighbour methods
// give null without a field, and also when restrictions are considered and a border closes that
// side.
Square* Square::GetNeighborLeft(bool considerRestrictions, bool safe) {
    if (considerRestrictions && IsDirectionRestricted(Vector2::left())) return nullptr;
    return field ? field->GetSquare(col - 1, row, safe) : nullptr;
}
Square* Square::GetNeighborRight(bool considerRestrictions, bool safe) {
    if (considerRestrictions && IsDirectionRestricted(Vector2::right())) return nullptr;
    return field ? field->GetSquare(col + 1, row, safe) : nullptr;
}
Square* Square::GetNeighborTop(bool considerRestrictions, bool safe) {
    if (considerRestrictions && IsDirectionRestricted(Vector2::up())) return nullptr;
    return field ? field->GetSquare(col, row - 1, safe) : nullptr;
}
Square* Square::GetNeighborBottom(bool considerRestrictions, bool safe) {
    if (considerRestrictions && IsDirectionRestricted(Vector2::down())) return nullptr;
    return field ? field->GetSquare(col, row + 1, safe) : nullptr;
}
bool Square::IsDirectionRestricted(Vector2 dir) const {
    return std::any_of(directionRestriction.begin(), directionRestriction.end(),
                       [&](Vector2 restricted) { return SameDirection(restricted, dir); });
}
// The same neighbours as NeighborsCross in the same order, but with the null slots left out, so
// positions no longer tell the side.
std::vector<Ref<Square>> Square::GetAllNeghborsCross() {
    std::vector<Ref<Square>> found;
    found.reserve(4);
    for (Square* neighbour : NeighborsCross())
        if (neighbour) found.emplace_back(neighbour);
    return found;
}
// Slots keep a fixed order (bottom, top, left, right). Both a missing cell and a NONE cell become
// null, so callers need a single test.
std::array<Square*, 4> Square::NeighborsCross() {
    std::array<Square*, 4> around{GetNeighborBottom(), GetNeighborTop(), GetNeighborLeft(),
                                  GetNeighborRight()};
    for (Square*& neighbour : around)
        if (neighbour && neighbour->IsNone()) neighbour = nullptr;
    return around;
}
// Unlike NeighborsCross, this keeps NONE cells in the result; callers that need real cells have to
// check.
std::vector<Ref<Square>> Square::GetVerticalNeghbors() {
    std::vector<Ref<Square>> found;
    for (Square* neighbour : {GetNeighborBottom(), GetNeighborTop()})
        if (neighbour) found.emplace_back(neighbour);
    return found;
}

Square* Square::GetNextSquare(bool) {
    return nextSquare.get();
}
// Finds the cell whose pieces arrive here. A teleport origin comes first; after that a neighbour
// qualifies if its own direction points at this cell, for example the one above falling down. If
// several do, the order of these tests decides.
Square* Square::GetPreviousSquare(bool safe) {
    if (teleportOrigin) return teleportOrigin.get();
    if (Square* s = GetNeighborBottom(true, safe); s && SameDirection(s->direction, Vector2::up())) return s;
    if (Square* s = GetNeighborTop(true, safe); s && SameDirection(s->direction, Vector2::down())) return s;
    if (Square* s = GetNeighborLeft(true, safe); s && SameDirection(s->direction, Vector2::right())) return s;
    if (Square* s = GetNeighborRight(true, safe); s && SameDirection(s->direction, Vector2::left())) return s;
    return nullptr;
}
// GenItem uses this to put a new piece upstream of its cell. A direction that is none of the four
// falls back to up.
Vector2 Square::GetReverseDirection() const {
    for (Vector2 dir : {Vector2::down(), Vector2::up(), Vector2::left(), Vector2::right()})
        if (SameDirection(direction, dir)) return -dir;
    return Vector2::up();
}
// `orderInSequence` is 0 at the bottom and grows upstream, so the cells a piece passes before this
// one have higher numbers. For order 2 in a sequence of 0 to 4 the result is 3, 4, nearest first.
std::vector<Ref<Square>> Square::GetSeqBeforeFromThis() {
    std::vector<Ref<Square>> before;
    for (const auto& cell : sequence)
        if (cell && cell->orderInSequence > orderInSequence) before.push_back(cell);
    std::stable_sort(before.begin(), before.end(),
                     [](const auto& a, const auto& b) { return a->orderInSequence < b->orderInSequence; });
    return before;
}
// True when some cell upstream would stop a piece: a block closed in either direction, or a NONE
// cell. An enter point has nothing upstream, as its pieces are created there.
bool Square::IsHaveSolidAbove() {
    if (isEnterPoint) return false;
    return std::any_of(
        sequenceBeforeThisSquare.begin(), sequenceBeforeThisSquare.end(), [](const auto& cell) {
            return cell &&
                   (!cell->CanGoOut() || !cell->CanGoInto() || cell->IsUndestroyable() || cell->IsNone());
        });
}
// The cheap tests come first, as most cells hold a piece.
bool Square::AwaitsRefill() {
    if (GetItem() || !linkedEnterSquare) return false;
    const Square* enter = enterSquare.get();
    // IsHaveSolidAbove looks only upstream, so the cell itself is tested separately with IsFree.
    return enter && enter->isEnterPoint && IsFree() && !IsHaveSolidAbove();
}
// Counts pieces anywhere upstream, even behind an obstacle; IsItemAbove is the one that asks
// whether a piece can really come down.
bool Square::IsHaveItemsAbove() {
    if (isEnterPoint) return false;
    return std::any_of(sequenceBeforeThisSquare.begin(), sequenceBeforeThisSquare.end(),
                       [](const auto& cell) { return cell && cell->GetItem(); });
}
// A piece held by an obstacle upstream cannot come down, so the obstacle is looked at first.
bool Square::IsItemAbove() {
    if (isEnterPoint) return false;
    for (const auto& cell : sequenceBeforeThisSquare) {
        if (!cell) continue;
        // The first obstacle ends the walk even if that cell holds a piece. An empty free cell,
        // then an obstacle, then a piece gives false, so the result depends on the order of the
        // list.
        if (cell->IsNone() || cell->IsObstacle()) return false;
        if (cell->GetItem()) return true;
    }
    return false;
}
// True when a piece upstream is at rest, that is, neither falling nor marked with `needFall`.
// GenItem uses it to decide whether a new piece may claim the cell during play.
bool Square::IsHaveFallingItemsAbove() {
    if (isEnterPoint) return false;
    return std::any_of(sequenceBeforeThisSquare.begin(), sequenceBeforeThisSquare.end(),
                       [](const auto& cell) {
                           Item* piece = cell ? cell->GetItem() : nullptr;
                           return piece && !piece->falling && !piece->needFall;
                       });
}

void Square::SetType(const Level::SquareBlocks& sqBlock) {
    // Level data without a block list describes the cell by one block and one obstacle, each with
    // a layer count; the other overload handles that form.
    if (sqBlock.blocks.empty()) {
        SetType(sqBlock.block, sqBlock.blockLayer, sqBlock.obstacle, sqBlock.obstacleLayer);
        return;
    }
    // Sorted on a copy, so the level data handed in keeps its own order.
    Level::SquareBlocks ordered = sqBlock;
    ordered.SortMergeBlocks(SquareBlockTemplate::OrderTable());
    int index = 0;
    for (std::size_t i = 0; i < ordered.blocks.size(); ++i) {
        const Level::SquareTypeLayer& layer = ordered.blocks[i];
        // Counts the layers of the same type directly before this one: types A, A, B give 0, 1, 0.
        // This works because sorting comes first, and the number picks the template of that layer.
        index = i > 0 && ordered.blocks[i - 1].squareType == layer.squareType ? index + 1 : 0;
        auto templates = GetBlockTemplate(layer.squareType, -1);
        // More layers than templates reuse the last template: index 3 with two templates takes
        // number 1. An empty list gives null, which CreateSubblock ignores.
        const SquareBlockTemplate* chosen =
            templates.empty() ? nullptr : templates[std::min<std::size_t>(index, templates.size() - 1)];
        CreateSubblock(layer.squareType, chosen, static_cast<int>(i), layer);
    }
}

void Square::SetType(SquareTypes newType, int sqLayer, SquareTypes obstacleType, int obLayer) {
    // The block is skipped if the cell already has that type, is NONE or cannot be destroyed. The
    // last test relies on the order of the enum: types before SugarSquare make no block.
    if (newType != type && !IsTypeExist(newType) && !IsNone() && !IsUndestroyable() && sqLayer > 0 &&
        newType >= SquareTypes::SugarSquare) {
        auto templates = GetBlockTemplate(newType, -1);
        for (int k = 0; k < sqLayer && k < static_cast<int>(templates.size()); ++k)
            AddBlock(*templates[k], ImageOrder() + k, {0, 0, -0.01f});
    }
    // Placed after the ordinary layers so that it ends up on top of the stack, where GetSubSquare
    // finds it and its rules apply.
    if (obstacleType != SquareTypes::NONE) CreateObstacle(obstacleType, obLayer);
}

void Square::CreateObstacle(SquareTypes obstacleType, int obLayer) {
    // A spiral is a piece standing in the cell and not a block in the stack, so it is generated
    // like a piece.
    if (obstacleType == SquareTypes::SpiralBlock) {
        GenSpiral();
        return;
    }
    auto templates = GetBlockTemplate(obstacleType, -1);
    // The smaller of `obLayer` and the number of templates limits the loop. Each block is drawn
    // above the ones already in the stack, and the cell takes over `undestroyable` from the last
    // one added.
    for (int k = 0; k < obLayer && k < static_cast<int>(templates.size()); ++k)
        if (Square* block =
                AddBlock(*templates[k], ImageOrder() + static_cast<int>(subSquares.size()), {0, 0, -0.5f}))
            undestroyable = block->undestroyable;
}

// Adds one layer of the sorted list. It either joins the block that another cell owns or creates a
// block here, possibly one that covers several cells.
void Square::CreateSubblock(SquareTypes blockType, const SquareBlockTemplate* blockTemplate, int index,
                            const Level::SquareTypeLayer& layerSquare) {
    if (!blockTemplate || blockType < SquareTypes::SugarSquare) return;
    if (blockType == SquareTypes::SpiralBlock) {
        GenSpiral();
        return;
    }
    if (layerSquare.anotherSquare) {
        // A block over several cells exists once and is shared by the stacks of all of them. The
        // owner cell must have been filled first; otherwise the block is not found, an error is
        // logged and this cell goes without it.
        Square* owner =
            field ? field->GetSquare(layerSquare.originalPos.x, layerSquare.originalPos.y) : nullptr;
        auto shared =
            owner ? std::find_if(owner->subSquares.begin(), owner->subSquares.end(),
                                 [&](const auto& b) { return b && b->type == layerSquare.squareType; })
                  : subSquares.end();
        if (!owner || shared == owner->subSquares.end()) {
            Debug::LogError(name() + ": the " + std::string(SquareTypeName(blockType)) + " of cell (" +
                            std::to_string(layerSquare.originalPos.x) + ", " +
                            std::to_string(layerSquare.originalPos.y) + ") it belongs to is missing");
            return;
        }
        // Copied before the stack grows: if the owner were this very cell, `push_back` could
        // invalidate the iterator.
        Ref<Square> block = *shared;
        subSquares.push_back(block);
        UpdateType();
        undestroyable = block->undestroyable;
        return;
    }
    // A size given by the level wins over the template's, but only if both of its sides are
    // positive.
    Platform::Vector2Int size =
        layerSquare.size.x > 0 && layerSquare.size.y > 0 ? layerSquare.size : blockTemplate->sizeInSquares;
    const float halfWidth = field ? field->squareWidth / 2 : 0.6f;
    const float halfHeight = field ? field->squareHeight / 2 : 0.6f;
    // Turning the block by a quarter swaps the cells it covers across and down. `sizeInSquares`
    // below still stores the size before the turn.
    const int across = layerSquare.rotate ? size.y : size.x;
    const int down = layerSquare.rotate ? size.x : size.y;
    // The block is a child of its top left cell and is moved to the middle of the area it covers.
    // For 2 across and 3 down with half sizes of 0.6 the offset is (0.6, -1.2); a single cell
    // gives no offset.
    Square* block = AddBlock(*blockTemplate, ImageOrder() + index,
                             {float(across - 1) * halfWidth, -float(down - 1) * halfHeight, 0});
    block->sizeInSquares = size;
    if (layerSquare.rotate) block->transform().SetLocalEulerAngles({0, 0, -90});
    undestroyable = block->undestroyable;
}

// A negative `layer` returns all layers, otherwise layers 0 to `layer` are returned: 1 of 4 gives
// two. A kind without layers returns itself, so the list is empty only for an unknown type. The
// pointers lead into the template data and are not owned by the caller.
std::vector<const SquareBlockTemplate*> Square::GetBlockTemplate(SquareTypes blockType, int layer) {
    const SquareBlockTemplate* kind = SquareBlockTemplate::Find(blockType);
    if (!kind) return {};
    std::vector<const SquareBlockTemplate*> templates;
    if (kind->layered) {
        const std::size_t count = layer < 0
                                      ? kind->layers.size()
                                      : std::min<std::size_t>(kind->layers.size(), std::size_t(layer) + 1);
        for (std::size_t i = 0; i < count; ++i) templates.push_back(&kind->layers[i]);
    }
    if (templates.empty()) templates.push_back(kind);
    return templates;
}

void Square::SetTeleports() {
    // The coordinate (-1, -1) means the cell has no teleport.
    if (teleportDestinationCoord == Platform::Vector2Int{-1, -1} || !field) return;
    Square* exit = field->GetSquare(teleportDestinationCoord.x, teleportDestinationCoord.y);
    if (!exit) {
        Debug::LogError(name() + ": the teleport leads to (" + std::to_string(teleportDestinationCoord.x) +
                        ", " + std::to_string(teleportDestinationCoord.y) + "), which is outside the field");
        return;
    }
    teleportDestination = exit;
    // The exit is told as well, since GetPreviousSquare and CreateTeleports read the link from
    // that side. Teleports must therefore be set on all cells before SetDirection runs on any.
    exit->teleportOrigin = this;
}

void Square::SetDirection() {
    // A teleport overrides the fall direction: pieces go to its exit even if a normal neighbour
    // lies below.
    if (teleportDestination) {
        nextSquare = teleportDestination;
    } else if (SameDirection(direction, Vector2::down())) {
        nextSquare = GetNeighborBottom();
    } else if (SameDirection(direction, Vector2::up())) {
        nextSquare = GetNeighborTop();
    } else if (SameDirection(direction, Vector2::left())) {
        nextSquare = GetNeighborLeft();
    } else if (SameDirection(direction, Vector2::right())) {
        nextSquare = GetNeighborRight();
    } else {
        nextSquare = nullptr;
    }
    // Comes last because the effects are placed by the links, and it is also reached by cells that
    // have no next cell.
    CreateTeleports();
}

// Puts a border between neighbours that fall in opposite directions, whose directions add up to
// zero. Looking only right and down handles each pair once, from its left or upper cell.
void Square::SetBorderDirection() {
    if (IsNone()) return;
    Square* right = GetNeighborRight();
    if (right && !right->IsNone() && SameDirection(direction + right->direction, Vector2::zero()))
        SetBorderDirection(Vector2::right());
    Square* bottom = GetNeighborBottom();
    if (bottom && !bottom->IsNone() && SameDirection(direction + bottom->direction, Vector2::zero()))
        SetBorderDirection(Vector2::down());
}

void Square::SetBorderDirection(Vector2 dir) {
    GameObject* image = GameObject::Create("Border", gameObject());
    auto* renderer = image->AddComponent<SpriteRenderer>();
    renderer->SetSprite(borderSprite);
    renderer->SetSortingLayerName(CellSortingLayer);
    renderer->sortingOrder = 1;
    const bool vertical = SameDirection(dir, Vector2::up()) || SameDirection(dir, Vector2::down());
    // The image is turned for a border on the right or left side and kept as it is for one above
    // or below.
    if (!vertical) image->transform().SetLocalEulerAngles({0, 0, 90});
    const float halfPitch = field ? field->squareWidth / 2 : 0.6f;
    image->transform().SetLocalPosition(Vector3(dir * halfPitch));
    // Drawing the border changes nothing for the pieces; this call is what closes the passage.
    SetSquareRestriction(dir);
}

void Square::SetOutline() {
    struct Side {
        Square* neighbour;
        Vector2 dir;
    };
    const float halfPitch = field ? field->squareWidth / 2 : 0.6f;
    for (const Side& side :
         {Side{GetNeighborBottom(), Vector2::down()}, Side{GetNeighborTop(), Vector2::up()},
          Side{GetNeighborLeft(), Vector2::left()}, Side{GetNeighborRight(), Vector2::right()}}) {
        // A side that faces a real cell gets no line, so the outline runs only along the edge of
        // the board and around holes.
        if (side.neighbour && !side.neighbour->IsNone()) continue;
        GameObject* outline = GameObject::Create("Outline", gameObject());
        auto* renderer = outline->AddComponent<SpriteRenderer>();
        renderer->SetSprite(border);
        renderer->SetSortingLayerName(CellSortingLayer);
        renderer->sortingOrder = 1;
        if (side.dir.x != 0) outline->transform().SetLocalEulerAngles({0, 0, 90});
        outline->transform().SetLocalPosition(Vector3(side.dir * halfPitch));
    }
}

// Records the closed side in both cells, so neither sees the other through it. Right and down are
// mirrored to the neighbour, which matches the two sides SetBorderDirection passes in.
void Square::SetSquareRestriction(Vector2 dir) {
    directionRestriction.push_back(dir);
    if (SameDirection(dir, Vector2::right())) {
        // Passing false matters: the restriction for this side was added just above, and a lookup
        // that considers it would return null and leave the neighbour open.
        if (Square* right = GetNeighborRight(false)) right->directionRestriction.push_back(Vector2::left());
    } else if (SameDirection(dir, Vector2::down())) {
        if (Square* bottom = GetNeighborBottom(false)) bottom->directionRestriction.push_back(Vector2::up());
    }
}

// Neighbours in the same row or column that fall the same way, grown outwards from `group`.
std::vector<Ref<Square>> Square::GetGroupsSquare(std::vector<Ref<Square>> group) {
    if (std::find(group.begin(), group.end(), Ref<Square>(this)) == group.end()) group.emplace_back(this);
    // The list is both the result and the queue: cells added inside the loop are visited later. It
    // goes by index because adding may move the storage, which would break iterators.
    for (std::size_t i = 0; i < group.size(); ++i) {
        Square* cell = group[i].get();
        if (!cell) continue;
        for (Square* neighbour : {cell->GetNeighborBottom(), cell->GetNeighborTop(), cell->GetNeighborLeft(),
                                  cell->GetNeighborRight()}) {
            if (!neighbour || neighbour->IsNone() || !SameDirection(neighbour->direction, cell->direction))
                continue;
            // Keeps each cell in the list once; without it two neighbours would go on adding each
            // other and the loop would not end.
            if (std::find(group.begin(), group.end(), Ref<Square>(neighbour)) == group.end())
                group.emplace_back(neighbour);
        }
    }
    return group;
}

void Square::CreateTeleports() {
    if (!teleportDestination && !teleportOrigin) return;
    if (!teleportEffect) {
        Debug::LogError(name() + ": the cell template gives no teleport effect");
        return;
    }
    GameObject* effect = teleportEffect();
    if (!effect) return;
    effect->transform().SetParent(&transform(), false);
    // A cell that is both an exit and an entrance gets one effect, shown as an entrance.
    const bool entrance = bool(teleportDestination);
    teleport = effect->GetComponent<TeleportDirector>();
    if (teleport) teleport->SetTeleport(entrance);
    // An entrance sits on the edge pieces fall towards, an exit on the opposite edge and turned
    // round. For a cell falling down, the entrance is 0.46 below the centre at 0 degrees and the
    // exit 0.46 above it at 180.
    const float angle = SignedAngle(Vector2::down(), direction) + (entrance ? 0.0f : 180.0f);
    effect->transform().SetLocalEulerAngles({0, 0, angle});
    effect->transform().SetLocalPosition(Vector3((entrance ? direction : -direction) * TeleportOffset));
    if (teleportOrigin) CreateArrow(false);
}

// The arrow is turned by the angle from down to the fall direction, so a cell falling down leaves
// it unturned. `enterArrow` changes the object's name, not the image.
void Square::CreateArrow(bool enterArrow) {
    GameObject* arrow = GameObject::Create(enterArrow ? "EnterArrow" : "Arrow", gameObject());
    auto* renderer = arrow->AddComponent<SpriteRenderer>();
    renderer->SetSprite("cell_arrow");
    renderer->SetSortingLayerName(CellSortingLayer);
    renderer->sortingOrder = 2;
    arrow->transform().SetLocalEulerAngles({0, 0, SignedAngle(Vector2::down(), direction)});
}

// A block is itself a Square on a child object, with the cell's coordinates, field and hash but
// rules of its own from the template. The cell reaches it through `subSquares`, and it reaches the
// cell through `mainSquare`.
Square* Square::AddBlock(const SquareBlockTemplate& blockTemplate, int order, Vector3 localPosition) {
    GameObject* object = GameObject::Create(blockTemplate.name, gameObject());
    Square* block = blockTemplate.type == SquareTypes::ThrivingBlock ? object->AddComponent<ThrivingBlock>()
                                                                     : object->AddComponent<Square>();
    block->type = blockTemplate.type;
    block->score = blockTemplate.score;
    block->canMoveIn = blockTemplate.canMoveIn;
    block->canMoveOut = blockTemplate.canMoveOut;
    block->cannotBeDestroy = blockTemplate.cannotBeDestroy;
    block->undestroyable = blockTemplate.undestroyable;
    block->aboveItem = blockTemplate.aboveItem;
    block->sizeInSquares = blockTemplate.sizeInSquares;
    block->LastBlock = blockTemplate.LastBlock;
    block->row = row;
    block->col = col;
    block->mainSquare = this;
    block->field = field;
    block->hashCode = hashCode;
    auto* renderer = object->AddComponent<SpriteRenderer>();
    renderer->SetSortingLayerName(BlockSortingLayer);
    renderer->sortingOrder = order;
    if (!blockTemplate.sprite.empty()) renderer->SetSprite(blockTemplate.sprite);
    object->transform().SetLocalPosition(localPosition);
    object->transform().SetLocalScale(Vector3::one());
    // DestroyBlock later looks for this component: a block that counts for a target does not get
    // the ordinary flying animation.
    if (Level::LevelData::THIS && Level::LevelData::THIS->SetSquareTarget(blockTemplate.type))
        object->AddComponent<TargetScripts::TargetComponent>();
    // Jelly goes to the bottom of the stack, so another block stays on top and keeps control of
    // the cell whichever was added first.
    if (blockTemplate.type == SquareTypes::JellyBlock)
        subSquares.insert(subSquares.begin(), Ref<Square>(block));
    else
        subSquares.emplace_back(block);
    UpdateType();
    return block;
}

// Takes the block out of all stacks that share it before destroying its object, so that no cell is
// left with a dead entry from this call.
void Square::RemoveBlock(Square* block) {
    Ref<Square> removed = block;
    std::vector<Ref<Square>> cells{Ref<Square>(this)};
    // The whole field is searched because a large block stands in the stacks of several cells and
    // does not list them.
    if (field)
        for (const auto& cell : field->squaresArray)
            if (cell && cell.get() != this) cells.push_back(cell);
    for (const auto& cell : cells) {
        auto& stack = cell->subSquares;
        if (std::find(stack.begin(), stack.end(), removed) == stack.end()) continue;
        std::erase(stack, removed);
        cell->UpdateType();
        // The other cells this opens are told they are empty, which starts the refill if they are
        // enter points. The cell the call was made on is left to the caller.
        if (cell.get() != this && cell->CanGoInto() && !cell->GetItem()) cell->SetItem(nullptr);
    }
    Platform::Object::Destroy(block->gameObject());
}

// DestroyBlock takes the back of the stack without a null test, so dead entries have to go first.
void Square::DropMissingBlocks() {
    std::erase_if(subSquares, [](const auto& b) { return !b; });
}

// `type` mirrors the top block and has to be refreshed after each change of the stack. NONE stays
// NONE, so a hole in the board never turns into a cell.
void Square::UpdateType() {
    if (type == SquareTypes::NONE) return;
    Square* top = GetSubSquare();
    type = top == this ? SquareTypes::EmptySquare : top->type;
}

// The base from which the blocks of this cell count their drawing orders; 0 if the cell has no
// image.
int Square::ImageOrder() {
    SpriteRenderer* image = gameObject()->GetComponent<SpriteRenderer>();
    return image ? image->sortingOrder : 0;
}

// Takes a piece from the pool, prepares its colour and target mark, ties it to this cell and sends
// it on its way. It returns null if the cell refuses pieces or no piece could be had.
Item* Square::GenItem(bool falling, ItemsTypes itemType, int color,
                      const Level::ItemForEditor* squareBlockItem) {
    if (IsNone() && !CanGoInto()) return nullptr;
    System::ObjectPooler* pooler = System::ObjectPooler::Instance.get();
    const std::string kindName(Items::ItemsTypeName(itemType));
    Item* piece = nullptr;
    if (itemType == ItemsTypes::NONE) {
        // When no type is asked for and the level has a target of bringing pieces to the bottom,
        // an ingredient is tried first. If none comes back, the pool below supplies an ordinary
        // piece.
        const auto& level = Level::LevelData::THIS;
        if (level && level->IsTargetByActionExist(CollectingTypes::ReachBottom) && !IsObstacle() && field &&
            !field->IngredientsByEditor)
            piece = GetIngredientItem();
    }
    if (!piece && pooler) {
        GameObject* object =
            pooler->GetPooledObject(itemType == ItemsTypes::NONE ? "Item" : kindName, this, true, false);
        // The item set in the level editor is the second choice, used when the pool has no object
        // under the kind's name.
        if (!object && squareBlockItem)
            object = pooler->GetPooledObject(squareBlockItem->Item, this, true, false);
        piece = object ? object->GetComponent<Item>() : nullptr;
    }
    if (!piece) {
        Debug::LogError("there is no " + kindName + " in pool ");
        return nullptr;
    }
    if (itemType != ItemsTypes::NONE && piece->anim) piece->anim->SetTrigger("bonus_appear");
    piece->transform().SetLocalScale({PieceScale, PieceScale, 1});
    piece->square = this;
    piece->CheckPlusFive();
    // A colour of -1 lets the piece choose its own. A given colour is set only on a piece that has
    // a colourable component.
    if (color != -1 && piece->colorableComponent)
        piece->SetColor(color);
    else if (color == -1)
        piece->GenColor();
    // Asked once the colour is set: the piece's image tells whether it counts for a target.
    if (const auto& level = Level::LevelData::THIS) {
        const Platform::Sprite* image = piece->GetSprite();
        const bool counts =
            image &&
            std::any_of(level->TargetCounters.begin(), level->TargetCounters.end(), [&](const auto& counter) {
                const auto& images = counter->extraObjects;
                return std::find(images.begin(), images.end(), image->name) != images.end();
            });
        // The piece comes from a pool and may still carry the component from earlier use, so it is
        // added only if absent.
        if (counts && !piece->GetComponent<TargetScripts::TargetComponent>())
            piece->gameObject()->AddComponent<TargetScripts::TargetComponent>();
    }
    piece->field = field;
    piece->needFall = falling;
    if (!falling) piece->transform().SetPosition(transform().position() + ItemDepth);
    const GameState state = State();
    // During play the piece claims the cell only if no piece upstream is at rest, since such a
    // piece could still come down into it. Outside play the cell takes the piece at once.
    if ((state != GameState::Playing && state != GameState::Tutorial) || !IsHaveFallingItemsAbove())
        SetItem(piece);
    if (falling) {
        const float pitch = field ? field->squareHeight : 1.2f;
        // Starts a falling piece one cell upstream so that it slides into view. With direction
        // down and a cell height of 1.2 it begins 1.2 above the cell.
        piece->transform().SetPosition(transform().position() + Vector3(GetReverseDirection() * pitch) +
                                       ItemDepth);
        piece->SetJustCreatedItem(true);
    }
    piece->needFall = falling;
    piece->StartFallingTo(piece->GenerateWaypoints(this));
    return piece;
}

// One hit on the cell: it breaks spirals next to it, then its own spiral, then at most one block
// from the top of the stack, and finally asks for a refill if the cell is open and empty.
void Square::DestroyBlock(bool destroyTarget) {
    // Non-zero means the cell was hit less than HitWindow ago. This keeps one explosion that
    // reaches the cell by several ways from removing several layers.
    if (destroyIteration != 0) return;
    LevelManager* level = LevelManager::THIS.get();
    // Never 0, or the window would not hold before the first pass of a turn.
    destroyIteration = std::max(1, level ? level->destLoopIterations : 0);
    // Started before the return below, so the window also ends for cells that cannot be destroyed;
    // otherwise they would ignore hits for good.
    StartCoroutine(ClearDestroyIteration());
    if (IsUndestroyable() || cannotBeDestroy) return;

    Ref<Item> own = GetItem();
    const bool ownSpiral = own && own->currentType == ItemsTypes::SPIRAL;
    // A hit on an open cell also breaks spirals beside it. The hit passed to the neighbour finds a
    // spiral of its own and skips this part, so it does not spread from spiral to spiral.
    if (CanGoInto() && !ownSpiral) {
        for (Square* neighbour : NeighborsCross()) {
            Item* piece = neighbour ? neighbour->GetItem() : nullptr;
            if (piece && neighbour->CanGoInto() && piece->currentType == ItemsTypes::SPIRAL)
                neighbour->DestroyBlock(false);
        }
    }
    if (ownSpiral) own->DestroyItem(false, true, nullptr, false);

    DropMissingBlocks();
    if (!subSquares.empty()) {
        Square* block = subSquares.back().get();
        // Jelly on top is not removed by this method, and a protected block goes only when the
        // caller asks with `destroyTarget`. The return also skips the refill steps at the end.
        if ((block->cannotBeDestroy && !destroyTarget) || type == SquareTypes::JellyBlock) return;
        const bool boomBox = block->type == SquareTypes::BoomBoxBlock;
        const bool targetObject = block->GetComponent<TargetScripts::TargetComponent>() != nullptr;
        if (!targetObject && !boomBox) {
            GUI::SoundBase::Play("block_destroy");
            if (level) {
                // The cell's hash links it to its flying animation. While one is still listed, a
                // further hit ends here and leaves the next block in place.
                const bool flying =
                    std::any_of(level->animateItems.begin(), level->animateItems.end(),
                                [&](const auto& a) { return a && a->linkObjectHash == hashCode; });
                if (flying) return;
                auto* flight =
                    GameObject::Create("AnimateItems")->AddComponent<TargetScripts::AnimateItems>();
                flight->linkObjectHash = hashCode;
                level->animateItems.emplace_back(flight);
                flight->InitAnimation(block->gameObject(), transform().position(),
                                      block->transform().lossyScale(), nullptr);
            }
        }
        // Only the last layer of a boom box explodes; earlier layers are just removed. Dragging is
        // blocked before the blast is created, so the player cannot move pieces as it starts.
        if (boomBox && block->LastBlock) {
            GUI::SoundBase::Play("boostBomb");
            if (level) level->SetDragBlocked(true);
            GameObject* blast = GameObject::Create("area_explosion_block");
            blast->transform().SetPosition(transform().position());
            auto* animation = blast->AddComponent<GUI::BoostAnimation>();
            animation->square = this;
            animation->type = Core::BoostType::ExplodeArea;
        }
        // The target is told before RemoveBlock, while the block is still in the stack and `type`
        // still shows it.
        if (const auto& levelData = Level::LevelData::THIS; levelData && levelData->targetObject) {
            Square* hit[] = {this};
            levelData->targetObject->CheckSquare(hit);
        }
        if (level) {
            LevelManager::Score += block->score;
            level->ShowPopupScore(block->score, transform().position(), BlockScoreColor);
            level->CheckStars();
        }
        RemoveBlock(block);
        // RemoveBlock skips the cell it is called on, so its refill is requested here.
        if (CanGoInto() && !GetItem()) SetItem(nullptr);
    }
    // Looked up again after the removal, so this concerns whatever is on top now, which may be the
    // cell itself.
    if (GetSubSquare()->isSquareToClear) StartCoroutine(CheckClearTarget(GetSubSquare()));
    // Also covers hits that removed no block, such as one that broke the cell's spiral. Asking
    // twice does no harm, because SetItem starts no second refill while one is running.
    if (!IsNone() && !IsObstacle() && !GetItem()) SetItem(nullptr);
}

Platform::Routine Square::ClearDestroyIteration() {
    co_await Platform::WaitForSeconds(HitWindow);
    destroyIteration = 0;
}

// The block is taken as a Ref by value because the routine outlives the call: the block may be
// destroyed during the wait, and the Ref then tests false.
Platform::Routine Square::CheckClearTarget(Ref<Square> block) {
    co_await Platform::WaitForSeconds(ClearCheckDelay);
    if (!block || !block->IsCleared()) co_return;
    if (const auto& level = Level::LevelData::THIS) {
        Square* cleared[] = {this};
        for (const auto& counter : level->GetTargetsByAction(CollectingTypes::Clear))
            counter->CheckTarget(cleared, false);
    }
    // The image is hidden only after the counters have been given the cell.
    if (SpriteRenderer* image = block->GetSpriteRenderer()) image->SetEnabled(false);
}

ColoursAround Square::GetColoursAround() {
    ColoursAround around;
    Square* n1 = GetNeighborBottom();
    Square* n2 = n1 ? n1->GetNeighborBottom() : nullptr;
    around.below = {ColourOf(n1), ColourOf(n2)};
    // The order top, right, left must match the order of `sides`. Calls through a member pointer
    // cannot use default arguments, so both flags are passed each time; true makes borders hide
    // the cells behind them.
    Square* (Square::*const steps[])(bool, bool) = {&Square::GetNeighborTop, &Square::GetNeighborRight,
                                                    &Square::GetNeighborLeft};
    auto side = around.sides.begin();
    for (auto step : steps) {
        n1 = (this->*step)(true, false);
        // The second step starts from the first neighbour, so a border between those two also ends
        // the look in that direction.
        n2 = n1 ? (n1->*step)(true, false) : nullptr;
        *side++ = {ColourOf(n1), ColourOf(n2)};
    }
    return around;
}

int Square::GetMatchColorAround(int c) {
    return GetColoursAround().MatchCount(c);
}

// Returns the group of touching pieces of this piece's colour, or an empty list if it has fewer
// than `matches`. The group is a connected area and not a straight run: three pieces in an L count
// as three.
std::vector<Ref<Items::Item>> Square::FindMatchesAround(System::Combiner::FindSeparating separating,
                                                        int matches,
                                                        std::vector<Ref<Items::Item>>* countedSquaresGlobal) {
    Item* own = GetItem();
    if (!own || !own->Combinable) return {};
    // The global record holds the latest search only, so it never grows past one group.
    if (countedSquaresGlobal) countedSquaresGlobal->clear();
    // A spare list: the piece's match check gives it back, so searches stop allocating.
    std::vector<Ref<Items::Item>> counted = Platform::SpareVectors<Ref<Items::Item>>::Take();
    // The global record is filled during the search, so it also holds a group that turns out too
    // small to be returned.
    FindMoreMatches(own->color(), counted, separating, countedSquaresGlobal);
    if (static_cast<int>(counted.size()) >= matches) return counted;
    // A group that is too small is not returned, so its list goes back to the spares here instead
    // of through the caller.
    Platform::SpareVectors<Ref<Items::Item>>::Give(std::move(counted));
    return {};
}
// Walks outwards from cell to cell. A cell that does not fit returns the list unchanged, which
// ends that branch; one that fits adds its piece and asks its four neighbours.
std::vector<Ref<Items::Item>>& Square::FindMoreMatches(int color, std::vector<Ref<Items::Item>>& counted,
                                                       System::Combiner::FindSeparating separating,
                                                       std::vector<Ref<Items::Item>>* countedSquaresGlobal) {
    Item* piece = GetItem();
    if (!piece || piece->destroying || piece->falling || !piece->Combinable || piece->color() != color)
        return counted;
    if (piece->currentType == ItemsTypes::MULTICOLOR || piece->currentType == ItemsTypes::INGREDIENT)
        return counted;
    // While `onlyFalling` is set, pieces already on the board are left out and just the newly
    // created ones can form a group.
    if (LevelManager::THIS && LevelManager::THIS->onlyFalling && !piece->JustCreatedItem()) return counted;
    // `counted` also serves as the record of visited pieces. Without this test two neighbours of
    // the same colour would call each other without end.
    if (std::find(counted.begin(), counted.end(), Ref<Items::Item>(piece)) != counted.end()) return counted;
    counted.emplace_back(piece);
    if (countedSquaresGlobal) countedSquaresGlobal->emplace_back(piece);
    for (Square* next : {GetNeighborTop(), GetNeighborBottom(), GetNeighborLeft(), GetNeighborRight()})
        if (next) next->FindMoreMatches(color, counted, separating, countedSquaresGlobal);
    return counted;
}

// True when the block is on top in each cell whose stack holds it. A block over two cells that is
// covered in one of them is not cleared, nor is one found in no stack.
bool Square::IsCleared() {
    if (!field) return false;
    bool contained = false;
    for (const auto& cell : field->squaresArray) {
        if (!cell) continue;
        auto& stack = cell->subSquares;
        if (std::find(stack.begin(), stack.end(), Ref<Square>(this)) == stack.end()) continue;
        contained = true;
        if (cell->GetSubSquare() != this) return false;
    }
    return contained;
}

void Square::GenSpiral() {
    // Puts the spiral back at its cell once the level has loaded. The callback may run after the
    // cell is gone, so it holds a Ref and tests it along with the piece.
    spiralPlacement = LevelManager::OnLevelLoaded.Subscribe([self = Ref<Square>(this)] {
        if (self && self->GetItem())
            self->GetItem()->transform().SetPosition(self->transform().position() + ItemDepth);
    });
    GenItem(false, ItemsTypes::SPIRAL, -1, nullptr);
}

Level::FieldBoard* Square::GetField() {
    return field.get();
}
Platform::GameObject* Square::GetMarmaladeTarget() {
    return marmaladeTarget.get();
}
void Square::SetMarmaladeTarget(Platform::GameObject* marker) {
    marmaladeTarget = marker;
}
Platform::GameObject* Square::GetSceneObject() {
    return gameObject();
}
bool Square::IsBottom() {
    // Order 0 is the last cell of a fall sequence, the end GetSeqBeforeFromThis counts up from.
    return orderInSequence == 0;
}
const Platform::Sprite* Square::GetSprite() {
    SpriteRenderer* image = GetSpriteRenderer();
    return image ? image->sprite : nullptr;
}
// Gives the image of the top block, or the cell's own if there is none. It is null when that
// object has no renderer, so callers have to test it.
SpriteRenderer* Square::GetSpriteRenderer() {
    Square* top = GetSubSquare();
    return top->gameObject()->GetComponent<SpriteRenderer>();
}
const std::vector<Ref<SpriteRenderer>>& Square::GetSpriteRenderers() {
    // The list is a member that is refilled on each call, which lets the method return a reference
    // without building a new vector.
    spriteRendererList.clear();
    for (SpriteRenderer* image : GetSubSquare()->gameObject()->GetComponents<SpriteRenderer>())
        spriteRendererList.emplace_back(image);
    return spriteRendererList;
}

void Square::Start() {
    const auto& level = Level::LevelData::THIS;
    // Runs before the `mainSquare` return because blocks need the mark as well: DestroyBlock reads
    // `isSquareToClear` from whatever is on top.
    if (level) {
        SpriteRenderer* image = gameObject()->GetComponent<SpriteRenderer>();
        const std::string_view imageName = image ? image->spriteName() : std::string_view();
        for (const auto& counter : level->GetTargetsByAction(CollectingTypes::Clear)) {
            const auto& images = counter->extraObjects;
            // An image without a name is never matched, so an empty entry in a target's list
            // cannot mark the cell.
            if (!imageName.empty() && std::find(images.begin(), images.end(), imageName) != images.end())
                isSquareToClear = true;
        }
    }
    // The rest is for real cells; a block has a `mainSquare` and gets neither a cell name nor an
    // arrow.
    if (mainSquare) return;
    gameObject()->SetName("Square_" + std::to_string(col) + "_" + std::to_string(row));
    const bool reachBottom = level && level->IsTargetByActionExist(CollectingTypes::ReachBottom);
    const bool down = SameDirection(direction, Vector2::down());
    // Arrows are left out where pieces simply fall down, unless the level has a target of reaching
    // the bottom. A cell without an enter cell has no flow to show.
    if ((!reachBottom && down) || !enterSquare || IsNone()) return;
    // The bottom cell of a sequence gets an arrow in either case. An enter point higher up gets
    // one only if it does not fall straight down.
    if (orderInSequence == 0)
        CreateArrow(isEnterPoint);
    else if (isEnterPoint && !down)
        CreateArrow(true);
}

}  // namespace Brisvale::Scripts::Blocks
