// The level's target logic object and the name-keyed registry of its kinds.
#include "targets/target.h"

#include <array>
#include <numeric>

#include "level/level_data.h"
#include "platform/spare_vectors.h"
#include "targets/collect_items.h"
#include "targets/ingredients.h"
#include "targets/jelly_block.h"
#include "targets/solid_block.h"
#include "targets/stars.h"
#include "targets/sugar_square.h"
#include "targets/target_counter.h"

namespace Brisvale::Scripts::TargetScripts {

namespace {

// Maps target names to their logic classes, and passes destroyed pieces and hit cells on to the
// counters of the level in play. Create, IsKind and KindNames read one constant table, so adding a
// row there is enough for all three. The Check methods reach the counters through LevelData::THIS
// and do nothing without a level. Derived kinds use the two protected helpers to work out amounts
// from level data or sub-targets.
struct Kind {
    std::string_view registeredName;
    std::unique_ptr<Target> (*make)();
};

template <typename T>
std::unique_ptr<Target> Make() {
    return std::make_unique<T>();
}

// Each name must begin with KindPrefix, because lookups cut off that many characters without
// comparing them.
constexpr std::array<Kind, 6> kinds{{
    {"Brisvale.Scripts.TargetScripts.CollectItems", Make<CollectItems>},
    {"Brisvale.Scripts.TargetScripts.Ingredients", Make<Ingredients>},
    {"Brisvale.Scripts.TargetScripts.JellyBlock", Make<JellyBlock>},
    {"Brisvale.Scripts.TargetScripts.SolidBlock", Make<SolidBlock>},
    {"Brisvale.Scripts.TargetScripts.Stars", Make<Stars>},
    {"Brisvale.Scripts.TargetScripts.SugarSquare", Make<SugarSquare>},
}};

const Kind* FindKind(std::string_view name) {
    // The comparison is exact and case-sensitive: "Stars" finds a row, while the full registered
    // name or an empty one finds none.
    for (const auto& kind : kinds)
        if (kind.registeredName.substr(Target::KindPrefix.size()) == name) return &kind;
    return nullptr;
}

}  // namespace

// Does nothing by default, so kinds that don't override it keep the authored sub-target counts.
void Target::InitTarget(Level::LevelData&) {}

std::unique_ptr<Target> Target::Create(std::string_view name) {
    const Kind* kind = FindKind(name);
    return kind ? kind->make() : nullptr;
}

bool Target::IsKind(std::string_view name) {
    return FindKind(name) != nullptr;
}

std::vector<std::string_view> Target::KindNames() {
    std::vector<std::string_view> names;
    for (const auto& kind : kinds) names.push_back(kind.registeredName.substr(KindPrefix.size()));
    return names;
}

// A cell adds at most 1, even when its block and its second layer both match. Layers from the
// third up are not looked at.
int Target::CountDescribedCells(const Level::LevelData& levelData, Blocks::SquareTypes type) {
    int cells = 0;
    for (const auto& field : levelData.fields)
        for (const auto& cell : field->levelSquares)
            if (cell.block == type || (cell.blocks.size() > 1 && cell.blocks[1].squareType == type)) ++cells;
    return cells;
}

namespace {

template <typename Objects, typename... Rest>
void ForEveryCounter(Objects objects, Rest... rest) {
    const auto& level = Level::LevelData::THIS;
    if (!level) return;
    // A counter may be dropped while the others look; the copy keeps each one alive for its turn. Every
    // destroyed piece makes one, so it is a spare list.
    using SpareCounters = Platform::SpareVectors<std::shared_ptr<TargetSystem::TargetCounter>>;
    std::vector<std::shared_ptr<TargetSystem::TargetCounter>> counters = SpareCounters::Take();
    const SpareCounters::GiveBackAtEnd giveBack(counters);
    counters.assign(level->TargetCounters.begin(), level->TargetCounters.end());
    for (const auto& counter : counters) counter->CheckTarget(objects, rest...);
}

}  // namespace

void Target::CheckSquares(std::span<Blocks::Square* const> squares) {
    // The extra true selects the cell overload of CheckTarget and arrives as afterDestroy, which
    // makes Clear counters return at once.
    ForEveryCounter(squares, true);
}

void Target::CheckSquare(std::span<Blocks::Square* const> squares) {
    ForEveryCounter(squares, true);
}

void Target::CheckItems(std::span<Items::Item* const> items) {
    ForEveryCounter(items);
}

int Target::SumSubTargets() const {
    // Counts of 3 and 4 give 7; an empty list gives 0.
    return std::accumulate(subTargetContainers.begin(), subTargetContainers.end(), 0,
                           [](int sum, const auto& sub) { return sum + sub->count; });
}

}  // namespace Brisvale::Scripts::TargetScripts
