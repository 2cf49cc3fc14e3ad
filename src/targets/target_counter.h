// One target of the level in play: how much is still missing and when it counts as reached.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "blocks/blocks_types.h"
#include "items/items_types.h"
#include "level/level_types.h"
#include "platform/platform_types.h"
#include "platform/ref.h"
#include "targets/collecting_types.h"
#include "targets/target_container.h"
#include "targets/target_object.h"
#include "targets/targets_types.h"

namespace Brisvale::Scripts::TargetScripts::TargetSystem {

class TargetCounter : public std::enable_shared_from_this<TargetCounter> {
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
    // Available cells over all fields, recorded by the spread count.
    int countALlsquares = 0;
    Platform::Ref<TargetGUI> TargetGui;

    static void SetCountReachedHandler(CountReachedHandler handler);

    void changeCount(int delta);
    // Pieces being destroyed: each one that shows a target image starts a collect flight.
    void CheckTarget(std::span<Items::Item* const> items);
    // The counter's test of cells that were hit, blasted or cleared.
    void CheckTarget(std::span<Blocks::Square* const> squares, bool afterDestroy);
    // One object reported to the counter (a piece or a cell, and its scene object): a flight to the
    // target panel when it shows a target image.
    void OnCheckTarget(Blocks::ISquareItemCommon& object, Platform::GameObject& reported);
    // Collects the counted pieces standing on the bottom row of the current field; true when it took one.
    bool CheckBottom();
    // Whether reporting `object` now would count for this target: it shows one of the target's images
    // (on the bottom row, for a target of pieces to bring down) and some are still missing.
    bool Wants(Blocks::ISquareItemCommon& object) const;
    int GetCount(bool game);
    int GetCountForSquares(bool subLevel);
    bool IsTotalTargetReached();
    bool IsTargetReachedSublevel();
    bool IsTargetStars() const;
    std::string_view GetTargetName() const;
    void BindGUI(TargetGUI* gui);
    // A "Stars" target: what is missing of the stars (or the score) it asks for.
    void UpdateStars();

private:
    // What the board still holds of a level-counted target: the target images shown by the objects that
    // carry its marker (on the current field only for a sub-level).
    int GetSquareTargetCount(bool subLevel) const;
    int GetSquareSpreadCount(bool subLevel);
    int GetSubLevelSquareSpredCount();
    bool ShowsTargetImage(const Platform::SpriteRenderer& layer) const;
    // The topmost of the object's layers that shows a target image; null when none does, or when the
    // object is not on the bottom row and the target wants pieces brought down.
    Platform::SpriteRenderer* TopTargetLayer(Blocks::ISquareItemCommon& object) const;
    // The image layers of a cell's whole stack that show a target image.
    int CountCellTargetLayers(Blocks::Square& cell) const;
    void StartFlight(Platform::SpriteRenderer& layer, Platform::GameObject& reported, int cellHash);
};

}  // namespace Brisvale::Scripts::TargetScripts::TargetSystem
