// The backend client in a headless engine, talking to a scripted backend on loopback: a caller
// component runs one routine at a time, and the device clock is fixed.
#pragma once

#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "ads/game_services.h"
#include "backend/gm_main.h"
#include "backend/qel_manager.h"
#include "platform/device_clock.h"
#include "platform/game_object.h"
#include "platform/headless_driver.h"
#include "platform/http_client.h"
#include "platform/player_prefs.h"
#include "support/scripted_backend.h"
#include "system/date_time.h"

namespace Brisvale::Tests {

// Starts routines on itself, as the windows and the title screen do, and notes when each ended.
class QELCaller : public Platform::Component {
public:
    void Launch(Platform::Routine routine) {
        finished = false;
        StartCoroutine(Wrap(std::move(routine)));
    }
    bool finished = false;

private:
    Platform::Routine Wrap(Platform::Routine routine) {
        co_await std::move(routine);
        finished = true;
    }
};

class QELFixture : public testing::Test {
protected:
    static constexpr const char* Identity = "20240131120000123456789";
    // Well past a loopback exchange; bounds every wait so a broken client fails instead of hanging.
    static constexpr auto ExchangeLimit = std::chrono::seconds(10);

    void SetUp() override {
        ASSERT_TRUE(backend.listening());
        Platform::PlayerPrefs::Use(nullptr);
        Platform::DeviceClock::Set([this] { return deviceNow; });
        Scripts::QEL::QELManager::SetBaseUrl(backend.BaseUrl());
        Platform::HttpClient::Instance().SetTimeout(0.5f);
        Platform::PlayerPrefs::SetString("Phone_id_real", Identity);
        manager = Platform::GameObject::Create("QELManager")->AddComponent<Scripts::QEL::QELManager>();
        caller = Platform::GameObject::Create("Caller")->AddComponent<QELCaller>();
        driver.RunFrame();
    }

    void TearDown() override {
        Scripts::QEL::QELManager::SetBaseUrl("");
        Scripts::QEL::QELManager::myLevelRank.clear();
        Scripts::AdsEvents::GameServices::Reset();
        Platform::DeviceClock::Set(nullptr);
        Platform::PlayerPrefs::Use(nullptr);
    }

    // Runs `routine` on the caller until it ends (real time passes between frames, so replies come).
    bool Run(Platform::Routine routine) {
        caller->Launch(std::move(routine));
        return RunUntil([this] { return caller->finished; });
    }

    template <class Predicate>
    bool RunUntil(Predicate done) {
        const auto deadline = std::chrono::steady_clock::now() + ExchangeLimit;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            driver.RunFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    // Frames until no request is in flight (chained routines started by a reply included).
    bool Settle() {
        driver.RunFrame();
        return RunUntil([] { return Platform::HttpClient::Instance().inFlight() == 0; });
    }

    Testing::ScriptedBackend backend;
    Platform::HeadlessDriver driver;
    Scripts::QEL::QELManager* manager = nullptr;
    QELCaller* caller = nullptr;
    int64_t deviceNow = Scripts::System::DateTime::FromCivil(2026, 3, 14, 12, 0, 0).seconds;
};

}  // namespace Brisvale::Tests
