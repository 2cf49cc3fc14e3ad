// The life shop window's labels.
#include "gui/life_shop.h"

#include <cmath>
#include <string>

#include "core/init_script.h"
#include "gui/lifes_add_counter.h"
#include "gui/shop_catalogue.h"
#include "localization/localization_manager.h"
#include "platform/text.h"

namespace Brisvale::Scripts::GUI {

using Core::InitScript;

void LifeShop::OnEnable() {
    if (priceText) priceText->text = std::to_string(ShopCatalogue::Get().CostIfRefill);
    // Forgets what was last written, so that Show fills the labels again on each opening even if
    // nothing has changed since.
    shownLives = shownSeconds = -1;
    Show();
}

void LifeShop::Update() {
    Show();
}

// Only a change of lives or of the shown second is written: a steady frame builds no text.
void LifeShop::Show() {
    const InitScript* economy = InitScript::Instance.get();
    if (!economy) return;
    const int lives = InitScript::lifes();
    const bool full = lives >= economy->CapOfLife;
    // Full lives use -2 in place of a second, so reaching or leaving the cap counts as a change.
    // While counting, 90.7 and 90.1 both give 90 and the label is rewritten only at 89.
    const int seconds = full ? -2 : static_cast<int>(std::floor(InitScript::RestLifeTimer));
    if (lives != shownLives) {
        shownLives = lives;
        if (titleText) titleText->text = lives == 0 ? "No lives left" : "Lives";
        if (livesText) livesText->text = std::to_string(lives) + " / " + std::to_string(economy->CapOfLife);
    }
    // The second is remembered only when there is a label to write it to. The hours part appears
    // when the configured refill time has hours.
    if (seconds != shownSeconds && timerText) {
        shownSeconds = seconds;
        timerText->text = full ? Localization::LocalizationManager::GetText(38, "MAX")
                               : "Next life in " + LIFESAddCounter::FormatTime(
                                                       static_cast<float>(InitScript::RestLifeTimer),
                                                       economy->TotalTimeForRestLifeHours > 0);
    }
}

}  // namespace Brisvale::Scripts::GUI
