// One flier of a marmalade: it rises, picks a target by the level's goal, flies onto it and hits it,
// once more, and then lands for good.
#pragma once

#include <string>
#include <vector>

#include "items/items_types.h"
#include "items/marmalade_utils.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/vector.h"

namespace Brisvale::Scripts::Items {

class StarTrail;

class MarmaladeFly : public Platform::Component {
public:
    // The kind a target becomes before it is destroyed; NONE destroys only.
    ItemsTypes nextItemType = ItemsTypes::NONE;
    bool setJelly = false;                       // every landing turns the target's cell into jelly
    std::vector<Platform::Vector2Int> targets;   // preset target cells (column, row)
    float animationTime = 1.5f;                  // rise, seconds
    Platform::Vector3 pos, scale{1, 1, 1}, rot;  // rest pose
    // The image's drawing order and layer at rest, taken from the template; restored after a flight.
    int originSortingOrder = 2;
    std::string restLayer = "Items";
    Platform::Vector3 startDirection{0, -1.2f, 0};  // subtracted from the position during the rise
    Platform::Ref<ItemMarmalade> thisItem;
    MarmaladeCandidate TargetItem;
    int myMoveCnt = 0, randomMoveCnt = 1;
    // Drawn while the flier flies to a target, until it sets off again or lands for good.
    Platform::Ref<StarTrail> StarTrailRanderer;

    void StartFly();
    void SetDirection(Platform::Vector2 v);
    void FindTarget();
    void ReachItem();
    void DestroyMarmalade();
    // False when the target went away during the flight, which then searches again.
    bool CheckTargetUpdate();
    // A piece a flier may hit when it looks for isolated pieces.
    static bool ArgItems(const Item* item);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Routine Hop();
    Platform::Routine Rise();
    void RestorePose();
    void Claim(const MarmaladeCandidate& candidate);
    void ReleaseClaim();
    std::vector<MarmaladeCandidate> Candidates(bool bonus) const;
    void ChangeAndDestroy(Item* piece);
    void Trail(bool on);

    Platform::Vector2 _myDirect;
};

}  // namespace Brisvale::Scripts::Items
