// A localised text of a target kind: the English default and its text id.
#pragma once

#include <string>

namespace Brisvale::Scripts::TargetScripts::TargetSystem {

struct LocalizationIndex {
    std::string text;
    int index = 0;
};

}  // namespace Brisvale::Scripts::TargetScripts::TargetSystem
