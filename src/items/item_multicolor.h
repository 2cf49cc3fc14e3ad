// The multicolour piece: swapped with a piece it clears that piece's colour, turns it into specials, or
// with another multicolour sweeps the board; set off by a blast it clears one colour.
#pragma once

#include <functional>
#include <vector>

#include "items/item_simple.h"

namespace Brisvale::Scripts::Items {

class ItemMulticolor : public ItemSimple {
public:
    // Set when either swapped piece stood on jelly: every cell this piece empties becomes jelly.
    bool jellySpread = false;
    // Shown while a combination runs; a child of the piece.
    Platform::Ref<Platform::GameObject> MultiColorSprite;
    int multiCandyPlusNoneActionCnt = 0;

    void Check(Item* item1, Item* item2) override;
    void Destroy(Item* item1, Item* item2) override;

    // Destroys every other piece of the colour, two every 0.2 s, then fades out.
    void DestroyColor(int color);
    // Walks the pieces two at a time 0.2 s apart (one when there is one), calling `iterateItem` on each
    // that still stands; gone or hidden entries are skipped.
    Platform::Routine IterateItems(std::vector<Platform::Ref<Item>> items,
                                   std::function<void(Item*)> iterateItem);
    // A bolt from one point to another, gone after a moment.
    static void CreateLightning(Platform::Vector3 from, Platform::Vector3 to);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void DestroyVictim(Item* victim);
    Platform::Routine PlainCombination(int color, Platform::Ref<Item> plain);
    Platform::Routine DestroyColorCor(int color);
    static Platform::Routine ColorConversion(Platform::Ref<ItemMulticolor> self, Platform::Ref<Item> special);
    Platform::Routine DestroyDoubleMulticolor(Platform::Ref<ItemMulticolor> other);
    Platform::Routine DestroyDoubleBombCor();
    void ShowHighlight(bool show);
    // Where a combination gathers: the board origin, or the sub-level's field beside it.
    static Platform::Vector3 CentrePoint();
};

}  // namespace Brisvale::Scripts::Items
