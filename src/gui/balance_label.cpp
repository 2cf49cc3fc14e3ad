// A label showing one of the player's balances.
#include "gui/balance_label.h"

#include <string>

#include "core/init_script.h"
#include "platform/game_object.h"
#include "platform/text.h"

namespace Brisvale::Scripts::GUI {

// Update compares the chosen balance with the last one written and touches the text only on a
// difference; the -1 set here makes the first Update after enabling write it.
void BalanceLabel::OnEnable() {
    shown = -1;
}

void BalanceLabel::Update() {
    const int value = balance == Balance::Gems ? Core::InitScript::Gems : Core::InitScript::lifes();
    if (value == shown) return;
    shown = value;
    if (auto* label = GetComponent<Platform::Text>()) label->text = std::to_string(value);
}

}  // namespace Brisvale::Scripts::GUI
