// The five-second pickup some pieces carry in time-limited levels.
#pragma once

#include "platform/component.h"
#include "platform/routine.h"

namespace Brisvale::Scripts::Items {

class PlusFiveBonus : public Platform::Component {
public:
    static constexpr int bonusSeconds = 5;

    // Detaches from the piece, plays its animation, is removed after 1 s and adds the seconds while playing.
    void Destroy();

private:
    Platform::Routine CollectCor();
};

}  // namespace Brisvale::Scripts::Items
