// The piece templates: what every kind's pooled object is made of, and that the pointer finds it.
#include "scenes/item_templates.h"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "items/i_colorable_component.h"
#include "items/i_item_interface.h"
#include "items/item.h"
#include "items/items_types.h"
#include "platform/animator.h"
#include "platform/circle_collider2d.h"
#include "platform/game_object.h"
#include "platform/headless_driver.h"
#include "platform/layer_mask.h"
#include "platform/layers.h"
#include "platform/physics2d.h"
#include "platform/sprite_renderer.h"
#include "system/object_pooler.h"

namespace Brisvale::Scenes {
namespace {

using Platform::GameObject;
using Scripts::Items::Item;
using Scripts::Items::ItemsTypes;
using Scripts::System::ObjectPooler;

// One expected template: the name the pool looks it up by, the kind its piece must report, and
// whether it must carry a colorable component.
struct KindCase {
    std::string_view templateName;
    ItemsTypes kind;
    bool colored;
};

// The names are written out because they do not follow one rule: the plain piece is registered as
// "Item" while its kind is NONE, and others use the enumerator's own spelling. A false in the last
// column means the colorable component must be absent, not merely unused.
constexpr KindCase kKinds[] = {
    {"Item", ItemsTypes::NONE, true},
    {"VERTICAL_STRIPED", ItemsTypes::VERTICAL_STRIPED, true},
    {"HORIZONTAL_STRIPED", ItemsTypes::HORIZONTAL_STRIPED, true},
    {"PACKAGE", ItemsTypes::PACKAGE, true},
    {"MARMALADE", ItemsTypes::MARMALADE, true},
    {"TimeBomb", ItemsTypes::TimeBomb, true},
    {"MULTICOLOR", ItemsTypes::MULTICOLOR, false},
    {"SPIRAL", ItemsTypes::SPIRAL, false},
    {"Ingredient", ItemsTypes::INGREDIENT, false},
};

TEST(ItemTemplatesTest, EveryKindIsAPieceOnTheItemLayerWithItsImageChildAndColours) {
    Platform::HeadlessDriver driver;
    RegisterItemTemplates();
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(std::string(c.templateName));
        // A failed lookup has to end the test here, since the next step calls through the result.
        Platform::Template build = ObjectPooler::FindTemplate(c.templateName);
        ASSERT_NE(build, nullptr);
        GameObject* object = build();
        ASSERT_NE(object, nullptr);
        EXPECT_FALSE(object->activeSelf()) << "pieces wake when the pool hands them out";
        // The test does the pool's part and wakes the piece itself, so the checks below read it as
        // a player of the pool would get it.
        object->SetActive(true);
        Item* piece = object->GetComponent<Item>();
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->currentType, c.kind);
        EXPECT_NE(piece->GetTopItemInterface(), nullptr);
        EXPECT_EQ(object->layer, Platform::Layers::Get("Item"));
        EXPECT_NE(object->GetComponent<Platform::CircleCollider2D>(), nullptr);
        ASSERT_TRUE(piece->itemAnimTransform);
        EXPECT_EQ(piece->itemAnimTransform->gameObject()->name(), "Sprite");
        EXPECT_NE(piece->itemAnimTransform->gameObject()->GetComponent<Platform::SpriteRenderer>(), nullptr);
        EXPECT_TRUE(piece->anim);
        EXPECT_EQ(static_cast<bool>(piece->colorableComponent), c.colored);
        // The expected name ends in the object's own instance id, so it is put together from the
        // object and cannot be a fixed string.
        EXPECT_EQ(object->name(), "item " + std::string(Scripts::Items::ItemsTypeName(c.kind)) +
                                      std::to_string(object->GetInstanceID()));
        if (c.colored) {
            // Guarded by the flag because the uncolored kinds have no component to follow. Color 4
            // lies within the six sprites and must reach the renderer as item_purple.
            EXPECT_EQ(piece->colorableComponent->Sprites.size(), 6u);
            piece->SetColor(4);
            EXPECT_EQ(piece->GetSpriteRenderer()->spriteName(), "item_purple");
        }
    }
}

TEST(ItemTemplatesTest, APlacedPieceIsDrawnOneUnitWideAndFoundByAPointTest) {
    Platform::HeadlessDriver driver;
    GameObject* object = ItemTemplate();
    object->SetActive(true);
    // As the cell places it.
    object->transform().SetLocalScale({0.42f, 0.42f, 1});
    object->transform().SetPosition({3, -2, -0.2f});
    driver.RunFrame();
    const int itemLayer = Platform::LayerMask::GetMask("Item");
    // The point is 0.4 right of the centre and 0.1 below it, about 0.41 away, so the hit area must
    // reach at least that far there.
    Platform::Collider2D* hit = Platform::Physics2D::OverlapPoint({3.4f, -2.1f}, itemLayer);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->gameObject()->GetComponentInParent<Item>(), object->GetComponent<Item>());
    // The neighbour's centre would be at x = 4.2, and at one unit wide its left edge is at 3.7,
    // which is 0.7 from this piece's centre.
    EXPECT_EQ(Platform::Physics2D::OverlapPoint({3.7f, -2}, itemLayer), nullptr)
        << "the next cell, 1.2 units away, starts beyond the piece";
    // At a scale of 0.42, a drawn width of 1 means the sprite measures about 2.38 units before the
    // piece's scale. Changing either the image size or the cell's scale alone breaks this.
    const Platform::Rect drawn = object->GetComponent<Item>()->GetSpriteRenderer()->bounds();
    EXPECT_NEAR(drawn.width, 1, 0.01f) << "a piece is drawn one unit wide";
}

}  // namespace
}  // namespace Brisvale::Scenes
