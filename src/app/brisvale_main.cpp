// The desktop game: reads the command line, opens the saved game and the window, and runs the scenes.
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "ads/game_services.h"
#include "autoplay/replay_player.h"
#include "autoplay/run_json.h"
#include "backend/backend_address.h"
#include "backend/qel_manager.h"
#include "level/loading_manager.h"
#include "platform/application.h"
#include "platform/desktop_options.h"
#include "platform/engine.h"
#include "platform/player_prefs.h"
#include "platform/preference_store.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/scene_manager.h"
#include "platform/sdl/desktop_driver.h"
#include "scenes/game_scene.h"
#include "scenes/scenes.h"

using namespace Brisvale::Platform;

// Starts the desktop game in a fixed order. Options, resources, language and an optional replay
// file are read first and the level is checked, so bad input returns 2 before a window opens. Then
// come the random seed, the driver, the preference store, the services and the first scene, and
// driver.Run supplies the exit status. A driver that cannot open returns 1. The preferences are
// saved once the driver is gone.
int main(int argc, char** argv) {
    auto started = DesktopDriver::WallClock::now();
    DesktopOptions options;
    std::string error;
    if (!DesktopOptions::Parse(argc, argv, options, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(DesktopOptions::kUsage.data(), stdout);
        return 0;
    }
    bool screenshot = !options.screenshotPath.empty();
    std::optional<Brisvale::Autoplay::Replay> replay;
    // Comes before the language and level lookups, which search the resources.
    if (!options.resourcesDir.empty()) Resources::SetRoot(options.resourcesDir);
    if (!options.language.empty()) {
        if (!Resources::Locate("Localization/" + options.language)) {
            std::string known;
            // Keeps the part after the last slash. Without a slash rfind gives npos, npos + 1
            // wraps to 0 and the whole name stays.
            for (const std::string& file : Resources::List("Localization"))
                known += (known.empty() ? "" : ", ") + file.substr(file.rfind('/') + 1);
            std::fprintf(stderr, "brisvale: no texts for the language \"%s\"; there are: %s\n",
                         options.language.c_str(), known.empty() ? "none" : known.c_str());
            return 2;
        }
        Brisvale::Scenes::ChooseLanguage(options.language);
    }

    if (!options.replayPath.empty()) {
        replay = Brisvale::Autoplay::ReadReplayFile(options.replayPath, error);
        if (replay && replay->policy == Brisvale::Autoplay::Policy::Auto)
            error =
                options.replayPath +
                ": the game's own automatic play records no swaps; play it with brisvale-autoplay --replay";
        // Testing replay alone is not enough: the refusal of automatic play above sets error while
        // replay still holds a value.
        if (!replay || !error.empty()) {
            std::fprintf(stderr, "brisvale: %s\n", error.c_str());
            return 2;
        }
        // Replaces the command line's values before the level check and the seeding below, so both
        // apply to the recorded run.
        options.level = replay->run.level;
        options.seed = replay->run.seed;
    }

    const int levels = Brisvale::Scripts::Level::LoadingManager::GetLastLevelNum();
    // The older single-file store may hold levels without files of their own.
    const bool levelStore = Resources::Locate("Levels/LevelScriptable").has_value();
    if (levels == 0 && !levelStore) {
        std::fprintf(stderr, "brisvale: %s holds no levels (Levels/Level_<N>.json); see --resources\n",
                     Resources::Root().string().c_str());
        return 2;
    }
    // Skipped for level 0 and when the single-file store exists, because a level kept there has no
    // file to look up.
    if (options.level > 0 && !levelStore &&
        !Resources::Locate("Levels/Level_" + std::to_string(options.level))) {
        std::fprintf(stderr, "brisvale: there is no level %d; the levels are 1 to %d\n", options.level,
                     levels);
        return 2;
    }
    Application::SetOpenUrlHandler([](const std::string& url) { Application::LaunchUrlOpener(url); });
    // Screenshots are reproducible without --seed; play is not.
    Random::InitState(options.seed ? *options.seed : screenshot ? 0 : static_cast<int>(std::time(nullptr)));

    int code = 1;
    // Declared outside the block so that the store outlives the driver and is still there for the
    // final Save.
    std::unique_ptr<PreferenceStore> store;
    {
        DesktopDriver driver(options, started);
        if (!driver.Open(error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        // Only a game that runs makes a saved game; a screenshot run leaves the player's alone unless a
        // data folder is named. A replay plays with a fresh player state, as it was recorded.
        if ((screenshot && options.dataDir.empty()) || replay) {
            store = PreferenceStore::OpenInMemory();
        } else {
            std::filesystem::path path = PreferenceStore::DefaultPath(options.dataDir);
            store = PreferenceStore::Open(path);
            // The folder of the saved game becomes the data folder; a game kept in memory leaves
            // that path as it was.
            Application::SetPersistentDataPath(path.parent_path());
        }
        PlayerPrefs::Use(store.get());
        // Follows the data path setting above, because the backend address is resolved with that
        // folder.
        Brisvale::Scripts::QEL::QELManager::SetBaseUrl(
            Brisvale::Scripts::QEL::ResolveBackendUrl(options.backendUrl, Application::persistentDataPath()));
        Brisvale::Scripts::AdsEvents::GameServices::SetSignInRefused(options.offlineServices);
        const char* first = Brisvale::Scenes::RegisterAll({options.level});
        if (!options.window.empty()) {
            Brisvale::Scenes::OpenWindowOnNextBuild(options.window);
            // A window asked for on the command line overrides the first scene that RegisterAll
            // picked.
            first = "game";
        }
        // Must live as long as driver.Run, since the engine is given a pointer to it and not a
        // copy.
        std::optional<Brisvale::Autoplay::ReplayPlayer> player;
        // emplace builds the player inside the optional and returns a reference to it, whose
        // address is registered. The replay is moved from and must not be read after this.
        if (replay) Engine::Current().AddSystem(&player.emplace(std::move(*replay)));
        SceneManager::LoadScene(first);
        code = driver.Run();
    }
    // Save goes before Use(nullptr), while the store is still the one in use. The store itself is
    // destroyed on return.
    PlayerPrefs::Save();
    PlayerPrefs::Use(nullptr);
    return code;
}
