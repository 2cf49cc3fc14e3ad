// The package: blasts the 3 x 3 block around itself, and the swap of two packages.
#include "items/item_package.h"

#include "blocks/square.h"
#include "blocks/square_types.h"
#include "items/item_destroy_animation.h"
#include "items/package_idle.h"
#include "platform/animator.h"
#include "platform/game_object.h"
#include "system/game_blocker.h"

namespace Brisvale::Scripts::Items {

namespace {

// Hands a swap to the partner when its kind has its own combination, and otherwise sets off both
// packages of a pair. A blast starts in Destroy, which stops at a wire block, marks the package as
// going and leaves the rest to ItemDestroyAnimation. The partner test runs before the pair test,
// and a package swapped with a plain piece passes both without effect.
bool Resolves(ItemsTypes type) {
    return type == ItemsTypes::MULTICOLOR || type == ItemsTypes::VERTICAL_STRIPED ||
           type == ItemsTypes::HORIZONTAL_STRIPED || type == ItemsTypes::MARMALADE;
}

}  // namespace

void ItemPackage::Check(Item* item1, Item* item2) {
    if (item2 && Resolves(item2->currentType)) {
        item2->Check(item2, item1);
        return;
    }
    if (item1 && item2 && item1->currentType == ItemsTypes::PACKAGE &&
        item2->currentType == ItemsTypes::PACKAGE) {
        // Destroy reads only its first argument, so the turned order makes each package blast
        // around itself.
        if (auto* first = item1->GetTopItemInterface()) first->Destroy(item1, item2);
        if (auto* second = item2->GetTopItemInterface()) second->Destroy(item2, item1);
    }
}

void ItemPackage::OnEnable() {
    ItemSimple::OnEnable();
    if (anim) anim->SetBool(PackageIdle::State, true);
}

void ItemPackage::Destroy(Item* item1, Item*) {
    Item* package = item1 ? item1 : this;
    // A wired package calls off its destruction before any flag is set or animation added.
    if (package->square && package->square->type == Blocks::SquareTypes::WireBlock) {
        package->StopDestroy();
        return;
    }
    gameObject()->AddComponent<System::GameBlocker>();
    package->destroying = true;
    package->destroySequenceStarted = true;
    // An animation component already on the object is used again, so repeated blasts do not pile
    // up copies.
    auto* blast = GetComponent<ItemDestroyAnimation>();
    if (!blast) blast = gameObject()->AddComponent<ItemDestroyAnimation>();
    blast->DestroyPackage(package);
}

}  // namespace Brisvale::Scripts::Items
