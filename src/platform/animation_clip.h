// An animation clip as the animator plays it: a length, a loop flag and named events at clip times.
#pragma once

#include <string>
#include <vector>

namespace Brisvale::Platform {

struct AnimationClip {
    // Calls the method `functionName` on the animated object when the clip passes `time` (seconds).
    struct Event {
        float time = 0;
        std::string functionName;
    };

    std::string name;
    float length = 1;  // seconds
    bool loop = false;
    // In time order once the clip belongs to a built controller.
    std::vector<Event> events;
};

}  // namespace Brisvale::Platform
