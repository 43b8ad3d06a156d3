/*
 * Checks component lookup by type on one object, along the hierarchy and across the scene, and
 * that the list-returning and walking forms agree. A small family of classes is stocked on an
 * object in a known order, and a table pairs each type asked for with the count and the first
 * match expected. Later tests look at hierarchy order, clones, destruction, changes made in the
 * middle of a walk, and two threads filling the type tables at once.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

// GetComponent<T> and friends find components by type id: a class matches itself and
// every class it derives from, final or not, and an interface through its cross cast.

namespace {

struct Steerable {  // not a component: found through a cross cast
    virtual ~Steerable() = default;
    virtual int Lock() const = 0;
};

class Base : public Behaviour {};
class Mid : public Base {};
// The second base is a separate subobject, so a Steerable pointer to a Leaf generally differs from
// its Component pointer, and a lookup by interface has to convert the pointer, not just reuse the
// address.
class Leaf final : public Mid, public Steerable {
public:
    int Lock() const override { return 30; }
};
class Plain final : public Behaviour {};
// Derives from Component directly, so it counts among the components but not the behaviours: 5
// against 3 in the table.
class Data final : public Component {};
class Unused : public Behaviour {};

// One object with [Transform, Plain, Leaf, Mid, Data].
GameObject* Stocked() {
    GameObject* go = GameObject::Create("stocked");
    go->AddComponent<Plain>();
    // Leaf goes in before Mid, so a lookup of Base or Mid must return the derived object first.
    go->AddComponent<Leaf>();
    go->AddComponent<Mid>();
    go->AddComponent<Data>();
    return go;
}

// One row of the table. The type asked for is a template argument, which a table can't store, so
// each row keeps it inside type-erased functions.
struct LookupCase {
    const char* name;
    std::function<std::size_t(const GameObject&)> count;
    std::function<bool(const GameObject&)> firstIsRight;
    std::size_t expected;
    // The typed walk visits exactly what GetComponents returns, in the same order.
    std::function<bool(const GameObject&)> walkMatches;
};

// T is the type looked up and Want the class the first match must have; nullptr_t as Want says
// there must be no match.
template <class T, class Want>
LookupCase Row(const char* name, std::size_t n) {
    return {name, [](const GameObject& g) { return g.GetComponents<T>().size(); }, [](const GameObject& g) {
                T* first = g.GetComponent<T>();
                // Has to be decided at compile time: dynamic_cast to a pointer to nullptr_t would
                // not compile, so that branch is dropped for such a row.
                if constexpr (std::is_same_v<Want, std::nullptr_t>) return first == nullptr;
                else return first != nullptr && dynamic_cast<Want*>(first) != nullptr;
            }, n, [](const GameObject& g) {
                std::vector<T*> walked;
                g.ForEachComponent<T>([&walked](T& t) { walked.push_back(&t); });
                return walked == g.GetComponents<T>();
            }};
}

const LookupCase kLookups[] = {
    Row<Component, Transform>("componentMatchesEveryOneTransformFirst", 5),
    Row<Behaviour, Plain>("behaviourMatchesEveryBehaviourInOrder", 3),
    Row<Base, Leaf>("aBaseClassMatchesItsDerivedClasses", 2),
    Row<Mid, Leaf>("aMiddleClassMatchesItselfAndBelow", 2),
    Row<Leaf, Leaf>("aFinalClassMatchesOnlyItself", 1),
    Row<Transform, Transform>("theTransformIsFoundByItsType", 1),
    Row<Data, Data>("aPlainComponentIsFound", 1),
    Row<Steerable, Leaf>("anInterfaceIsFoundThroughItsImplementer", 1),
    Row<Unused, std::nullptr_t>("aClassNobodyAddedFindsNothing", 0),
};

class ComponentLookup : public EngineFixture, public testing::WithParamInterface<LookupCase> {};

TEST_P(ComponentLookup, findsTheClassAndItsDerivedClasses) {
    const GameObject* go = Stocked();
    // Twice: the first lookup fills the type tables, the second reads them.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(GetParam().count(*go), GetParam().expected) << "pass " << pass;
        EXPECT_TRUE(GetParam().firstIsRight(*go)) << "pass " << pass;
        EXPECT_TRUE(GetParam().walkMatches(*go)) << "pass " << pass;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ComponentLookup, testing::ValuesIn(kLookups),
                         [](const auto& info) { return std::string(info.param.name); });

class ComponentLookups : public EngineFixture {};

TEST_F(ComponentLookups, childrenAndParentsAreWalkedInOrderAndInactiveOnesOnlyWhenAsked) {
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a");
    GameObject* a1 = GameObject::Create("a1");
    GameObject* b = GameObject::Create("b", false);
    a->transform()->SetParent(root->transform());
    a1->transform()->SetParent(a->transform());
    b->transform()->SetParent(root->transform());
    // Components are added to a1, then b, then a, against the order of the hierarchy, so the
    // results below can't match by following the order of adding.
    Mid* inA1 = a1->AddComponent<Mid>();
    Leaf* inB = b->AddComponent<Leaf>();
    Leaf* inA = a->AddComponent<Leaf>();

    EXPECT_EQ(root->GetComponentInChildren<Base>(), inA);  // a before its child a1
    EXPECT_EQ(root->GetComponentsInChildren<Base>(), (std::vector<Base*>{inA, inA1}));
    EXPECT_EQ(root->GetComponentsInChildren<Base>(true), (std::vector<Base*>{inA, inA1, inB}));
    EXPECT_EQ(root->GetComponentInChildren<Leaf>(), inA);
    EXPECT_EQ(b->GetComponentInChildren<Leaf>(), inB);  // the object itself, even inactive
    EXPECT_EQ(a1->GetComponentInParent<Leaf>(), inA);
    EXPECT_EQ(a1->GetComponentInParent<Base>(), inA1);
    EXPECT_EQ(a1->GetComponentsInParent<Base>(), (std::vector<Base*>{inA1, inA}));
    EXPECT_EQ(inA1->GetComponentInParent<Steerable>(), static_cast<Steerable*>(inA));
    // The finders go by object creation order: a, a1, b.
    EXPECT_EQ(Object::FindObjectsOfType<Base>(), (std::vector<Base*>{inA, inA1}));
    EXPECT_EQ(Object::FindObjectsOfType<Base>(true), (std::vector<Base*>{inA, inA1, inB}));
    EXPECT_EQ(Object::FindObjectOfType<Leaf>(), inA);
}

TEST_F(ComponentLookups, aCloneKeepsItsComponentsTypes) {
    GameObject* go = Stocked();
    GameObject* copy = Object::Instantiate(go);
    EXPECT_EQ(copy->GetComponents<Base>().size(), 2u);
    EXPECT_NE(copy->GetComponent<Leaf>(), nullptr);
    EXPECT_EQ(copy->GetComponent<Leaf>()->componentType(), go->GetComponent<Leaf>()->componentType());
}

TEST_F(ComponentLookups, destroyedComponentsAndObjectsAreNotFound) {
    GameObject* go = Stocked();
    Object::Destroy(go->GetComponent<Leaf>());
    Step();
    EXPECT_EQ(go->GetComponent<Leaf>(), nullptr);
    // With Leaf gone, Mid is the first component left that derives from Base.
    EXPECT_EQ(go->GetComponent<Base>(), go->GetComponent<Mid>());
    Object::DestroyImmediate(go);
    EXPECT_EQ(go->GetComponent<Mid>(), nullptr);
    EXPECT_TRUE(go->GetComponents<Component>().empty());
}

// Adds a Plain to its object whenever the walk reaches it.
class Grower final : public Behaviour {
public:
    void Grow() { gameObject()->AddComponent<Plain>(); }
};

TEST_F(ComponentLookups, aWalkVisitsTheListAsItStartsWhateverItsCallsDo) {
    // 20 components: past the walk's stack list, so its heap spill is covered too.
    for (const int extra : {0, 19}) {
        GameObject* go = GameObject::Create("walked");
        auto* grower = go->AddComponent<Grower>();
        Leaf* doomed = go->AddComponent<Leaf>();
        for (int i = 0; i < extra; ++i) go->AddComponent<Data>();
        // Taken before the walk: 3 components in the first pass and 22 in the second (transform,
        // Grower, Leaf and the extras).
        const std::vector<Component*> before = go->components();

        // Holds addresses only: doomed is destroyed before the walk reaches it, so the callback
        // records its address and must not read the component.
        std::vector<Component*> walked;
        go->ForEachComponent([&](Component& c) {
            walked.push_back(&c);
            if (&c == grower) {
                grower->Grow();                  // not visited
                Object::DestroyImmediate(doomed);  // still visited, as components() would
            }
        });
        EXPECT_EQ(walked, before) << extra << " extra";
        EXPECT_EQ(go->GetComponents<Plain>().size(), 1u);
        EXPECT_EQ(go->GetComponent<Leaf>(), nullptr);

        int typed = 0;
        go->ForEachComponent<Data>([&typed](Data&) { ++typed; });
        EXPECT_EQ(typed, extra);
    }
}

TEST(ComponentLookupThreads, twoContextsFillTheTypeTablesAtOnce) {
    Debug::SetEcho(false);
    // Declared here so no other test looks these types up first: both threads then meet types
    // whose tables are still to be filled.
    class Late : public Base {};
    class Later final : public Late {};
    // Each round finds one Late (the Later) and two Base (the Later and the Mid), so it adds 3,
    // and 200 rounds give 600. Each thread runs its own engine and writes its own counter, which
    // is read only after the joins.
    auto run = [](int* found) {
        Engine engine;
        Engine::Scope scope(engine);
        for (int i = 0; i < 200; ++i) {
            GameObject* go = GameObject::Create("t");
            go->AddComponent<Later>();
            go->AddComponent<Mid>();
            *found += static_cast<int>(go->GetComponents<Late>().size() + go->GetComponents<Base>().size());
        }
    };
    int a = 0, b = 0;
    std::thread ta(run, &a), tb(run, &b);
    ta.join();
    tb.join();
    EXPECT_EQ(a, 200 * 3);
    EXPECT_EQ(b, 200 * 3);
    Debug::SetEcho(true);
}

}  // namespace
