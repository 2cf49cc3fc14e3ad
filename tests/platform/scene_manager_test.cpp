// Contract of scene loading: deferred to the frame end, kept objects, reloads and unknown names.
#include "platform/scene_manager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/component.h"
#include "platform/debug_log.h"
#include "platform/engine_system.h"
#include "platform/game_object.h"
#include "platform/headless_driver.h"
#include "platform/transform.h"

using namespace Brisvale::Platform;

namespace {

using Lines = std::vector<std::string>;
// Points to the running test's log. The scene builders are plain functions without access to the
// fixture, so they reach the log through this, and Note drops lines while it is null.
Lines* journal = nullptr;

void Note(const std::string& line) {
    if (journal) journal->push_back(line);
}

class Noted : public Component {
protected:
    void OnDestroy() override { Note("OnDestroy " + name()); }
};

class UnloadListener : public IEngineSystem {
public:
    void OnSceneUnloaded() override { Note("OnSceneUnloaded"); }
};

void BuildGame() {
    Note("build game");
    GameObject::Create("LevelManager")->AddComponent<Noted>();
}

void BuildMain() {
    Note("build main");
    GameObject::Create("Title")->AddComponent<Noted>();
}

class SceneManagerTest : public ::testing::Test {
protected:
    SceneManagerTest() {
        journal = &log;
        SceneManager::RegisterScene("game", BuildGame);
        SceneManager::RegisterScene("main", BuildMain);
        driver.engine().AddSystem(&listener);
        loadedLog = SceneManager::sceneLoaded().Subscribe(
            [this](const std::string& name) { log.push_back("loaded " + name); });
    }
    // The body runs before the members are destroyed. The listener is taken out while the engine
    // still exists, and clearing the journal means that objects destroyed along with the driver
    // write nothing.
    ~SceneManagerTest() override {
        driver.engine().RemoveSystem(&listener);
        journal = nullptr;
    }

    Lines log;
    UnloadListener listener;
    HeadlessDriver driver;
    Subscription loadedLog;  // after the driver, so it ends before the engine does
};

TEST_F(SceneManagerTest, LoadingWaitsForTheEndOfTheFrameAndKeepsDontDestroyOnLoadObjects) {
    SceneManager::LoadScene("main");
    EXPECT_TRUE(log.empty());
    // LoadScene has only recorded the request: nothing is built and no scene is active until the
    // frame ends.
    EXPECT_EQ(SceneManager::GetActiveScene().name, "");
    driver.RunFrame();
    EXPECT_EQ(log, (Lines{"OnSceneUnloaded", "build main", "loaded main"}));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "main");

    GameObject* kept = GameObject::Create("QELManager");
    kept->AddComponent<Noted>();
    // Only the parent is marked below, so this child shows that the mark covers the objects under
    // it.
    GameObject::Create("KeptChild", kept)->AddComponent<Noted>();
    Object::DontDestroyOnLoad(kept);
    // A Ref turns false once its object is destroyed, so it can be tested after the load, when a
    // plain pointer would dangle.
    Ref<GameObject> title = GameObject::Find("Title");
    log.clear();

    SceneManager::LoadScene("game");
    driver.RunFrame();
    // The old objects go first, then the systems hear of the unloading, and only then is the new
    // scene built and announced. Neither kept object has an OnDestroy line.
    EXPECT_EQ(log, (Lines{"OnDestroy Title", "OnSceneUnloaded", "build game", "loaded game"}));
    EXPECT_FALSE(title);
    EXPECT_NE(GameObject::Find("QELManager"), nullptr);
    EXPECT_NE(GameObject::Find("KeptChild"), nullptr);
    EXPECT_NE(GameObject::Find("LevelManager"), nullptr);
}

TEST_F(SceneManagerTest, LoadingTheActiveSceneAgainReloadsIt) {
    SceneManager::LoadScene("game");
    driver.RunFrame();
    Ref<GameObject> first = GameObject::Find("LevelManager");
    log.clear();
    SceneManager::LoadScene("game");
    driver.RunFrame();
    EXPECT_EQ(log, (Lines{"OnDestroy LevelManager", "OnSceneUnloaded", "build game", "loaded game"}));
    // The name is the same but the objects are not: the earlier LevelManager is gone and the one
    // found below was built anew.
    EXPECT_FALSE(first);
    EXPECT_NE(GameObject::Find("LevelManager"), nullptr);
}

TEST_F(SceneManagerTest, AnUnknownSceneIsLoggedAndChangesNothing) {
    SceneManager::LoadScene("main");
    driver.RunFrame();
    log.clear();
    LogCapture capture;
    // A name without a registered builder must fail before anything is torn down, so Title
    // survives and no unload is noted.
    SceneManager::LoadScene("gameStatic");
    driver.RunFrame();
    EXPECT_TRUE(capture.ContainsError("Scene 'gameStatic' couldn't be loaded"));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(SceneManager::GetActiveScene().name, "main");
    EXPECT_NE(GameObject::Find("Title"), nullptr);
}

TEST_F(SceneManagerTest, KeepingAChildKeepsItsWholeHierarchy) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", root);
    LogCapture capture;
    // Given a component of a child object. The call reports that this isn't a root, then keeps the
    // whole tree from Root down.
    Object::DontDestroyOnLoad(child->AddComponent<Noted>());
    EXPECT_TRUE(capture.Contains("not a root object"));
    SceneManager::LoadScene("main");
    driver.RunFrame();
    EXPECT_TRUE(root->dontDestroyOnLoad());
    EXPECT_NE(GameObject::Find("Child"), nullptr);
}

TEST_F(SceneManagerTest, ALoadRequestedWhileBuildingRunsAtTheNextFrameEnd) {
    // Static so that the lambda can use it without a capture, and reset on the next line because
    // its value outlasts one run of the test.
    static bool chained;
    chained = false;
    SceneManager::RegisterScene("chain", [] {
        Note("build chain");
        // Requested while the frame end is already loading a scene. The builder goes on to its
        // last line, chain becomes active, and main replaces it one frame later.
        SceneManager::LoadScene("main");
        chained = true;
    });
    SceneManager::LoadScene("chain");
    driver.RunFrame();
    EXPECT_TRUE(chained);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "chain");
    driver.RunFrame();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "main");
}

}  // namespace
