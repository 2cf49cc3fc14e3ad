// Contract of component hooks: their order, creation order across objects, activation and destruction.
#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/component.h"
#include "platform/debug_log.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/headless_driver.h"
#include "platform/transform.h"

using namespace Brisvale::Platform;

namespace {

using Lines = std::vector<std::string>;
// The recorders write here, and drop their notes while it is null. Whoever points it at a list
// must reset it before that list goes, since hooks can still run while an engine is torn down.
Lines* journal = nullptr;

// Writes "<label>.<Hook>" (or just the hook) for the hooks it gets; `onUpdate` and `onDestroy` let a
// test act inside those hooks.
class Recorder : public Component {
public:
    explicit Recorder(std::string label = "") : label(std::move(label)) {}
    std::string label;
    // Both callbacks run after their hook is noted, so whatever they cause stands behind that hook
    // in the journal.
    std::function<void()> onUpdate;
    std::function<void()> onDestroy;
    // Physics steps come every 0.02 s; only tests about them want to see FixedUpdate.
    bool noteFixedUpdate = false;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate();
    }
    void FixedUpdate() override {
        if (noteFixedUpdate) Note("FixedUpdate");
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override {
        Note("OnDestroy");
        if (onDestroy) onDestroy();
    }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Note("Quit"); }

private:
    void Note(const char* hook) {
        if (journal) journal->push_back(label.empty() ? hook : label + "." + hook);
    }
};

// The constructor's body runs once the driver exists, and the destructor's body before the driver
// goes, so hooks run by the driver's own teardown are not recorded.
class LifecycleTest : public ::testing::Test {
protected:
    LifecycleTest() { journal = &log; }
    ~LifecycleTest() override { journal = nullptr; }

    // Hands over the lines so far and leaves the log empty, so each check sees only the hooks
    // since the last Take.
    Lines Take() { return std::exchange(log, {}); }

    Lines log;
    HeadlessDriver driver;
};

TEST_F(LifecycleTest, HooksRunInTheirOrderOverAnObjectsLife) {
    GameObject* object = GameObject::Create("piece");
    object->AddComponent<Recorder>()->noteFixedUpdate = true;
    // Awake and OnEnable run inside AddComponent; Start waits for the next frame.
    EXPECT_EQ(Take(), (Lines{"Awake", "OnEnable"}));

    driver.RunFrame();
    EXPECT_EQ(Take(), (Lines{"Start", "Update", "LateUpdate"}));

    // By the second frame 1/30 s has passed: one 0.02 s step is owed, and another by the third.
    driver.RunFrame();
    driver.RunFrame();
    EXPECT_EQ(Take(), (Lines{"FixedUpdate", "Update", "LateUpdate", "FixedUpdate", "Update", "LateUpdate"}));

    // Destroy marks the object at once but leaves its hooks and its removal to the end of the next
    // frame, so the pointer can still be read here. That frame brings no further Update.
    Object::Destroy(object);
    EXPECT_TRUE(object->IsDestroyed());
    EXPECT_TRUE(Take().empty());
    driver.RunFrame();
    EXPECT_EQ(Take(), (Lines{"OnDisable", "OnDestroy"}));
}

TEST_F(LifecycleTest, HooksOfSeveralObjectsRunInCreationOrderNotAddressOrder) {
    // Components are created c, a, b on objects made in a different order; every phase follows c, a, b.
    GameObject* root = GameObject::Create("root");
    GameObject* first = GameObject::Create("first", root);
    first->AddComponent<Recorder>("c");
    GameObject* second = GameObject::Create("second");
    second->AddComponent<Recorder>("a");
    first->AddComponent<Recorder>("b");
    Take();

    driver.RunFrame();
    EXPECT_EQ(Take(), (Lines{"c.Start", "a.Start", "b.Start", "c.Update", "a.Update", "b.Update",
                             "c.LateUpdate", "a.LateUpdate", "b.LateUpdate"}));

    // Switching an object runs the hooks of its own components before the call returns, in the
    // order they were added: c and b together, then a.
    first->SetActive(false);
    second->SetActive(false);
    first->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"c.OnDisable", "b.OnDisable", "a.OnDisable", "c.OnEnable", "b.OnEnable"}));

    // Although second is destroyed first, a comes between c and b. The doomed components are taken
    // in creation order, with every OnDisable before the first OnDestroy. There is no a.OnDisable,
    // because second was already inactive.
    Object::Destroy(second);
    Object::Destroy(root);
    driver.RunFrame();
    EXPECT_EQ(Take(), (Lines{"c.OnDisable", "b.OnDisable", "c.OnDestroy", "a.OnDestroy", "b.OnDestroy"}));
}

TEST_F(LifecycleTest, AwakeWaitsForTheObjectToBecomeActive) {
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("child", parent);
    auto* recorder = child->AddComponent<Recorder>();
    // Set after AddComponent yet in time for Awake: adding to an inactive object leaves room to
    // configure a component before its first hook.
    recorder->label = "configured";
    driver.RunFrame();
    EXPECT_TRUE(Take().empty());
    // The child's own flag stays true; only the parent's holds it back, so activating the parent
    // is enough to wake it.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());

    parent->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"configured.Awake", "configured.OnEnable"}));
    driver.RunFrame();
    EXPECT_EQ(Take(), (Lines{"configured.Start", "configured.Update", "configured.LateUpdate"}));
}

// Awake depends only on the object being active, while OnEnable and Start also need the component
// enabled.
TEST_F(LifecycleTest, ADisabledComponentIsAwakeButNotEnabledNorStarted) {
    GameObject* object = GameObject::Create("object");
    object->SetActive(false);
    auto* recorder = object->AddComponent<Recorder>();
    recorder->SetEnabled(false);
    object->SetActive(true);
    driver.RunFrame();
    EXPECT_EQ(Take(), (Lines{"Awake"}));
    EXPECT_FALSE(recorder->isActiveAndEnabled());

    recorder->SetEnabled(true);
    EXPECT_EQ(Take(), (Lines{"OnEnable"}));
    driver.RunFrame();
    EXPECT_EQ(Take(), (Lines{"Start", "Update", "LateUpdate"}));

    // Switching off and on repeats OnDisable and OnEnable, but Start is not run a second time.
    recorder->SetEnabled(false);
    recorder->SetEnabled(true);
    driver.RunFrame();
    EXPECT_EQ(Take(), (Lines{"OnDisable", "OnEnable", "Update", "LateUpdate"}));
}

TEST_F(LifecycleTest, AComponentAddedDuringUpdateStartsInTheNextFrame) {
    GameObject* object = GameObject::Create("spawner");
    auto* spawner = object->AddComponent<Recorder>("spawner");
    driver.RunFrame();
    spawner->onUpdate = [&] {
        spawner->onUpdate = nullptr;
        GameObject::Create("spawned")->AddComponent<Recorder>("new");
    };
    Take();
    driver.RunFrame();
    // The new component gets Awake and OnEnable in the middle of the running Update, then sits out
    // the rest of the frame, LateUpdate included, because it has not had its Start.
    EXPECT_EQ(Take(), (Lines{"spawner.Update", "new.Awake", "new.OnEnable", "spawner.LateUpdate"}));
    driver.RunFrame();
    EXPECT_EQ(Take(),
              (Lines{"new.Start", "spawner.Update", "new.Update", "spawner.LateUpdate", "new.LateUpdate"}));
}

// The components join while the Update pass is being walked. A count of exactly 200 for each hook
// shows that none was lost or taken twice as the lists grew.
TEST_F(LifecycleTest, ManyObjectsCreatedInOneHookAllJoinTheNextFrame) {
    auto* spawner = GameObject::Create("spawner")->AddComponent<Recorder>("spawner");
    spawner->onUpdate = [&] {
        spawner->onUpdate = nullptr;
        for (int i = 0; i < 200; ++i) GameObject::Create("spawned")->AddComponent<Recorder>("new");
    };
    driver.RunFrame();
    Take();
    driver.RunFrame();
    const Lines lines = Take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "new.Start"), 200);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "new.Update"), 200);
}

// Switches its object off from inside OnEnable, so OnDisable runs nested in the activation that is
// still under way.
class SelfDeactivating : public Component {
public:
    int enables = 0, disables = 0;

protected:
    void OnEnable() override {
        ++enables;
        gameObject()->SetActive(false);
    }
    void OnDisable() override { ++disables; }
};

// Destroys itself in Awake, before OnEnable has had its turn.
class SelfDestroying : public Recorder {
protected:
    void Awake() override {
        Recorder::Awake();
        Object::Destroy(this);
    }
};

TEST_F(LifecycleTest, HooksThatChangeTheirOwnStateAreTakenAsTheyCome) {
    GameObject* object = GameObject::Create("flicker");
    auto* flicker = object->AddComponent<SelfDeactivating>();
    EXPECT_EQ(flicker->enables, 1);
    EXPECT_EQ(flicker->disables, 1);
    EXPECT_FALSE(object->activeSelf());
    // Each activation gives one full pair of hooks, and the object is inactive again when the call
    // returns.
    object->SetActive(true);
    EXPECT_EQ(flicker->enables, 2);
    EXPECT_EQ(flicker->disables, 2);

    GameObject::Create("short")->AddComponent<SelfDestroying>();
    driver.RunFrame();
    // OnEnable never came, so no OnDisable follows; OnDestroy still does, as the counterpart of
    // Awake.
    EXPECT_EQ(Take(), (Lines{"Awake", "OnDestroy"}));
}

// The per-frame passes hold only the components that may take the hook, yet behave as a walk over all.
TEST_F(LifecycleTest, ObjectsSwitchedDuringAPassAreTakenInCreationOrder) {
    GameObject* early = GameObject::Create("early");
    early->AddComponent<Recorder>("early");
    GameObject* switcher = GameObject::Create("switcher");
    auto* trigger = switcher->AddComponent<Recorder>("switcher");
    GameObject* late = GameObject::Create("late");
    late->AddComponent<Recorder>("late");
    GameObject* later = GameObject::Create("later");
    later->AddComponent<Recorder>("later");
    // This frame gives all four their Start, so the later lists show only the effects of the
    // switching.
    driver.RunFrame();
    early->SetActive(false);
    late->SetActive(false);
    Take();

    bool switched = false;
    trigger->onUpdate = [&] {
        // Switches only on the first run; the second frame then shows the settled order.
        if (std::exchange(switched, true)) return;
        early->SetActive(true);
        late->SetActive(true);
        later->SetActive(false);
    };
    driver.RunFrame();
    // The pass is at switcher when the others change. Late lies ahead and gets its Update in this
    // pass; early lies behind and must wait for the next frame, though LateUpdate, a pass of its
    // own, reaches it now. Later drops out of both passes.
    EXPECT_EQ(Take(), (Lines{"switcher.Update", "early.OnEnable", "late.OnEnable", "later.OnDisable",
                             "late.Update", "early.LateUpdate", "switcher.LateUpdate", "late.LateUpdate"}));
    driver.RunFrame();
    EXPECT_EQ(Take(), (Lines{"early.Update", "switcher.Update", "late.Update", "early.LateUpdate",
                             "switcher.LateUpdate", "late.LateUpdate"}));
}

// Makes the pause calls public for the tests and takes over Recorder's constructor with the label.
class Sleeper : public Recorder {
public:
    using Component::PauseUpdate;
    using Component::ResumeUpdate;
    using Recorder::Recorder;
};

// A component resumed behind the one running is reached in that pass, one resumed before it in the next,
// as if it had taken every Update and done nothing in those it slept through.
TEST_F(LifecycleTest, APausedComponentSkipsUpdateOnlyUntilResumed) {
    auto* early = GameObject::Create("early")->AddComponent<Sleeper>("early");
    auto* waker = GameObject::Create("waker")->AddComponent<Sleeper>("waker");
    auto* late = GameObject::Create("late")->AddComponent<Sleeper>("late");
    driver.RunFrame();
    // Pausing stops Update alone; LateUpdate goes on for both sleepers.
    early->PauseUpdate();
    late->PauseUpdate();
    EXPECT_TRUE(early->UpdatePaused());
    Take();

    driver.RunFrame();
    EXPECT_EQ(Take(), (Lines{"waker.Update", "early.LateUpdate", "waker.LateUpdate", "late.LateUpdate"}));

    // Deactivated and activated again, a paused component stays paused.
    late->gameObject()->SetActive(false);
    late->gameObject()->SetActive(true);
    bool woken = false;
    waker->onUpdate = [&] {
        if (std::exchange(woken, true)) return;
        // Early's turn has passed when it is resumed, so its Update comes a frame later; late's
        // turn is still to come.
        early->ResumeUpdate();
        late->ResumeUpdate();
    };
    Take();
    driver.RunFrame();
    EXPECT_EQ(Take(), (Lines{"waker.Update", "late.Update", "early.LateUpdate", "waker.LateUpdate",
                             "late.LateUpdate"}));
    driver.RunFrame();
    EXPECT_EQ(Take(), (Lines{"early.Update", "waker.Update", "late.Update", "early.LateUpdate",
                             "waker.LateUpdate", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, ADestroyedComponentTakesNoMoreHooksAndGoesAtTheFrameEnd) {
    GameObject* object = GameObject::Create("object");
    auto* killer = object->AddComponent<Recorder>("killer");
    auto* victim = object->AddComponent<Recorder>("victim");
    driver.RunFrame();
    killer->onUpdate = [&] {
        killer->onUpdate = nullptr;
        Object::Destroy(victim);
    };
    Take();
    driver.RunFrame();
    // The victim, destroyed before its turn, gets neither Update nor LateUpdate, and its last
    // hooks wait for the frame's end. The object and its other component live on.
    EXPECT_EQ(Take(), (Lines{"killer.Update", "killer.LateUpdate", "victim.OnDisable", "victim.OnDestroy"}));
    EXPECT_EQ(object->GetComponents<Recorder>(), (std::vector<Recorder*>{killer}));
}

TEST_F(LifecycleTest, DestroyingAnInactiveObjectSkipsHooksOfComponentsNeverAwake) {
    GameObject* object = GameObject::Create("object");
    object->SetActive(false);
    object->AddComponent<Recorder>("sleeper");
    GameObject* awake = GameObject::Create("awake");
    awake->AddComponent<Recorder>("woken");
    awake->SetActive(false);
    Take();
    Object::Destroy(object);
    Object::Destroy(awake);
    driver.RunFrame();
    // The sleeper never had Awake, so it gets no OnDestroy. The woken one had its OnDisable when
    // its object was switched off, which Take has already dropped.
    EXPECT_EQ(Take(), (Lines{"woken.OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyHooksMayDestroyAndCreateObjects) {
    GameObject* first = GameObject::Create("first");
    GameObject* second = GameObject::Create("second");
    // Runs while the engine is already removing objects at the end of the frame, so both calls
    // change the set it is working through.
    first->AddComponent<Recorder>("first")->onDestroy = [&] {
        Object::Destroy(second);
        GameObject::Create("late")->AddComponent<Recorder>("late");
    };
    second->AddComponent<Recorder>("second");
    Take();
    Object::Destroy(first);
    driver.RunFrame();
    // Second, destroyed from within the removal, still goes in the same frame. Late wakes at once
    // but has no Start yet, as the frame's passes are over.
    EXPECT_EQ(Take(), (Lines{"second.Start", "second.Update", "second.LateUpdate", "first.OnDisable",
                             "first.OnDestroy", "late.Awake", "late.OnEnable", "second.OnDisable",
                             "second.OnDestroy"}));
    EXPECT_EQ(GameObject::Find("late")->name(), "late");
    EXPECT_EQ(GameObject::Find("second"), nullptr);
    EXPECT_EQ(driver.engine().gameObjectCount(), 1u);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
    GameObject* object = GameObject::Create("effect");
    object->AddComponent<Recorder>();
    Ref<GameObject> ref = object;
    Object::Destroy(object, 0.5f);
    // Half a second is 30 frames of 1/60 s: after 29 the object is untouched, and the 30th removes
    // it.
    driver.RunFrames(29);
    EXPECT_TRUE(ref);
    EXPECT_FALSE(ref->IsDestroyed());
    driver.RunFrame();
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, AnExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    // The exception ends only that one call. The thrower keeps its place and gets LateUpdate in
    // the same frame, and the objects behind it are not skipped.
    GameObject::Create("thrower")->AddComponent<Recorder>("thrower")->onUpdate = [] {
        throw std::runtime_error("bad piece");
    };
    GameObject::Create("next")->AddComponent<Recorder>("next");
    LogCapture capture;
    driver.RunFrame();
    Take();
    driver.RunFrame();
    EXPECT_EQ(Take(), (Lines{"thrower.Update", "next.Update", "thrower.LateUpdate", "next.LateUpdate"}));
    EXPECT_TRUE(capture.ContainsError("Exception in Update of 'thrower': bad piece"));
}

TEST_F(LifecycleTest, AComponentAddedToADestroyedObjectGoesWithIt) {
    GameObject* object = GameObject::Create("doomed");
    Object::Destroy(object);
    LogCapture capture;
    // The call still returns a component rather than null, but one already marked destroyed. It
    // gets no hook at all, not even Awake, and goes with its object.
    auto* late = object->AddComponent<Recorder>();
    EXPECT_TRUE(capture.ContainsError("destroyed 'doomed'"));
    EXPECT_TRUE(late->IsDestroyed());
    Ref<Recorder> ref = late;
    driver.RunFrame();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, ApplicationNoticesReachActiveEnabledComponents) {
    GameObject::Create("on")->AddComponent<Recorder>("on");
    // The disabled component had its Awake, but gets none of the three notices.
    GameObject::Create("off")->AddComponent<Recorder>("off")->SetEnabled(false);
    Take();
    driver.engine().ApplicationPause(true);
    driver.engine().ApplicationPause(false);
    driver.engine().ApplicationQuit();
    EXPECT_EQ(Take(), (Lines{"on.Pause", "on.Resume", "on.Quit"}));
}

TEST(EngineTeardown, DestroyHooksRunWhenTheEngineGoes) {
    Lines lines;
    journal = &lines;
    {
        Engine engine;
        GameObject* root = GameObject::Create("root");
        GameObject::Create("child", root)->AddComponent<Recorder>("child");
        GameObject::Create("other")->AddComponent<Recorder>("other");
        // Drops the Awake and OnEnable lines, so what remains comes from the engine's destructor
        // at the end of the block.
        lines.clear();
    }
    // The list is local to this test, so the journal must not go on pointing at it.
    journal = nullptr;
    EXPECT_EQ(lines, (Lines{"child.OnDisable", "other.OnDisable", "child.OnDestroy", "other.OnDestroy"}));
    EXPECT_EQ(Engine::CurrentOrNull(), nullptr);
}

}  // namespace
