/*
 * Checks where a sprite renderer says it is, which sorting layer it lands in, when it is in the
 * render list, and how it treats an unknown sprite name. Each test builds its own headless driver
 * first, because objects are created in the engine that the driver brings up. State is mostly read
 * straight after a setter; only destruction needs a frame to pass. Logged messages are caught by a
 * capture opened just before the call that should log.
 */
#include "platform/sprite_renderer.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "platform/debug_log.h"
#include "platform/game_object.h"
#include "platform/headless_driver.h"
#include "platform/render_list.h"
#include "platform/sprite_atlas.h"

using namespace Brisvale::Platform;

namespace {

// Searches the current engine's list by pointer, so it needs a live driver. The pointer is only
// compared, not followed.
bool Listed(SpriteRenderer* r) {
    const auto& list = RenderList::Current()->spriteRenderers();
    return std::find(list.begin(), list.end(), r) != list.end();
}

TEST(SpriteRenderer, BoundsFollowPositionScaleAndRotation) {
    HeadlessDriver driver;
    auto* piece = GameObject::Create("Item")->AddComponent<SpriteRenderer>();
    piece->SetSprite("item_red");  // 96 pixels at 80 per unit: 1.2 units
    piece->transform().SetPosition({2, 3, 0});
    Rect b = piece->bounds();
    // The position is the centre and the rect starts at its lower corner: 2 - 1.2 / 2 = 1.4 and 3
    // - 0.6 = 2.4.
    EXPECT_NEAR(b.x, 1.4f, 1e-4f);
    EXPECT_NEAR(b.y, 2.4f, 1e-4f);
    EXPECT_NEAR(b.width, 1.2f, 1e-4f);
    piece->transform().SetLocalScale({0.5f, 2, 1});
    piece->transform().SetLocalEulerAngles({0, 0, 90});
    b = piece->bounds();
    // Scaling gives 0.6 by 2.4 units, and the quarter turn then swaps the sides. The centre stays
    // put.
    EXPECT_NEAR(b.width, 2.4f, 1e-4f);
    EXPECT_NEAR(b.height, 0.6f, 1e-4f);
    EXPECT_NEAR(b.center().x, 2, 1e-4f);
    EXPECT_NEAR(b.center().y, 3, 1e-4f);
}

TEST(SpriteRenderer, SortingLayerNamesAreCheckedOnce) {
    HeadlessDriver driver;
    auto* r = GameObject::Create("Effect")->AddComponent<SpriteRenderer>();
    EXPECT_EQ(r->sortingLayerName(), "Default");
    r->SetSortingLayerName("Effects");
    EXPECT_EQ(r->sortingLayerValue(), 3);
    LogCapture log;
    r->SetSortingLayerName("Foreground");
    // An unknown name falls back to the default layer; it does not keep "Effects" from the call
    // before.
    EXPECT_EQ(r->sortingLayerName(), "Default");
    EXPECT_EQ(r->sortingLayerValue(), 0);
    EXPECT_TRUE(log.Contains("no layer \"Foreground\""));
}

TEST(SpriteRenderer, OnlyActiveEnabledRenderersAreListed) {
    HeadlessDriver driver;
    GameObject* object = GameObject::Create("Cell");
    auto* r = object->AddComponent<SpriteRenderer>();
    EXPECT_TRUE(Listed(r));
    r->SetEnabled(false);
    EXPECT_FALSE(Listed(r));
    r->SetEnabled(true);
    object->SetActive(false);
    EXPECT_FALSE(Listed(r));
    object->SetActive(true);
    EXPECT_TRUE(Listed(r));
    Object::Destroy(object);
    driver.RunFrame();
    EXPECT_TRUE(RenderList::Current()->spriteRenderers().empty());
}

TEST(SpriteRenderer, MissingSpriteNameStillComparesByName) {
    HeadlessDriver driver;
    auto* r = GameObject::Create("Target")->AddComponent<SpriteRenderer>();
    LogCapture log;
    r->SetSprite("item_teal_test");
    ASSERT_NE(r->sprite, nullptr);
    EXPECT_EQ(r->spriteName(), "item_teal_test");
    EXPECT_TRUE(log.Contains("placeholder"));
}

}  // namespace
