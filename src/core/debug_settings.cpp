// The debug settings record.
#include "core/debug_settings.h"

#include "system/record_object.h"

namespace Brisvale::Scripts::Core {

using System::RecordObject;

// Starts from the defaults in the struct and lets the callback replace them with stored values.
// Each read falls back to the member's current value, so a key that yields nothing changes
// nothing. If the callback does not run, the defaults are returned whole.
DebugSettings DebugSettings::Load() {
    DebugSettings settings;
    RecordObject::ReadResource(ResourcePath, SupportedVersion, [&](RecordObject& root) {
        // Only the first entry names std::pair; the list's type is deduced from it and the braced
        // entries follow. Each pointer leads to a member of the local `settings`.
        for (auto [key, flag] : {std::pair{"BonusCombinesShowLog", &settings.BonusCombinesShowLog},
                                 {"DestroyLog", &settings.DestroyLog},
                                 {"FallingLog", &settings.FallingLog},
                                 {"StackTrace", &settings.StackTrace},
                                 {"ShowLogImmediately", &settings.ShowLogImmediately},
                                 {"AI", &settings.AI},
                                 {"enableHotkeys", &settings.enableHotkeys}})
            *flag = root.Bool(key).value_or(*flag);
        settings.testLevel =
            root.Int("testLevel", System::Need::Optional, {0, 100000}).value_or(settings.testLevel);
        settings.TimeScaleUI = root.Float("TimeScaleUI").value_or(settings.TimeScaleUI);
        settings.TimeScaleItems = root.Float("TimeScaleItems").value_or(settings.TimeScaleItems);
        // Without a stored value the key names stay empty and TestLanguage stays "English".
        for (auto [key, text] : {std::pair{"Win", &settings.Win},
                                 {"Lose", &settings.Lose},
                                 {"Restart", &settings.Restart},
                                 {"SubSwitch", &settings.SubSwitch},
                                 {"Back", &settings.Back},
                                 {"Regen", &settings.Regen},
                                 {"TestLanguage", &settings.TestLanguage}})
            *text = root.String(key).value_or(*text);
    });
    return settings;
}

}  // namespace Brisvale::Scripts::Core
