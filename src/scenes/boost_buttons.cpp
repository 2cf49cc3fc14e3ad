// The boost buttons: a button per boost kind with its count, its "plus" badge when none is owned, its
// check mark when chosen and its lock when another boost is armed; a tap goes to the icon.
#include "scenes/boost_buttons.h"

#include <string>

#include "core/boost_type.h"
#include "core/level_manager.h"
#include "gui/boost_icon.h"
#include "platform/button.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/subscription_keeper.h"
#include "platform/text.h"
#include "scenes/ui_builder.h"

namespace Brisvale::Scenes {

using Platform::GameObject;
using Platform::Vector2;
using Scripts::Core::BoostType;
using Scripts::GUI::BoostIcon;

namespace {

// Builds boost buttons for two places, the start window's row and the in-level bar, through one
// shared function. That function creates the button with its badges and stores them in the fields
// of a BoostIcon on the same object, which also receives the taps. The in-level icons are
// registered with the level manager, while the pre-play ones are left to be found in the scene.
constexpr float ButtonSide = 96;

// The switch has no default, so a compiler can warn when a new boost kind lacks a caption. None,
// or a value outside the enumeration, gives an empty text.
const char* Caption(BoostType type) {
    switch (type) {
        case BoostType::ExtraMoves:
            return "+5";
        case BoostType::ExtraTime:
            return "+30s";
        case BoostType::Bomb:
            return "Bomb";
        case BoostType::FreeMove:
            return "Free";
        case BoostType::ExplodeArea:
            return "Blast";
        case BoostType::Packages:
            return "Pack";
        case BoostType::Stripes:
            return "Stripe";
        case BoostType::MulticolorCandy:
            return "Colour";
        case BoostType::Marmalade:
            return "Jam";
        case BoostType::None:
            break;
    }
    return "";
}

BoostIcon* CreateBoostButton(GameObject* parent, std::string name, BoostType type, Vector2 at) {
    // The button's own text stays empty; the caption is a separate label set slightly above the
    // centre, clear of the badges at the lower right.
    Platform::Button* button =
        CreateButton(parent, std::move(name), "", "ui_button_round", {ButtonSide, ButtonSide}, at);
    GameObject* object = button->gameObject();
    CreateLabel(object, "Caption", Caption(type), 20, {ButtonSide - 8, 40}, {0, 6})->bold = true;
    auto* icon = object->AddComponent<BoostIcon>();
    icon->type = type;
    // Counter, plus badge and check mark all sit at {34, -36}, so they cover one another unless
    // the icon switches them. Only the check mark and the lock are hidden here; the counter and
    // the plus start out active.
    GameObject* counter = CreatePanel(object, "Counter", "ui_button_blue", {40, 34}, {34, -36});
    icon->counter = counter;
    icon->countText = CreateLabel(counter, "Count", "0", 22, {40, 34}, {0, 0});
    icon->countText->bold = true;
    icon->plus = CreatePanel(object, "Plus", "ui_plus", {34, 34}, {34, -36});
    icon->checkMark = CreatePanel(object, "Check", "ui_check", {40, 40}, {34, -36});
    icon->checkMark->SetActive(false);
    icon->lockOverlay = CreatePanel(object, "Lock", "ui_lock", {50, 50}, {0, 0});
    icon->lockOverlay->SetActive(false);
    // A Ref, tested at each tap, so a click after the icon is gone does nothing.
    Platform::Ref<BoostIcon> tapped = icon;
    Platform::SubscriptionKeeper::Keep(*button->gameObject(), button->onClick.Subscribe([tapped] {
        if (tapped) tapped->ActivateBoost();
    }));
    return icon;
}

}  // namespace

void AddPrePlayBoosts(GameObject* panel) {
    GameObject* row = GameObject::Create("Boosters", panel);
    // The order fixes the object names: Packages becomes Boost1 and Marmalade Boost4.
    const BoostType kinds[] = {BoostType::Packages, BoostType::Stripes, BoostType::MulticolorCandy,
                               BoostType::Marmalade};
    // Centres fall at -165, -55, 55 and 165, symmetric about the middle; at 96 wide, the buttons
    // leave gaps of 14.
    for (int i = 0; i < 4; ++i)
        CreateBoostButton(row, "Boost" + std::to_string(i + 1), kinds[i],
                          {-165 + 110 * static_cast<float>(i), -100});
}

void CreateInGameBoostBar(GameObject* level, Scripts::Core::LevelManager& levelManager) {
    GameObject* bar = CreateCanvas("InGameBoosts", 5);
    // Puts the bar's canvas under the level object, so it belongs to that level's hierarchy rather
    // than standing on its own.
    bar->transform().SetParent(&level->transform());
    // Extra moves and extra time share a place: the level shows the one that fits its limit.
    const std::pair<BoostType, float> kinds[] = {{BoostType::ExtraMoves, -165},
                                                 {BoostType::ExtraTime, -165},
                                                 {BoostType::Bomb, -55},
                                                 {BoostType::FreeMove, 55},
                                                 {BoostType::ExplodeArea, 165}};
    // Registers five icons for four places, in table order. Both icons at -165 exist from the
    // start, so one of them has to be hidden for the other to be usable.
    for (const auto& [type, x] : kinds)
        levelManager.InGameBoosts.emplace_back(
            CreateBoostButton(bar, std::string(Scripts::Core::BoostTypeName(type)), type, {x, -410}));
}

}  // namespace Brisvale::Scenes
