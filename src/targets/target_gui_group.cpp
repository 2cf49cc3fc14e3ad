// The target panel of the level display: one entry per target shown, rebuilt when a level is loaded.
#include "targets/target_gui_group.h"

#include "core/level_manager.h"
#include "level/level_data.h"
#include "platform/game_object.h"
#include "platform/rect_transform.h"
#include "targets/target_gui.h"

namespace Brisvale::Scripts::TargetScripts {

using Core::LevelManager;

// Keeps a row of panel entries in step with the loaded level. Enabling subscribes to the level
// event and also rebuilds at once, which covers a level loaded earlier; disabling replaces the
// subscription with an empty one. A rebuild destroys the old entries before it looks for a level,
// so without one the panel ends up empty.
void TargetGUIGroup::OnEnable() {
    levelLoaded = LevelManager::OnLevelLoaded.Subscribe([this] { Rebuild(); });
    Rebuild();
}

void TargetGUIGroup::OnDisable() {
    levelLoaded = {};
}

void TargetGUIGroup::Rebuild() {
    for (const auto& entry : entries)
        if (entry) Platform::Object::Destroy(entry);
    entries.clear();
    const auto level = LevelManager::THIS ? LevelManager::THIS->levelData : nullptr;
    if (!level || !entryTemplate) return;
    const auto shown = level->GetTargetContainersForUI();
    // Centres the row on x = 0: three entries at spacing 90 stand at -90, 0 and 90.
    const float first = -entrySpacing * static_cast<float>(shown.size() - 1) / 2;
    for (size_t i = 0; i < shown.size(); ++i) {
        Platform::GameObject* entry = entryTemplate(gameObject());
        Platform::RectTransform::Of(*entry).SetAnchoredPosition(
            {first + entrySpacing * static_cast<float>(i), 0});
        if (auto* gui = entry->GetComponent<TargetGUI>()) gui->Bind(shown[i]);
        entries.emplace_back(entry);
    }
}

}  // namespace Brisvale::Scripts::TargetScripts
