// The gems given on every won level, from the stored record "Scriptable/WinReward".
#pragma once

#include <string_view>

namespace Brisvale::Scripts::Core {

class WinReward {
public:
    static constexpr std::string_view ResourcePath = "Scriptable/WinReward";
    static constexpr int SupportedVersion = 1;

    // The stored amount; 0 (logged) when the record is missing or at fault.
    static int LoadAmount();
};

}  // namespace Brisvale::Scripts::Core
