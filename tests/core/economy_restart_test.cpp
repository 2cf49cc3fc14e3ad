// The economy survives the game being killed: a child plays a level and buys a boost, is killed with
// SIGKILL, and the next start holds exactly the balances the child had been told were saved.
#include <array>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/init_script.h"
#include "core/level_manager.h"
#include "platform/headless_driver.h"
#include "platform/player_prefs.h"
#include "platform/preference_store.h"
#include "platform/random.h"
#include "platform/scene_manager.h"
#include "platform/scratch_folder.h"
#include "scenes/scenes.h"

namespace Brisvale::Tests {
namespace {

using Platform::PlayerPrefs;
using Platform::PreferenceStore;
using Scripts::Core::BoostType;
using Scripts::Core::GameState;
using Scripts::Core::InitScript;
using Scripts::Core::LevelManager;

constexpr int BombPrice = 20;

// What the child had been told was done: lives, gems and bombs after each step.
struct Balances {
    int lifes = -1, gems = -1, bombs = -1;
};

Balances Now() {
    return {InitScript::lifes(), InitScript::Gems, InitScript::BoostCount(BoostType::Bomb)};
}

// Plays level 1 from the map (which costs a life), buys a bomb, and reports after each step; then
// waits to be killed. Exit codes name the step that failed.
[[noreturn]] void PlayUntilKilled(const std::filesystem::path& file, int acks) {
    auto store = PreferenceStore::Open(file);
    PlayerPrefs::Use(store.get());
    Platform::Random::InitState(5);
    Platform::HeadlessDriver driver;
    Platform::SceneManager::LoadScene(Scenes::RegisterAll(Scenes::LaunchOptions{1}));
    const bool playing = driver.RunUntil(
        [] { return LevelManager::THIS && LevelManager::THIS->gameStatus() == GameState::Playing; }, 60 * 30);
    if (!playing) _exit(2);
    Balances step = Now();
    if (write(acks, &step, sizeof step) != sizeof step) _exit(3);
    if (!InitScript::Instance->SpendGems(BombPrice)) _exit(4);
    InitScript::Instance->BuyBoost(BoostType::Bomb, BombPrice, 1);
    step = Now();
    if (write(acks, &step, sizeof step) != sizeof step) _exit(5);
    for (;;) driver.RunFrame();
}

TEST(EconomyRestartTest, AKilledGameStartsAgainWithTheBalancesItHadSaved) {
    Testing::ScratchFolder folder;
    const std::filesystem::path file = folder / "prefs.sqlite";
    std::array<int, 2> acks{};
    ASSERT_EQ(pipe(acks.data()), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(acks[0]);
        PlayUntilKilled(file, acks[1]);
    }
    close(acks[1]);
    Balances started, bought;
    const bool told = read(acks[0], &started, sizeof started) == sizeof started &&
                      read(acks[0], &bought, sizeof bought) == sizeof bought;
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(acks[0]);
    ASSERT_TRUE(told) << "the child ended early with code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(started.lifes, 4);
    EXPECT_EQ(bought.gems, started.gems - BombPrice);
    EXPECT_EQ(bought.bombs, started.bombs + 1);

    auto store = PreferenceStore::Open(file);
    PlayerPrefs::Use(store.get());
    {
        Platform::HeadlessDriver driver;
        Platform::GameObject::Create("InitScript")->AddComponent<InitScript>();
        driver.RunFrame();
        const Balances restarted = Now();
        EXPECT_EQ(restarted.lifes, bought.lifes);
        EXPECT_EQ(restarted.gems, bought.gems);
        EXPECT_EQ(restarted.bombs, bought.bombs);
    }
    PlayerPrefs::Use(nullptr);
}

}  // namespace
}  // namespace Brisvale::Tests
