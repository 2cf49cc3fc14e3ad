// The spreading block: after a turn in which none was destroyed, one grows into a neighbouring plain cell.
#pragma once

#include "blocks/square.h"
#include "platform/subscription.h"

namespace Brisvale::Scripts::Blocks {

class ThrivingBlock : public Square {
public:
    static constexpr float GrowthPause = 1;  // seconds after a growth during which no other block grows

    int lastMoveID = -1;  // the turn this block last handled
    // Some thriving block grew within the last GrowthPause seconds; at most one grows per turn on the
    // whole field.
    static inline bool blockCreated = false;
    // Both growth statics back to their first values (registered with Platform::StaticResets).
    static void ResetStatics();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnTurnEnd();
    Platform::Subscription turnEnd;
    static bool BlockCreatedRecently();

    // Game time of the last growth; the pause is measured from it rather than by a routine, which would
    // end with the block that started it.
    static inline float blockCreatedTime = 0;
};

}  // namespace Brisvale::Scripts::Blocks
