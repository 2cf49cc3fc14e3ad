// The targets of the level start window: the first target's description and the targets' pictures.
#include "gui/menu_target_icon.h"

#include "core/preference_keys.h"
#include "level/level_data.h"
#include "level/loading_manager.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/player_prefs.h"
#include "platform/text.h"

namespace Brisvale::Scripts::GUI {

// Pictures and description are cleared before the level is loaded, so a failed load leaves them
// empty instead of showing the previous level's targets.
void MenuTargetIcon::OnEnable() {
    for (const auto& image : images)
        if (image) image->gameObject()->SetActive(false);
    if (description) description->text.clear();
    const auto level = Level::LoadingManager::LoadForPlay(Core::Read(Core::PreferenceKeys::OpenLevel));
    if (!level) return;
    const auto shown = level->GetTargetContainersForUI();
    // Only the first target container supplies the text; without one, or without its targetLevel,
    // the description stays empty.
    if (description && !shown.empty() && shown.front()->targetLevel)
        description->text = shown.front()->targetLevel->GetDescription();
    size_t next = 0;
    for (const std::string& sprite : level->GetTargetSprites()) {
        // When there are more sprites than image slots, the remaining sprites are not shown.
        if (next >= images.size()) break;
        if (!images[next]) continue;
        images[next]->SetSprite(sprite);
        images[next]->gameObject()->SetActive(true);
        ++next;
    }
}

}  // namespace Brisvale::Scripts::GUI
