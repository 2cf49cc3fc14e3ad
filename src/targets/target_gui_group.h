// The target panel of the level display: one entry per target shown, rebuilt when a level is loaded.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/platform_types.h"
#include "platform/ref.h"
#include "platform/subscription.h"
#include "targets/targets_types.h"

namespace Brisvale::Scripts::TargetScripts {

class TargetGUIGroup : public Platform::Component {
public:
    // Builds one panel entry under `parent`; the entry carries a TargetGUI.
    using EntryTemplate = Platform::GameObject* (*)(Platform::GameObject* parent);

    EntryTemplate entryTemplate = nullptr;
    float entrySpacing = 90;  // canvas units between the centres of two entries

    // One entry per counter of LevelData::GetTargetContainersForUI, in that order.
    void Rebuild();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Subscription levelLoaded;
    std::vector<Platform::Ref<Platform::GameObject>> entries;
};

}  // namespace Brisvale::Scripts::TargetScripts
