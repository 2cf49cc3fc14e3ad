// Services of the application around the game: version, addresses, quitting, language, platform, sleep.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime_platform.h"

namespace Brisvale::Platform {

class Application {
public:
    // Values of sleepTimeout besides a number of seconds.
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;

    static std::string_view version();

    // Logs "OpenURL: <url>" and hands the address to the opener the driver set; without one the
    // address is only logged (headless runs, tests).
    static void OpenURL(std::string_view url);
    using UrlOpener = std::function<void(const std::string& url)>;
    static void SetOpenUrlHandler(UrlOpener opener);
    // The argument list that opens `url` with xdg-open, the address as one element of its own. Empty
    // (with a logged error) for an address that is not http, https, mailto or market, or that holds
    // control characters or spaces: addresses come from configuration and backend replies.
    static std::vector<std::string> OpenUrlCommand(std::string_view url);
    // The desktop's opener: starts the command of OpenUrlCommand directly (never through a shell) and
    // does not wait for it. False when the address is refused or xdg-open cannot be started.
    static bool LaunchUrlOpener(const std::string& url);

    // Asks the driver to end the program after the current frame.
    static void Quit();
    static bool quitRequested();
    static void ClearQuitRequest();

    // The English name of the language of the user's locale (LC_ALL, else LC_MESSAGES, else LANG),
    // as the localization resources are named: "Korean", "English", ...; "English" when unknown.
    static std::string_view systemLanguage();
    static std::string_view LanguageOfLocale(std::string_view locale);

    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform platform);

    // Seconds without input before the screen may sleep, or NeverSleep / SystemSetting; only kept.
    static int sleepTimeout();
    static void SetSleepTimeout(int seconds);

    // The folder of the player's saved data (the preference store's folder), set by the driver.
    static const std::filesystem::path& persistentDataPath();
    static void SetPersistentDataPath(const std::filesystem::path& folder);
};

}  // namespace Brisvale::Platform
