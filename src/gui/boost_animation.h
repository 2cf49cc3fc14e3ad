// The effect of a touch boost (area or simple explosion) or of a boom box's last layer, placed at a cell;
// it acts on the cell when its animation ends.
#pragma once

#include "blocks/blocks_types.h"
#include "core/boost_type.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace Brisvale::Scripts::GUI {

class BoostAnimation : public Platform::Component {
public:
    Platform::Ref<Blocks::Square> square;
    // The kind whose end the animation plays: Bomb for the simple explosion, ExplodeArea for the area one.
    Core::BoostType type = Core::BoostType::None;
    float showEffectAt = 0.3f;  // seconds into the animation
    float finishAt = 0.6f;

    // The flash of the explosion while the animation plays.
    void ShowEffect();
    // The end: the piece (Bomb) or the 3 x 3 block (ExplodeArea) is destroyed, then the match search.
    void OnFinished(Core::BoostType boost);

protected:
    void Start() override;

private:
    Platform::Routine Play();
};

}  // namespace Brisvale::Scripts::GUI
