// Reading timelines from their JSON form.
#include "platform/timeline_asset.h"

#include <nlohmann/json.hpp>

#include "platform/animation_data_reader.h"

namespace Brisvale::Platform {

// Faults are gathered rather than stopping at the first one. Only text that does not parse, or a
// value the reader refuses as an object, returns early, so a bad name and a negative duration are
// both reported by one call.
std::shared_ptr<const TimelineAsset> TimelineAsset::FromText(std::string_view text, std::string_view source) {
    AnimationDataReader reader(source);
    nlohmann::json value;
    if (!reader.Parse(text, value)) return nullptr;
    TimelineAsset asset;
    if (!reader.Object(value, "", {"name", "duration"})) return nullptr;
    reader.String(value, "", "name", asset.name);
    reader.Number(value, "", "duration", asset.duration, true);
    if (asset.duration < 0) reader.Fault("duration", "a duration must be 0 or more seconds");
    // This single check covers the faults of all the reads above, so a half-filled asset is never
    // handed out.
    if (!reader.ok()) return nullptr;
    return std::make_shared<const TimelineAsset>(std::move(asset));
}

}  // namespace Brisvale::Platform
