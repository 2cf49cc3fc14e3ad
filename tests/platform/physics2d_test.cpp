// 2D physics: point tests by layer, ray and line casts nearest first, which colliders count, rotor drag.
#include "platform/physics2d.h"

#include <array>
#include <cmath>

#include <gtest/gtest.h>

#include "platform/box_collider2d.h"
#include "platform/circle_collider2d.h"
#include "platform/debug_log.h"
#include "platform/game_object.h"
#include "platform/headless_driver.h"
#include "platform/layers.h"
#include "platform/rigidbody2d.h"
#include "platform/time.h"

using namespace Brisvale::Platform;

namespace {

// The driver is the first member, so it is constructed before the layers are looked up and before
// a test creates an object. gtest builds a new fixture for each test. The colliders that the
// helpers return are plain pointers, and no test deletes them.
class Physics2DTest : public testing::Test {
protected:
    HeadlessDriver driver;
    int itemLayer = Layers::Get("Item");
    int itemMask = LayerMask::GetMask("Item");

    // Layer and position are set before the collider is added. The collider is returned rather
    // than the object, because queries report colliders; the object stays reachable through
    // gameObject().
    CircleCollider2D* Circle(const char* name, Vector2 at, float radius, int layer) {
        GameObject* object = GameObject::Create(name);
        object->layer = layer;
        object->transform().SetPosition(at);
        auto* circle = object->AddComponent<CircleCollider2D>();
        circle->SetRadius(radius);
        return circle;
    }

    // The size is the full width and height, so a box of size 1 centred at x = 5 begins at 4.5.
    // The rotation is in degrees about z, the only axis that keeps the box in the plane.
    BoxCollider2D* Box(const char* name, Vector2 at, Vector2 size, float degrees, int layer) {
        GameObject* object = GameObject::Create(name);
        object->layer = layer;
        object->transform().SetPosition(at);
        object->transform().SetEulerAngles({0, 0, degrees});
        auto* box = object->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        return box;
    }
};

}  // namespace

TEST_F(Physics2DTest, PointTestKeepsToItsLayersAndPrefersTheLastCreated) {
    CircleCollider2D* first = Circle("first", {0, 0}, 0.5f, itemLayer);
    CircleCollider2D* second = Circle("second", {0.2f, 0}, 0.5f, itemLayer);
    BoxCollider2D* background = Box("background", {0, 0}, {4, 4}, 0, 0);

    // The point lies 0.1 from both centres and so inside both circles. The tie goes to the
    // collider created later.
    EXPECT_EQ(Physics2D::OverlapPoint({0.1f, 0}, itemMask), second);
    // Here the distances are 0.4 to the first circle and 0.6 to the second, whose radius is 0.5,
    // so being created last does not help the second one.
    EXPECT_EQ(Physics2D::OverlapPoint({-0.4f, 0}, itemMask), first);
    // The 4 by 4 background does cover this point, since it reaches 2 to each side, but it is on
    // layer 0, which the mask leaves out.
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 1.5f}, itemMask), nullptr);
    // Without a mask the background counts too, and as the last one created it comes before both
    // circles.
    EXPECT_EQ(Physics2D::OverlapPoint({0.1f, 0}), background);
    EXPECT_EQ(Physics2D::OverlapPointAll({0.1f, 0}, itemMask), (std::vector<Collider2D*>{second, first}));
    EXPECT_EQ(Physics2D::OverlapPointAll({0.1f, 0}).size(), 3u);
}

TEST_F(Physics2DTest, LayerMasksNameTheirLayersAndTheLayerIsReadAtQueryTime) {
    // Names are combined into one mask. The checks below also pin "Default" to layer 0, the layer
    // the other tests use for colliders that must not match.
    LayerMask both = LayerMask::GetMask("Item", "Default");
    EXPECT_TRUE(both.Contains(itemLayer));
    EXPECT_TRUE(both.Contains(0));
    EXPECT_FALSE(both.Contains(Layers::Get("UI")));
    // Layers run from 0 to 31. Asking for 32 must give false by a range check, because shifting a
    // 32-bit value by 32 is undefined in C++.
    EXPECT_FALSE(both.Contains(32));
    EXPECT_TRUE(LayerMask(LayerMask::kEverything).Contains(31));

    CircleCollider2D* piece = Circle("piece", {0, 0}, 0.5f, 0);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, itemMask), nullptr);
    // Only the object's field changes and nothing tells the collider or the physics about it, so a
    // layer remembered when the collider was added would make the next query fail.
    piece->gameObject()->layer = itemLayer;
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, itemMask), piece);
}

TEST_F(Physics2DTest, ShapesFollowTheirTransformsScaleRotationAndOffset) {
    CircleCollider2D* circle = Circle("circle", {0, 0}, 0.5f, itemLayer);
    // A circle stays a circle under uneven scale and takes the larger factor: 0.5 * 2 = 1. That is
    // why 0.95 is inside along both axes, although y is scaled by 0.5, and 1.05 is outside.
    circle->transform().SetLocalScale({2, 0.5f, 1});
    EXPECT_TRUE(circle->OverlapPoint({0.95f, 0}));
    EXPECT_TRUE(circle->OverlapPoint({0, 0.95f}));
    EXPECT_FALSE(circle->OverlapPoint({1.05f, 0}));

    // After the quarter turn the box is 0.2 wide and 2 tall, so it reaches 1 upwards and only 0.1
    // sideways. Ignoring the rotation would swap the two results.
    BoxCollider2D* box = Box("box", {10, 0}, {2, 0.2f}, 90, itemLayer);
    EXPECT_TRUE(box->OverlapPoint({10, 0.95f}));
    EXPECT_FALSE(box->OverlapPoint({10.95f, 0}));

    // The offset turns with the object: a quarter turn carries (1, 0) to (0, 1).
    GameObject* holder = GameObject::Create("holder");
    holder->transform().SetPosition({20, 0, 0});
    holder->transform().SetEulerAngles({0, 0, 90});
    auto* shifted = holder->AddComponent<CircleCollider2D>();
    shifted->SetRadius(0.25f);
    shifted->SetOffset({1, 0});
    // The circle's centre is the object's position plus the turned offset, (20, 0) + (0, 1). The
    // next check tries (21, 0), where an offset that was not turned would have put it.
    EXPECT_TRUE(shifted->OverlapPoint({20, 1}));
    EXPECT_FALSE(shifted->OverlapPoint({21, 0}));
}

TEST_F(Physics2DTest, RayHitsComeNearestFirstThroughCirclesAndBoxes) {
    // Created out of distance order so that sorting, not creation, decides.
    BoxCollider2D* turned = Box("turned", {8, 0}, {1, 1}, 45, itemLayer);
    // Along the x axis the ray enters this circle at 2 - 0.5 = 1.5. The circle on the other layer
    // would come next at 3 if the mask were ignored, and the one at y = 3 ends 2.5 above the ray.
    CircleCollider2D* near = Circle("near", {2, 0}, 0.5f, itemLayer);
    Circle("other layer", {3.5f, 0}, 0.5f, 0);
    BoxCollider2D* square = Box("square", {5, 0}, {1, 1}, 0, itemLayer);
    Circle("off the ray", {5, 3}, 0.5f, itemLayer);

    std::vector<RaycastHit2D> hits = Physics2D::RaycastAll({0, 0}, {1, 0}, Physics2D::kInfinity, itemMask);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider, near);
    EXPECT_NEAR(hits[0].distance, 1.5f, 1e-5f);
    EXPECT_NEAR(hits[0].point.x, 1.5f, 1e-5f);
    EXPECT_NEAR(hits[0].normal.x, -1, 1e-5f);
    EXPECT_EQ(hits[1].collider, square);
    // The square's near face is half a side before its centre: 5 - 0.5 = 4.5.
    EXPECT_NEAR(hits[1].distance, 4.5f, 1e-5f);
    EXPECT_NEAR(hits[1].normal.x, -1, 1e-5f);
    EXPECT_EQ(hits[2].collider, turned);
    // Turned by 45 degrees, the unit box points a corner at the ray. Half its diagonal is
    // sqrt(0.5), about 0.707, so the hit is at about 7.293.
    EXPECT_NEAR(hits[2].distance, 8 - std::sqrt(0.5f), 1e-4f);
    // At the corner either of two faces may be reported, so the sign of y is left open. Both have
    // components of size sqrt(0.5), and x must be negative because the normal faces back along the
    // ray.
    EXPECT_NEAR(std::fabs(hits[2].normal.x), std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(std::fabs(hits[2].normal.y), std::sqrt(0.5f), 1e-4f);
    EXPECT_LT(hits[2].normal.x, 0);

    RaycastHit2D nearest = Physics2D::Raycast({0, 0}, {1, 0}, 10, itemMask);
    EXPECT_EQ(nearest.collider, near);
    // The nearest circle begins at 1.5, so a ray of length 1.4 ends just before it. The ray after
    // this one points away from everything and must not find what lies behind it.
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 1.4f, itemMask));
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0}, 100, itemMask));

    // The falling piece's cast: room for two hits, the nearest two.
    std::array<RaycastHit2D, 2> two;
    // Three colliders are in reach but the array holds two. The result is the number written, not
    // the number found, and the farthest hit is the one dropped. The direction has length 2, so
    // callers need not pass a unit vector.
    EXPECT_EQ(Physics2D::RaycastNonAlloc({0, 0}, {2, 0}, two, 100, itemMask), 2);
    EXPECT_EQ(two[0].collider, near);
    EXPECT_EQ(two[1].collider, square);
}

TEST_F(Physics2DTest, EquallyNearHitsComeInCreationOrder) {
    CircleCollider2D* a = Circle("a", {3, 0}, 0.5f, itemLayer);
    CircleCollider2D* b = Circle("b", {3, 0}, 0.5f, itemLayer);
    CircleCollider2D* c = Circle("c", {3, 0}, 0.5f, itemLayer);
    // All three circles are hit at 2.5, so distance cannot order them. Creation order decides, the
    // opposite of the point test, where the last created comes first. An unstable sort by distance
    // alone would not guarantee this.
    std::vector<RaycastHit2D> hits = Physics2D::RaycastAll({0, 0}, {1, 0}, 10, itemMask);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider, a);
    EXPECT_EQ(hits[1].collider, b);
    EXPECT_EQ(hits[2].collider, c);
    std::array<RaycastHit2D, 2> two;
    // With room for only two of three equal hits, the same rule must also choose which ones are
    // kept.
    Physics2D::RaycastNonAlloc({0, 0}, {1, 0}, two, 10, itemMask);
    EXPECT_EQ(two[0].collider, a);
    EXPECT_EQ(two[1].collider, b);
}

TEST_F(Physics2DTest, ARayStartingInsideHitsAtOnceAgainstItsDirection) {
    CircleCollider2D* circle = Circle("circle", {0, 0}, 1, itemLayer);
    BoxCollider2D* box = Box("box", {10, 0}, {2, 2}, 30, itemLayer);
    for (Collider2D* collider : std::initializer_list<Collider2D*>{circle, box}) {
        // The origin is about 0.22 from the collider's centre, well inside the circle of radius 1
        // and the box with half side 1. The upward ray of length 5 stays far from the other
        // collider, 10 units away.
        Vector2 origin = collider->transform().position().xy() + Vector2(0.1f, 0.2f);
        RaycastHit2D hit = Physics2D::Raycast(origin, {0, 1}, 5, itemMask);
        EXPECT_EQ(hit.collider, collider);
        // These comparisons are exact on purpose: an inside start gives distance 0 and the origin
        // itself, not values computed from the outline with a rounding remainder. There is no
        // surface to take a normal from, so it is the reversed direction.
        EXPECT_EQ(hit.distance, 0);
        EXPECT_EQ(hit.point, origin);
        EXPECT_EQ(hit.normal, Vector2(0, -1));
    }
}

TEST_F(Physics2DTest, DisabledInactiveAndDestroyedCollidersAreNotHit) {
    CircleCollider2D* disabled = Circle("disabled", {2, 0}, 0.5f, itemLayer);
    CircleCollider2D* inactive = Circle("inactive", {4, 0}, 0.5f, itemLayer);
    CircleCollider2D* destroyed = Circle("destroyed", {6, 0}, 0.5f, itemLayer);
    CircleCollider2D* far = Circle("far", {8, 0}, 0.5f, itemLayer);
    disabled->SetEnabled(false);
    inactive->gameObject()->SetActive(false);
    // No frame runs between this call and the queries below, so a destroyed object has to drop out
    // of them at once, just like the disabled collider and the inactive object.
    Object::Destroy(destroyed->gameObject());

    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 20, itemMask).collider, far);
    EXPECT_EQ(Physics2D::OverlapPoint({2, 0}, itemMask), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({4, 0}, itemMask), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({6, 0}, itemMask), nullptr);

    // A frame passes before the two switched-off circles return, so the destroyed one has had time
    // to go for good. Three hits then remain, in order of distance.
    driver.RunFrame();
    disabled->SetEnabled(true);
    inactive->gameObject()->SetActive(true);
    std::vector<RaycastHit2D> hits = Physics2D::RaycastAll({0, 0}, {1, 0}, 20, itemMask);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider, disabled);
    EXPECT_EQ(hits[1].collider, inactive);
    EXPECT_EQ(hits[2].collider, far);
}

TEST_F(Physics2DTest, LinecastStopsAtTheSegmentsEnd) {
    CircleCollider2D* circle = Circle("circle", {3, 0}, 0.5f, itemLayer);
    // The circle begins at 3 - 0.5 = 2.5. A segment ending at 2.4 misses it, and one ending at 2.6
    // hits it at 2.5.
    EXPECT_FALSE(Physics2D::Linecast({0, 0}, {2.4f, 0}, itemMask));
    RaycastHit2D hit = Physics2D::Linecast({0, 0}, {2.6f, 0}, itemMask);
    EXPECT_EQ(hit.collider, circle);
    EXPECT_NEAR(hit.distance, 2.5f, 1e-5f);
    // A segment of no length acts as a point test: (3, 0.2) is 0.2 from the centre. It has no
    // direction, so handing it on as an ordinary ray would get it refused, as the next test shows
    // for Raycast.
    EXPECT_EQ(Physics2D::Linecast({3, 0.2f}, {3, 0.2f}, itemMask).collider, circle);
    EXPECT_FALSE(Physics2D::Linecast({5, 5}, {5, 5}, itemMask));
}

TEST_F(Physics2DTest, ARayWithoutDirectionOrWithANegativeDistanceIsLoggedAndFindsNothing) {
    // The rays start inside this circle, where a valid one hits at once, so an empty result can
    // only come from the refusal.
    Circle("circle", {0, 0}, 1, itemLayer);
    LogCapture log;
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}, 5, itemMask));
    EXPECT_TRUE(Physics2D::RaycastAll({0, 0}, {1, 0}, -1, itemMask).empty());
    // NaN compares false with everything, so a check that only asks whether the length equals zero
    // would let this direction through.
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {std::nanf(""), 0}, 5, itemMask));
    EXPECT_TRUE(log.ContainsError("a ray needs a direction"));
    EXPECT_TRUE(log.ContainsError("distance must be 0 or more"));
}

// Queries look only near themselves; whatever changed since the last query is where it is now.
TEST_F(Physics2DTest, CollidersThatMovedGrewOrTurnedAreFoundWhereTheyAreNow) {
    CircleCollider2D* piece = Circle("piece", {0, 0}, 0.5f, itemLayer);
    GameObject* board = GameObject::Create("board");
    CircleCollider2D* carried = Circle("carried", {10, 0}, 0.5f, itemLayer);
    // The board is at the origin, so the circle stays at (10, 0) when it becomes a child.
    carried->transform().SetParent(&board->transform());
    BoxCollider2D* bar = Box("bar", {20, 0}, {0.2f, 4}, 0, itemLayer);
    // These queries come before the moves so that the places recorded for the colliders are the
    // old ones when everything changes below.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, itemMask), piece);
    EXPECT_EQ(Physics2D::OverlapPoint({10, 0}, itemMask), carried);
    EXPECT_EQ(Physics2D::OverlapPoint({21.5f, 0}, itemMask), nullptr);

    piece->transform().SetPosition({5, 5});
    // Only the parent moves. The circle's own local position is untouched, yet it is now at (10,
    // -30), so a change must reach the colliders of children as well.
    board->transform().SetPosition({0, -30});
    bar->transform().SetEulerAngles({0, 0, 90});
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, itemMask), nullptr);
    // The circle now begins at y = 5 - 0.5 = 4.5, a distance of 1.5 from the start and just within
    // the ray's 1.6.
    EXPECT_EQ(Physics2D::Raycast({5, 3}, {0, 1}, 1.6f, itemMask).collider, piece);
    EXPECT_EQ(Physics2D::OverlapPoint({10, 0}, itemMask), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({10, -30}, itemMask), carried);
    // Upright, the bar reached only 0.1 sideways. Turned, it reaches 2, from 18 to 22, and so
    // covers 21.5.
    EXPECT_EQ(Physics2D::OverlapPoint({21.5f, 0}, itemMask), bar);

    // The centre becomes (5 - 2, 5) = (3, 5) with radius 3, so (1, 5) is 2 from it and inside. The
    // old circle ended at x = 4.5.
    piece->SetRadius(3);
    piece->SetOffset({-2, 0});
    EXPECT_EQ(Physics2D::OverlapPoint({1, 5}, itemMask), piece);
    // A ray too long for the grid still finds every hit, nearest first.
    const std::vector<RaycastHit2D> hits = Physics2D::RaycastAll({-100, 0}, {1, 0}, 200, itemMask);
    // Only the bar lies on y = 0. The grown circle ends 2 above the ray, and the carried one is 30
    // below.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider, bar);
}

// Small moves keep a collider in its grid cells; what a query worked out about its shape before must not
// outlive them, whether the ray comes through the physics queries or straight to the collider.
TEST_F(Physics2DTest, AShapeMovedWithinItsGridCellsIsHitWhereItIsNow) {
    CircleCollider2D* piece = Circle("piece", {0.5f, 0.5f}, 0.2f, itemLayer);
    GameObject* holder = GameObject::Create("holder");
    piece->transform().SetParent(&holder->transform());
    const auto nearest = [&] { return Physics2D::Raycast({0.5f, -1}, {0, 1}, 5, itemMask); };
    const auto direct = [&] {
        // A miss gives -1, which is far from each expected distance, so it fails the checks
        // instead of passing with a leftover value.
        RaycastHit2D hit;
        return piece->Raycast({0.5f, -1}, {0, 1}, 5, hit) ? hit.distance : -1.f;
    };
    // The distance is the centre's y minus the radius plus 1, as the ray starts at y = -1: 0.5 -
    // 0.2 + 1 = 1.3.
    EXPECT_NEAR(nearest().distance, 1.3f, 1e-5f);

    piece->transform().SetPosition({0.5f, 0.6f});
    // After this move the collider is asked first, and after the next one the physics query is.
    // Each way has to notice the change by itself and not rely on the other having refreshed the
    // shape.
    EXPECT_NEAR(direct(), 1.4f, 1e-5f);
    EXPECT_NEAR(nearest().distance, 1.4f, 1e-5f);
    // The parent's 0.1 brings the centre to 0.7, and so the distance to 0.7 - 0.2 + 1 = 1.5.
    holder->transform().SetPosition({0, 0.1f});
    EXPECT_NEAR(nearest().distance, 1.5f, 1e-5f);
    EXPECT_NEAR(direct(), 1.5f, 1e-5f);
    // A larger radius brings the edge closer: 0.7 - 0.25 + 1 = 1.45. The point tested at the end
    // is 0.22 from the centre, inside the new radius but outside the old 0.2.
    piece->SetRadius(0.25f);
    EXPECT_NEAR(nearest().distance, 1.45f, 1e-5f);
    EXPECT_NEAR(direct(), 1.45f, 1e-5f);
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.92f}, itemMask), piece);
}

TEST_F(Physics2DTest, AngularDragSlowsAWheelUntilItComesToRest) {
    GameObject* wheel = GameObject::Create("wheel");
    auto* body = wheel->AddComponent<Rigidbody2D>();
    body->angularDrag = 0.8f;
    body->angularVelocity = -3000;

    driver.RunFrames(3);  // 0.05 s: two physics steps of 0.02 s are owed
    // Each step divides the velocity by 1 + step * drag = 1.016, giving about -2952.8 and then
    // -2906.3.
    const float afterOne = -3000 / (1 + 0.02f * 0.8f);
    const float afterTwo = afterOne / (1 + 0.02f * 0.8f);
    EXPECT_FLOAT_EQ(body->angularVelocity, afterTwo);
    // Drag comes before the turn in each step, so the angle adds up the two slowed velocities:
    // about -5859 * 0.02 = -117.2 degrees. The value stays negative and is not wrapped into 0 to
    // 360.
    EXPECT_NEAR(wheel->transform().eulerAngles().z, (afterOne + afterTwo) * 0.02f, 1e-2f);

    driver.RunSeconds(30);
    // Dividing by a positive number brings the velocity ever closer to zero but never changes its
    // sign, hence a bound on both sides rather than a check for zero.
    EXPECT_GT(body->angularVelocity, -0.2f);
    EXPECT_LT(body->angularVelocity, 0);
    float resting = wheel->transform().eulerAngles().z;
    driver.RunSeconds(1);
    EXPECT_NEAR(wheel->transform().eulerAngles().z, resting, 0.2f);
}

namespace {

// The bonus wheel's coast: each physics step while the rotor still turns clockwise, one step's duration
// is added to its velocity, so drag and the push together bring it past zero.
class Coast : public Component {
public:
    // Must be set before the first physics step, because FixedUpdate uses it without a check.
    Rigidbody2D* body = nullptr;
    // Counts the steps that found the wheel still turning clockwise, to show that the push really
    // took part.
    int stepsTurning = 0;

protected:
    void FixedUpdate() override {
        if (body->angularVelocity < 0) {
            body->angularVelocity += Time::fixedDeltaTime();
            ++stepsTurning;
        }
    }
};

}  // namespace

TEST_F(Physics2DTest, ACoastingWheelPushedByOneStepPerStepCrossesZero) {
    GameObject* wheel = GameObject::Create("wheel");
    auto* body = wheel->AddComponent<Rigidbody2D>();
    body->angularDrag = 2;
    body->angularVelocity = -3000;
    auto* coast = wheel->AddComponent<Coast>();
    coast->body = body;
    // Drag alone would never get past zero, but the push does: from -0.01 one step of 0.02 leads
    // to 0.01, and drag keeps the sign. The limit ends the run if the crossing never comes.
    EXPECT_TRUE(driver.RunUntil([&] { return body->angularVelocity > 0; }, 60 * 60));
    EXPECT_GT(coast->stepsTurning, 0);
}

TEST_F(Physics2DTest, OnlyDynamicBodiesFeelDragAndStaticOnesNeverTurn) {
    struct Case {
        RigidbodyType2D type;
        float velocityAfter;
        float turned;
    };
    // 90 / 1.1 is about 81.8, which turns the body by about 1.64 degrees in one step of 0.02 s.
    // The kinematic body keeps 90 and turns 1.8, and the static one keeps its velocity yet does
    // not turn.
    const float dragged = 90 / (1 + 0.02f * 5);
    const Case cases[] = {
        {RigidbodyType2D::Dynamic, dragged, dragged * 0.02f},
        {RigidbodyType2D::Kinematic, 90, 90 * 0.02f},
        {RigidbodyType2D::Static, 90, 0},
    };
    std::vector<Rigidbody2D*> bodies;
    for (const Case& c : cases) {
        auto* body = GameObject::Create("body")->AddComponent<Rigidbody2D>();
        body->bodyType = c.type;
        body->angularDrag = 5;
        body->angularVelocity = 90;
        bodies.push_back(body);
    }
    // One physics step: at 1/60 s frames the first is owed in the second frame.
    driver.RunFrames(2);
    for (size_t i = 0; i < bodies.size(); ++i) {
        // Names the body type in a failure message, since the same two checks run for all three
        // bodies.
        SCOPED_TRACE(static_cast<int>(cases[i].type));
        EXPECT_FLOAT_EQ(bodies[i]->angularVelocity, cases[i].velocityAfter);
        EXPECT_NEAR(bodies[i]->transform().eulerAngles().z, cases[i].turned, 1e-4f);
    }
}

TEST_F(Physics2DTest, ADisabledBodyDoesNotTurn) {
    GameObject* wheel = GameObject::Create("wheel");
    auto* body = wheel->AddComponent<Rigidbody2D>();
    body->angularVelocity = 100;
    body->SetEnabled(false);
    driver.RunSeconds(1);
    // Both values are compared exactly: a disabled body is left out of the step altogether, so it
    // neither turns nor loses speed.
    EXPECT_EQ(wheel->transform().eulerAngles().z, 0);
    EXPECT_EQ(body->angularVelocity, 100);
}
