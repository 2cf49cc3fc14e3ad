// Keeps subscriptions for as long as its object lives: for callbacks wired when a scene is built.
#include "platform/subscription_keeper.h"

#include <utility>

#include "platform/game_object.h"

namespace Brisvale::Platform {

void SubscriptionKeeper::Keep(GameObject& holder, Subscription subscription) {
    auto* keeper = holder.GetComponent<SubscriptionKeeper>();
    if (!keeper) keeper = holder.AddComponent<SubscriptionKeeper>();
    keeper->subscriptions.push_back(std::move(subscription));
}

}  // namespace Brisvale::Platform
