// The object pool settings record.
#include "system/pool_settings.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "system/record_object.h"

namespace Brisvale::Scripts::System {

// Builds the pool list from the stored record, judging each array entry by itself so that a faulty
// one is dropped and the rest still load. The reader's fault count before and after an entry
// decides whether it is kept. The list is empty when the record is unreadable or has no "pools"
// array.
PoolSettings PoolSettings::Load() {
    PoolSettings settings;
    RecordObject::ReadResource(ResourcePath, SupportedVersion, [&](RecordObject& root) {
        const nlohmann::json* pools = root.Array("pools", Need::Required);
        if (!pools) return;
        RecordReader& reader = root.Reader();
        for (std::size_t i = 0; i < pools->size(); ++i) {
            std::size_t faultsBefore = reader.Errors().size();
            RecordObject entry = reader.Object((*pools)[i], RecordReader::Element(root.PathOf("pools"), i));
            Pool pool;
            pool.templateName = entry.String("template", Need::Required).value_or("");
            pool.poolName = entry.String("poolName", Need::Required).value_or("");
            pool.amount = entry.Int("amount", Need::Required, {0, 100000}).value_or(0);
            pool.canGrow = entry.Bool("canGrow").value_or(false);
            entry.RejectUnknown();
            bool listed = std::any_of(settings.pools.begin(), settings.pools.end(),
                                      [&](const Pool& p) { return p.poolName == pool.poolName; });
            // Only kept pools are compared, so the first of two equal names wins.
            if (entry.Valid() && listed)
                reader.Error(entry.PathOf("poolName"), "pool \"" + pool.poolName + "\" is listed twice");
            // Faults in optional or unknown members drop the entry too.
            if (reader.Errors().size() == faultsBefore) settings.pools.push_back(std::move(pool));
        }
    });
    return settings;
}

}  // namespace Brisvale::Scripts::System
