// A boost button: choosing, arming, releasing, the count and lock display, and the way to the shop.
#include "gui/boost_icon.h"

#include <string>

#include "core/init_script.h"
#include "core/level_manager.h"
#include "gui/boost_shop.h"
#include "gui/menu_reference.h"
#include "gui/shop_catalogue.h"
#include "gui/sound_base.h"
#include "platform/debug_log.h"
#include "platform/game_object.h"
#include "platform/text.h"

namespace Brisvale::Scripts::GUI {

using Core::BoostType;
using Core::GameState;
using Core::LevelManager;

namespace {

// A tap chooses or arms the boost, puts it back, or opens the shop when none is owned. Pre-play
// kinds write an amount into the level manager through Check, while other kinds become the
// manager's activated boost. The choice is kept in checkOn, but arming is read from the manager,
// so the two are released by different paths in UnCheckBoost. ShowCount follows these changes to
// bring the plus and the counter back in line.
void SetShown(const Platform::Ref<Platform::GameObject>& part, bool shown) {
    if (part) part->SetActive(shown);
}

}  // namespace

bool BoostIcon::IsPrePlay(BoostType type) {
    return type == BoostType::Packages || type == BoostType::Stripes || type == BoostType::MulticolorCandy ||
           type == BoostType::Marmalade;
}

// Opening the level start window shows its pre-play icons unchosen.
void BoostIcon::OnEnable() {
    const bool onMap = LevelManager::GetGameStatus() == GameState::Map;
    if (onMap) SetShown(indicator, false);
    if (onMap && IsPrePlay(type))
        InitBoost();
    else
        ShowCount();
}

void BoostIcon::ActivateBoost() {
    LevelManager* level = LevelManager::THIS.get();
    if (!level || level->tutorialTime || level->DragBlocked()) return;
    SoundBase::Play("click");
    // Releasing is tested before the lock and the game state, so a chosen or armed icon can be put
    // back even while it is locked.
    if (checkOn || level->ActivatedBoost() == this) {
        UnCheckBoost();
        ShowCount();
        return;
    }
    const GameState state = level->gameStatus();
    if (locked || (state != GameState::Map && state != GameState::Playing)) return;
    if (BoostCount() < 1) {
        OpenBoostShop();
        return;
    }
    if (IsPrePlay(type))
        Check(true);
    else
        level->SetActivatedBoost(this);
    ShowCount();
}

void BoostIcon::Check(bool checkIt) {
    LevelManager* level = LevelManager::THIS.get();
    // The kind must lie between 0 and None before any amount or display part is changed.
    if (static_cast<int>(type) < 0 || static_cast<int>(type) > static_cast<int>(BoostType::None)) {
        Platform::Debug::LogError("BoostIcon: boost kind " + std::to_string(static_cast<int>(type)) +
                                  " is unknown");
        return;
    }
    if (level) {
        switch (type) {
            case BoostType::Packages:
                level->BoostPackage = checkIt ? 1 : 0;
                break;
            case BoostType::Stripes:
                // Stripes stores 2 when chosen; the other three pre-play kinds store 1.
                level->BoostStriped = checkIt ? 2 : 0;
                break;
            case BoostType::MulticolorCandy:
                level->BoostColorfullBomb = checkIt ? 1 : 0;
                break;
            case BoostType::Marmalade:
                level->BoostMarmalade = checkIt ? 1 : 0;
                break;
            case BoostType::ExtraMoves:
                // Extra moves cannot be chosen this way: the request becomes a drop, so checkOn
                // ends false and no check mark appears.
                checkIt = false;
                break;
            default:
                break;
        }
    }
    checkOn = checkIt;
    SetShown(checkMark, checkIt);
    // This shows the counter even when none is owned; ActivateBoost and InitBoost call ShowCount
    // afterwards, which hides it at zero.
    SetShown(counter, !checkIt);
    SetShown(plus, !checkIt && BoostCount() < 1);
}

// Releasing an armed boost gives it back unused; only a boost that acted is spent.
void BoostIcon::UnCheckBoost() {
    checkOn = false;
    LevelManager* level = LevelManager::THIS.get();
    if (!level) return;
    if (level->gameStatus() == GameState::Map) {
        Check(false);
    } else {
        // Only the icon that is armed releases the boost, so unchecking another one does not
        // disarm it. The unlock runs in both cases.
        if (level->ActivatedBoost() == this) level->ReleaseBoost();
        level->UnLockBoosts();
    }
}

void BoostIcon::InitBoost() {
    if (LevelManager* level = LevelManager::THIS.get()) {
        // Each pre-play icon clears all four amounts, not just its own, so the icons have to be
        // enabled before the first choice is made.
        level->BoostPackage = 0;
        level->BoostStriped = 0;
        level->BoostColorfullBomb = 0;
        level->BoostMarmalade = 0;
    }
    Check(false);
    ShowCount();
}

void BoostIcon::LockBoost() {
    locked = true;
    SetShown(lockOverlay, true);
    SetShown(indicator, false);
}

void BoostIcon::UnLockBoost() {
    locked = false;
    SetShown(lockOverlay, false);
    SetShown(indicator, true);
    ShowCount();
}

int BoostIcon::BoostCount() const {
    return Core::InitScript::BoostCount(type);
}

void BoostIcon::OpenBoostShop() {
    MenuReference* menus = MenuReference::THIS.get();
    BoostShop* shop = menus && menus->BoostShop ? menus->BoostShop->GetComponent<BoostShop>() : nullptr;
    const BoostProduct* product = ShopCatalogue::Get().BoostProductOf(type);
    if (!shop || !product) {
        Platform::Debug::LogError("BoostIcon: no boost shop or no product for " +
                                  std::string(Core::BoostTypeName(type)));
        return;
    }
    Platform::Ref<BoostIcon> self = this;
    // The second tap finds the bought boosts in the count and goes on to choose or arm. The icon
    // is held as a Ref and tested first, so an empty Ref ends the purchase without a tap.
    shop->SetBoost(*product, [self] {
        if (self) self->ActivateBoost();
    });
}

void BoostIcon::ShowCount() {
    const int count = BoostCount();
    if (countText) countText->text = std::to_string(count);
    // Owning 0 shows the plus and owning 3 shows the counter; a chosen icon shows neither.
    SetShown(plus, !checkOn && count < 1);
    SetShown(counter, !checkOn && count >= 1);
}

}  // namespace Brisvale::Scripts::GUI
