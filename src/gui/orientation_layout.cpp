// Two layouts of one screen, portrait and landscape: the one matching the screen's shape is shown.
#include "gui/orientation_layout.h"

#include "platform/game_object.h"
#include "platform/screen.h"

namespace Brisvale::Scripts::GUI {

void OrientationLayout::Apply() {
    const bool tall = Platform::Screen::orientation() == Platform::ScreenOrientation::Portrait;
    if (portrait && portrait->activeSelf() != tall) portrait->SetActive(tall);
    if (landscape && landscape->activeSelf() == tall) landscape->SetActive(!tall);
}

}  // namespace Brisvale::Scripts::GUI
