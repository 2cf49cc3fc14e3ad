// The backend clock: the date and time the backend reports, once it has arrived.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"

#include <string>

namespace Brisvale::Scripts::System {

class ServerTime : public Platform::Component {
public:
    static inline Platform::Ref<ServerTime> THIS;

    std::string serverTime;  // as the backend wrote it
    bool dateReceived = false;

protected:
    void Awake() override;
};

}  // namespace Brisvale::Scripts::System
