// Application services: the locale's language, addresses handed on as one argument, quit requests.
#include "platform/application.h"

#include <chrono>
#include <cstdlib>
#include <optional>
#include <sys/stat.h>
#include <thread>

#include <gtest/gtest.h>

#include "platform/debug_log.h"
#include "platform/environment_override.h"
#include "platform/scratch_folder.h"

using namespace Brisvale::Platform;
using Brisvale::Testing::EnvironmentOverride;
using Brisvale::Testing::ScratchFolder;

namespace {

// Pins the application services through static calls on Application, whose state outlives each
// test. For that reason the tests set the opener handler, platform, sleep timeout, data path and
// quit request back before they end. Addresses are checked at three depths: the handler OpenURL
// calls, the argument list OpenUrlCommand builds, and a real process started by LaunchUrlOpener.
TEST(Application, LanguageOfLocale) {
    // The language part is matched whole and without regard to case: "kok_IN" must not pass for
    // "ko". Either "_" or "-" may end it. Only Chinese looks further, where CN and SG give
    // Simplified while TW, HK and Hant give Traditional. Unknown or empty locales fall back to
    // English.
    struct Case {
        const char* locale;
        const char* language;
    } cases[] = {
        {"ko_KR.UTF-8", "Korean"},
        {"ko", "Korean"},
        {"en_US.UTF-8", "English"},
        {"en_GB", "English"},
        {"de_DE@euro", "German"},
        {"fr_CA.UTF-8", "French"},
        {"ja_JP.eucJP", "Japanese"},
        {"pt_BR.UTF-8", "Portuguese"},
        {"es-419", "Spanish"},
        {"nb_NO.UTF-8", "Norwegian"},
        {"sr_RS@latin", "SerboCroatian"},
        {"iw_IL", "Hebrew"},
        {"zh_CN.UTF-8", "ChineseSimplified"},
        {"zh_SG", "ChineseSimplified"},
        {"zh_TW.UTF-8", "ChineseTraditional"},
        {"zh_HK", "ChineseTraditional"},
        {"zh-Hant", "ChineseTraditional"},
        {"KO_KR", "Korean"},
        {"C", "English"},
        {"POSIX", "English"},
        {"C.UTF-8", "English"},
        {"", "English"},
        {"xx_YY", "English"},
        {"kok_IN", "English"},
    };
    for (const Case& c : cases) EXPECT_EQ(Application::LanguageOfLocale(c.locale), c.language) << c.locale;
}

TEST(Application, SystemLanguageTakesLcAllThenLcMessagesThenLang) {
    // All three are overridden before the first check, since a locale set on the machine running
    // the test would otherwise decide the answer.
    EnvironmentOverride all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr), lang("LANG", nullptr);
    EXPECT_EQ(Application::systemLanguage(), "English");
    setenv("LANG", "ko_KR.UTF-8", 1);
    EXPECT_EQ(Application::systemLanguage(), "Korean");
    setenv("LC_MESSAGES", "fr_FR.UTF-8", 1);
    EXPECT_EQ(Application::systemLanguage(), "French");
    // An empty LC_ALL counts as unset, so the search moves on to LC_MESSAGES. Taken as a locale it
    // would give English.
    setenv("LC_ALL", "", 1);
    EXPECT_EQ(Application::systemLanguage(), "French");
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    EXPECT_EQ(Application::systemLanguage(), "German");
}

TEST(Application, OpenUrlLogsAndHandsTheAddressToTheOpener) {
    std::vector<std::string> opened;
    LogCapture log;
    Application::OpenURL("https://example.com/before");
    Application::SetOpenUrlHandler([&](const std::string& url) { opened.push_back(url); });
    Application::OpenURL("market://details?id=com.brisvale.game");
    // The handler holds a reference to the local vector, so it must be gone before this test
    // returns.
    Application::SetOpenUrlHandler(nullptr);
    Application::OpenURL("https://example.com/after");
    // Only the address sent while the handler was set arrives, yet all three are logged.
    EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=com.brisvale.game"});
    EXPECT_TRUE(log.Contains("OpenURL: https://example.com/before"));
    EXPECT_TRUE(log.Contains("OpenURL: market://details?id=com.brisvale.game"));
    EXPECT_TRUE(log.Contains("OpenURL: https://example.com/after"));
}

TEST(Application, TheOpenerCommandCarriesTheAddressAsOneArgument) {
    // Shell characters such as ";", "$(" and quotes are accepted because the address travels as
    // one list element and must come out unchanged.
    const char* accepted[] = {
        "https://example.com/page?a=1&b=2", "http://example.com/x;rm$(id)`id`|cat'\"", "HTTPS://EXAMPLE.COM",
        "mailto:help@example.com",          "market://details?id=com.brisvale.game",
    };
    for (const char* url : accepted)
        EXPECT_EQ(Application::OpenUrlCommand(url), (std::vector<std::string>{"xdg-open", url})) << url;

    // A leading dash could be read by xdg-open as an option. Blanks, control characters, other
    // schemes and a single slash after "https:" are refused too.
    const char* refused[] = {
        "--help",
        "-h https://example.com",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "",
        "https://example.com/a b",
        "https://example.com/\nsecond line",
        "https://example.com/\t",
        "ftp://example.com",
        "https:/example.com",
    };
    for (const char* url : refused) {
        // A fresh capture for each address keeps an earlier error from satisfying the check.
        LogCapture log;
        EXPECT_TRUE(Application::OpenUrlCommand(url).empty()) << url;
        EXPECT_TRUE(log.ContainsError("refused the address")) << url;
    }
}

// A stand-in xdg-open on PATH that records its arguments shows exactly what the opener passes on.
TEST(Application, TheDesktopOpenerStartsXdgOpenWithoutAShell) {
    ScratchFolder folder;
    std::filesystem::path record = folder / "arguments";
    // The record is written under a temporary name and then moved, so the loop waiting for it
    // never finds a half-written file.
    std::filesystem::path script = folder.Write(
        "bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" + record.string() + ".tmp\"\nmv \"" +
                            record.string() + ".tmp\" \"" + record.string() + "\"\n");
    chmod(script.c_str(), 0755);
    const char* oldPath = std::getenv("PATH");
    EnvironmentOverride path("PATH",
                             (script.parent_path().string() + ":" + (oldPath ? oldPath : "")).c_str());

    // A shell would expand ${IFS} to blanks and run touch, while the address itself holds no blank
    // and so passes the check.
    const std::string url = "https://example.com/?q=a;touch${IFS}" + (folder / "pwned").string() + "&x=$(id)";
    ASSERT_TRUE(Application::LaunchUrlOpener(url));
    // Waits for the stand-in to finish; a generous bound, not a timing check.
    for (int i = 0; i < 1000 && !std::filesystem::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The leading 1 is the argument count, followed by the address exactly as given.
    EXPECT_EQ(ScratchFolder::Read(record), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "pwned"));

    LogCapture log;
    EXPECT_FALSE(Application::LaunchUrlOpener("--version"));
    EXPECT_TRUE(log.ContainsError("refused the address \"--version\""));
}

TEST(Application, QuitIsARequestTheDriverReads) {
    Application::ClearQuitRequest();
    EXPECT_FALSE(Application::quitRequested());
    // Quit only raises a flag, so the process goes on and the flag can be read and cleared.
    Application::Quit();
    EXPECT_TRUE(Application::quitRequested());
    Application::ClearQuitRequest();
    EXPECT_FALSE(Application::quitRequested());
}

TEST(Application, DriverSetValuesAreKept) {
    EXPECT_EQ(Application::version(), BRISVALE_VERSION);
    RuntimePlatform before = Application::platform();
    Application::SetPlatform(RuntimePlatform::Desktop);
    EXPECT_EQ(Application::platform(), RuntimePlatform::Desktop);
    Application::SetPlatform(before);
    EXPECT_EQ(Application::sleepTimeout(), Application::SystemSetting);
    Application::SetSleepTimeout(Application::NeverSleep);
    EXPECT_EQ(Application::sleepTimeout(), Application::NeverSleep);
    Application::SetSleepTimeout(Application::SystemSetting);
    Application::SetPersistentDataPath("/data/brisvale");
    EXPECT_EQ(Application::persistentDataPath(), "/data/brisvale");
    Application::SetPersistentDataPath({});
}

}  // namespace
