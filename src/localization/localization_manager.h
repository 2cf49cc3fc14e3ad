// Localized texts by numeric id, with the caller's English default as the fallback.
#pragma once

#include <string>
#include <string_view>

namespace Brisvale::Scripts::Localization {

class LocalizationManager {
public:
    // The text for `instanceId` in the player's language; `defaultText` while no language table is loaded.
    static std::string GetText(int instanceId, std::string_view defaultText);
};

}  // namespace Brisvale::Scripts::Localization
