// The checks every level file passes after it has been read, starting with the built-in ones.
#include "level/level_checks.h"

#include <algorithm>
#include <vector>

#include "blocks/square_types.h"
#include "level/level_file_reader.h"
#include "targets/target_container.h"

namespace Brisvale::Scripts::Level {

using Blocks::SquareTypes;
using System::RecordReader;
using TargetScripts::TargetSystem::CollectingTypes;
using TargetScripts::TargetSystem::SetCount;

namespace {

// Runs a list of check functions over a level that has been read. Each check only looks at the
// level and reports its faults to the shared reader under a JSON path, so one run can gather
// faults from several checks. The list begins with the three built-in checks, and Add and Remove
// change that same list for the whole process.
void CheckStarOrder(const LevelCheckInput& input, RecordReader& reader) {
    const LevelData& level = input.level;
    if (level.star1 <= level.star2 && level.star2 <= level.star3) return;
    reader.Error(RecordReader::Member(input.path, "stars"),
                 "thresholds must not decrease (" + std::to_string(level.star1) + ", " +
                     std::to_string(level.star2) + ", " + std::to_string(level.star3) + ")");
}

void CheckPieceColours(const LevelCheckInput& input, RecordReader& reader) {
    const LevelData& level = input.level;
    for (std::size_t f = 0; f < level.fields.size(); ++f) {
        std::string items = RecordReader::Member(
            RecordReader::Element(RecordReader::Member(input.path, "fields"), f), "items");
        for (const auto& cell : level.fields[f]->levelSquares) {
            // With colorLimit 5, colours 0 to 4 pass and 5 is reported; -1, the random colour,
            // passes as well.
            if (!cell.item || cell.item->Color < level.colorLimit) continue;
            // The path goes down to the row's element in "items" only, so the message text names
            // the exact cell.
            reader.Error(RecordReader::Element(items, cell.position.y),
                         LevelFileReader::CellText(cell.position) + ": colour " +
                             std::to_string(cell.item->Color) + " is not below colorLimit " +
                             std::to_string(level.colorLimit));
        }
    }
}

// Looks at both forms of a cell, the single block with its obstacle and the layer stack, so the
// answer does not depend on whether the field has been converted.
bool FieldsHold(const LevelData& level, SquareTypes type) {
    for (const auto& field : level.fields)
        for (const auto& cell : field->levelSquares) {
            if (cell.block == type || cell.obstacle == type) return true;
            if (std::any_of(cell.blocks.begin(), cell.blocks.end(),
                            [&](const auto& layer) { return layer.squareType == type; }))
                return true;
        }
    return false;
}

// A level-counted target of a block kind that no field holds is dropped when the level starts.
void CheckLevelCountedTargets(const LevelCheckInput& input, RecordReader& reader) {
    const LevelData& level = input.level;
    // Without a stored list there is nothing to check here; InitTargetObjects then reads the
    // targets from their own file.
    if (!level.levelTargets) return;
    const auto& targets = level.levelTargets->targets;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        auto container = targets[i].targetType.GetTarget();
        if (!container || container->setCount != SetCount::FromLevel) continue;
        if (container->collectAction != CollectingTypes::Destroy &&
            container->collectAction != CollectingTypes::Clear)
            continue;
        // A block kind's target is counted through its template, which is named like the kind.
        auto type = container->templates.empty() ? std::nullopt
                                                 : Blocks::ParseSquareType(container->templates.front());
        // A template name that is no block kind gives no type and passes unreported.
        if (!type || FieldsHold(level, *type)) continue;
        reader.Error(RecordReader::Member(
                         RecordReader::Element(RecordReader::Member(input.path, "targets"), i), "type"),
                     "no field holds a " + std::string(Blocks::SquareTypeName(*type)) +
                         ", so the target would be dropped at level start");
    }
}

// The function-local static is built on first use, so a static initialiser in another source file
// can already add a check.
std::vector<LevelCheck>& Checks() {
    static std::vector<LevelCheck> checks{CheckStarOrder, CheckPieceColours, CheckLevelCountedTargets};
    return checks;
}

}  // namespace

void LevelChecks::Add(LevelCheck check) {
    // Duplicates are kept: a check added twice runs twice.
    Checks().push_back(check);
}

void LevelChecks::Remove(LevelCheck check) {
    // Erases every equal entry, so one call undoes repeated adds; an unknown check changes
    // nothing.
    std::erase(Checks(), check);
}

const std::vector<LevelCheck>& LevelChecks::Registered() {
    return Checks();
}

void LevelChecks::Run(const LevelCheckInput& input, RecordReader& reader) {
    // A check must not call Add or Remove while it runs, since changing the vector would
    // invalidate this loop's iterators.
    for (LevelCheck check : Checks()) check(input, reader);
}

}  // namespace Brisvale::Scripts::Level
