// Whether a dynamic type is one given type, remembered per dynamic type: component lookups ask it first.
#include "platform/type_match_table.h"

namespace Brisvale::Platform {

void TypeMatchTable::Remember(const std::type_info& type, bool matches) {
    const uintptr_t key = Key(type);
    const uintptr_t entry = key | (matches ? MatchBit : 0);
    for (std::size_t probe = 0, at = Home(key); probe < MaxProbes; ++probe, at = (at + 1) % Slots) {
        uintptr_t seen = 0;
        if (slots[at].compare_exchange_strong(seen, entry, std::memory_order_relaxed)) return;
        // Another thread told the table first; its answer is the same.
        if ((seen & ~MatchBit) == key) return;
    }
}

}  // namespace Brisvale::Platform
