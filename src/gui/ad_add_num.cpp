// The notice of extra moves or seconds earned by an advertisement before the level.
#include "gui/ad_add_num.h"

#include "core/init_script.h"
#include "core/level_manager.h"
#include "level/level_data.h"
#include "localization/localization_manager.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/text.h"

namespace Brisvale::Scripts::GUI {

using Core::InitScript;
using Core::LevelManager;
using Localization::LocalizationManager;

// Shows the earned bonus when the object is enabled with the PlayAdd flag set, then clears the
// flag. The text speaks of seconds on a time level and of moves otherwise, which includes the case
// where no level is loaded.
void ADAddNum::OnEnable() {
    if (InitScript::PlayAdd()) {
        const bool timeLevel = LevelManager::THIS && LevelManager::THIS->levelData &&
                               LevelManager::THIS->levelData->limitType == Level::LIMIT::TIME;
        if (AddNumImg) AddNumImg->gameObject()->SetActive(true);
        if (AddNumTxt) {
            AddNumTxt->gameObject()->SetActive(true);
            AddNumTxt->text = timeLevel ? LocalizationManager::GetText(162, "Add 20 Seconds")
                                        : LocalizationManager::GetText(161, "Add 5 times");
        }
    }
    // Cleared outside the condition, so enabling the object again does not announce the same bonus
    // twice.
    InitScript::SetPlayAdd(false);
}

}  // namespace Brisvale::Scripts::GUI
