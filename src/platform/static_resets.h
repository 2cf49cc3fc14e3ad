// The one reset of the game's mutable statics, so no state of one game leaks into the next.
#pragma once

#include <string_view>

namespace Brisvale::Platform {

// A class with mutable statics (an instance handle, a counter, an event of the game) registers, in its
// own .cpp, how to put them back to their first values:
//
//     [[maybe_unused]] const bool statesRegistered = StaticResets::Add("LevelManager", [] { ... });
//
// ResetAll runs when the last engine is torn down and at the start of every test fixture. Main thread.
class StaticResets {
public:
    using Reset = void (*)();

    // Always true, for initialising a namespace-scope constant. A name added again replaces its reset.
    static bool Add(std::string_view owner, Reset reset);
    // Every registered reset, in the order they were added.
    static void ResetAll();
    static bool Has(std::string_view owner);
};

}  // namespace Brisvale::Platform
