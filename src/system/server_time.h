// The backend clock: the date and time the backend reports (the device clock when it cannot be
// reached), running on from the moment it arrived, and never earlier than the player's saved times.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "system/date_time.h"

namespace Brisvale::Scripts::System {

class ServerTime : public Platform::Component {
public:
    static inline Platform::Ref<ServerTime> THIS;
    // Raised one frame after every fetch; listeners stay subscribed.
    static inline Platform::Event<> OnDateReceived;
    // The address that answers with one date-time text (configuration); empty: the device clock.
    static inline std::string address;

    DateTime serverTime;  // the value of the last fetch
    bool dateReceived = false;

    void GetServerTime();

    // The time the timers use: the last fetch plus the real time since it, else the device clock; never
    // earlier than the floor, which runs on in real time from when it was set. A device clock set back
    // therefore never hands out time that was already counted.
    static DateTime Now();
    // The newest time the saved game was known at; replaces an earlier floor.
    static void SetFloor(DateTime floor);
    static void ClearFloor();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    Platform::Routine Fetch();
    void Receive(DateTime value);
};

}  // namespace Brisvale::Scripts::System
