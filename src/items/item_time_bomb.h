// The time bomb piece: a countdown of moves shown on it; the level is lost when any bomb reaches 0.
#pragma once

#include <functional>
#include <vector>

#include "items/item_simple.h"
#include "platform/platform_types.h"
#include "platform/subscription.h"
#include "platform/tween_handle.h"

namespace Brisvale::Scripts::Items {

class itemTimeBomb : public ItemSimple {
public:
    itemTimeBomb();
    ~itemTimeBomb() override;
    itemTimeBomb(const itemTimeBomb&) = delete;
    itemTimeBomb& operator=(const itemTimeBomb&) = delete;

    // Every bomb component in existence, active or not, in no particular order.
    static const std::vector<itemTimeBomb*>& Existing();

    int timer = 5;       // moves left before the bomb fails
    int startTimer = 5;  // set from the field's bombTimer when the board is dealt
    Platform::Ref<Platform::Text> timerLabel;
    Platform::Ref<Platform::GameObject> sprite;  // the bomb image object
    std::function<void()> OnExlodeAnimationFinished;

    void OnTurnEnd();
    // Turns the label red and pulses the bomb.
    void Warning();
    void UpdateTimer();
    void Destroy(Item* item1, Item* item2) override;
    // The failure shown when the player gives up on a bomb loss: the limit goes to 0 and the bomb bursts;
    // `callback` (or OnExlodeAnimationFinished) runs at the end.
    void ExlodeAnimation(bool hide, std::function<void()> callback);
    // Adds moves to every live bomb of the current field, as a continue of a bomb loss does.
    static void AddMovesToAll(int moves);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void StopWarning();

    Platform::Vector3 _mySclae{1, 1, 1};
    Platform::TweenHandle pulse;
    Platform::Subscription turnEnd;
};

}  // namespace Brisvale::Scripts::Items
