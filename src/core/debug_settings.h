// The debug settings record ("Scriptable/DebugSettings"): log switches, automatic play, time scales,
// hot keys and a test language.
#pragma once

#include <string>
#include <string_view>

namespace Brisvale::Scripts::Core {

struct DebugSettings {
    static constexpr std::string_view ResourcePath = "Scriptable/DebugSettings";
    static constexpr int SupportedVersion = 1;

    bool BonusCombinesShowLog = false;
    bool DestroyLog = false;
    bool FallingLog = false;
    bool StackTrace = false;
    bool ShowLogImmediately = false;
    bool AI = false;  // automatic play test
    int testLevel = 0;
    float TimeScaleUI = 1;
    float TimeScaleItems = 1;
    bool enableHotkeys = false;
    // Key names, as the input layer names its keys.
    std::string Win;
    std::string Lose;
    std::string Restart;
    std::string SubSwitch;
    std::string Back;
    std::string Regen;
    std::string TestLanguage = "English";

    // The stored record; faults are logged and the members at fault keep their defaults.
    static DebugSettings Load();
};

}  // namespace Brisvale::Scripts::Core
