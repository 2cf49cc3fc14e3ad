// The marker of a board object (a cell's block or a piece) that counts for one of the level's targets.
#include "targets/target_component.h"

#include "platform/application.h"
#include "platform/static_resets.h"

namespace Brisvale::Scripts::TargetScripts {

void TargetComponent::OnDestroy() {
    if (!Platform::Application::quitRequested()) OnDestroyEvent.Invoke(gameObject());
}

namespace {

// Back to the first values when a game ends (see Platform::StaticResets).
[[maybe_unused]] const bool staticsRegistered =
    Platform::StaticResets::Add("TargetComponent", [] { TargetComponent::OnDestroyEvent.Clear(); });

}  // namespace

}  // namespace Brisvale::Scripts::TargetScripts
