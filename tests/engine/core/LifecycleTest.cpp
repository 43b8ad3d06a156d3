/*
 * Checks the order in which components wake, start, update, switch off and are destroyed. Probe
 * and the small Noted types write a line to a Journal from each callback, and the tests compare
 * those lines after a known number of frames. Deferred and immediate destruction, and objects that
 * never woke, are covered as well. The last part runs a table of changes on a four-object scene
 * and compares the stored isActiveAndEnabled flag with a value worked out anew, both inside the
 * callbacks and after a further frame.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "support/EngineFixture.h"
#include "support/Probe.h"

namespace {

class Lifecycle : public EngineFixture {
protected:
    Journal j;
    // Returns a probe that reports to j under its id. With active = false it stays asleep and the
    // journal stays empty until it is switched on.
    Probe* Make(const std::string& id, bool active = true) {
        GameObject* go = GameObject::Create(id, active);
        // The callback fills in the probe before Awake runs. Setting the journal after
        // AddComponent returned would lose the Awake and OnEnable lines.
        return go->AddComponent<Probe>([&](Probe& p) {
            p.journal = &j;
            p.id = id;
        });
    }
};

TEST_F(Lifecycle, awakeAndOnEnableRunInsideAddComponentAndStartBeforeTheFirstUpdate) {
    Make("a");
    // Compared before any frame has run, so both callbacks must have come from AddComponent
    // itself.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    Step();
    EXPECT_EQ(j.lines, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update",
                                                 "a.LateUpdate"}));
}

TEST_F(Lifecycle, objectsCreatedInsideAnUpdateStartNextFrameInCreationOrder) {
    Probe* spawner = Make("spawner");
    spawner->onUpdate = [&](Probe& self) {
        // Spawns in the first frame only. Otherwise each later frame would add another pair with
        // the same ids.
        if (Time::frameCount() != 1) return;
        Make("first");
        Make("second");
        // Created during this call: awake already, not started.
        EXPECT_GE(j.IndexOf("second.Awake"), 0);
        // IndexOf gives -1 for a line that is not in the journal.
        EXPECT_EQ(j.IndexOf("first.Start"), -1);
        (void)self;
    };
    Step();
    // The newcomers take no part in the rest of their first frame, neither its updates nor its
    // late updates.
    EXPECT_EQ(j.Count("first.Update"), 0);
    EXPECT_EQ(j.Count("first.LateUpdate"), 0);
    Step();
    ASSERT_LT(j.IndexOf("first.Start"), j.IndexOf("second.Start"));
    // All pending starts run before the first update, so second starts before first updates.
    EXPECT_LT(j.IndexOf("second.Start"), j.IndexOf("first.Update"));
    // A missing line would have index -1 and still pass the order checks above, so the count
    // proves that first did start.
    EXPECT_EQ(j.Count("first.Start"), 1);
}

TEST_F(Lifecycle, startWaitsUntilTheCreatingCodeHasReturned) {
    Probe* p = Make("a");
    p->onStart = [](Probe& self) { self.lastArg = 42; };
    p->lastArg = 1;  // set after AddComponent: Start must see the object as its creator left it
    EXPECT_EQ(j.Count("a.Start"), 0);
    Step();
    EXPECT_EQ(p->lastArg, 42);
}

TEST_F(Lifecycle, anObjectCreatedInactiveWakesAndStartsWhenFirstActivated) {
    Probe* p = Make("sleeper", false);
    Step(3);
    EXPECT_TRUE(j.lines.empty());
    p->gameObject()->SetActive(true);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"sleeper.Awake", "sleeper.OnEnable"}));
    Step();
    EXPECT_EQ(j.Count("sleeper.Start"), 1);
    // Start and the first Update come in the same frame, the one after the activation.
    EXPECT_EQ(p->updates, 1);
}

TEST_F(Lifecycle, disablingStopsUpdatesAndTogglesOnEnableAndOnDisable) {
    Probe* p = Make("a");
    Step();
    p->SetEnabled(false);
    Step(2);
    // Still the one update from before: the two disabled frames add none.
    EXPECT_EQ(p->updates, 1);
    EXPECT_EQ(j.Count("a.OnDisable"), 1);
    p->SetEnabled(true);
    Step();
    EXPECT_EQ(p->updates, 2);
    EXPECT_EQ(j.Count("a.OnEnable"), 2);
    // Enabling again sends OnEnable but never a second Start.
    EXPECT_EQ(j.Count("a.Start"), 1);
}

TEST_F(Lifecycle, deactivatingAParentDisablesItsChildren) {
    Probe* parent = Make("parent");
    Probe* child = Make("child");
    child->transform()->SetParent(parent->transform());
    Step();
    parent->gameObject()->SetActive(false);
    EXPECT_FALSE(child->gameObject()->activeInHierarchy());
    // The child's own switch is untouched. Only the state that takes its parents into account has
    // changed.
    EXPECT_TRUE(child->gameObject()->activeSelf());
    EXPECT_EQ(j.Count("child.OnDisable"), 1);
    Step();
    EXPECT_EQ(child->updates, 1);
    parent->gameObject()->SetActive(true);
    EXPECT_EQ(j.Count("child.OnEnable"), 2);
}

struct Early : Behaviour {
    // Read from the type, so each instance of the type shares it. Lower numbers run earlier.
    static constexpr int executionOrder = -100;
    Journal* journal = nullptr;
    void Update() override { journal->Add("early", "Update"); }
};

TEST_F(Lifecycle, executionOrderRunsLowerOrdersFirstWhateverTheCreationOrder) {
    Make("plain");
    // Created second on purpose of the check: by creation order alone its update would come after
    // plain's.
    GameObject::Create("e")->AddComponent<Early>([&](Early& e) { e.journal = &j; });
    Step();
    EXPECT_LT(j.IndexOf("early.Update"), j.IndexOf("plain.Update"));
}

// Types that run different frame callbacks, at different execution orders.
struct Noted : Behaviour {
    Journal* journal = nullptr;
    std::string id;
    // Expects the journal to be set already, as it is used without a check.
    void Note(const char* what) { journal->Add(id, what); }
};
// Overrides one callback only, so its id may appear in the journal with Update and nothing else.
struct UpdatesOnly : Noted {
    void Update() override { Note("Update"); }
};
struct LateFirst : Noted {
    static constexpr int executionOrder = -5;
    void LateUpdate() override { Note("LateUpdate"); }
};
// Its order of 5 puts it behind the other types in every phase they share.
struct RunsAllLast : Noted {
    static constexpr int executionOrder = 5;
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
};

TEST_F(Lifecycle, eachCallbackRunsInExecutionOrderThenCreationOrderForTypesThatHaveIt) {
    // The unused pointer only carries the type: T is deduced from it, which spares the awkward
    // syntax for naming a lambda's template argument.
    auto add = [&]<class T>(T*, const std::string& id) {
        return GameObject::Create(id)->AddComponent<T>([&](T& t) {
            t.journal = &j;
            t.id = id;
        });
    };
    add((RunsAllLast*)nullptr, "all1");
    add((UpdatesOnly*)nullptr, "upd1");
    add((LateFirst*)nullptr, "late1");
    Step();
    add((UpdatesOnly*)nullptr, "upd2");
    auto* all2 = add((RunsAllLast*)nullptr, "all2");
    add((LateFirst*)nullptr, "late2");
    // Destroyed before its first frame. Its id must not turn up in the lists below, so its place
    // in the update order has to be given up too.
    Object::Destroy(add((UpdatesOnly*)nullptr, "gone")->gameObject());
    Step();  // the newcomers start here
    j.lines.clear();
    all2->SetEnabled(false);
    // A frame as long as the fixed step brings exactly one FixedUpdate. A default frame of 1/60 is
    // shorter than the step and might bring none.
    Step(1, Time::fixedDeltaTime());
    // The order of the type counts first and creation second, so upd2 runs ahead of the older
    // all1. In the late phase the types at -5 lead. all2 is disabled and absent.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"all1.FixedUpdate", "upd1.Update", "upd2.Update", "all1.Update",
                                                 "late1.LateUpdate", "late2.LateUpdate", "all1.LateUpdate"}));
    j.lines.clear();
    all2->SetEnabled(true);
    Step(1, Time::fixedDeltaTime());
    // Once enabled again, all2 is back in its old place right behind all1 in each of the three
    // phases.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"all1.FixedUpdate", "all2.FixedUpdate", "upd1.Update", "upd2.Update",
                                                 "all1.Update", "all2.Update", "late1.LateUpdate", "late2.LateUpdate",
                                                 "all1.LateUpdate", "all2.LateUpdate"}));
}

TEST_F(Lifecycle, destroyTakesEffectAtTheEndOfTheFrame) {
    Probe* victim = Make("victim");
    Probe* killer = Make("killer");
    Ref<Probe> kept(victim);
    killer->onUpdate = [&](Probe&) {
        // Frame 2 lets the victim live through one whole frame before it is marked.
        if (Time::frameCount() == 2) Object::Destroy(victim->gameObject());
    };
    Step();
    Step();
    EXPECT_EQ(j.Count("victim.OnDestroy"), 1);
    // A Ref reads as null once its target is destroyed, while Raw() looks past that and is null
    // only when the memory is gone.
    EXPECT_TRUE(kept == nullptr);
    EXPECT_EQ(kept.Raw(), nullptr);  // freed at the end of that frame
    const int updates = j.Count("victim.Update");
    Step(2);
    EXPECT_EQ(j.Count("victim.Update"), updates);
    EXPECT_EQ(j.Count("victim.OnDestroy"), 1);
}

TEST_F(Lifecycle, destroyInsideAFrameLeavesTheObjectUsableUntilTheFrameEnds) {
    Probe* a = Make("a");
    Ref<Probe> ref(a);
    Step();
    // Called between two frames, so the object lasts until the end of the next one and can still
    // be found by name.
    Object::Destroy(a->gameObject());
    EXPECT_TRUE(ref);
    EXPECT_NE(GameObject::Find("a"), nullptr);
    Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(GameObject::Find("a"), nullptr);
}

TEST_F(Lifecycle, destroyWithADelayWaitsScaledSeconds) {
    Probe* a = Make("a");
    Ref<GameObject> go(a->gameObject());
    Object::Destroy(a->gameObject(), 0.5f);
    Step(20);  // 0.33 s
    EXPECT_TRUE(go);
    // 40 frames in all are about 0.67 seconds, past the delay of 0.5.
    Step(20);
    EXPECT_FALSE(go);
}

TEST_F(Lifecycle, destroyingAParentDestroysItsChildrenAndOnDestroyNeedsAwake) {
    Probe* parent = Make("parent");
    Probe* child = Make("child");
    Probe* sleeper = Make("sleeper", false);
    child->transform()->SetParent(parent->transform());
    sleeper->transform()->SetParent(parent->transform());
    Ref<Probe> c(child);
    Object::DestroyImmediate(parent->gameObject());
    EXPECT_FALSE(c);
    EXPECT_EQ(j.Count("child.OnDestroy"), 1);
    // The sleeper goes with the tree as well, but it never had an Awake and so gets no OnDestroy.
    EXPECT_EQ(j.Count("sleeper.OnDestroy"), 0);
}

// An object switched on below a switched-off parent has never woken; destroying it (or a
// tree that holds it) must not wake it on the way out, when it is taken off its parent:
// whatever its Awake registered would be left pointing at freed memory.
TEST_F(Lifecycle, destroyingWhatLiesBelowASwitchedOffParentWakesNothing) {
    // Both ways of destroying have to hold: at once, and deferred to the end of a frame.
    for (const bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "DestroyImmediate" : "Destroy");
        // The ids are the same in both rounds, so lines left from the first would spoil the counts
        // of the second.
        j.lines.clear();
        Probe* holder = Make("holder", false);
        Probe* item = Make("item", false);
        Probe* part = Make("part", false);
        item->transform()->SetParent(holder->transform());
        part->transform()->SetParent(item->transform());
        // Turns on the item's own switch only. The holder above is still off, so neither the item
        // nor the part below it may wake.
        item->gameObject()->SetActive(true);
        part->gameObject()->SetActive(true);
        // Confirms the starting point. If the item had woken already, the checks after the
        // destruction would prove nothing.
        ASSERT_EQ(j.Count("item.Awake"), 0);
        Ref<Probe> i(item), p(part);
        if (immediate) {
            Object::DestroyImmediate(item->gameObject());
        } else {
            Object::Destroy(item->gameObject());
            Step();
        }
        EXPECT_FALSE(i);
        EXPECT_FALSE(p);
        EXPECT_EQ(j.Count("item.Awake"), 0);
        EXPECT_EQ(j.Count("part.Awake"), 0);
        EXPECT_EQ(j.Count("item.OnEnable"), 0);
        // Never woken, so there is nothing for OnDestroy to undo.
        EXPECT_EQ(j.Count("part.OnDestroy"), 0);
        // Only the item's branch was destroyed above. The holder is removed here so that the next
        // round starts without it.
        Object::DestroyImmediate(holder->gameObject());
    }
}

TEST_F(Lifecycle, componentsCanBeAddedAndDestroyedAtRunTime) {
    GameObject* go = GameObject::Create("x");
    Probe* p = go->AddComponent<Probe>([&](Probe& q) { q.journal = &j; q.id = "p"; });
    Step();
    // Names the component, not its object, so the object has to outlive it.
    Object::Destroy(p);
    Step();
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    EXPECT_FALSE(go->IsDestroyed());
    EXPECT_EQ(j.Count("p.OnDisable"), 1);
    EXPECT_EQ(j.Count("p.OnDestroy"), 1);
}

TEST_F(Lifecycle, aTransformCannotBeDestroyedAlone) {
    GameObject* go = GameObject::Create("x");
    // Every object needs its transform, so the request is refused with a logged error and the
    // object stays whole.
    Object::Destroy(go->transform());
    Step();
    EXPECT_NE(go->transform(), nullptr);
    EXPECT_FALSE(go->IsDestroyed());
    EXPECT_FALSE(errors.empty());
}

// isActiveAndEnabled is kept as a flag: after every kind of change, and inside the callbacks
// the change sends, it must read what the enabled flag and the object's activity say.
bool Truth(const Behaviour* b) {
    // Worked out from the sources on each call, never from the stored flag, so it can serve as the
    // measure for that flag.
    return b->enabled() && !b->IsDestroyed() && b->gameObject() && b->gameObject()->activeInHierarchy();
}

// Checks every behaviour of the scene from inside its own OnEnable and OnDisable.
class ActivityWatcher : public Behaviour {
public:
    int* mismatches = nullptr;

protected:
    // Both callbacks run in the middle of a change, when a flag updated too early or too late on
    // some other behaviour would show.
    void OnEnable() override { Check(); }
    void OnDisable() override { Check(); }

private:
    void Check() {
        if (!mismatches) return;
        // Each comparison adds 0 or 1, so the total is the number of wrong flags seen. Passing
        // true brings in behaviours on inactive objects too.
        for (Behaviour* b : Object::FindObjectsOfType<Behaviour>(true)) *mismatches += b->isActiveAndEnabled() != Truth(b);
    }
};

// The parent holds the child, which holds the grandchild. The other object stands apart and starts
// out inactive.
struct ActivityScene {
    GameObject* parent;
    GameObject* child;
    GameObject* grandchild;
    GameObject* other;
    Probe* probe;  // on the child, beside a watcher
};

struct ActivityCase {
    const char* name;
    // A plain function pointer, so the rows can only use lambdas without captures and get all they
    // need from the scene.
    void (*change)(ActivityScene& s);
};

// Each row makes one kind of change to a new scene. The checks are the same for all rows, so a new
// kind of change needs only a new row.
const ActivityCase kActivityChanges[] = {
    {"childDeactivated", [](ActivityScene& s) { s.child->SetActive(false); }},
    {"parentDeactivated", [](ActivityScene& s) { s.parent->SetActive(false); }},
    {"parentBackOnWithChildStillOff", [](ActivityScene& s) {
         // With the child's own switch off, turning the parent back on must leave the child's
         // behaviours inactive.
         s.parent->SetActive(false);
         s.child->SetActive(false);
         s.parent->SetActive(true);
     }},
    {"probeDisabled", [](ActivityScene& s) { s.probe->SetEnabled(false); }},
    {"probeEnabledWhileItsObjectIsOff", [](ActivityScene& s) {
         s.probe->SetEnabled(false);
         s.child->SetActive(false);
         // The enabled flag is true again, but the object is off, so isActiveAndEnabled has to
         // stay false.
         s.probe->SetEnabled(true);
     }},
    {"childMovedUnderAnInactiveObject", [](ActivityScene& s) { s.child->transform()->SetParent(s.other->transform()); }},
    {"childMovedOutFromUnderAnInactiveParent", [](ActivityScene& s) {
         s.parent->SetActive(false);
         // With no parent only the child's own switch counts, and that is still on, so its
         // behaviours become active.
         s.child->transform()->SetParent(nullptr);
     }},
    {"componentAddedToAnInactiveObjectThenActivated", [](ActivityScene& s) {
         // Joins an object that has never been active, so the flag must stay false until the next
         // line switches the object on.
         s.other->AddComponent<Probe>();
         s.other->SetActive(true);
     }},
    {"inactiveChildCopiedUnderAnActiveObject", [](ActivityScene& s) {
         // The copy takes over the switched-off state and stays inactive, although its new parent
         // is active.
         s.child->SetActive(false);
         Object::Instantiate(s.child, s.parent->transform());
     }},
    {"childCopiedUnderAnInactiveObject", [](ActivityScene& s) { Object::Instantiate(s.child, s.other->transform()); }},
    {"childDestroyedAtOnce", [](ActivityScene& s) { Object::DestroyImmediate(s.child); }},
    {"probeDestroyedAtOnce", [](ActivityScene& s) { Object::DestroyImmediate(s.probe); }},
};

class ActivityFlag : public Lifecycle, public testing::WithParamInterface<ActivityCase> {};

TEST_P(ActivityFlag, readsTheEnabledFlagAndTheObjectsActivityAfterEveryChange) {
    int mismatches = 0;
    ActivityScene s{};
    s.parent = GameObject::Create("parent");
    s.child = GameObject::Create("child");
    s.child->transform()->SetParent(s.parent->transform());
    s.grandchild = GameObject::Create("grandchild");
    s.grandchild->transform()->SetParent(s.child->transform());
    s.other = GameObject::Create("other", false);
    s.probe = s.child->AddComponent<Probe>();
    // The counter is handed over before the watcher's first OnEnable, so that callback is checked
    // as well.
    s.child->AddComponent<ActivityWatcher>([&](ActivityWatcher& w) {
        w.mismatches = &mismatches;
    });
    s.grandchild->AddComponent<Probe>();
    s.other->AddComponent<Probe>();
    Step();
    // Gathered before the change, because a search afterwards may no longer return what the change
    // destroyed.
    std::vector<Behaviour*> all;
    for (GameObject* go : {s.parent, s.child, s.grandchild, s.other}) {
        for (Behaviour* b : go->GetComponents<Behaviour>()) all.push_back(b);
    }

    GetParam().change(s);
    // Adds whatever the change created. Behaviours already in the list are simply checked twice.
    for (Behaviour* b : Object::FindObjectsOfType<Behaviour>(true)) all.push_back(b);
    // Has to come before the next Step: destroyed behaviours can still be read in this frame but
    // are freed at its end.
    for (const Behaviour* b : all) EXPECT_EQ(b->isActiveAndEnabled(), Truth(b)) << b->gameObject()->name();
    EXPECT_EQ(mismatches, 0) << "seen inside OnEnable/OnDisable";
    Step();  // and nothing is left stale across a frame
    // Searches anew instead of using the old list, which may now hold pointers to freed
    // behaviours.
    for (Behaviour* b : Object::FindObjectsOfType<Behaviour>(true)) EXPECT_EQ(b->isActiveAndEnabled(), Truth(b));
}

INSTANTIATE_TEST_SUITE_P(Table, ActivityFlag, testing::ValuesIn(kActivityChanges),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
