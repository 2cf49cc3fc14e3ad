// A curve of keyed values over time, straight between keys: fall speed and the idle nudge.
#pragma once

#include <vector>

namespace Brisvale::Scripts::System {

class AnimationCurve {
public:
    struct Key {
        float time = 0;
        float value = 0;
    };
    // Outside its keys the curve holds the end values, or runs back and forth between them.
    enum class WrapMode { Clamp, PingPong };

    std::vector<Key> keys;  // by ascending time
    WrapMode wrapMode = WrapMode::Clamp;

    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);

    // 0 for a curve without keys.
    float Evaluate(float time) const;
};

}  // namespace Brisvale::Scripts::System
