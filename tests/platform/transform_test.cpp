// Contract of transforms: world poses down the hierarchy, reparenting, sibling order and lookup.
#include "platform/transform.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/component.h"
#include "platform/debug_log.h"
#include "platform/engine.h"
#include "platform/game_object.h"

using namespace Brisvale::Platform;

namespace {

// The tolerance absorbs float error from the sines and cosines of the turns; the context names the
// failing case.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& context = "") {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << context;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << context;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << context;
}

// There is a bare engine and no driver, so no frame runs: every value checked below has to be
// right as soon as the call that changes it returns.
class TransformTest : public ::testing::Test {
protected:
    // Without a parent the object becomes a root. The reference stays usable only as long as the
    // object exists.
    Transform& Make(const char* name, Transform* parent = nullptr) {
        return GameObject::Create(name, parent ? parent->gameObject() : nullptr)->transform();
    }

    Engine engine;
};

// One parent pose, a child's local position, and the world position that must follow from them.
struct ChildCase {
    const char* name;
    Vector3 parentPosition;
    float parentAngle;
    Vector3 parentScale;
    Vector3 childLocal;
    Vector3 childWorld;
};

TEST_F(TransformTest, AChildsWorldPositionFollowsItsParent) {
    // The local position is scaled, then turned, then moved. For "turned and scaled", (1, 0)
    // doubles to (2, 0), a quarter turn makes it (0, 2), and the parent's (1, 1) brings it to (1,
    // 3). Another order would give a different point.
    const ChildCase cases[] = {
        {"translated", {1, 2, 0}, 0, {1, 1, 1}, {3, 4, 0}, {4, 6, 0}},
        {"scaled", {0, 0, 0}, 0, {2, 0.5f, 1}, {3, 4, 1}, {6, 2, 1}},
        {"quarter turn", {0, 0, 0}, 90, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}},
        {"half turn and moved", {10, 0, 0}, 180, {1, 1, 1}, {1, 2, 0}, {9, -2, 0}},
        {"turned and scaled", {1, 1, 0}, 90, {2, 2, 1}, {1, 0, 0}, {1, 3, 0}},
        {"eighth turn", {0, 0, 0}, 45, {1, 1, 1}, {1, 0, 0}, {0.7071068f, 0.7071068f, 0}},
    };
    for (const ChildCase& c : cases) {
        // Each case adds a new pair under the same names; the references tell them apart, so names
        // need not be unique.
        Transform& parent = Make("parent");
        parent.SetPosition(c.parentPosition);
        parent.SetLocalEulerAngles({0, 0, c.parentAngle});
        parent.SetLocalScale(c.parentScale);
        Transform& child = Make("child", &parent);
        child.SetLocalPosition(c.childLocal);
        ExpectNear(child.position(), c.childWorld, c.name);
        // Exact, because reading the world position must not disturb the stored local one.
        EXPECT_EQ(child.localPosition(), c.childLocal) << c.name;

        // Setting the world position back gives the local one.
        child.SetPosition(c.childWorld);
        ExpectNear(child.localPosition(), c.childLocal, c.name);
        // Checks the parent's own two conversions against each other, without going through the
        // child.
        ExpectNear(parent.InverseTransformPoint(parent.TransformPoint(c.childLocal)), c.childLocal, c.name);
    }
}

TEST_F(TransformTest, AnglesAndScalesComposeDownTheChain) {
    Transform& root = Make("root");
    Transform& middle = Make("middle", &root);
    Transform& leaf = Make("leaf", &middle);
    root.SetLocalEulerAngles({0, 0, 30});
    middle.SetLocalEulerAngles({0, 0, 60});
    root.SetLocalScale({2, 2, 1});
    middle.SetLocalScale({0.5f, 3, 1});
    leaf.SetLocalPosition({1, 0, 0});
    // Angles add, 30 + 60. Scales multiply per axis: 2 * 0.5 = 1 and 2 * 3 = 6.
    EXPECT_FLOAT_EQ(leaf.eulerAngles().z, 90);
    ExpectNear(leaf.lossyScale(), {1, 6, 1});
    // The middle's world turn is 90 degrees and its lossy scale (1, 6): its x axis points up.
    ExpectNear(leaf.position(), {0, 1, 0});

    leaf.SetEulerAngles({0, 0, 0});
    // The parents turn by 90, so a world angle of 0 needs -90 locally. The angle is kept signed,
    // not wrapped to 270.
    EXPECT_FLOAT_EQ(leaf.localEulerAngles().z, -90);

    // Moving the root moves everything below it.
    root.SetPosition({5, 5, 0});
    // The leaf's offset of (0, 1) from the root is unchanged, so it lands at (5, 5) + (0, 1).
    ExpectNear(leaf.position(), {5, 6, 0});
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalOne) {
    Transform& parent = Make("parent");
    parent.SetPosition({10, 0, 0});
    parent.SetLocalScale({2, 2, 1});
    parent.SetLocalEulerAngles({0, 0, 90});

    Transform& kept = Make("kept");
    kept.SetPosition({10, 4, 0});
    kept.SetLocalScale({4, 4, 1});
    // Keeping the world pose is the default, so the local one is recomputed. The offset (0, 4)
    // turned back by 90 degrees is (4, 0), and halved by the parent's scale it is (2, 0).
    kept.SetParent(&parent);
    ExpectNear(kept.position(), {10, 4, 0});
    ExpectNear(kept.localPosition(), {2, 0, 0});
    ExpectNear(kept.lossyScale(), {4, 4, 1});
    EXPECT_FLOAT_EQ(kept.eulerAngles().z, 0);

    Transform& moved = Make("moved");
    moved.SetPosition({1, 0, 0});
    // With false the local position stays and the world one changes: (1, 0) doubles, turns to (0,
    // 2) and is moved to (10, 2).
    moved.SetParent(&parent, false);
    ExpectNear(moved.localPosition(), {1, 0, 0});
    ExpectNear(moved.position(), {10, 2, 0});

    // Detaching keeps the world pose as well, and leaves "moved" as the parent's only child.
    kept.SetParent(nullptr);
    ExpectNear(kept.position(), {10, 4, 0});
    EXPECT_EQ(kept.parent(), nullptr);
    EXPECT_EQ(parent.childCount(), 1);
}

TEST_F(TransformTest, CyclesAndDestroyedParentsAreRefused) {
    Transform& root = Make("root");
    Transform& child = Make("child", &root);
    LogCapture capture;
    // Either call would close a loop in the hierarchy and make walks towards the root endless. A
    // refused call changes nothing and logs one line.
    root.SetParent(&child);
    root.SetParent(&root);
    EXPECT_EQ(root.parent(), nullptr);
    EXPECT_EQ(capture.Lines().size(), 2u);
    EXPECT_TRUE(capture.ContainsError("SetParent refused: 'child' is 'root' or below it"));
    EXPECT_TRUE(capture.ContainsError("SetParent refused: 'root' is 'root' or below it"));

    Transform& doomed = Make("doomed");
    // No frame runs after the destroy, yet the object is already refused as a parent and the child
    // keeps its old one.
    Object::Destroy(doomed.gameObject());
    child.SetParent(&doomed);
    EXPECT_EQ(child.parent(), &root);
    EXPECT_TRUE(capture.ContainsError("'doomed' is destroyed"));
}

TEST_F(TransformTest, ChildrenKeepInsertionOrderAndSiblingIndicesMoveThem) {
    Transform& parent = Make("parent");
    Transform& a = Make("a", &parent);
    Transform& b = Make("b", &parent);
    Transform& c = Make("c", &parent);
    // Reads the children afresh on each call, so one string shows the whole order.
    auto names = [&] {
        std::string joined;
        for (int i = 0; i < parent.childCount(); ++i) joined += parent.GetChild(i)->name();
        return joined;
    };
    EXPECT_EQ(names(), "abc");
    c.SetSiblingIndex(0);
    EXPECT_EQ(names(), "cab");
    c.SetAsLastSibling();
    EXPECT_EQ(names(), "abc");
    // An index past the end is clamped to the last place.
    a.SetSiblingIndex(99);
    EXPECT_EQ(names(), "bca");
    b.SetParent(nullptr);
    EXPECT_EQ(names(), "ca");
    EXPECT_EQ(a.GetSiblingIndex(), 1);
    EXPECT_EQ(b.GetSiblingIndex(), 1);  // among the roots: parent, b
    LogCapture capture;
    // Two children are left, so index 2 is one past the end: the answer is null, with an error
    // logged.
    EXPECT_EQ(parent.GetChild(2), nullptr);
    EXPECT_TRUE(capture.ContainsError("GetChild(2)"));
}

TEST_F(TransformTest, FindWalksAPathOfChildNames) {
    Transform& menu = Make("Menu");
    Transform& panel = Make("Panel", &menu);
    Transform& button = Make("Play", &panel);
    EXPECT_EQ(menu.Find("Panel"), &panel);
    EXPECT_EQ(menu.Find("Panel/Play"), &button);
    // Each part of a path is matched against direct children only, so a grandchild is not found by
    // its bare name.
    EXPECT_EQ(menu.Find("Play"), nullptr);
    EXPECT_EQ(menu.Find("Panel/Missing"), nullptr);
    EXPECT_EQ(button.root(), &menu);
    EXPECT_TRUE(button.IsChildOf(&menu));
    EXPECT_FALSE(menu.IsChildOf(&button));
}

TEST_F(TransformTest, TranslateMovesAlongOwnOrWorldAxes) {
    Transform& piece = Make("piece");
    piece.SetLocalEulerAngles({0, 0, 90});
    // Own axes are the default. After the quarter turn the piece's x axis points up, so this moves
    // it by (0, 1); the world move below goes right.
    piece.Translate({1, 0, 0});
    ExpectNear(piece.position(), {0, 1, 0});
    piece.Translate({1, 0, 0}, Space::World);
    ExpectNear(piece.position(), {1, 1, 0});
    // Rotate adds to the present angle: 90 + 90.
    piece.Rotate({0, 0, 90});
    EXPECT_FLOAT_EQ(piece.localEulerAngles().z, 180);
}

TEST_F(TransformTest, AZeroScaledParentKeepsTheChildsLocalPosition) {
    Transform& parent = Make("parent");
    parent.SetLocalScale({0, 0, 1});
    Transform& child = Make("child", &parent);
    child.SetLocalPosition({3, 4, 0});
    // With a zero scale every local point lands on the parent, and no local position could give
    // (7, 7). The old local one is kept, where a division by the scale would leave infinities.
    child.SetPosition({7, 7, 0});
    ExpectNear(child.localPosition(), {3, 4, 0});
    ExpectNear(child.position(), {0, 0, 0});
}

// Counts the enable and disable calls, to tell how often the active state really changed.
class Watcher : public Component {
public:
    int enables = 0, disables = 0;

protected:
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

TEST_F(TransformTest, ReparentingUnderAnInactiveObjectDeactivatesTheChild) {
    Transform& hidden = Make("hidden");
    hidden.gameObject()->SetActive(false);
    Transform& piece = Make("piece");
    // Adding the component to an active object enables it at once. That is the first of the two
    // enables counted at the end.
    auto* watcher = piece.gameObject()->AddComponent<Watcher>();
    piece.SetParent(&hidden);
    EXPECT_FALSE(piece.gameObject()->activeInHierarchy());
    // The object's own flag is untouched; only the state inherited from the parent turns it off,
    // which is why detaching it brings it back.
    EXPECT_TRUE(piece.gameObject()->activeSelf());
    EXPECT_EQ(watcher->disables, 1);
    piece.SetParent(nullptr);
    EXPECT_EQ(watcher->enables, 2);
}

}  // namespace
