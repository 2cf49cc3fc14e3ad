// The gems given on every won level.
#include "core/win_reward.h"

#include "system/record_object.h"

namespace Brisvale::Scripts::Core {

using System::RecordObject;

int WinReward::LoadAmount() {
    int amount = 0;
    RecordObject::ReadResource(ResourcePath, SupportedVersion, [&](RecordObject& root) {
        amount = root.Int("amount", System::Need::Required, {0, 1000000}).value_or(0);
    });
    return amount;
}

}  // namespace Brisvale::Scripts::Core
