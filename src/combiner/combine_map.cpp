// The run each piece belongs to during one scan; reused between scans without allocating.
#include "combiner/combine_map.h"

#include <algorithm>
#include <bit>

#include "combiner/combine.h"

namespace Brisvale::Scripts::System::Combiner {

namespace {

// Room for a full 9 x 9 field before the first growth.
constexpr std::size_t InitialSlots = 256;

}  // namespace

std::size_t CombineMap::SlotOf(const Items::Item* item) const {
    // Fibonacci hashing of the address; the low bits are alignment and carry nothing.
    const auto key = reinterpret_cast<std::uintptr_t>(item) >> 4;
    const auto mixed = static_cast<std::uint64_t>(key) * 0x9E3779B97F4A7C15ull;
    const int bits = std::countr_zero(slots.size());
    std::size_t slot = static_cast<std::size_t>(mixed >> (64 - bits));
    const std::size_t mask = slots.size() - 1;
    while (slots[slot] != 0 && entries[slots[slot] - 1].first != item) slot = (slot + 1) & mask;
    return slot;
}

const std::shared_ptr<Combine>* CombineMap::Find(const Items::Item* item) const {
    if (slots.empty()) return nullptr;
    const std::uint32_t entry = slots[SlotOf(item)];
    return entry ? &entries[entry - 1].second : nullptr;
}

void CombineMap::Set(const Items::Item* item, std::shared_ptr<Combine> combine) {
    if ((entries.size() + 1) * 2 > slots.size()) Grow();
    std::uint32_t& slot = slots[SlotOf(item)];
    if (slot) {
        entries[slot - 1].second = std::move(combine);
        return;
    }
    entries.emplace_back(item, std::move(combine));
    slot = static_cast<std::uint32_t>(entries.size());
}

void CombineMap::Clear() {
    entries.clear();
    std::fill(slots.begin(), slots.end(), 0u);
}

void CombineMap::Grow() {
    slots.assign(std::max(InitialSlots, slots.size() * 2), 0u);
    for (std::size_t i = 0; i < entries.size(); ++i)
        slots[SlotOf(entries[i].first)] = static_cast<std::uint32_t>(i + 1);
}

}  // namespace Brisvale::Scripts::System::Combiner
