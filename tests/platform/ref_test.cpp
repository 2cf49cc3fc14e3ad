// Contract of handles: true through the frame of Destroy, null after, never revived by a reused slot.
#include "platform/ref.h"

#include <unordered_set>

#include <gtest/gtest.h>

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/headless_driver.h"

using namespace Brisvale::Platform;

namespace {

class Piece : public Component {};
// Gives the cast test a second level below Component.
class Striped : public Piece {};

// Single instances keep a static Ref; it must be null before any constructor runs.
constinit Ref<Piece> singleInstance;

TEST(Ref, AStaticHandleIsNullAndFollowsItsObject) {
    // Read before this test creates a driver, so a null handle must not need a running engine.
    EXPECT_FALSE(singleInstance);
    HeadlessDriver driver;
    GameObject* object = GameObject::Create("manager");
    singleInstance = object->AddComponent<Piece>();
    EXPECT_TRUE(singleInstance);
    Object::Destroy(object);
    driver.RunFrame();
    // Only the game object was destroyed; the handle to its component goes null with it.
    EXPECT_FALSE(singleInstance);
    // The static handle outlives this test's driver, so it is cleared here.
    singleInstance = nullptr;
}

TEST(Ref, IsTrueThroughTheFrameOfDestroyAndNullAfterIt) {
    HeadlessDriver driver;
    GameObject* object = GameObject::Create("piece");
    Ref<GameObject> ref = object;
    Ref<Piece> piece = object->AddComponent<Piece>();
    ASSERT_TRUE(ref && piece);

    Object::Destroy(ref);
    // Destroy only marks the object until the frame ends, so the handle still resolves to the same
    // address. IsDestroyed is what tells a marked object from a live one.
    EXPECT_TRUE(ref);
    EXPECT_EQ(ref.get(), object);
    EXPECT_TRUE(ref->IsDestroyed());
    EXPECT_TRUE(piece);

    driver.RunFrame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_FALSE(piece);
}

TEST(Ref, AReusedSlotDoesNotReviveAnOldHandle) {
    HeadlessDriver driver;
    GameObject* object = GameObject::Create("old");
    Ref<GameObject> old = object;
    const ObjectId oldId = old.objectId();
    Object::Destroy(object);
    driver.RunFrame();

    Ref<GameObject> fresh = GameObject::Create("new");
    // A game object brings its transform along, so two slots are freed and two taken, and either
    // new object may land in the old index.
    const bool slotReused =
        fresh.objectId().index == oldId.index || fresh->transform().objectId().index == oldId.index;
    // Guards the premise: without a reused slot the checks below would pass without proving
    // anything.
    EXPECT_TRUE(slotReused);
    EXPECT_FALSE(old);
    EXPECT_FALSE(old == fresh);
    EXPECT_TRUE(fresh);
}

TEST(Ref, HandlesOfAnEngineThatIsGoneNeverResolve) {
    Ref<GameObject> stale;
    {
        Engine first;
        stale = GameObject::Create("first");
    }
    Engine second;
    Ref<GameObject> fresh = GameObject::Create("second");
    // Both engines hand out the same index first, so the index alone cannot tell the handles
    // apart, yet the stale one must not resolve to the new object.
    EXPECT_EQ(fresh.objectId().index, stale.objectId().index);
    EXPECT_FALSE(stale);
}

TEST(Ref, UpcastsImplicitlyAndDowncastsWithACheck) {
    Engine engine;
    GameObject* object = GameObject::Create("piece");
    Ref<Striped> striped = object->AddComponent<Striped>();
    Ref<Piece> piece = striped;
    Ref<Component> component = piece;
    EXPECT_TRUE(component == striped);

    EXPECT_EQ(RefCast<Striped>(component).get(), striped.get());
    // Sits on the same game object as the Striped, which shows that the cast looks at the
    // component itself and not at its siblings.
    Ref<Piece> plain = object->AddComponent<Piece>();
    EXPECT_FALSE(RefCast<Striped>(plain));
    // A null handle casts to null instead of being dereferenced.
    EXPECT_FALSE(RefCast<Striped>(Ref<Piece>()));
}

TEST(Ref, DefaultAndNullHandlesAreFalseAndEqual) {
    Engine engine;
    Ref<GameObject> none;
    Ref<GameObject> alsoNone = nullptr;
    EXPECT_FALSE(none);
    EXPECT_TRUE(none == alsoNone);
    EXPECT_EQ(none.get(), nullptr);
}

TEST(Ref, HashesByIdentity) {
    Engine engine;
    Ref<GameObject> a = GameObject::Create("a");
    Ref<GameObject> b = GameObject::Create("b");
    // The repeated a must collapse into one entry, which needs equal handles to hash alike.
    std::unordered_set<Ref<GameObject>> set{a, b, a};
    EXPECT_EQ(set.size(), 2u);
    EXPECT_TRUE(set.contains(b));
}

TEST(Ref, InstanceIdsAreUniqueAndStable) {
    Engine engine;
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    EXPECT_NE(a->GetInstanceID(), b->GetInstanceID());
    // Game objects and components draw on one set of ids, so an object and its own transform must
    // differ too.
    EXPECT_NE(a->GetInstanceID(), a->transform().GetInstanceID());
    EXPECT_EQ(Ref<GameObject>(a)->GetInstanceID(), a->GetInstanceID());
}

}  // namespace
