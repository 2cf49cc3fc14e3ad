// A target kind: one entry of the target catalogue.
#include "targets/target_container.h"

#include "localization/localization_manager.h"

namespace Brisvale::Scripts::TargetScripts::TargetSystem {

using Localization::LocalizationManager;

std::string TargetContainer::GetDescription() const {
    return LocalizationManager::GetText(localization.description.index, localization.description.text);
}

std::string TargetContainer::GetFailedDescription() const {
    return LocalizationManager::GetText(localization.failed.index, localization.failed.text);
}

}  // namespace Brisvale::Scripts::TargetScripts::TargetSystem
