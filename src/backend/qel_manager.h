// The client of the maker's backend, which mirrors the player's progress. One instance lives for the
// whole run.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/routine.h"

#include <string>

namespace Brisvale::Scripts::QEL {

class QELManager : public Platform::Component {
public:
    static inline Platform::Ref<QELManager> Instance;

    // The player's results per level, asked for with the account id.
    virtual Platform::Routine QEL_UserLevelInfo(std::string your_id);

protected:
    void Awake() override;
};

}  // namespace Brisvale::Scripts::QEL
