// One target of the level in play: how much is still missing and when it counts as reached.
#pragma once

#include "targets/collecting_types.h"
#include "targets/target_container.h"
#include "targets/target_object.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Brisvale::Scripts::Level {
class LevelData;
}
namespace Brisvale::Scripts::Blocks {
class Square;
}

namespace Brisvale::Scripts::TargetScripts::TargetSystem {

class TargetCounter {
public:
    // Runs when a change brings the unclamped count to 0 or below; level play checks for a win there.
    using CountReachedHandler = void (*)();

    // `images` are the image names that count; `level` gives the star thresholds of a score target.
    TargetCounter(std::string targetTemplate, int count, std::vector<std::string> images, int color,
                  std::shared_ptr<const TargetContainer> targetLevel, bool notFinishUntilMoveOut,
                  const TargetObject& targetObject, const Level::LevelData& level);

    std::string targetTemplate;  // name of the kind's first template
    int count = 0;               // still missing, never below 0
    int Savecount = 0;           // at the start of the level
    int preCount = 0;            // after the last change
    std::string extraObject;     // image shown in the target panel
    std::vector<std::string> extraObjects;
    int color = -1;
    std::shared_ptr<const TargetContainer> targetLevel;
    CollectingTypes collectingAction = CollectingTypes::Destroy;
    bool NotFinishUntilMoveOut = false;
    // A "Stars" target measured in score points instead of stars.
    bool showScores = false;

    static void SetCountReachedHandler(CountReachedHandler handler);

    void changeCount(int delta);
    // The counter's test of cells that were hit, blasted or cleared.
    void CheckTarget(std::span<Blocks::Square* const> squares, bool afterDestroy);
    // Collects the counted pieces standing on the bottom row of the current field.
    void CheckBottom();
    int GetCount(bool game);
    int GetCountForSquares(bool subLevel);
    bool IsTotalTargetReached();
    bool IsTargetReachedSublevel();
    bool IsTargetStars() const;
    std::string_view GetTargetName() const;

private:
    // What the board still holds of a level-counted target, measured over the objects that carry its
    // target marker; the stored count stands for it while no board does the counting.
    int GetSquareTargetCount(bool subLevel) const;
    int GetSquareSpreadCount(bool subLevel) const;
    int GetSubLevelSquareSpredCount() const;
};

}  // namespace Brisvale::Scripts::TargetScripts::TargetSystem
