// The components one per-frame hook is dispatched to, in creation order, safe to change while it runs.
#include "platform/hook_list.h"

#include <algorithm>

#include "platform/component.h"

namespace Brisvale::Platform {

// Keeps members sorted by creation sequence, so Insert, Remove and a pass resuming after a change
// all find their place by the same binary search.
uint64_t HookList::SequenceOf(const Component* component) {
    return component->creationSequence;
}

size_t HookList::IndexAfter(uint64_t sequence) const {
    const auto at =
        std::upper_bound(members.begin(), members.end(), sequence,
                         [](uint64_t value, const Component* member) { return value < SequenceOf(member); });
    return size_t(at - members.begin());
}

void HookList::Insert(Component* component) {
    // Searching after sequence - 1 lands on the first member not older than this one: among 3, 5,
    // 8, component 5 gives index 1.
    const auto at = members.begin() + std::ptrdiff_t(IndexAfter(SequenceOf(component) - 1));
    if (at != members.end() && *at == component) return;
    members.insert(at, component);
    ++version;
}

void HookList::Remove(Component* component) {
    // Reads the component's sequence, so the component must still be alive here.
    const auto at = members.begin() + std::ptrdiff_t(IndexAfter(SequenceOf(component) - 1));
    if (at == members.end() || *at != component) return;
    members.erase(at);
    ++version;
}

}  // namespace Brisvale::Platform
