// One level: its limit, colours, star thresholds, target and one field per sub-level; also the working
// copy that level play reads and whose target counters it changes.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "blocks/square_types.h"
#include "level/field_data.h"
#include "level/limit.h"
#include "platform/vector.h"
#include "targets/collecting_types.h"
#include "targets/sub_target_container.h"
#include "targets/target_container.h"
#include "targets/target_counter.h"
#include "targets/target_editor_scriptable.h"
#include "targets/target_level.h"
#include "targets/targets_types.h"

namespace Brisvale::Scripts::Level {

class LevelData {
public:
    using TargetContainer = TargetScripts::TargetSystem::TargetContainer;
    using TargetCounter = TargetScripts::TargetSystem::TargetCounter;
    using CollectingTypes = TargetScripts::TargetSystem::CollectingTypes;

    // The level most recently prepared for play; the board, cells and pieces reach the level through it.
    static std::shared_ptr<LevelData> THIS;

    // A plain record with the defaults; it neither becomes THIS nor loads the catalogue.
    explicit LevelData(int currentLevel = 0);
    LevelData& operator=(const LevelData&) = delete;

    // A new level record: it becomes THIS and loads the target catalogue.
    static std::shared_ptr<LevelData> Create(int currentLevel);

    std::string Name;  // "Level " and the number
    int levelNum = 0;
    int hashCode = 0;
    std::vector<std::shared_ptr<FieldData>> fields;  // one per sub-level, in play order
    std::shared_ptr<const TargetContainer> target;   // the catalogue entry naming the target logic kind
    std::shared_ptr<TargetScripts::Target> targetObject;
    int targetIndex = 0;
    LIMIT limitType = LIMIT::MOVES;
    std::array<int, 2> ingrCountTarget{0, 0};
    int limit = 25;  // moves or seconds
    int colorLimit = 5;
    int star1 = 100;
    int star2 = 300;
    int star3 = 500;
    bool enableMarmalade = false;
    int selectedTutorial = 0;
    int currentSublevelIndex = 0;
    std::shared_ptr<const TargetScripts::TargetSystem::TargetEditorScriptable> targetEditorObject;
    std::vector<std::shared_ptr<const TargetContainer>> targetEditorArray;
    std::vector<std::shared_ptr<TargetScripts::TargetSystem::SubTargetContainer>> subTargetsContainers;
    std::vector<std::shared_ptr<TargetCounter>> TargetCounters;
    // The target list stored with the level; null: it is read from "Levels/Targets/TargetLevel<N>".
    std::shared_ptr<const TargetScripts::TargetSystem::TargetLevel> levelTargets;

    // Those of the current field; 0 without one.
    int maxRows() const;
    int maxCols() const;
    void SetMaxRows(int rows);
    void SetMaxCols(int cols);

    // The current field; null (logged) when `currentSublevelIndex` names none.
    std::shared_ptr<FieldData> GetField() const;
    // Makes field `index` current and returns it; an index naming no field is logged and changes nothing.
    std::shared_ptr<FieldData> GetField(int index);
    // Cell (row, col) of the current field; null (logged) outside it.
    SquareBlocks* GetBlock(int row, int col);
    // `position` is (column, row), as everywhere on the board.
    SquareBlocks* GetBlock(Platform::Vector2Int position);
    std::shared_ptr<FieldData> AddNewField();
    void RemoveField();

    using Catalogue = std::shared_ptr<const TargetScripts::TargetSystem::TargetEditorScriptable>;

    // A copy for level `level` that shares nothing play changes; null (logged) when the catalogue is
    // missing or the target names no kind.
    std::shared_ptr<LevelData> DeepCopy(int level);
    // The same with the catalogue that the load making it has read, so one load reads it once.
    std::shared_ptr<LevelData> DeepCopy(int level, Catalogue catalogue);
    // DeepCopy, and the copy becomes THIS.
    std::shared_ptr<LevelData> DeepCopyForPlay(int level, Catalogue catalogue);
    void CheckLayers();
    // Loads the target catalogue; false (logged) when it is missing or broken.
    bool LoadTargetObject();
    // Resolves target names through `catalogue` from now on.
    void UseCatalogue(Catalogue catalogue);
    // Builds the target counters (for play) and initialises the target logic object; false (logged)
    // when the level's target list cannot be had.
    bool InitTargetObjects(bool forPlay);

    bool IsTotalTargetReached() const;
    bool IsTargetReachedSublevel() const;
    bool WaitForMoveOut() const;
    std::vector<std::shared_ptr<TargetCounter>> GetTargetCounters() const { return TargetCounters; }
    // With two or more counters the star target is left out; ordered by ascending count.
    std::vector<std::shared_ptr<TargetCounter>> GetTargetContainersForUI() const;
    std::vector<std::string> GetTargetSprites() const;
    std::vector<std::shared_ptr<TargetCounter>> GetTargetsByAction(CollectingTypes action) const;
    std::shared_ptr<const TargetContainer> GetFirstTarget(bool skipStars) const;
    bool IsTargetByNameExist(std::string_view name) const;
    bool IsTargetByActionExist(CollectingTypes action) const;
    // Whether a new piece with pool tag `itemTag` is a target piece, which then carries the target marker.
    bool SetItemTarget(std::string_view itemTag) const;
    // A block of `type` made at run time adds 1 to the first counter whose template is named like it;
    // true when one did (the block then carries the target marker).
    bool SetSquareTarget(Blocks::SquareTypes type);
    // Every sub-target's count followed by "/".
    std::string GetSaveString() const;

private:
    LevelData(const LevelData&) = default;
};

}  // namespace Brisvale::Scripts::Level
