// A target kind: one entry of the target catalogue.
#pragma once

#include <string>
#include <vector>

#include "targets/collecting_types.h"
#include "targets/localization_index.h"
#include "targets/set_count.h"

namespace Brisvale::Scripts::TargetScripts::TargetSystem {

class TargetContainer {
public:
    struct Localization {
        LocalizationIndex description;  // shown as the goal
        LocalizationIndex failed;       // shown when the level is lost
    };

    // Also the name of the target logic kind and, for cell kinds, a `SquareTypes` member name.
    std::string name;
    Localization localization;
    CollectingTypes collectAction = CollectingTypes::Destroy;
    SetCount setCount = SetCount::Manually;
    // The target never holds a sub-level back.
    bool CanSwithSublevel = false;
    std::vector<std::string> defaultSprites;  // image names
    std::vector<std::string> templates;       // template names: cells, blocks or pieces

    std::string GetDescription() const;
    std::string GetFailedDescription() const;
    TargetContainer DeepCopy() const { return *this; }
};

}  // namespace Brisvale::Scripts::TargetScripts::TargetSystem
