// Localized texts by numeric id; no language table is loaded yet, so every lookup yields its default.
#include "localization/localization_manager.h"

namespace Brisvale::Scripts::Localization {

std::string LocalizationManager::GetText(int, std::string_view defaultText) {
    return std::string(defaultText);
}

}  // namespace Brisvale::Scripts::Localization
