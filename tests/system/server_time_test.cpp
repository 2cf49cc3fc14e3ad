// The backend clock: the backend's time when it answers, the device clock when it does not, running on
// in real time after the fetch, and never earlier than the floor the saved game sets.
#include "system/server_time.h"

#include <chrono>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "platform/debug_log.h"
#include "platform/device_clock.h"
#include "platform/game_object.h"
#include "platform/headless_driver.h"
#include "support/scripted_backend.h"

namespace Brisvale::Scripts::System {
namespace {

constexpr std::int64_t DeviceNow = 1772366400;  // 2026-03-01 12:00:00
const char* const TimePath = "games/Server_Time.asp";

class ServerTimeTest : public ::testing::Test {
protected:
    ServerTimeTest() {
        Platform::DeviceClock::Set([] { return DeviceNow; });
    }
    ~ServerTimeTest() override {
        driver.reset();
        ServerTime::address.clear();
        ServerTime::ClearFloor();
        Platform::DeviceClock::Set(nullptr);
    }

    // A new clock fetching from `address`; runs until its time has arrived (five seconds at most).
    ServerTime& Fetch(const std::string& address) {
        ServerTime::address = address;
        driver.emplace();
        auto* clock = Platform::GameObject::Create("ServerTime")->AddComponent<ServerTime>();
        for (int frame = 0; frame < 500 && !clock->dateReceived; ++frame) {
            driver->RunFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(clock->dateReceived);
        return *clock;
    }

    std::optional<Platform::HeadlessDriver> driver;
};

TEST_F(ServerTimeTest, TheBackendsTimeWinsAndRunsOnFromTheFetch) {
    Testing::ScriptedBackend backend;
    ASSERT_TRUE(backend.listening());
    backend.Script(TimePath, "2026-03-01 09:30:00");
    int received = 0;
    auto heard = ServerTime::OnDateReceived.Subscribe([&received] { ++received; });
    ServerTime& clock = Fetch(backend.BaseUrl() + TimePath);
    EXPECT_EQ(clock.serverTime.ToString(), "2026-03-01 09:30:00");
    EXPECT_EQ(received, 1);
    const std::int64_t fetched = ServerTime::Now().seconds;
    driver->RunSeconds(5);
    // Whole seconds of a float clock: the fifth may end a hair either side.
    EXPECT_NEAR(static_cast<double>(ServerTime::Now().seconds), static_cast<double>(fetched + 5), 1.0);
    driver.reset();  // its connection goes before the backend, which would wait for it to time out
}

TEST_F(ServerTimeTest, WithoutAnAnswerTheDeviceClockStandsIn) {
    Testing::ScriptedBackend backend;
    backend.Script(TimePath, "");
    backend.Script("games/garbled", "soon");
    struct Case {
        std::string address;
        bool logged;
    };
    for (const Case& c :
         {Case{"", false}, Case{backend.BaseUrl() + TimePath, false},
          Case{backend.BaseUrl() + "games/garbled", true}, Case{"http://127.0.0.1:9/", false}}) {
        SCOPED_TRACE(c.address);
        Platform::LogCapture log;
        ServerTime& clock = Fetch(c.address);
        EXPECT_EQ(clock.serverTime.seconds, DeviceNow);
        EXPECT_EQ(log.ContainsError("is no date-time"), c.logged);
    }
}

TEST_F(ServerTimeTest, TheClockNeverReadsEarlierThanTheSavedGamesFloor) {
    Fetch("");
    ServerTime::SetFloor({DeviceNow + 3600});
    EXPECT_EQ(ServerTime::Now().seconds, DeviceNow + 3600);
    driver->RunSeconds(10);
    EXPECT_EQ(ServerTime::Now().seconds, DeviceNow + 3610) << "the floor runs on in real time";
    ServerTime::SetFloor({DeviceNow - 3600});
    EXPECT_EQ(ServerTime::Now().seconds, DeviceNow + 10);
}

}  // namespace
}  // namespace Brisvale::Scripts::System
