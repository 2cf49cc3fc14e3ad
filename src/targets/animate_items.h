// A flying icon: a copy of a destroyed object's image flying to the target panel, or a block flying off.
#pragma once

#include <functional>
#include <string>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/vector.h"

namespace Brisvale::Scripts::TargetScripts {

class AnimateItems : public Platform::Component {
public:
    Platform::Ref<Platform::GameObject> linkObject;
    int linkObjectHash = 0;  // identity of the cell the flight belongs to; 0 for a piece
    bool target = false;     // counts for a target when it lands

    // Flies a copy of obj's image (or `sprite`) from obj to `pos`; callback runs on arrival, and the
    // flight then leaves LevelManager::animateItems and removes itself.
    void InitAnimation(Platform::GameObject* obj, Platform::Vector3 pos, Platform::Vector3 scale,
                       std::function<void()> callback, std::string sprite = {});

private:
    struct Flight {
        Platform::Vector3 start;
        Platform::Vector3 destination;
        Platform::Vector3 startScale;
        bool shrinkOnly = false;  // fruit and big blocks shrink without spinning
    };

    Platform::Routine Fly(Platform::Ref<Platform::GameObject> icon, Flight flight,
                          std::function<void()> callback);
    void Finish(std::function<void()>& callback);
};

}  // namespace Brisvale::Scripts::TargetScripts
