// The components one per-frame hook is dispatched to, in creation order, safe to change while it runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/platform_types.h"

namespace Brisvale::Platform {

// Holds only components that may take the hook now (started, enabled, active in the hierarchy); the pass
// still checks each one as it reaches it. A component that joins during a pass behind the one running is
// reached in that same pass, one that joins before it is not, exactly as a walk over every component
// would do.
class HookList {
public:
    void Insert(Component* component);
    void Remove(Component* component);
    void Clear() { members.clear(); }
    size_t size() const { return members.size(); }

    // Calls `visit` on each member in creation order; `visit` may change the list.
    template <class Visit>
    void ForEach(Visit&& visit);

private:
    // The index of the first member created after `sequence`.
    size_t IndexAfter(uint64_t sequence) const;
    static uint64_t SequenceOf(const Component* component);

    std::vector<Component*> members;
    // Bumped by every change, so a pass knows when to find its place again.
    uint64_t version = 0;
};

template <class Visit>
void HookList::ForEach(Visit&& visit) {
    for (size_t i = 0; i < members.size();) {
        Component* component = members[i];
        const uint64_t seen = version;
        visit(*component);
        i = seen == version ? i + 1 : IndexAfter(SequenceOf(component));
    }
}

}  // namespace Brisvale::Platform
