// The package blast's shock wave: the pieces of the second and third rings around the package are nudged
// outwards and come back.
#pragma once

#include <vector>

#include "items/items_types.h"
#include "level/level_types.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/vector.h"
#include "system/animation_curve.h"

namespace Brisvale::Scripts::Items {

// Only the pieces' images move (`Item::itemAnimTransform`): cells, falls, the turn and the game's random
// draws never see the wave. The pieces' animators are left running: they never move the images here.
class ExplAround : public Platform::Component {
public:
    // The package; handed over before the effect is shown, and forgotten when it goes back to its pool.
    // Without one (a time bomb's or a boost's ring) nothing is pushed.
    Platform::Ref<Item> item;
    Platform::Ref<Level::FieldBoard> field;
    // The pieces of the rings at distance 1, 2 and 3 when the effect was shown.
    std::vector<Platform::Ref<Item>> items, itemsSecondCirle, itemsThirdCircle;
    // A push lasts half of it, out and back.
    float duration = 0.6f;
    // The share of a push's way at a share of its time: out to 1, back to 0.
    System::AnimationCurve curve;

    static constexpr float SecondRingDelay = 0.51f;
    static constexpr float SecondRingStrength = 0.5f;  // world units
    static constexpr float ThirdRingDelay = 0.63f;
    static constexpr float ThirdRingStrength = 0.3f;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // One pushed piece: the way its image goes at the peak, in the piece's own space; zero until its push
    // starts.
    struct Push {
        Platform::Ref<Item> piece;
        Platform::Vector3 away;
        bool done = false;
    };

    void CollectRing(int distance, std::vector<Platform::Ref<Item>>& into) const;
    void StartPushes(const std::vector<Platform::Ref<Item>>& ring, float strength, std::vector<Push>& into);
    // Moves the images of a ring `elapsed` seconds into its push; false once every push has ended.
    bool Advance(std::vector<Push>& pushes, float elapsed);
    // Puts a piece's image back at its rest pose and ends its push.
    static void Finish(Push& push);
    Platform::Routine Wave();

    Platform::Vector3 centre;
    std::vector<Push> secondPushes, thirdPushes;
};

}  // namespace Brisvale::Scripts::Items
