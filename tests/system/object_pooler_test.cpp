// The object pool: pools built from the stored settings and the registered templates, lending and
// taking back objects without ever freeing them.
#include "system/object_pooler.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "items/item.h"
#include "level/temp_resources.h"
#include "platform/debug_log.h"
#include "platform/game_object.h"
#include "platform/headless_driver.h"
#include "scenes/item_templates.h"
#include "system/pool_settings.h"

namespace Brisvale::Scripts::System {
namespace {

using Platform::GameObject;
using Platform::LogCapture;
using Platform::Ref;
using Tests::TempResources;

// A working template without any game content, so the pool's own rules are tested apart from the
// real items.
GameObject* CrateTemplate() {
    return GameObject::Create("crate");
}

// A template that is registered but yields null. This is a different failure from a name nobody
// registered, and it has its own log message.
GameObject* NothingTemplate() {
    return nullptr;
}

// Order matters in these tests: templates are registered first, then the settings are written,
// then the pooler is made, because a pooler reads its settings as soon as the component is added.
class ObjectPoolerTest : public ::testing::Test {
protected:
    ObjectPoolerTest() {
        ObjectPooler::RegisterTemplate("Crate", &CrateTemplate);
        ObjectPooler::RegisterTemplate("Nothing", &NothingTemplate);
    }

    // Takes the entries only, separated by commas; the enclosing record and its version are added
    // here. Call it before making a pooler, or that pooler won't see the pools.
    void WriteSettings(const std::string& pools) const {
        resources.Write("Scriptable/PoolSettings.json", R"({"version": 1, "pools": [)" + pools + "]}");
    }

    // Adding the component sets up the pools but leaves them empty; the frame run here fills them.
    // Callers can therefore borrow at once.
    ObjectPooler* MakePooler() {
        ObjectPooler* pooler = GameObject::Create("ObjectPooler")->AddComponent<ObjectPooler>();
        driver.RunFrame();
        return pooler;
    }

    static int ActiveCount(const ObjectPooler::Pool& pool) {
        int active = 0;
        // An entry may refer to an object that was destroyed, so the reference is tested before it
        // is used. The result is a bool and adds 0 or 1.
        for (const auto& object : pool.objects) active += object && object->activeSelf();
        return active;
    }

    // Declared before the driver and so destroyed after it: the temporary resources outlive
    // whatever the driver still runs.
    TempResources resources;
    Platform::HeadlessDriver driver;
};

// Start-up has two stages: the pool entry is there right after AddComponent, its three objects
// only after the first frame.
TEST_F(ObjectPoolerTest, PoolsAreFilledWhenThePoolerStartsWithInactiveTaggedObjectsUnderIt) {
    WriteSettings(R"({"template": "Crate", "poolName": "Box", "amount": 3, "canGrow": false})");
    ObjectPooler* pooler = GameObject::Create("ObjectPooler")->AddComponent<ObjectPooler>();
    ASSERT_EQ(pooler->pools.size(), 1u);
    // Made after every object of the scene that exists when the pooler wakes.
    EXPECT_TRUE(pooler->pools[0].objects.empty());
    driver.RunFrame();
    ASSERT_EQ(pooler->pools[0].objects.size(), 3u);
    for (const auto& object : pooler->pools[0].objects) {
        EXPECT_FALSE(object->activeSelf());
        EXPECT_EQ(object->tag, "Box");
        EXPECT_EQ(object->transform().parent(), &pooler->transform());
    }
    EXPECT_EQ(ObjectPooler::Instance.get(), pooler);
}

// "Fixed" holds 2 and may not grow, so the third request gets null. "Growing" holds 1 and makes a
// second object when its first is out.
TEST_F(ObjectPoolerTest, LendsEachObjectOnceAndGrowsOnlyWhenAllowed) {
    WriteSettings(R"({"template": "Crate", "poolName": "Fixed", "amount": 2, "canGrow": false},
                     {"template": "Crate", "poolName": "Growing", "amount": 1, "canGrow": true})");
    ObjectPooler* pooler = MakePooler();

    GameObject* first = pooler->GetPooledObject("Fixed");
    GameObject* second = pooler->GetPooledObject("Fixed");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(pooler->GetPooledObject("Fixed"), nullptr) << "a pool that may not grow runs dry";
    // The last argument permits lending an object that is already active. Both are out here, and
    // the first in pool order is returned.
    EXPECT_EQ(pooler->GetPooledObject("Fixed", nullptr, true, true), first)
        << "an active object is lent only when asked for";

    GameObject* grown1 = pooler->GetPooledObject("Growing");
    GameObject* grown2 = pooler->GetPooledObject("Growing");
    ASSERT_TRUE(grown1 && grown2);
    EXPECT_NE(grown1, grown2);
    EXPECT_EQ(pooler->pools[1].objects.size(), 2u);
    EXPECT_EQ(grown2->tag, "Growing");

    // Both objects of this pool are active, so the request makes a third one. The false asks for
    // it to be handed over without being activated.
    GameObject* inactive = pooler->GetPooledObject("Growing", nullptr, false);
    ASSERT_NE(inactive, nullptr);
    EXPECT_FALSE(inactive->activeSelf());
    EXPECT_EQ(pooler->GetPooledObject("NoSuchPool"), nullptr);
}

// Ten rounds of lending and returning must neither use up the pool nor make it grow, although
// growing is allowed.
TEST_F(ObjectPoolerTest, PutBackObjectsAreLentAgainAndNeverFreed) {
    WriteSettings(R"({"template": "Crate", "poolName": "Box", "amount": 2, "canGrow": true})");
    ObjectPooler* pooler = MakePooler();
    std::set<int> seen;
    GameObject* parent = GameObject::Create("Field");
    for (int round = 0; round < 10; ++round) {
        GameObject* object = pooler->GetPooledObject("Box");
        ASSERT_NE(object, nullptr);
        // Moving the object elsewhere, as a borrower would, makes the parent check after PutBack
        // meaningful; otherwise it would hold even if PutBack left the parent alone.
        object->transform().SetParent(&parent->transform());
        seen.insert(object->GetInstanceID());
        pooler->PutBack(object);
        EXPECT_FALSE(object->activeSelf());
        EXPECT_EQ(object->transform().parent(), &pooler->transform());
        // Destruction takes effect with a frame, so an object wrongly destroyed by PutBack would
        // be gone by the next round and show in the checks after the loop.
        driver.RunFrame();
    }
    EXPECT_EQ(seen.size(), 1u) << "the first inactive object is lent every time";
    EXPECT_EQ(pooler->pools[0].objects.size(), 2u);
    for (const auto& object : pooler->pools[0].objects) EXPECT_TRUE(object);
}

TEST_F(ObjectPoolerTest, HideObjectsTakesEveryObjectBackAndDestroyObjectsEmptiesThePool) {
    WriteSettings(R"({"template": "Crate", "poolName": "Box", "amount": 3, "canGrow": true})");
    ObjectPooler* pooler = MakePooler();
    // Three requests against an amount of 3 lend out the whole pool, so HideObjects has every
    // object to take back.
    for (int i = 0; i < 3; ++i) pooler->GetPooledObject("Box");
    ASSERT_EQ(ActiveCount(pooler->pools[0]), 3);
    pooler->HideObjects("Box");
    EXPECT_EQ(ActiveCount(pooler->pools[0]), 0);

    // Kept outside the pool to prove that the object itself is destroyed and not merely dropped
    // from the list.
    Ref<GameObject> old = pooler->pools[0].objects.front();
    pooler->DestroyObjects("Box");
    driver.RunFrame();
    EXPECT_FALSE(old);
    EXPECT_TRUE(pooler->pools[0].objects.empty());
    // DestroyObjects removes the objects but keeps the pool's entry and its right to grow, so the
    // name can still be asked for.
    EXPECT_NE(pooler->GetPooledObject("Box"), nullptr) << "a growing pool makes new objects again";
}

// Both pools may grow, so each request could try to build an object; without a usable template it
// must return null instead of an empty entry.
TEST_F(ObjectPoolerTest, PoolsWithoutAWorkingTemplateStayEmptyAndSayWhy) {
    WriteSettings(R"({"template": "NoSuchTemplate", "poolName": "Ghost", "amount": 2, "canGrow": true},
                     {"template": "Nothing", "poolName": "Void", "amount": 2, "canGrow": true})");
    // Must exist before the pooler is made, since the faults are logged while the pools are being
    // set up and filled.
    LogCapture log;
    ObjectPooler* pooler = MakePooler();
    EXPECT_TRUE(
        log.ContainsError("pool \"Ghost\" names the template \"NoSuchTemplate\", which does not exist"));
    EXPECT_TRUE(log.ContainsError("the template of pool \"Void\" built nothing"));
    EXPECT_EQ(pooler->GetPooledObject("Ghost"), nullptr);
    EXPECT_EQ(pooler->GetPooledObject("Void"), nullptr);
}

// A borrowed object hangs under a foreign parent and dies with it. The pool then holds a dead
// entry, which must never be lent.
TEST_F(ObjectPoolerTest, ObjectsDestroyedWhileLentLeaveTheirPool) {
    WriteSettings(R"({"template": "Crate", "poolName": "Box", "amount": 1, "canGrow": true})");
    ObjectPooler* pooler = MakePooler();
    GameObject* lent = pooler->GetPooledObject("Box");
    GameObject* field = GameObject::Create("Field");
    lent->transform().SetParent(&field->transform());
    Platform::Object::Destroy(field);
    driver.RunFrame();
    GameObject* next = pooler->GetPooledObject("Box");
    ASSERT_NE(next, nullptr);
    // Still 1 and not 2: the dead entry was removed before the replacement was added.
    EXPECT_EQ(pooler->pools[0].objects.size(), 1u);
}

// The game's own settings with the game's templates: every pool is built, none is missing a template.
TEST_F(ObjectPoolerTest, TheGamesSettingsBuildEveryPoolFromTheItemTemplates) {
    resources.CopyFromGame("Scriptable/PoolSettings.json");
    // Needed before the pooler exists, as the pools find their templates by name.
    Scenes::RegisterItemTemplates();
    LogCapture log;
    ObjectPooler* pooler = MakePooler();
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty log.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    // A second, independent read of the same record supplies the expected amounts, so this test
    // needs no change when the settings do.
    const PoolSettings settings = PoolSettings::Load();
    ASSERT_EQ(pooler->pools.size(), settings.pools.size());
    for (size_t i = 0; i < settings.pools.size(); ++i)
        EXPECT_EQ(static_cast<int>(pooler->pools[i].objects.size()), settings.pools[i].amount)
            << settings.pools[i].poolName;
    GameObject* piece = pooler->GetPooledObject("Item");
    ASSERT_NE(piece, nullptr);
    EXPECT_NE(piece->GetComponent<Items::Item>(), nullptr);
}

}  // namespace
}  // namespace Brisvale::Scripts::System
