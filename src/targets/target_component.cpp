// The marker of a board object (a cell's block or a piece) that counts for one of the level's targets.
#include "targets/target_component.h"

#include "platform/application.h"

namespace Brisvale::Scripts::TargetScripts {

void TargetComponent::OnDestroy() {
    if (!Platform::Application::quitRequested()) OnDestroyEvent.Invoke(gameObject());
}

}  // namespace Brisvale::Scripts::TargetScripts
