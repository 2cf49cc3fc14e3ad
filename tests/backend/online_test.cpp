// The game against the real brisvale-server on loopback: the title screen's start-up calls, the
// update, black-list and maintenance paths, an account moved from another device, and the level
// results and economy changes read back from the server's database.
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ads/game_services.h"
#include "backend/game_manager.h"
#include "backend/gm_main.h"
#include "backend/qel_manager.h"
#include "core/init_script.h"
#include "platform/button.h"
#include "platform/device_clock.h"
#include "platform/game_object.h"
#include "platform/headless_driver.h"
#include "platform/http_client.h"
#include "platform/player_prefs.h"
#include "platform/scene_manager.h"
#include "platform/text.h"
#include "platform/time.h"
#include "scenes/main_scene.h"
#include "server/admin_command.h"
#include "server/backend_server.h"
#include "server/server_log.h"
#include "system/date_time.h"
#include "system/server_time.h"

namespace Brisvale::Tests {
namespace {

using Platform::PlayerPrefs;
using Scripts::QEL::GameManager;
using Scripts::QEL::GMMain;
using Scripts::QEL::QELManager;

constexpr auto ExchangeLimit = std::chrono::seconds(10);

int gameScenesBuilt = 0;

void BuildStandInGameScene() {
    ++gameScenesBuilt;
}

// "yyyy-MM-dd HH:mm:ss" of the machine's local time `offsetSeconds` from now: the server's clock.
std::string ServerLocalTime(int offsetSeconds) {
    const std::time_t when = std::time(nullptr) + offsetSeconds;
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

class OnlineTest : public testing::Test {
protected:
    void SetUp() override {
        gameScenesBuilt = 0;
        Server::ServerLog::SetQuiet(true);
        char pattern[] = "/tmp/brisvale-online-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        databaseUrl = "sqlite:" + (folder / "backend.db").string();
        Server::ServeOptions options;
        options.host = "127.0.0.1";
        options.port = 0;
        options.threads = 2;
        options.databaseUrl = databaseUrl;
        options.accessLog = (folder / "access.log").string();
        options.addressWritesPerSecond = 0;
        options.identityWritesPerSecond = 0;
        server = std::make_unique<Server::BackendServer>(options);
        const int port = server->Bind();
        ASSERT_GT(port, 0);
        serving = std::thread([this] { server->Run(); });

        PlayerPrefs::Use(nullptr);
        PlayerPrefs::SetInt("PRIVACY_AGREE", 1);
        Platform::DeviceClock::Set(
            [this] { return deviceNow + static_cast<int64_t>(Platform::Time::unscaledTime()); });
        QELManager::SetBaseUrl("http://127.0.0.1:" + std::to_string(port) + "/");
        Platform::HttpClient::Instance().SetTimeout(5);
        Platform::SceneManager::RegisterScene("main", &Scenes::BuildMainScene);
        Platform::SceneManager::RegisterScene("game", &BuildStandInGameScene);
    }

    void TearDown() override {
        QELManager::SetBaseUrl("");
        QELManager::myLevelRank.clear();
        Scripts::System::ServerTime::address.clear();
        Scripts::AdsEvents::GameServices::Reset();
        Platform::DeviceClock::Set(nullptr);
        // The game's kept-alive connections go first, or stopping the server waits for them to idle out.
        driver.reset();
        if (server) server->Stop();
        if (serving.joinable()) serving.join();
        PlayerPrefs::Use(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        Server::ServerLog::SetQuiet(false);
    }

    bool Admin(std::vector<std::string> words) {
        words.insert(words.begin(), {"--db", databaseUrl});
        std::ostringstream out, err;
        const int status = Server::AdminCommand::Run(words, out, err);
        EXPECT_EQ(status, 0) << err.str();
        return status == 0;
    }

    // The paths the server was asked for, in order, from its access log, once the line of every answered
    // request is out (it is written after the reply).
    std::vector<std::string> Paths() const {
        const auto deadline = std::chrono::steady_clock::now() + ExchangeLimit;
        while (server->UnloggedRequests() > 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::vector<std::string> paths;
        std::ifstream log(folder / "access.log");
        std::string stamp, method, path;
        std::string rest;
        while (log >> stamp >> method >> path && std::getline(log, rest))
            paths.push_back(method + " " + path);
        return paths;
    }

    // Frames, with real time between them, until nothing is in flight (chained requests included).
    bool Settle() {
        const auto deadline = std::chrono::steady_clock::now() + ExchangeLimit;
        do {
            driver->RunFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (Platform::HttpClient::Instance().inFlight() > 0 &&
                 std::chrono::steady_clock::now() < deadline);
        driver->RunFrame();
        return Platform::HttpClient::Instance().inFlight() == 0;
    }

    // Frames in which no game time passes while a request is in flight, as if every reply came at once: a
    // check that reads its reply a set time after asking then always finds it, however slow the machine.
    bool RunInLockstep(float seconds) {
        const auto deadline = std::chrono::steady_clock::now() + ExchangeLimit;
        for (int frame = 0; frame < int(seconds * 60); ++frame) {
            driver->RunFrame();
            while (Platform::HttpClient::Instance().inFlight() > 0) {
                if (std::chrono::steady_clock::now() > deadline) return false;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                Platform::HttpClient::Instance().Pump();
            }
        }
        return true;
    }

    void StartTitle() {
        Platform::SceneManager::LoadScene("main");
        driver->RunFrame();
        ASSERT_TRUE(Settle());
    }

    // A backend operation run to its end, as the economy or a window starts one.
    void RunOnBackend(Platform::Routine routine) {
        ASSERT_TRUE(QELManager::Instance);
        QELManager::Instance->StartCoroutine(std::move(routine));
        ASSERT_TRUE(Settle());
    }

    std::optional<Server::PlayerRecord> ServerPlayer(const std::string& identity) {
        return server->Stores().players.Find(identity);
    }

    std::filesystem::path folder;
    std::string databaseUrl;
    std::unique_ptr<Server::BackendServer> server;
    std::thread serving;
    std::optional<Platform::HeadlessDriver> driver{std::in_place};
    int64_t deviceNow = Scripts::System::DateTime::FromCivil(2026, 3, 14, 12, 0, 0).seconds;
};

std::vector<std::string> Posts(const std::vector<std::string>& paths, std::size_t from = 0) {
    std::vector<std::string> posts;
    for (std::size_t i = from; i < paths.size(); ++i)
        if (paths[i].starts_with("POST ")) posts.push_back(paths[i].substr(5));
    return posts;
}

TEST_F(OnlineTest, FirstStartCreatesTheAccountAndTheNextChecksVersionBlackListAndLevels) {
    StartTitle();
    EXPECT_EQ(Posts(Paths()), (std::vector<std::string>{"/games/PZ/PZ_UserCreate_I.asp"}));
    const std::string identity = PlayerPrefs::GetString("Phone_id_real");
    ASSERT_EQ(identity.size(), 23u);
    const auto player = ServerPlayer(identity);
    ASSERT_TRUE(player);
    EXPECT_EQ(PlayerPrefs::GetString("MY_NAME"), player->name);
    EXPECT_EQ(player->name, std::string("U").append(identity, 18, 5));

    const std::size_t before = Paths().size();
    StartTitle();
    std::vector<std::string> second = Posts(Paths(), before);
    std::sort(second.begin(), second.end());
    EXPECT_EQ(second, (std::vector<std::string>{"/games/PZ/PZ_PresentGameVerInfo_S.asp",
                                                "/games/PZ/PZ_UserBlackList_S.asp",
                                                "/games/PZ/PZ_UserLevelInfo_S.asp"}));
    EXPECT_FALSE(GameManager::THIS->V_VersionCheck->activeSelf());
}

TEST_F(OnlineTest, AnOlderAppOpensTheUpdateWindow) {
    ASSERT_TRUE(Admin({"game-version", "99.0.0"}));
    StartTitle();
    StartTitle();
    EXPECT_TRUE(GameManager::THIS->V_VersionCheck->activeSelf());
    EXPECT_EQ(GameManager::THIS->V_VersionCheckTxt[1]->text, "Ver 99.0.0");
}

TEST_F(OnlineTest, ABlackListedDevicesPlayButtonDoesNothing) {
    StartTitle();
    ASSERT_TRUE(Admin({"blacklist", "add", "id", PlayerPrefs::GetString("Phone_id_real")}));
    StartTitle();
    ASSERT_TRUE(QELManager::Instance);
    EXPECT_EQ(QELManager::Instance->_blackListUser, "Y");
    GMMain::instance->Click_PlayBtn();
    driver->RunSeconds(22);
    EXPECT_EQ(gameScenesBuilt, 0);
    EXPECT_TRUE(GMMain::instance->StartButton[0]->interactable);
    for (const std::string& post : Posts(Paths())) EXPECT_NE(post, "/games/PZ/PZ_UserCheck2_SU.asp");
}

TEST_F(OnlineTest, TheMaintenanceWindowOpensAndClosesOnItsDates) {
    // Open on the server's clock from a minute ago for two minutes; the device runs on its own clock.
    ASSERT_TRUE(Admin({"maintenance", ServerLocalTime(-60), ServerLocalTime(120)}));
    // Each cycle reads its reply a second after asking: in lockstep, so a slow machine cannot make it miss.
    Platform::SceneManager::LoadScene("main");
    ASSERT_TRUE(RunInLockstep(1.1f));
    GameManager& manager = *GameManager::THIS;
    EXPECT_TRUE(manager.V_IntroServerCheck->activeSelf());
    EXPECT_TRUE(manager.H_IntroServerCheck->activeSelf());
    ASSERT_TRUE(Admin({"maintenance", "--clear"}));
    // The next cycle learns of the end, and the window goes.
    ASSERT_TRUE(RunInLockstep(61));
    EXPECT_FALSE(manager.IntroServerCheckShown());
}

TEST_F(OnlineTest, AnAccountMovedFromAnotherDeviceIsRestored) {
    // The first device: an account linked to the game services, with progress and a wallet.
    const std::string oldDevice = "20250101090000123456789";
    PlayerPrefs::SetString("Phone_id_real", oldDevice);
    StartTitle();
    RunOnBackend(QELManager::Instance->QEL_UserCreate());
    RunOnBackend(QELManager::Instance->QEL_UserCheckAndProcess2("g-mover", "Mover"));
    RunOnBackend(QELManager::Instance->QEL_UserGoldHeartSave("G", 120));
    RunOnBackend(QELManager::Instance->QEL_UserBoosterSave("Bomb", 3));
    RunOnBackend(QELManager::Instance->QEL_UserBoosterSave("Stripes", 2));
    RunOnBackend(QELManager::Instance->QEL_UserLevelScoreStarSave(1, 3, 4200, "n"));
    RunOnBackend(QELManager::Instance->QEL_UserLevelScoreStarSave(2, 2, 3100, "n"));

    // A new device: an empty save, its own identity, the same game-services player.
    PlayerPrefs::Use(nullptr);
    PlayerPrefs::SetInt("PRIVACY_AGREE", 1);
    Scripts::AdsEvents::GameServices::UseLocalPlayer("g-mover", "Mover");
    StartTitle();
    const std::string newDevice = PlayerPrefs::GetString("Phone_id_real");
    ASSERT_NE(newDevice, oldDevice);
    GMMain::instance->Click_PlayBtn();
    ASSERT_TRUE(Settle());
    driver->RunSeconds(1.1f);
    EXPECT_EQ(gameScenesBuilt, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Gems"), 120);
    EXPECT_EQ(PlayerPrefs::GetInt("Bomb"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("Stripes"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("OpenLevel"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("Level.001.StarsCount"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("Score1"), 4200);
    EXPECT_EQ(PlayerPrefs::GetInt("Level.002.StarsCount"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("Score2"), 3100);
    EXPECT_EQ(PlayerPrefs::GetInt("Lifes"), 5);
    const auto moved = ServerPlayer(newDevice);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->gems, 120);
}

TEST_F(OnlineTest, ALevelResultAndEveryEconomyChangeReachTheServer) {
    StartTitle();
    const std::string identity = PlayerPrefs::GetString("Phone_id_real");
    RunOnBackend(QELManager::Instance->QEL_UserLevelScoreStarSave(1, 3, 5000, "n"));
    RunOnBackend(QELManager::Instance->QEL_UserGoldHeartSave("G", 50));
    RunOnBackend(QELManager::Instance->QEL_UserGoldHeartSave("G", -20));
    RunOnBackend(QELManager::Instance->QEL_UserGoldHeartSave("H", -1));
    RunOnBackend(QELManager::Instance->QEL_UserBoosterSave("Stripes", 2));
    RunOnBackend(QELManager::Instance->QEL_UserBoosterSave("Stripes", -1));

    const auto player = ServerPlayer(identity);
    ASSERT_TRUE(player);
    EXPECT_EQ(player->gems, 30);
    EXPECT_EQ(player->lives, 4);
    EXPECT_EQ(player->openLevel, 2);
    int stripes = -1;
    for (const auto& boost : server->Stores().players.Boosts(player->pk))
        if (boost.itemName == "Stripes") stripes = boost.itemCount;
    EXPECT_EQ(stripes, 1);
    const auto results = server->Stores().scores.LevelResults(identity);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].levelId, 1);
    EXPECT_EQ(results[0].stars, 3);
    EXPECT_EQ(results[0].score, 5000);
    // A won level asks for the totals next, which go on to the game services.
    const auto posts = Posts(Paths());
    EXPECT_NE(std::find(posts.begin(), posts.end(), "/games/PZ/PZ_UserTotalScore_S.asp"), posts.end());
}

TEST_F(OnlineTest, ACouponsRewardsAreGrantedAndReachTheServer) {
    ASSERT_TRUE(Admin({"coupon", "add", "WINTER", "1:50", "7:2"}));
    StartTitle();
    const std::string identity = PlayerPrefs::GetString("Phone_id_real");
    auto* economy = Platform::GameObject::Create("InitScript")->AddComponent<Scripts::Core::InitScript>();
    const int gems = economy->Gems;
    RunOnBackend(QELManager::Instance->QEL_UserCooponInput("WINTER", {}));
    EXPECT_EQ(economy->Gems, gems + 50);
    EXPECT_EQ(Scripts::Core::InitScript::BoostCount(Scripts::Core::BoostType::Bomb), 2);
    const auto player = ServerPlayer(identity);
    ASSERT_TRUE(player);
    EXPECT_EQ(player->gems, 50);
    int bombs = 0;
    for (const auto& boost : server->Stores().players.Boosts(player->pk))
        if (boost.itemName == "Bomb") bombs = boost.itemCount;
    EXPECT_EQ(bombs, 2);

    // The same code again: already used, nothing more.
    RunOnBackend(QELManager::Instance->QEL_UserCooponInput("WINTER", {}));
    EXPECT_EQ(economy->Gems, gems + 50);
}

TEST_F(OnlineTest, TheBackendClockComesFromTheServer) {
    StartTitle();
    Scripts::System::ServerTime::address = QELManager::ServerTimeUrl();
    auto* clock = Platform::GameObject::Create("ServerTime")->AddComponent<Scripts::System::ServerTime>();
    ASSERT_TRUE(Settle());
    driver->RunFrame();
    EXPECT_TRUE(clock->dateReceived);
    const auto serverNow = Scripts::System::DateTime::Parse(ServerLocalTime(0));
    ASSERT_TRUE(serverNow);
    // The device's clock is set to another day, so a value this close can only be the server's.
    EXPECT_LE(std::abs(clock->serverTime.seconds - serverNow->seconds), 5);
}

}  // namespace
}  // namespace Brisvale::Tests
