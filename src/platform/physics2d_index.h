// A grid over the world that narrows a physics query down to the colliders near it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/platform_types.h"
#include "platform/vector.h"

namespace Brisvale::Platform {

// Colliders are placed by their world bounds in square cells. A collider whose transform moved is
// marked stale and placed again at the next query, so a query costs what is near it plus what moved.
// Candidates come in creation order, so the exact tests run in the order a walk over every collider
// would take.
class Physics2DIndex {
public:
    // What the index keeps on each collider.
    struct Slot {
        bool indexed = false;
        bool stale = false;
        bool wide = false;  // too big for cells: a candidate of every query
        int minX = 0, minY = 0, maxX = -1, maxY = -1;
        uint32_t stamp = 0;
    };

    void Add(Collider2D* collider);
    void Remove(Collider2D* collider);
    void MarkStale(Collider2D* collider);

    // The colliders whose bounds may touch the box, in creation order; false when the box is too big
    // for the cells to help (the caller then tests everything).
    bool Candidates(Vector2 min, Vector2 max, std::vector<Collider2D*>& out);

private:
    static constexpr float CellSize = 1;
    static constexpr int MaxCellsPerCollider = 16;
    static constexpr int MaxQueryCells = 36;
    static constexpr size_t BucketCount = 1024;

    static int CellOf(float coordinate);
    static size_t BucketOf(int x, int y);
    // The cells the collider's bounds cover, into `range`; false when they are not finite or too many.
    static bool CellRange(const Collider2D& collider, Slot& range);
    void Place(Collider2D* collider);
    void Unplace(Collider2D* collider);
    void RefreshStale();

    std::array<std::vector<Collider2D*>, BucketCount> buckets;
    std::vector<Collider2D*> wideColliders;
    std::vector<Collider2D*> staleColliders;
    uint32_t queryStamp = 0;
};

}  // namespace Brisvale::Platform
