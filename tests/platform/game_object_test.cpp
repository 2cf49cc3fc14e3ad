// Contract of game objects: component and scene queries, inactive parents, named layers.
#include "platform/game_object.h"

#include <typeinfo>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/component.h"
#include "platform/debug_log.h"
#include "platform/engine.h"
#include "platform/headless_driver.h"
#include "platform/layers.h"
#include "platform/transform.h"
#include "platform/type_match_table.h"

using namespace Brisvale::Platform;

namespace {

// Small component types for the queries: Striped is found as an Item too, while Square is
// unrelated to both.
class Item : public Component {};
class Striped : public Item {};
class Square : public Component {};
// An interface that is not the first base, so the component and the interface sit at different addresses.
class Colorable {
public:
    virtual ~Colorable() = default;
    int color = 0;
};
// Here the component is the first base and Colorable the second; Painted has them the other way
// round. Casting between the two moves the pointer in either class, so a lookup that merely
// reinterpreted the address would return a wrong one.
class Bomb : public Component, public Colorable {};
class Painted final : public Colorable, public Striped {};

// A query for a base class also accepts derived ones, and the first attached wins: Striped was
// added before the plain Item, so it answers for Item. The transform can be queried like any other
// component.
TEST(GameObject, GetComponentMatchesBaseClassesInAttachOrder) {
    Engine engine;
    GameObject* object = GameObject::Create("piece");
    auto* striped = object->AddComponent<Striped>();
    auto* plain = object->AddComponent<Item>();
    EXPECT_EQ(object->GetComponent<Item>(), striped);
    EXPECT_EQ(object->GetComponent<Striped>(), striped);
    EXPECT_EQ(object->GetComponent<Square>(), nullptr);
    EXPECT_EQ(object->GetComponents<Item>(), (std::vector<Item*>{striped, plain}));
    EXPECT_EQ(object->GetComponent<Transform>(), &object->transform());
    EXPECT_EQ(plain->GetComponent<Striped>(), striped);
    EXPECT_EQ(object->transform().gameObject(), object);
    EXPECT_EQ(striped->transform().gameObject(), object);
}

// Every lookup is asked twice: the first answer for a class is worked out, the second remembered.
TEST(GameObject, LookupsFindWhatACastFindsEveryTimeTheyAreAsked) {
    Engine engine;
    GameObject* object = GameObject::Create("piece");
    auto* square = object->AddComponent<Square>();
    auto* bomb = object->AddComponent<Bomb>();
    auto* painted = object->AddComponent<Painted>();
    // The second round must give the same answers from memory, including the adjusted addresses
    // and the negative ones.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(object->GetComponent<Colorable>(), static_cast<Colorable*>(bomb));
        EXPECT_EQ(object->GetComponents<Colorable>(),
                  (std::vector<Colorable*>{static_cast<Colorable*>(bomb), static_cast<Colorable*>(painted)}));
        // Square and Bomb come earlier but are not Items, so the search has to pass over them and
        // reach painted.
        EXPECT_EQ(object->GetComponent<Item>(), static_cast<Item*>(painted));
        EXPECT_EQ(object->GetComponent<Striped>(), static_cast<Striped*>(painted));
        EXPECT_EQ(object->GetComponent<Square>(), square);
        EXPECT_EQ(object->GetComponent<Bomb>(), bomb);
        EXPECT_EQ(ComponentCast<Colorable>(static_cast<const Component*>(painted)),
                  static_cast<const Colorable*>(painted));
        EXPECT_EQ(ComponentCast<Bomb>(square), nullptr);
        // The scene query must find the interface as well: bomb and painted carry it, square does
        // not.
        EXPECT_EQ(GameObject::FindObjectsOfType<Colorable>().size(), 2u);
    }
}

// Each value of N makes a separate type with its own type_info, which yields many distinct keys
// without writing the classes out.
template <int N>
struct Kind {};

// Expands the sequence into one type_info pointer per number, in order, so index i stands for
// Kind<i>. The pointers stay valid because type_info objects live as long as the program.
template <int... N>
std::vector<const std::type_info*> Kinds(std::integer_sequence<int, N...>) {
    return {&typeid(Kind<N>)...};
}

TEST(TypeMatchTable, ATableWithoutRoomLeavesTypesUnknownAndNeverAnswersWrong) {
    static TypeMatchTable table;
    const auto kinds = Kinds(std::make_integer_sequence<int, 400>());
    // Offers 400 types, more than the table can hold. Every third is stored as a match, so an
    // answer that belongs to a neighbouring type would usually show up as wrong.
    for (std::size_t i = 0; i < kinds.size(); ++i) table.Remember(*kinds[i], i % 3 == 0);
    std::size_t known = 0;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const TypeMatchTable::Answer answer = table.Find(*kinds[i]);
        // Unknown is an allowed answer for a type that found no room; the caller can work it out
        // again. A wrong Matches or Differs is not allowed.
        if (answer == TypeMatchTable::Answer::Unknown) continue;
        ++known;
        EXPECT_EQ(answer, i % 3 == 0 ? TypeMatchTable::Answer::Matches : TypeMatchTable::Answer::Differs)
            << i;
    }
    // The lower bound shows that the table really remembers, at least half of the 400. The upper
    // bound shows that it did run out of room; if it were enlarged to hold them all, this test
    // would no longer cover the full case and would need more types.
    EXPECT_GE(known, 200u);
    EXPECT_LT(known, kinds.size());
    // This type was never offered. The search must still end, and must not pass off another type's
    // entry as its own.
    EXPECT_EQ(table.Find(typeid(Square)), TypeMatchTable::Answer::Unknown);
}

TEST(GameObject, ChildrenAndParentsAreSearchedInHierarchyOrder) {
    Engine engine;
    GameObject* field = GameObject::Create("field");
    GameObject* hidden = GameObject::Create("hidden", field);
    GameObject* shown = GameObject::Create("shown", field);
    GameObject* cell = GameObject::Create("cell", shown);
    // The inactive branch comes first among the children. A search that failed to skip it would
    // therefore return this square instead of the one on cell.
    auto* hiddenSquare = hidden->AddComponent<Square>();
    hidden->SetActive(false);
    auto* shownSquare = cell->AddComponent<Square>();
    auto* item = cell->AddComponent<Item>();

    EXPECT_EQ(field->GetComponentInChildren<Square>(), shownSquare);
    EXPECT_EQ(field->GetComponentInChildren<Square>(true), hiddenSquare);
    EXPECT_EQ(field->GetComponentsInChildren<Square>(), (std::vector<Square*>{shownSquare}));
    EXPECT_EQ(field->GetComponentsInChildren<Square>(true),
              (std::vector<Square*>{hiddenSquare, shownSquare}));
    // Searches in both directions begin with the object itself, so cell finds its own square
    // downwards and upwards.
    EXPECT_EQ(item->GetComponentInChildren<Square>(), shownSquare);
    EXPECT_EQ(cell->GetComponentInParent<Square>(), shownSquare);
    field->AddComponent<Striped>();
    EXPECT_EQ(cell->GetComponentInParent<Striped>(), field->GetComponent<Striped>());
    // The starting object gets no exception: hidden carries a Square, but being inactive it finds
    // nothing without the flag.
    EXPECT_EQ(hidden->GetComponentInChildren<Square>(), nullptr);
}

TEST(GameObject, SceneQueriesSkipInactiveAndDestroyedObjects) {
    HeadlessDriver driver;
    GameObject* off = GameObject::Create("twin");
    off->tag = "Item";
    off->AddComponent<Item>();
    off->SetActive(false);
    GameObject* dying = GameObject::Create("twin");
    dying->tag = "Item";
    dying->AddComponent<Item>();
    // No frame runs in this test, so the object has not been cleared away yet. The queries must
    // leave it out from the moment Destroy is called.
    Object::Destroy(dying);
    GameObject* live = GameObject::Create("twin");
    live->tag = "Item";
    auto* liveItem = live->AddComponent<Striped>();
    GameObject* other = GameObject::Create("other");
    auto* otherItem = other->AddComponent<Item>();

    // The inactive and the dying twin were both created before the live one, so a query that let
    // either through would return it here.
    EXPECT_EQ(GameObject::Find("twin"), live);
    EXPECT_EQ(GameObject::Find("none"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Item"), live);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Item"), (std::vector<GameObject*>{live}));
    EXPECT_EQ(GameObject::FindObjectOfType<Item>(), liveItem);
    EXPECT_EQ(GameObject::FindObjectsOfType<Item>(), (std::vector<Item*>{liveItem, otherItem}));
    // The flag brings back the inactive item but not the destroyed one: off, live and other make
    // 3.
    EXPECT_EQ(GameObject::FindObjectsOfType<Item>(true).size(), 3u);
    EXPECT_EQ(GameObject::FindObjectOfType<Square>(), nullptr);
    EXPECT_TRUE(live->CompareTag("Item"));
    EXPECT_TRUE(liveItem->CompareTag("Item"));
}

TEST(GameObject, ANewObjectUnderAnInactiveParentIsInactiveInTheHierarchy) {
    Engine engine;
    GameObject* pool = GameObject::Create("pool");
    pool->SetActive(false);
    GameObject* piece = GameObject::Create("piece", pool);
    // The object's own switch stays on and only the parent holds it back, so switching the pool on
    // is enough to activate the piece.
    EXPECT_TRUE(piece->activeSelf());
    EXPECT_FALSE(piece->activeInHierarchy());
    pool->SetActive(true);
    EXPECT_TRUE(piece->activeInHierarchy());
    piece->SetName("renamed");
    EXPECT_EQ(piece->transform().name(), "renamed");
}

TEST(GameObject, ObjectsCreatedUnderADestroyedParentGoWithIt) {
    HeadlessDriver driver;
    GameObject* doomed = GameObject::Create("doomed");
    Object::Destroy(doomed);
    LogCapture capture;
    // Create still returns an object, already marked as destroyed, so the caller has something to
    // work with until the frame ends. The Ref turns empty once the object is gone, where a plain
    // pointer would dangle.
    Ref<GameObject> late = GameObject::Create("late", doomed);
    EXPECT_TRUE(late->IsDestroyed());
    EXPECT_TRUE(capture.ContainsError("created under the destroyed 'doomed'"));
    driver.RunFrame();
    EXPECT_FALSE(late);
    // Both the parent and the late child must be gone; a child left behind would make this 1.
    EXPECT_EQ(driver.engine().gameObjectCount(), 0u);
}

TEST(GameObject, TheTransformCannotBeDestroyedAlone) {
    HeadlessDriver driver;
    GameObject* object = GameObject::Create("object");
    LogCapture capture;
    // Refused with an error, since an object cannot do without its transform. The frame is run
    // because a destruction that was accepted would show only then.
    Object::Destroy(&object->transform());
    driver.RunFrame();
    EXPECT_TRUE(capture.ContainsError("cannot be destroyed"));
    EXPECT_FALSE(object->IsDestroyed());
    // Null is accepted and ignored; reaching the end of the test is the check.
    Object::Destroy(nullptr);
}

TEST(Layers, NamesTakeStableIndices) {
    EXPECT_EQ(Layers::Get("Default"), 0);
    EXPECT_EQ(Layers::Get("UI"), 5);
    const int item = Layers::Get("LayersTestItem");
    // Names that are not built in take indices from 8 upwards. The exact number is left open
    // because it depends on which names were registered before.
    EXPECT_GE(item, 8);
    EXPECT_EQ(Layers::Get("LayersTestItem"), item);
    EXPECT_EQ(Layers::Find("LayersTestItem"), item);
    EXPECT_EQ(Layers::Name(item), "LayersTestItem");
    EXPECT_NE(Layers::Get("LayersTestBlock"), item);
    // Find only looks a name up and gives -1 for an unknown one, whereas Get registers it.
    EXPECT_EQ(Layers::Find("LayersTestNever"), -1);
    LogCapture capture;
    EXPECT_EQ(Layers::Get(""), 0);
    EXPECT_TRUE(capture.ContainsError("needs a name"));
}

}  // namespace
