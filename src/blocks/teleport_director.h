// The teleport effect of a cell: plays its timeline while a piece passes through.
#pragma once

#include <functional>
#include <string>

#include "items/items_types.h"
#include "platform/component.h"
#include "platform/platform_types.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace Brisvale::Scripts::Blocks {

class TeleportDirector : public Platform::Component {
public:
    Platform::Ref<Platform::Timeline> director;
    float endKey = 0;            // timeline time at which the piece's animation is switched back on, seconds
    bool isEntrance = false;     // the entrance end of a teleport; the exit end shows an arrow
    std::string entranceSprite;  // the effect's image at each end
    std::string exitSprite;

    void SetTeleport(bool entrance);
    void StartTeleport(Items::Item* item, std::function<void()> callback);

private:
    Platform::Routine TeleportCor(Platform::Ref<Items::Item> item, std::function<void()> callback);
};

}  // namespace Brisvale::Scripts::Blocks
