// The star progress bar of the level display.
#include "gui/progress_bar_script.h"

namespace Brisvale::Scripts::GUI {

void ProgressBarScript::OnEnable() {
    Instance = this;
}

void ProgressBarScript::InitBar() {}

}  // namespace Brisvale::Scripts::GUI
