// The player's economy in a headless engine that can be quit and started again: a fixed device clock,
// an in-memory store that outlives the restarts, and a backend stand-in recording every report.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "backend/qel_manager.h"
#include "core/init_script.h"
#include "gui/lifes_add_counter.h"
#include "gui/reward_cooldown_counter.h"
#include "platform/device_clock.h"
#include "platform/game_object.h"
#include "platform/headless_driver.h"
#include "platform/player_prefs.h"
#include "system/date_time.h"
#include "system/server_time.h"

namespace Brisvale::Tests {

// "QEL_UserGoldHeartSave G 5", ... in the order they were started.
inline std::vector<std::string>& BackendReports() {
    static std::vector<std::string> reports;
    return reports;
}

class RecordingEconomyBackend : public Scripts::QEL::QELManager {
public:
    Platform::Routine QEL_UserGoldHeartSave(std::string kind, int count) override {
        BackendReports().push_back("QEL_UserGoldHeartSave " + kind + " " + std::to_string(count));
        co_return;
    }
    Platform::Routine QEL_UserBoosterSave(std::string name, int count) override {
        BackendReports().push_back("QEL_UserBoosterSave " + name + " " + std::to_string(count));
        co_return;
    }
    Platform::Routine QEL_UserAvatarUpdate(int avatar) override {
        BackendReports().push_back("QEL_UserAvatarUpdate " + std::to_string(avatar));
        co_return;
    }
    Platform::Routine QEL_UserPay(std::string name, std::string price) override {
        BackendReports().push_back("QEL_UserPay " + name + " " + price);
        co_return;
    }
    Platform::Routine QEL_UserADView(std::string kind) override {
        BackendReports().push_back("QEL_UserADView " + kind);
        co_return;
    }
};

class EconomyFixture : public ::testing::Test {
protected:
    using InitScript = Scripts::Core::InitScript;
    using DateTime = Scripts::System::DateTime;

    // 2026-03-01 12:00:00 local time.
    static constexpr std::int64_t StartClock = 1772366400;

    EconomyFixture() {
        Platform::PlayerPrefs::Use(nullptr);
        Platform::DeviceClock::Set([this] { return deviceClock; });
        BackendReports().clear();
    }
    ~EconomyFixture() override {
        driver.reset();
        Platform::DeviceClock::Set(nullptr);
        Scripts::System::ServerTime::ClearFloor();
        Platform::PlayerPrefs::Use(nullptr);
    }

    // A new run of the game: the backend client, the clock, the economy and its counters, two frames.
    // `configure` may change the economy's scene values before it reads the store.
    template <typename Configure>
    InitScript& Start(Configure configure) {
        driver.emplace();
        Platform::GameObject::Create("QELManager")->AddComponent<RecordingEconomyBackend>();
        Platform::GameObject::Create("ServerTime")->AddComponent<Scripts::System::ServerTime>();
        Platform::GameObject* object = Platform::GameObject::Create("InitScript");
        object->SetActive(false);
        InitScript* economy = object->AddComponent<InitScript>();
        configure(*economy);
        object->AddComponent<Scripts::GUI::LIFESAddCounter>();
        object->AddComponent<Scripts::GUI::GOLDSAddCounter>();
        object->AddComponent<Scripts::GUI::HEARTSAddCounter>();
        object->SetActive(true);
        driver->RunFrames(3);
        return *economy;
    }
    InitScript& Start() {
        return Start([](InitScript&) {});
    }
    // The game is quit, `seconds` pass on the device clock, and it starts again.
    template <typename Configure>
    InitScript& Restart(std::int64_t seconds, Configure configure) {
        Quit();
        deviceClock += seconds;
        return Start(configure);
    }
    InitScript& Restart(std::int64_t seconds) {
        return Restart(seconds, [](InitScript&) {});
    }
    void Quit() {
        if (!driver) return;
        driver->engine().ApplicationQuit();
        driver.reset();
    }
    // Game time and the device clock run on together.
    void RunSeconds(int seconds) {
        driver->RunSeconds(static_cast<float>(seconds));
        deviceClock += seconds;
    }

    std::int64_t deviceClock = StartClock;
    std::optional<Platform::HeadlessDriver> driver;
};

}  // namespace Brisvale::Tests
