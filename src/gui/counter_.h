// A display text bound to one piece of information by the name of its object: the score, the moves
// or time left (with the time limit's countdown), the level, the continue offer's price and more.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/platform_types.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace Brisvale::Scripts::GUI {

class Counter_ : public Platform::Component {
public:
    Platform::Ref<Platform::Text> text;
    float lastTime = 0;  // seconds: when the time-out warning last played
    bool alert = false;  // five moves or fewer are left

    void UpdateText();

protected:
    void OnEnable() override;

private:
    Platform::Routine UpdateRare();
    Platform::Routine TimeTick();
    Platform::Routine ScoreSizeControll();
    void ShowLimit();

    bool _isScoreSizeUp = false;
};

}  // namespace Brisvale::Scripts::GUI
