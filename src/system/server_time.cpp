// The backend clock: fetches, the running value the timers read, and its floor.
#include "system/server_time.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/awaitables.h"
#include "platform/debug_log.h"
#include "platform/device_clock.h"
#include "platform/http_client.h"
#include "platform/static_resets.h"
#include "platform/time.h"

namespace Brisvale::Scripts::System {

namespace {

// A value and the unscaled engine time it was taken at; it runs on with real time.
struct RunningTime {
    DateTime value;
    float takenAt = 0;

    DateTime At(float unscaledNow) const {
        // Clamped so that a reading from before takenAt cannot move the value back. At() then adds
        // whole seconds only: a value taken at 10.0 and read at 12.7 has advanced by 2.
        const float since = std::max(0.0f, unscaledNow - takenAt);
        return {value.seconds + static_cast<std::int64_t>(std::floor(since))};
    }
};

std::optional<RunningTime> received;
// Kept apart from the received value, so a new fetch or a destroyed component leaves the floor in
// force.
std::optional<RunningTime> floorTime;

RunningTime Take(DateTime value) {
    return {value, Platform::Time::unscaledTime()};
}

DateTime DeviceNow() {
    return {Platform::DeviceClock::LocalSeconds()};
}

}  // namespace

void ServerTime::Awake() {
    THIS = this;
    received.reset();
    dateReceived = false;
    GetServerTime();
}

void ServerTime::OnEnable() {
    // Fetches again when the component is enabled later; until the first fetch has finished
    // dateReceived is false, so no second one is started beside it.
    if (THIS.get() == this && dateReceived) GetServerTime();
}

void ServerTime::OnDestroy() {
    // An instance that has already been replaced must not clear the time that now belongs to its
    // successor.
    if (THIS.get() != this) return;
    THIS = nullptr;
    received.reset();
}

void ServerTime::GetServerTime() {
    if (gameObject()->activeInHierarchy())
        StartCoroutine(Fetch());
    else
        Receive(DeviceNow());
}

Platform::Routine ServerTime::Fetch() {
    std::optional<DateTime> fetched;
    if (!address.empty()) {
        auto request = Platform::HttpClient::Instance().Get(address);
        co_await Platform::WaitUntil([&request] { return request->isDone(); });
        if (request->error().empty() && !request->text().empty()) {
            fetched = DateTime::Parse(request->text());
            if (!fetched)
                Platform::Debug::LogError("ServerTime: \"" + request->text() +
                                          "\" is no date-time; the device clock is used");
        }
    }
    // An empty address, a failed request, an empty answer and an unreadable one all end here with
    // the device clock, so listeners are told in each case.
    Receive(fetched ? *fetched : DeviceNow());
    co_await Platform::NextFrame{};
    dateReceived = true;
    OnDateReceived.Invoke();
}

void ServerTime::Receive(DateTime value) {
    serverTime = value;
    received = Take(value);
}

DateTime ServerTime::Now() {
    const float now = Platform::Time::unscaledTime();
    DateTime time = received ? received->At(now) : DeviceNow();
    // Both values run on from their own start. With 100 received at 10 s and a floor of 160 set at
    // 12 s, a reading at 15 s compares 105 with 163 and gives 163.
    if (floorTime) time = std::max(time, floorTime->At(now));
    return time;
}

void ServerTime::SetFloor(DateTime floor) {
    floorTime = Take(floor);
}

void ServerTime::ClearFloor() {
    floorTime.reset();
}

namespace {

// Back to the first values when a game ends (see Platform::StaticResets).
[[maybe_unused]] const bool staticsRegistered = Platform::StaticResets::Add("ServerTime", [] {
    ServerTime::THIS = {};
    ServerTime::OnDateReceived.Clear();
});

}  // namespace

}  // namespace Brisvale::Scripts::System
