// Localized texts by numeric id, with the caller's English default as the fallback.
#include "localization/localization_manager.h"

#include <charconv>

#include "core/crossscene_data.h"
#include "core/debug_settings.h"
#include "platform/application.h"
#include "platform/debug_log.h"
#include "platform/game_object.h"
#include "platform/resources.h"
#include "platform/static_resets.h"
#include "platform/text.h"

namespace Brisvale::Scripts::Localization {

namespace {

// Keeps one table of texts for the whole program, keyed by number and filled from one text
// resource per language. The first instance to awake chooses a language and loads the table, and a
// further instance destroys itself. A load empties the table, tries the asked language and then
// English, checks the bytes and only then parses them line by line. Lookups need no instance, so
// before a load, or after a failed one, callers simply get their own default text back.
constexpr std::string_view Folder = "Localization/";
constexpr std::string_view FallbackLanguage = "English";

std::map<int, std::string> _dic;
// Set by a load even when the file is missing or rejected, so Awake does not repeat a load that
// failed.
std::string loadedLanguage;

std::string_view Trim(std::string_view text) {
    // '\r' is in the set because Parse splits at '\n' only: a file with CRLF line ends leaves a
    // '\r' at the end of each line.
    constexpr std::string_view blanks = " \t\r\v\f";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// A language file is UTF-8 text: no NUL byte, and every multi-byte sequence well formed.
bool IsText(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead == 0) return false;
        // The top bits of the lead byte give the sequence length: 0xC3 >> 5 is 6, so two bytes. A
        // continuation byte in lead position, such as 0x80, matches no case and gives 0.
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        // Tested before the inner loop, which would otherwise read past the end when the text
        // stops in the middle of a sequence.
        if (length == 0 || i + length > bytes.size()) return false;
        for (int k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
        i += static_cast<size_t>(length);
    }
    return true;
}

}  // namespace

std::map<int, std::string> LocalizationManager::Parse(std::string_view text) {
    std::map<int, std::string> texts;
    size_t start = 0;
    // With `<=` a text that ends in '\n' yields one more, empty line, which is skipped; `start`
    // then passes the size and the loop ends.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        const size_t colon = line.find(':');
        if (line.empty() || colon == std::string_view::npos) continue;
        const std::string_view idField = Trim(line.substr(0, colon));
        int id = 0;
        // The whole field must be a number: "12a" stops at 'a' and the line is skipped, as are an
        // empty id and one too large for an int.
        const auto [rest, error] = std::from_chars(idField.data(), idField.data() + idField.size(), id);
        if (error != std::errc() || rest != idField.data() + idField.size()) continue;
        std::string_view value = line.substr(colon + 1);
        // "7: Play : note" gives id 7 and the text "Play"; without a second ':' the search returns
        // npos and substr keeps everything.
        value = Trim(value.substr(0, value.find(':')));
        // An empty text is stored too, so it holds its id against later lines, and GetText then
        // answers with the default.
        texts.emplace(id, std::string(value));
    }
    return texts;
}

std::string LocalizationManager::GetText(int instanceId, std::string_view defaultText) {
    const auto found = _dic.find(instanceId);
    if (found == _dic.end() || found->second.empty()) return std::string(defaultText);
    return found->second;
}

void LocalizationManager::LoadLanguage(std::string_view language) {
    _dic.clear();
    std::string chosen(language);
    auto text = Platform::Resources::LoadText(std::string(Folder) + chosen);
    if (!text && chosen != FallbackLanguage) {
        Platform::Debug::Log("Localization: no texts for " + chosen + "; English is used");
        chosen = FallbackLanguage;
        text = Platform::Resources::LoadText(std::string(Folder) + chosen);
    }
    loadedLanguage = chosen;
    Platform::Text::SetLanguage(chosen);
    if (!text) {
        Platform::Debug::LogError("Localization: " + std::string(Folder) + chosen +
                                  " is missing; the built-in English texts are used");
        return;
    }
    if (!IsText(*text)) {
        Platform::Debug::LogError("Localization: " + std::string(Folder) + chosen +
                                  " is not a UTF-8 text file; the built-in English texts are used");
        return;
    }
    _dic = Parse(*text);
}

std::string LocalizationManager::GetSystemLanguage(const Core::DebugSettings&) {
    if (!Core::CrosssceneData::selectedLanguage.empty()) return Core::CrosssceneData::selectedLanguage;
    return std::string(Platform::Application::systemLanguage());
}

const std::string& LocalizationManager::LoadedLanguage() {
    return loadedLanguage;
}

void LocalizationManager::Awake() {
    if (THIS && THIS.get() != this) {
        Platform::Object::Destroy(this);
        return;
    }
    THIS = this;
    // The table outlives the component, so an instance created after the first one is gone keeps
    // the loaded language.
    if (!loadedLanguage.empty()) return;
    LoadLanguage(GetSystemLanguage(Core::DebugSettings::Load()));
}

void LocalizationManager::OnDestroy() {
    // A duplicate that Awake destroyed must not clear the reference to the instance still in use.
    if (THIS.get() == this) THIS = nullptr;
}

namespace {

// Back to the first values when a game ends (see Platform::StaticResets).
[[maybe_unused]] const bool staticsRegistered =
    Platform::StaticResets::Add("LocalizationManager", [] { LocalizationManager::THIS = {}; });

}  // namespace

}  // namespace Brisvale::Scripts::Localization
