// The run each piece belongs to during one scan; reused between scans without allocating.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "combiner/combiner_types.h"
#include "items/items_types.h"

namespace Brisvale::Scripts::System::Combiner {

// Keys are only valid during the scan that filled the map: Clear() before every scan. An open-addressing
// index over a flat entry list; both keep their storage across Clear().
class CombineMap {
public:
    // Null when the piece has no entry.
    const std::shared_ptr<Combine>* Find(const Items::Item* item) const;
    // Adds or overwrites the piece's entry.
    void Set(const Items::Item* item, std::shared_ptr<Combine> combine);
    void Clear();
    bool empty() const { return entries.empty(); }

private:
    std::size_t SlotOf(const Items::Item* item) const;
    void Grow();

    std::vector<std::pair<const Items::Item*, std::shared_ptr<Combine>>> entries;
    // Entry index + 1 per slot, 0 for a free slot; the size is a power of two, at least twice the
    // number of entries so every probe ends.
    std::vector<std::uint32_t> slots;
};

}  // namespace Brisvale::Scripts::System::Combiner
