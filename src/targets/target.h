// The level's target logic object: one kind per target name, made by name.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "blocks/blocks_types.h"
#include "blocks/square_types.h"
#include "items/items_types.h"
#include "level/level_types.h"
#include "targets/sub_target_container.h"

namespace Brisvale::Scripts::TargetScripts {

class Target {
public:
    // Kinds are registered under this prefix followed by the target name.
    static constexpr std::string_view KindPrefix = "Brisvale.Scripts.TargetScripts.";

    virtual ~Target() = default;

    int amount = 0;
    int destAmount = 0;
    std::vector<std::shared_ptr<TargetSystem::SubTargetContainer>> subTargetContainers;
    std::string description;

    // Runs when the level's targets are initialised for play and there are sub-targets.
    virtual void InitTarget(Level::LevelData& levelData);
    virtual bool IsTotalTargetReached() const { return amount < 1; }
    virtual bool IsIngredientRequire() const { return false; }

    // Cells hit by lines, blasts, boosts and the pipeline, and cells whose block was destroyed: every
    // target counter looks at them.
    void CheckSquares(std::span<Blocks::Square* const> squares);
    void CheckSquare(std::span<Blocks::Square* const> squares);
    // Pieces being destroyed: every target counter looks at them.
    void CheckItems(std::span<Items::Item* const> items);

    // The kind registered as KindPrefix + `name`; null when there is none.
    static std::unique_ptr<Target> Create(std::string_view name);
    static bool IsKind(std::string_view name);
    // The target names of every kind, in registration order.
    static std::vector<std::string_view> KindNames();

protected:
    // Cells of all fields whose single block or second layer is `type`.
    static int CountDescribedCells(const Level::LevelData& levelData, Blocks::SquareTypes type);
    // The sum of the sub-targets' counts.
    int SumSubTargets() const;
};

}  // namespace Brisvale::Scripts::TargetScripts
