// One target of the level in play.
#include "targets/target_counter.h"

#include "level/level_data.h"
#include "platform/debug_log.h"

#include <algorithm>

namespace Brisvale::Scripts::TargetScripts::TargetSystem {

namespace {
TargetCounter::CountReachedHandler countReachedHandler = nullptr;
constexpr std::string_view StarsTarget = "Stars";
}  // namespace

TargetCounter::TargetCounter(std::string targetTemplate, int count, std::vector<std::string> images,
                             int color, std::shared_ptr<const TargetContainer> targetLevel,
                             bool notFinishUntilMoveOut, const TargetObject& targetObject,
                             const Level::LevelData& level)
    : targetTemplate(std::move(targetTemplate)),
      count(count),
      extraObjects(std::move(images)),
      color(color),
      targetLevel(std::move(targetLevel)),
      NotFinishUntilMoveOut(notFinishUntilMoveOut) {
    auto uiSprite = std::find_if(targetObject.sprites.begin(), targetObject.sprites.end(),
                                 [](const auto& sprite) { return sprite.uiSprite; });
    if (uiSprite != targetObject.sprites.end())
        extraObject = uiSprite->icon;
    else if (!extraObjects.empty())
        extraObject = extraObjects.front();
    if (this->targetLevel) collectingAction = this->targetLevel->collectAction;

    if (IsTargetStars() && targetObject.ShowTheScoreForStar) {
        showScores = true;
        const int thresholds[] = {level.star1, level.star2, level.star3};
        if (count < 1 || count > 3)
            Platform::Debug::LogError("a Stars target counts 1 to 3 stars, not " + std::to_string(count));
        this->count = thresholds[std::clamp(count, 1, 3) - 1];
    }
    this->count = Savecount = preCount = GetCountForSquares(false);
}

void TargetCounter::SetCountReachedHandler(CountReachedHandler handler) {
    countReachedHandler = handler;
}

void TargetCounter::changeCount(int delta) {
    int unclamped = count + delta;
    count = std::max(0, unclamped);
    preCount = count;
    if (unclamped <= 0 && countReachedHandler) countReachedHandler();
}

int TargetCounter::GetCount(bool game) {
    if (IsTargetStars()) return count;
    if (!game) return std::max(0, GetCountForSquares(false));
    return collectingAction == CollectingTypes::Spread ? GetSubLevelSquareSpredCount() : count;
}

int TargetCounter::GetCountForSquares(bool subLevel) {
    if (!targetLevel || targetLevel->setCount != SetCount::FromLevel) return count;
    switch (collectingAction) {
        case CollectingTypes::Destroy:
        case CollectingTypes::Clear:
            return count = GetSquareTargetCount(subLevel);
        case CollectingTypes::Spread:
            return GetSquareSpreadCount(subLevel);
        default:
            return count;
    }
}

bool TargetCounter::IsTotalTargetReached() {
    return GetCountForSquares(false) < 1;
}

bool TargetCounter::IsTargetReachedSublevel() {
    if (targetLevel && targetLevel->CanSwithSublevel) return true;
    return GetCountForSquares(true) < 1;
}

bool TargetCounter::IsTargetStars() const {
    return GetTargetName() == StarsTarget;
}

std::string_view TargetCounter::GetTargetName() const {
    return targetLevel ? std::string_view(targetLevel->name) : std::string_view();
}

void TargetCounter::CheckTarget(std::span<Blocks::Square* const>, bool) {}

void TargetCounter::CheckBottom() {}

int TargetCounter::GetSquareTargetCount(bool) const {
    return count;
}
int TargetCounter::GetSquareSpreadCount(bool) const {
    return count;
}
int TargetCounter::GetSubLevelSquareSpredCount() const {
    return count;
}

}  // namespace Brisvale::Scripts::TargetScripts::TargetSystem
