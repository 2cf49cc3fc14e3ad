// Application services: the version, opening addresses without a shell, quit requests, the locale's language.
#include "platform/application.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

#include "platform/debug_log.h"
#include "platform/static_resets.h"

// Process-wide settings and flags live in one Services object, which the static methods read and
// write through State() without a lock. OpenURL passes an address to the installed handler.
// LaunchUrlOpener fits that handler's signature: it lets OpenUrlCommand check the address and
// build the argument list, then spawns that command with this process's environment. The language
// lookup keeps no state: systemLanguage picks a locale string from the environment and
// LanguageOfLocale maps it to a name.
extern char** environ;

namespace Brisvale::Platform {

namespace {

struct Services {
    Application::UrlOpener opener;
    bool quitRequested = false;
    RuntimePlatform platform = RuntimePlatform::Headless;
    int sleepTimeout = Application::SystemSetting;
    std::filesystem::path persistentDataPath;
};

// Built on the first call, so code that runs while static objects are constructed can already use
// it.
Services& State() {
    static Services services;
    return services;
}

// The game sets the sleep time-out while it plays; what the driver sets (platform, data folder) stays.
[[maybe_unused]] const bool sleepTimeoutRegistered =
    StaticResets::Add("Application", [] { State().sleepTimeout = Application::SystemSetting; });

struct LanguageCode {
    std::string_view code;  // ISO 639-1, or an older code some systems still use
    std::string_view name;
};

// Codes are lower case because LanguageOfLocale lowers its input before comparing. Several codes
// may share one name, but each code occurs once, so the order does not matter. Chinese is absent
// since its name depends on more than the code.
constexpr LanguageCode kLanguages[] = {
    {"af", "Afrikaans"},     {"ar", "Arabic"},        {"be", "Belarusian"},    {"bg", "Bulgarian"},
    {"bs", "SerboCroatian"}, {"ca", "Catalan"},       {"cs", "Czech"},         {"da", "Danish"},
    {"de", "German"},        {"el", "Greek"},         {"en", "English"},       {"es", "Spanish"},
    {"et", "Estonian"},      {"eu", "Basque"},        {"fi", "Finnish"},       {"fo", "Faroese"},
    {"fr", "French"},        {"he", "Hebrew"},        {"hr", "SerboCroatian"}, {"hu", "Hungarian"},
    {"id", "Indonesian"},    {"in", "Indonesian"},    {"is", "Icelandic"},     {"it", "Italian"},
    {"iw", "Hebrew"},        {"ja", "Japanese"},      {"ko", "Korean"},        {"lt", "Lithuanian"},
    {"lv", "Latvian"},       {"nb", "Norwegian"},     {"nl", "Dutch"},         {"nn", "Norwegian"},
    {"no", "Norwegian"},     {"pl", "Polish"},        {"pt", "Portuguese"},    {"ro", "Romanian"},
    {"ru", "Russian"},       {"sh", "SerboCroatian"}, {"sk", "Slovak"},        {"sl", "Slovenian"},
    {"sr", "SerboCroatian"}, {"sv", "Swedish"},       {"th", "Thai"},          {"tr", "Turkish"},
    {"uk", "Ukrainian"},     {"vi", "Vietnamese"},
};

constexpr std::string_view kDefaultLanguage = "English";

// Expects a locale of at least two characters, or substr throws; the caller has already matched
// "zh".
bool IsTraditionalChinese(std::string_view locale) {
    // zh_TW, zh_HK, zh_MO, or a script modifier such as zh_SG@Hant / zh-Hant.
    std::string_view rest = locale.substr(2);
    return rest.starts_with("_TW") || rest.starts_with("_HK") || rest.starts_with("_MO") ||
           rest.starts_with("-TW") || rest.starts_with("-HK") || rest.starts_with("-MO") ||
           rest.find("Hant") != std::string_view::npos;
}

constexpr std::string_view kSchemes[] = {"http://", "https://", "mailto:", "market://"};

// Only `text` is lowered, so `prefix` must be given in lower case.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    // The size test has to come first: std::equal reads as many characters of `text` as `prefix`
    // has.
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char expected, char c) {
               return std::tolower(static_cast<unsigned char>(c)) == expected;
           });
}

}  // namespace

std::string_view Application::version() {
    return BRISVALE_VERSION;
}

void Application::OpenURL(std::string_view url) {
    Debug::Log("OpenURL: " + std::string(url));
    if (State().opener) State().opener(std::string(url));
}

void Application::SetOpenUrlHandler(UrlOpener opener) {
    // An empty function removes the handler, and OpenURL then only logs.
    State().opener = std::move(opener);
}

std::vector<std::string> Application::OpenUrlCommand(std::string_view url) {
    // A match also means the address begins with a letter, so xdg-open cannot take it for an
    // option.
    bool knownScheme = std::any_of(std::begin(kSchemes), std::end(kSchemes), [&](std::string_view scheme) {
        return StartsWithIgnoringCase(url, scheme);
    });
    // Control characters and spaces have no place in an address; a raw one means a forged or broken one.
    bool plain = std::none_of(url.begin(), url.end(),
                              [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; });
    if (!knownScheme || !plain) {
        Debug::LogError("OpenURL: refused the address \"" + std::string(url) + "\"");
        return {};
    }
    // The program name comes first, as argv expects.
    return {"xdg-open", std::string(url)};
}

bool Application::LaunchUrlOpener(const std::string& url) {
    std::vector<std::string> command = OpenUrlCommand(url);
    if (command.empty()) return false;
    // These pointers lead into the strings of `command`, which must stay unchanged and alive until
    // the spawn returns.
    std::vector<char*> arguments;
    for (std::string& argument : command) arguments.push_back(argument.data());
    // The argument array has to end with a null pointer.
    arguments.push_back(nullptr);
    pid_t child = 0;
    // posix_spawnp returns the error number itself rather than setting errno, hence
    // strerror(failure) below.
    int failure = posix_spawnp(&child, arguments[0], nullptr, nullptr, arguments.data(), environ);
    if (failure != 0) {
        Debug::LogWarning("OpenURL: cannot start " + command[0] + ": " + std::strerror(failure));
        return false;
    }
    // A browser may keep xdg-open running for long; its exit status is collected off the main thread.
    std::thread([child] {
        int status = 0;
        // A signal can interrupt the wait, so EINTR tries again. Without a completed wait the
        // ended child would stay behind as a zombie.
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

void Application::Quit() {
    // The flag stays set until ClearQuitRequest; reading it does not reset it.
    State().quitRequested = true;
}
bool Application::quitRequested() {
    return State().quitRequested;
}
void Application::ClearQuitRequest() {
    State().quitRequested = false;
}

std::string_view Application::LanguageOfLocale(std::string_view locale) {
    // Cuts off territory, encoding and modifier: "pt_BR.UTF-8" gives "pt". Without a separator,
    // `end` is npos and the whole string is the code.
    std::size_t end = locale.find_first_of("_.@-");
    std::string code(locale.substr(0, end));
    std::transform(code.begin(), code.end(), code.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The full locale is passed on, since the cut code no longer holds the region or script:
    // "zh_TW.UTF-8" is traditional, "zh_CN.UTF-8" simplified.
    if (code == "zh") return IsTraditionalChinese(locale) ? "ChineseTraditional" : "ChineseSimplified";
    for (const LanguageCode& language : kLanguages)
        if (language.code == code) return language.name;
    return kDefaultLanguage;
}

std::string_view Application::systemLanguage() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* locale = std::getenv(variable);
        // An empty variable counts as unset. The first filled one decides even if its language is
        // unknown: LC_ALL=C gives English although LANG is de_DE.
        if (locale && *locale) return LanguageOfLocale(locale);
    }
    return kDefaultLanguage;
}

RuntimePlatform Application::platform() {
    return State().platform;
}
void Application::SetPlatform(RuntimePlatform platform) {
    State().platform = platform;
}

int Application::sleepTimeout() {
    return State().sleepTimeout;
}
void Application::SetSleepTimeout(int seconds) {
    State().sleepTimeout = seconds;
}

const std::filesystem::path& Application::persistentDataPath() {
    return State().persistentDataPath;
}
void Application::SetPersistentDataPath(const std::filesystem::path& folder) {
    State().persistentDataPath = folder;
}

}  // namespace Brisvale::Platform
