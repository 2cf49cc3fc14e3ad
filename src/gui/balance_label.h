// A label showing one of the player's balances (gems or lives), rewritten only when it changes.
#pragma once

#include "platform/component.h"

namespace Brisvale::Scripts::GUI {

class BalanceLabel : public Platform::Component {
public:
    enum class Balance { Gems, Lifes };
    Balance balance = Balance::Gems;

protected:
    void OnEnable() override;
    void Update() override;

private:
    int shown = -1;
};

}  // namespace Brisvale::Scripts::GUI
