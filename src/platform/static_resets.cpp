// The one reset of the game's mutable statics, so no state of one game leaks into the next.
#include "platform/static_resets.h"

#include <string>
#include <utility>
#include <vector>

namespace Brisvale::Platform {

namespace {

struct Registered {
    std::string owner;
    StaticResets::Reset reset;
};

// Built on first use: registrations run while static objects are built, in no fixed order.
std::vector<Registered>& Registry() {
    static std::vector<Registered> registry;
    return registry;
}

}  // namespace

bool StaticResets::Add(std::string_view owner, Reset reset) {
    for (Registered& entry : Registry())
        if (entry.owner == owner) {
            entry.reset = reset;
            return true;
        }
    Registry().push_back({std::string(owner), reset});
    return true;
}

void StaticResets::ResetAll() {
    for (const Registered& entry : Registry())
        if (entry.reset) entry.reset();
}

bool StaticResets::Has(std::string_view owner) {
    for (const Registered& entry : Registry())
        if (entry.owner == owner) return true;
    return false;
}

}  // namespace Brisvale::Platform
