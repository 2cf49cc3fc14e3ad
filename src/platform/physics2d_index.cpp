// A grid over the world that narrows a physics query down to the colliders near it.
#include "platform/physics2d_index.h"

#include <algorithm>
#include <cmath>

#include "platform/collider2d.h"
#include "platform/creation_order.h"

namespace Brisvale::Platform {

namespace {
// Bounds grow by this much, so a hit that rounding puts on the very edge is never missed.
constexpr float Margin = 1e-3f;
}  // namespace

// Rounds down rather than towards zero, so -0.5 lies in cell -1 and not in cell 0 together with
// 0.5.
int Physics2DIndex::CellOf(float coordinate) {
    return int(std::floor(coordinate / CellSize));
}

// The coordinates are multiplied as unsigned numbers, where negative cells and overflow wrap in a
// defined way. Cell (1, 0) lands in bucket 93. Distant cells can share a bucket, so readers must
// check a collider's stored range as well.
size_t Physics2DIndex::BucketOf(int x, int y) {
    return (uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u) % BucketCount;
}

void Physics2DIndex::Add(Collider2D* collider) {
    Slot& slot = collider->indexSlot;
    if (slot.indexed) return;
    slot = Slot{};
    // Adding touches no bucket: the fresh slot has maxX below minX, an empty range, and the stale
    // mark leaves the placing to the next refresh.
    slot.indexed = true;
    MarkStale(collider);
}

void Physics2DIndex::Remove(Collider2D* collider) {
    Slot& slot = collider->indexSlot;
    if (!slot.indexed) return;
    // Must come before the slot is reset, because the stored range is the only record of which
    // buckets hold the collider.
    Unplace(collider);
    // Without this, the next refresh would place a removed collider again, or follow a pointer to
    // a freed one.
    if (slot.stale) std::erase(staleColliders, collider);
    slot = Slot{};
}

void Physics2DIndex::MarkStale(Collider2D* collider) {
    Slot& slot = collider->indexSlot;
    if (!slot.indexed || slot.stale) return;
    slot.stale = true;
    staleColliders.push_back(collider);
}

void Physics2DIndex::Unplace(Collider2D* collider) {
    Slot& slot = collider->indexSlot;
    if (slot.wide) std::erase(wideColliders, collider);
    // Uses the stored cells, not the present bounds, as the collider may have moved since it was
    // placed. If two of its cells share a bucket, the first erase removes both entries and the
    // second finds none.
    for (int x = slot.minX; x <= slot.maxX; ++x)
        for (int y = slot.minY; y <= slot.maxY; ++y) std::erase(buckets[BucketOf(x, y)], collider);
    slot.wide = false;
    // Leaves an empty range, so unplacing again does nothing.
    slot.maxX = slot.minX - 1;
}

bool Physics2DIndex::CellRange(const Collider2D& collider, Slot& range) {
    Vector2 min, max;
    collider.WorldBounds(min, max);
    if (!std::isfinite(min.x) || !std::isfinite(min.y) || !std::isfinite(max.x) || !std::isfinite(max.y))
        return false;
    // The margin can add a cell: a right edge at 0.9995 reaches 1.0005 and so covers cell 1 too.
    range.minX = CellOf(min.x - Margin);
    range.minY = CellOf(min.y - Margin);
    range.maxX = CellOf(max.x + Margin);
    range.maxY = CellOf(max.y + Margin);
    // Four by four cells still fit the limit of 16; five by four make 20, and the collider is
    // treated as wide.
    return int64_t(range.maxX - range.minX + 1) * (range.maxY - range.minY + 1) <= MaxCellsPerCollider;
}

void Physics2DIndex::Place(Collider2D* collider) {
    Slot& slot = collider->indexSlot;
    if (!CellRange(*collider, slot)) {
        // CellRange may have filled the range before refusing it. It is emptied because a wide
        // collider sits in no bucket.
        slot.maxX = slot.minX - 1;
        slot.wide = true;
        wideColliders.push_back(collider);
        return;
    }
    for (int x = slot.minX; x <= slot.maxX; ++x)
        for (int y = slot.minY; y <= slot.maxY; ++y) buckets[BucketOf(x, y)].push_back(collider);
}

void Physics2DIndex::RefreshStale() {
    for (Collider2D* collider : staleColliders) {
        Slot& slot = collider->indexSlot;
        slot.stale = false;
        // A collider that moved within its cells keeps its buckets (queries sort what they find).
        Slot moved = slot;
        // The shortcut needs a collider that is in buckets now: wide ones and newly added ones,
        // whose range is empty, go on to be placed.
        if (!slot.wide && slot.maxX >= slot.minX && CellRange(*collider, moved) && moved.minX == slot.minX &&
            moved.minY == slot.minY && moved.maxX == slot.maxX && moved.maxY == slot.maxY)
            continue;
        Unplace(collider);
        Place(collider);
    }
    staleColliders.clear();
}

bool Physics2DIndex::Candidates(Vector2 min, Vector2 max, std::vector<Collider2D*>& out) {
    out.clear();
    if (!(std::isfinite(min.x) && std::isfinite(min.y) && std::isfinite(max.x) && std::isfinite(max.y)))
        return false;
    const int minX = CellOf(min.x), minY = CellOf(min.y), maxX = CellOf(max.x), maxY = CellOf(max.y);
    // Six by six cells are accepted, seven by six are not. Refusing before the refresh leaves
    // moved colliders stale until a query that uses the grid.
    if (int64_t(maxX - minX + 1) * (maxY - minY + 1) > MaxQueryCells) return false;
    RefreshStale();
    // A new stamp for each query lets `take` add a collider once, however many of the visited
    // cells or buckets list it, with no set to clear.
    ++queryStamp;
    const auto take = [&](Collider2D* collider) {
        if (collider->indexSlot.stamp == queryStamp) return;
        collider->indexSlot.stamp = queryStamp;
        out.push_back(collider);
    };
    for (Collider2D* collider : wideColliders) take(collider);
    for (int x = minX; x <= maxX; ++x)
        for (int y = minY; y <= maxY; ++y)
            for (Collider2D* collider : buckets[BucketOf(x, y)]) {
                // A bucket is shared by every cell that hashes to it.
                const Slot& slot = collider->indexSlot;
                if (x >= slot.minX && x <= slot.maxX && y >= slot.minY && y <= slot.maxY) take(collider);
            }
    // A look-ahead ray finds a handful: an insertion sort is far cheaper than a general one for those.
    for (size_t i = 1; i < out.size(); ++i) {
        Collider2D* collider = out[i];
        size_t at = i;
        // Restores creation order, which the walk over cells and the wide colliders put first have
        // mixed up.
        for (; at > 0 && CreationOrder::Before(collider, out[at - 1]); --at) out[at] = out[at - 1];
        out[at] = collider;
    }
    return true;
}

}  // namespace Brisvale::Platform
