// The star progress bar of the level display.
#include "gui/progress_bar_script.h"

#include "platform/static_resets.h"

namespace Brisvale::Scripts::GUI {

void ProgressBarScript::OnEnable() {
    Instance = this;
}

void ProgressBarScript::InitBar() {}

namespace {

// Back to the first values when a game ends (see Platform::StaticResets).
[[maybe_unused]] const bool staticsRegistered =
    Platform::StaticResets::Add("ProgressBarScript", [] { ProgressBarScript::Instance = {}; });

}  // namespace

}  // namespace Brisvale::Scripts::GUI
