// A timeline as data: a name and a duration, shared by the timeline players that play it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace Brisvale::Platform {

struct TimelineAsset {
    std::string name;
    float duration = 0;  // seconds

    // {"name": "teleport", "duration": 0.8}; null, with every fault logged with its position or path,
    // when the text does not parse, a member is missing, mistyped or unknown, or the duration is negative.
    static std::shared_ptr<const TimelineAsset> FromText(std::string_view text, std::string_view source);
};

}  // namespace Brisvale::Platform
