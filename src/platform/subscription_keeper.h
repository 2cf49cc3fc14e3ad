// Keeps subscriptions for as long as its object lives: for callbacks wired when a scene is built.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/subscription.h"

namespace Brisvale::Platform {

// A button's click wired by the scene builder belongs to the button's object: kept here, it ends when
// that object is destroyed, like any other subscription whose holder is gone.
class SubscriptionKeeper : public Component {
public:
    // Adds the keeper to `holder` when it has none yet.
    static void Keep(GameObject& holder, Subscription subscription);

    std::size_t kept() const { return subscriptions.size(); }

private:
    std::vector<Subscription> subscriptions;
};

}  // namespace Brisvale::Platform
