// An authored sub-target of a level, shared by the level record and its target logic object.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "targets/collecting_types.h"
#include "targets/target_container.h"

namespace Brisvale::Scripts::TargetScripts::TargetSystem {

class SubTargetContainer {
public:
    SubTargetContainer(std::string targetTemplate, int count, std::string extraObject);

    std::string targetTemplate;  // template name
    int count = 0;
    int Savecount = 0;
    int preCount = 0;
    std::string extraObject;                // image name
    std::vector<std::string> extraObjects;  // image names
    int color = 0;
    std::string TargetGui;  // name of the display element
    std::shared_ptr<const TargetContainer> targetLevel;
    CollectingTypes collectingAction = CollectingTypes::Destroy;

    // Adds `i`, never going below 0.
    void changeCount(int i);
    int GetCount() const { return count; }
    // Only the template, the count and the extra image carry over.
    std::shared_ptr<SubTargetContainer> DeepCopy() const;
};

}  // namespace Brisvale::Scripts::TargetScripts::TargetSystem
