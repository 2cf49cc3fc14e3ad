// The piece's side of falling: the per-frame drop check, claiming cells, the fall along its waypoints,
// the diagonal slide, teleports and landing.
#include <algorithm>
#include <array>
#include <string>

#include "blocks/square.h"
#include "blocks/teleport_director.h"
#include "combiner/combine.h"
#include "core/level_manager.h"
#include "gui/sound_base.h"
#include "items/item.h"
#include "level/field_board.h"
#include "level/level_data.h"
#include "platform/animator.h"
#include "platform/awaitables.h"
#include "platform/collider2d.h"
#include "platform/debug_log.h"
#include "platform/game_object.h"
#include "platform/layer_mask.h"
#include "platform/physics2d.h"
#include "platform/random.h"
#include "platform/spare_vectors.h"
#include "platform/time.h"
#include "targets/target.h"

namespace Brisvale::Scripts::Items {

using Blocks::Square;
using Core::LevelManager;
using Level::Waypoint;
using Platform::Debug;
using SparePaths = Platform::SpareVectors<Waypoint>;
using SpareCombines = Platform::SpareVectors<Item::Combines::value_type>;
using Platform::Time;
using Platform::Vector2;
using Platform::Vector2Int;
using Platform::Vector3;

namespace {

// Resting pieces sit this far in front of their cells, towards the viewer.
constexpr Vector3 DepthOffset{0, 0, -0.2f};
constexpr float AtCell = 0.3f;        // closer to its cell than this a piece drops on at once
constexpr float ShortLeg = 0.2f;      // shorter legs are skipped
constexpr float LeaveLegAt = 0.9f;    // share of a leg after which the next one starts
constexpr float ClaimAheadAt = 0.5f;  // share of a leg after which the cell beyond may be claimed
constexpr float SpeedFactor = 2;      // fall speed per unit of the falling curve
constexpr float RayBack = 0.5f;       // the look-ahead ray starts this far behind the piece
constexpr float RayLength = 0.8f;
constexpr size_t RayHits = 3;          // the piece behind, this piece and the piece ahead
constexpr float TeleportJump = 2;      // farther than this from its cell a piece on an exit leg jumps
constexpr float AudibleDrop = 0.5f;    // a last leg longer than this ends with a drop sound
constexpr float SettleSeconds = 0.2f;  // between landing and the match check
constexpr int DropClips = 3;           // the sound list "drop"
constexpr float SameVectorLimit = 1e-10f;

bool StopFall() {
    return LevelManager::THIS && LevelManager::THIS->StopFall();
}

bool FallingLog() {
    return LevelManager::THIS && LevelManager::THIS->DebugSettings.FallingLog;
}

std::string CellName(const Square* cell) {
    return cell ? cell->name() : std::string("none");
}

float PlaneDistance(Vector3 a, Vector3 b) {
    return Vector2::Distance(a.xy(), b.xy());
}

bool SameVector(Vector2 a, Vector2 b) {
    return (a - b).sqrMagnitude() < SameVectorLimit;
}

int ItemLayerMask() {
    static const int mask = Platform::LayerMask::GetMask("Item");
    return mask;
}

// The two forward diagonal cells of a fall direction, as (column, row) offsets with rows counting
// downwards; false for a direction that is none of the four.
bool DiagonalOffsets(Vector2 direction, Vector2Int& first, Vector2Int& second) {
    struct Entry {
        Vector2 direction;
        Vector2Int first, second;
    };
    static constexpr std::array<Entry, 4> table{{
        {Vector2::down(), {1, 1}, {-1, 1}},
        {Vector2::up(), {-1, -1}, {1, -1}},
        {Vector2::left(), {-1, 1}, {-1, -1}},
        {Vector2::right(), {1, -1}, {1, 1}},
    }};
    for (const Entry& entry : table) {
        if (!SameVector(entry.direction, direction)) continue;
        first = entry.first;
        second = entry.second;
        return true;
    }
    return false;
}

// Counts a landed piece as settling until its match check is over, however its routine ends.
class SettleCount {
public:
    SettleCount() : level(LevelManager::THIS) {
        if (level) ++level->settlingPieces;
    }
    ~SettleCount() {
        if (level) --level->settlingPieces;
    }
    SettleCount(const SettleCount&) = delete;
    SettleCount& operator=(const SettleCount&) = delete;

private:
    Platform::Ref<LevelManager> level;
};

// No piece can drop into it: there is no such cell, it is NONE, or it holds a piece.
bool TakesNoPiece(Square* cell) {
    return !cell || cell->IsNone() || cell->GetItem();
}

}  // namespace

std::array<Square*, 3> Item::CellsAhead(const Square& cell) {
    std::array<Square*, 3> ahead{cell.nextSquare.get(), nullptr, nullptr};
    const Level::FieldBoard* board = cell.field.get();
    Vector2Int first, second;
    if (board && DiagonalOffsets(cell.direction, first, second)) {
        ahead[1] = board->GetSquare(cell.col + first.x, cell.row + first.y);
        ahead[2] = board->GetSquare(cell.col + second.x, cell.row + second.y);
    }
    return ahead;
}

// CheckFallOut moves a piece only into an empty next cell (GetNextSquareRecursively stops at once at a
// cell that is NONE or holds a piece), CheckNearEmptySquares only into an empty diagonal that is not
// NONE; a cell's shape never changes during play.
bool Item::WayAheadClosed(const Square& cell) {
    const auto ahead = CellsAhead(cell);
    return std::all_of(ahead.begin(), ahead.end(), TakesNoPiece);
}

bool Item::RestIfWayAheadClosed() {
    Square* cell = square.get();
    if (!cell) return false;
    const auto ahead = CellsAhead(*cell);
    if (!std::all_of(ahead.begin(), ahead.end(), TakesNoPiece)) return false;
    for (size_t i = 0; i < ahead.size(); ++i) {
        if (!ahead[i] || ahead[i]->IsNone()) continue;
        ahead[i]->Watch(*this);
        watchedCells[i] = ahead[i];
    }
    resting = true;
    PauseUpdate();
    return true;
}

void Item::CheckSquareBelow() {
    if (!falling && square) square->CheckFallOut();
    if (!needFall && !falling) CheckNearEmptySquares();
}

void Item::ReplaceCurrentSquareToFalling(Square* _square) {
    if (!_square) return;
    Square* old = square.get();
    _square->SetItem(this);
    needFall = true;
    previousSquare = old;
    square = _square;
    // Emptying the old cell may start its refill, which must find this piece's claim already moved.
    if (old && old != _square && old->GetItem() == this) old->SetItem(nullptr);
    if (FallingLog())
        Debug::Log(name() + " change square from " + CellName(old) + " to " + CellName(_square));
    // Also a plain piece still marked as just created: a pooled piece destroyed on its way in keeps the
    // mark into its next life, and left without a fall it would hold its claim for ever. A piece that a
    // fall routine still owns is refused by StartFallingTo.
    StartFallingTo(GenerateWaypoints(_square));
}

std::vector<Waypoint> Item::GenerateWaypoints(Square* targetSquare) {
    std::vector<Waypoint> path = SparePaths::Take();
    if (!targetSquare) return path;
    if (const Level::FieldBoard* board = targetSquare->field.get()) {
        path = board->GetWaypoints(previousSquare.get(), targetSquare, std::move(path));
        if (path.empty() && !targetSquare->isEnterPoint && targetSquare->enterSquare)
            path = board->GetWaypoints(targetSquare->enterSquare.get(), targetSquare, std::move(path));
    }
    if (path.empty()) {
        const Vector3 at = targetSquare->transform().position();
        path.emplace_back(at, nullptr);
        path.emplace_back(at, nullptr);
    }
    return path;
}

void Item::StartFallingTo(std::vector<Waypoint> generateWaypoints) {
    if (falling || !needFall || fallingID != 0 || !gameObject()->activeInHierarchy()) {
        SparePaths::Give(std::move(generateWaypoints));
        return;
    }
    if (FallingLog()) Debug::Log(name() + " start fall, target - " + CellName(square.get()));
    falling = true;
    StartCoroutine(FallingCor(std::move(generateWaypoints), true, nullptr));
}

Platform::Routine Item::FallingCor(std::vector<Waypoint> waypoints, bool animate,
                                   std::function<void()> callback) {
    const SparePaths::GiveBackAtEnd givePathBack(waypoints);
    if (fallingID > 0) co_return;
    ++fallingID;
    if (LevelManager::THIS) LevelManager::THIS->FindMatches();
    needFall = false;
    falling = true;
    float pauseTime = Time::time();
    float totalPauseTime = 0;
    bool fallStopped = false;
    if (waypoints.empty()) {
        Square* cell = square.get();
        waypoints.emplace_back(cell ? cell->transform().position() : transform().position() - DepthOffset,
                               cell);
    }
    if (StopFall()) co_await Platform::WaitWhile([] { return StopFall(); });
    float startTimeGlobal = Time::time();

    Vector3 destPos = transform().position();
    float distance = 0;
    for (size_t i = 0; i < waypoints.size(); ++i) {
        destPos = waypoints[i].destPosition + DepthOffset;
        Vector3 startPos = transform().position();
        distance = PlaneDistance(startPos, destPos);
        if (distance < ShortLeg) continue;
        float startTime = Time::time();
        float progress = 0;
        if (Square* legCell = waypoints[i].square.get();
            legCell && (legCell->teleportDestination || legCell->teleportOrigin))
            TeleportationEffect(legCell);
        while (progress < LeaveLegAt) {
            if (StopFall()) {
                fallStopped = true;
                pauseTime = Time::time();
                co_await Platform::WaitWhile([] { return StopFall(); });
            }
            if (fallStopped && !StopFall()) {
                fallStopped = false;
                totalPauseTime += Time::time() - pauseTime;
                startTime += totalPauseTime;
                startTimeGlobal += totalPauseTime;
            }
            const float now = Time::time();
            const float curve =
                LevelManager::THIS ? LevelManager::THIS->fallingCurve.Evaluate(now - startTimeGlobal) : 0;
            const float speed = curve * SpeedFactor;
            const Vector2 direction = (destPos - startPos).xy().normalized();
            // Put onto the leg's end by something else while held (a kind change snaps its new piece to
            // the cell it is bound for): the leg is done, and a ray needs a direction.
            if (direction == Vector2::zero()) break;

            // The ray starts inside the piece behind as often as not: only a piece ahead may hold this one,
            // or two falling neighbours would each wait for the other for ever.
            bool holdStill = false;
            Square* bound = square.get();
            std::array<Platform::RaycastHit2D, RayHits> hits;
            const Vector2 here = transform().position().xy();
            const int count = Platform::Physics2D::RaycastNonAlloc(here - direction * RayBack, direction,
                                                                   hits, RayLength, ItemLayerMask());
            for (int h = 0; h < count && bound; ++h) {
                // Its own collider (on the piece's object) is among the hits; no lookup needed to skip it.
                const Platform::GameObject* hitObject = hits[size_t(h)].collider->gameObject();
                if (hitObject == gameObject()) continue;
                Item* ahead = hitObject->GetComponentInParent<Item>();
                if (!ahead || ahead == this ||
                    Vector2::Dot(ahead->transform().position().xy() - here, direction) <= 0)
                    continue;
                const Vector2 towardsCell = (bound->transform().position() - startPos).xy().normalized();
                holdStill = ahead->falling && SameVector(direction, towardsCell) &&
                            SameVector(direction, bound->direction) && ShouldSkipItem(ahead);
                break;
            }

            if (holdStill) {
                startPos = transform().position();
                startTime = startTimeGlobal = now;
                co_await Platform::WaitForEndOfFrame{};
            } else {
                progress = (now - startTime) * speed / distance;
                Vector3 position = Vector3::Lerp(startPos, destPos, std::clamp(progress, 0.f, 1.f));
                position.z = waypoints[i].destPosition.z;
                transform().SetPosition(position);
                if (FallingLog())
                    Debug::Log(name() + " frac " + std::to_string(progress) + " dist " +
                               std::to_string(distance) + " pauseTime " + std::to_string(totalPauseTime) +
                               " time " + std::to_string(now) + "speed " + std::to_string(speed) + " start " +
                               std::to_string(startPos.y) + " dest " + std::to_string(destPos.y) + " to " +
                               CellName(waypoints[i].square.get()));
                if (progress < 1) co_await Platform::WaitForEndOfFrame{};
            }

            bound = square.get();
            if (!bound) continue;
            if (waypoints[i].instant &&
                PlaneDistance(transform().position(), bound->transform().position()) > TeleportJump) {
                const Vector3 cellPosition = bound->transform().position();
                const float height = field ? field->squareHeight : 1.2f;
                transform().SetPosition(cellPosition + Vector3(bound->GetReverseDirection() * height) +
                                        DepthOffset);
                SetJustCreatedItem(true);
                falling = false;
                needFall = true;
                fallingID = 0;
                std::vector<Waypoint> exitLeg = SparePaths::Take();
                exitLeg.emplace_back(cellPosition, bound);
                StartFallingTo(std::move(exitLeg));
                co_return;
            }
            Square* next = bound->nextSquare.get();
            if (progress >= ClaimAheadAt && next && !next->GetItem() && next->IsFree()) {
                SetJustCreatedItem(false);
                next->SetItem(this);
                square = next;
                if (bound->GetItem() == this) bound->SetItem(nullptr);
                waypoints.emplace_back(next->transform().position(), next);
                destPos = waypoints[i].destPosition + DepthOffset;
                distance = PlaneDistance(startPos, destPos);
            }
        }
    }

    // Landing.
    const SettleCount settling;
    SetJustCreatedItem(false);
    if (Square* previous = previousSquare.get(); previous && previous->GetItem() == this)
        previous->SetItem(nullptr);
    destPos = waypoints.back().destPosition + DepthOffset;
    if (anim) anim->SetTrigger("stop");
    if (distance > AudibleDrop && animate && GUI::SoundBase::Instance)
        GUI::SoundBase::Instance->PlayOneShot("drop", Platform::Random::Range(0, DropClips));
    fallingID = 0;
    if (FallingLog()) {
        const Vector3 at = transform().position();
        Debug::Log(name() + " stop fall " + CellName(square.get()) + " pos " + std::to_string(at.x) + ", " +
                   std::to_string(at.y));
    }
    StopFallFinished();
    // A piece whose cell went to another piece is on its way out: it settles nowhere.
    if (!gameObject()->activeInHierarchy() || !square || square->GetItem() != this) co_return;
    if (falling) co_await Platform::WaitWhile([this] { return falling; });
    co_await Platform::WaitForSeconds(LevelManager::THIS ? LevelManager::THIS->waitAfterFall : 0);

    // Settling.
    CheckSquareBelow();
    if (callback) callback();
    transform().SetPosition(destPos);
    // A fall started by the check above carries the piece on and does its own landing.
    if (needFall || falling) co_return;
    ResetAnimTransform();
    co_await Platform::WaitForSeconds(SettleSeconds);
    Square* cell = square.get();
    if (!cell || needFall || falling || destroying) co_return;
    const int ownColor = color();
    for (Square* neighbour : cell->NeighborsCross()) {
        const Item* other = neighbour ? neighbour->GetItem() : nullptr;
        if (other && other != this && other->falling && other->color() == ownColor) {
            OnStopFall();
            co_return;
        }
    }
    Combines combines = SpareCombines::Take();
    const SpareCombines::GiveBackAtEnd giveCombinesBack(combines);
    GetMatchesAround(combines);
    const Platform::Ref<Item> self(this);
    for (const auto& combine : combines)
        if (combine && std::find(combine->items.begin(), combine->items.end(), self) != combine->items.end())
            SetNextType(combine->nextType);
    const bool jelly = cell->type == Blocks::SquareTypes::JellyBlock;
    std::vector<Square*> matchedCells;
    for (const auto& combine : combines) {
        if (!combine) continue;
        for (const auto& ref : combine->items) {
            Item* piece = ref.get();
            if (!piece) continue;
            if (jelly && piece->square) matchedCells.push_back(piece->square.get());
            piece->DestroyItem(false, true, nullptr, false);
        }
    }
    if (!matchedCells.empty() && Level::LevelData::THIS && Level::LevelData::THIS->targetObject)
        Level::LevelData::THIS->targetObject->CheckSquares(matchedCells);
    OnStopFall();
}

void Item::CheckNearEmptySquares() {
    Square* cell = square.get();
    // A piece on its way out must not move its claim: its destruction hits the cell it is bound for.
    if (!cell || destroying || !cell->CanGoOut() || StopFall()) return;
    const Level::FieldBoard* board = cell->field.get();
    Vector2Int first, second;
    if (!board || !DiagonalOffsets(cell->direction, first, second)) return;
    bool found = false;
    for (const Vector2Int offset : {first, second}) {
        const Square* from = square.get();
        if (found || !from) return;
        Square* candidate = board->GetSquare(from->col + offset.x, from->row + offset.y);
        if (!candidate || candidate->GetItem() || candidate->IsItemAbove() || !GetBarrierBefore(candidate))
            continue;
        found = CheckNearSquare(found, candidate);
    }
}

bool Item::GetBarrierBefore(Square* checkingSquare) {
    if (!checkingSquare || checkingSquare->sequenceBeforeThisSquare.empty()) return true;
    for (const auto& upstream : checkingSquare->sequenceBeforeThisSquare) {
        Square* cell = upstream.get();
        if (!cell) continue;
        if (!cell->IsFree()) return true;
        if (cell->isEnterPoint) return false;
        if (!cell->linkedEnterSquare) return true;
    }
    return false;
}

bool Item::CheckNearSquare(bool nearEmptySquareDetected, Square* checkingSquare) {
    if (!checkingSquare || checkingSquare->IsNone() || !checkingSquare->CanGoInto() ||
        checkingSquare->GetItem() || falling)
        return nearEmptySquareDetected;
    if (checkingSquare->GetItemAbove()) return nearEmptySquareDetected;
    Square* old = square.get();
    checkingSquare->SetItem(this);
    previousSquare = old;
    square = checkingSquare;
    needFall = true;
    if (old && old->GetItem() == this) old->SetItem(nullptr);
    StartFallingSides();
    return true;
}

void Item::StartFallingSides() {
    Square* cell = square.get();
    if (falling || !needFall || destroying || fallingID > 0 || !cell || !gameObject()->activeInHierarchy())
        return;
    const Vector3 cellPosition = cell->transform().position();
    const Vector3 here = transform().position();
    std::vector<Waypoint> path = SparePaths::Take();
    path.emplace_back(Vector3(here.x, here.y, cellPosition.z), nullptr);
    path.emplace_back(cellPosition, nullptr);
    if (FallingLog()) Debug::Log(name() + " start side fall, target - " + CellName(cell));
    falling = true;
    StartCoroutine(FallingCor(std::move(path), true, nullptr));
}

bool Item::ShouldSkipItem(Item* hitItem) {
    const Square* own = square.get();
    const Square* other = hitItem ? hitItem->square.get() : nullptr;
    if (!own || !other) return false;
    const Vector2 here = transform().position().xy();
    return Vector2::Distance(other->transform().position().xy(), here) >
               Vector2::Distance(own->transform().position().xy(), here) &&
           SameVector(other->direction, own->direction);
}

void Item::StopFallFinished() {
    falling = false;
    Square* cell = square.get();
    if (!cell || cell->GetItem() != this) DestroyBehaviour();
}

// The ingredient collects its arrivals at the bottom here.
void Item::OnStopFall() {}

void Item::TeleportationEffect(Square* _square) {
    if (_square && _square->teleport) _square->teleport->StartTeleport(this, [] {});
}

}  // namespace Brisvale::Scripts::Items
