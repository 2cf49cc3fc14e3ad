// Localized texts by numeric id, with the caller's English default as the fallback.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "core/core_types.h"
#include "platform/component.h"
#include "platform/ref.h"

namespace Brisvale::Scripts::Localization {

// The table is loaded once, when the first instance is created, and lives until the program ends.
class LocalizationManager : public Platform::Component {
public:
    static inline Platform::Ref<LocalizationManager> THIS;

    // The text for `instanceId` in the loaded language; `defaultText` when the table holds no non-empty
    // text for it.
    static std::string GetText(int instanceId, std::string_view defaultText);
    // Clears the table and loads "Localization/<language>"; a language without a file loads English.
    static void LoadLanguage(std::string_view language);
    // The language chosen for this run (CrosssceneData::selectedLanguage, e.g. from --language), else the
    // language of the user's locale.
    static std::string GetSystemLanguage(const Core::DebugSettings& debugSettings);
    // The language whose table is loaded; empty before any load.
    static const std::string& LoadedLanguage();

    // One language file: a line "id: text" per text; lines without ':' are skipped, text after a second
    // ':' is dropped, a repeated id keeps its first text.
    static std::map<int, std::string> Parse(std::string_view text);

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Brisvale::Scripts::Localization
