// One target of a level's target list: which catalogue kind, which images count, and how many.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "targets/target_container.h"
#include "targets/target_editor_scriptable.h"

namespace Brisvale::Scripts::TargetScripts::TargetSystem {

struct TargetObject {
    struct TargetType {
        int type = 0;  // index into `catalogue`
        std::shared_ptr<const TargetEditorScriptable> catalogue;

        // Catalogue entry number `type`; null when there is no such entry.
        std::shared_ptr<const TargetContainer> GetTarget() const;
    };

    struct SpriteObject {
        std::string icon;  // image name
        bool uiSprite = false;
    };

    // The amount shown by the target's counter.
    struct Amount {
        int count = 0;
    };

    TargetType targetType;
    std::vector<SpriteObject> sprites;
    Amount CountDrawer;
    // The level does not finish before its moves or seconds have run out.
    bool NotFinishUntilMoveOut = false;
    // A "Stars" target counted in score points.
    bool ShowTheScoreForStar = false;
};

}  // namespace Brisvale::Scripts::TargetScripts::TargetSystem
