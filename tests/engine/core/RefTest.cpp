/*
 * Checks when a Ref stops seeing its object and when the engine frees that object. The tests give
 * Holders Refs in different shapes (to themselves, to each other, to a sibling component), destroy
 * something, step the fixture and compare the live-object count with a baseline taken beforehand.
 * Destroy marks now and frees during a later Step, so raw pointers such as `h` may be used only up
 * to that Step; afterwards the tests ask a Ref instead. The final test leaves the fixture and runs
 * two engines side by side, one per thread.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"
#include "support/Probe.h"

// Refs are weak: the scene owns objects, so cycles and self-references free with the
// object, and a Ref reads the destroyed object's fields only until the frame ends.

namespace {

// Holds Refs to whatever a test points it at: its own object, a sibling, another object.
class Holder : public Behaviour {
public:
    Ref<GameObject> self;
    Ref<Holder> other;
    Ref<Probe> sibling;
    int value = 7;
    // Where OnDestroy writes what it could still read of `other` (-2: other read null).
    int* seenInOnDestroy = nullptr;

protected:
    // Reads through Raw() because get() and the bool test already answer null for an object
    // flagged as destroyed, while Raw() reaches its fields until the frame ends. Tests that leave
    // the output pointer null skip all this.
    void OnDestroy() override {
        if (!seenInOnDestroy) return;
        const Holder* o = other.Raw();
        *seenInOnDestroy = o ? o->value : -2;
    }
};

class Refs : public EngineFixture {
protected:
    std::int64_t Live() { return engine().liveObjectCount(); }

    // Adds three live objects: the GameObject, its Transform and the Holder. Adding a Probe makes
    // it four, the figure the count checks build on.
    Holder* MakeHolder(const char* name) {
        GameObject* go = GameObject::Create(name);
        return go->AddComponent<Holder>();
    }
};

TEST_F(Refs, aSelfReferringObjectIsFreedByTheEndOfTheNextFrame) {
    const auto before = Live();
    Holder* h = MakeHolder("self");
    h->self = h->gameObject();
    h->sibling = h->gameObject()->AddComponent<Probe>();
    EXPECT_EQ(Live(), before + 4);  // object, Transform, two components
    // Taken while `h` is still valid; once the object is freed, this Ref is the only thing that
    // may be asked about it.
    Ref<Holder> kept(h);
    Step();
    Object::Destroy(h->gameObject());
    Step();
    EXPECT_EQ(Live(), before);
    EXPECT_EQ(kept.Raw(), nullptr);
    EXPECT_FALSE(kept);
}

TEST_F(Refs, twoObjectsReferringToEachOtherAreFreedTogether) {
    const auto before = Live();
    Holder* a = MakeHolder("a");
    Holder* b = MakeHolder("b");
    a->other = b;
    b->other = a;
    b->value = 11;
    Step();
    Object::Destroy(a->gameObject());
    Object::Destroy(b->gameObject());
    // Built after both Destroy calls but before the Step that frees the objects, so `a` and `b`
    // still point at live memory here.
    Ref<Holder> ra(a), rb(b);
    Step();
    EXPECT_EQ(Live(), before);
    EXPECT_EQ(ra.Raw(), nullptr);
    EXPECT_EQ(rb.Raw(), nullptr);
}

TEST_F(Refs, destructionCallbacksStillReadTheFieldsOfObjectsDestroyedWithThem) {
    Holder* a = MakeHolder("a");
    Holder* b = MakeHolder("b");
    int seenByA = -1, seenByB = -1;
    a->other = b;
    b->other = a;
    a->value = 5;
    b->value = 11;
    a->seenInOnDestroy = &seenByA;
    b->seenInOnDestroy = &seenByB;
    // Only `a` is destroyed below; `b` goes down with it as its child, which puts both OnDestroy
    // calls in the same frame.
    b->transform()->SetParent(a->transform());
    Step();
    Object::Destroy(a->gameObject());
    Step();
    // The parent's OnDestroy runs first, the child's after the parent was flagged: each
    // still reads the other.
    EXPECT_EQ(seenByA, 11);
    EXPECT_EQ(seenByB, 5);
}

TEST_F(Refs, aDestroyedObjectStaysReadableForTheRestOfItsFrameThenReadsNull) {
    Holder* victim = MakeHolder("victim");
    victim->value = 42;
    Ref<Holder> kept(victim);
    int seenAfterDestroy = -1;
    Probe* watcher = GameObject::Create("watcher")->AddComponent<Probe>();
    watcher->onUpdate = [&](Probe&) {
        if (Time::frameCount() == 2) {
            Object::DestroyImmediate(victim->gameObject());
            // Null at once, still readable until the frame ends.
            EXPECT_FALSE(kept);
            // Reads through a Ref that has just tested false: operator-> still reaches the
            // victim's fields, giving 42. The same access after the frame would have nothing to
            // read.
            seenAfterDestroy = kept->value;
        }
    };
    Step(2);
    EXPECT_EQ(seenAfterDestroy, 42);
    EXPECT_EQ(kept.Raw(), nullptr);
    EXPECT_EQ(kept.get(), nullptr);
}

TEST_F(Refs, aDestroyedComponentIsFreedAtTheEndOfItsFrameWhileItsObjectLivesOn) {
    Holder* h = MakeHolder("h");
    Probe* p = h->gameObject()->AddComponent<Probe>();
    h->sibling = p;
    Step();
    // Counted with the Probe already in place, so freeing that one component must leave exactly
    // one fewer, with the object, Transform and Holder untouched.
    const auto before = Live();
    Object::Destroy(p);
    EXPECT_TRUE(h->sibling);  // until the frame ends
    Step();
    EXPECT_FALSE(h->sibling);
    EXPECT_EQ(h->sibling.Raw(), nullptr);
    EXPECT_EQ(Live(), before - 1);
    EXPECT_EQ(h->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(h->GetComponent<Holder>(), h);
}

TEST_F(Refs, aPendingDelayedDestroyKeepsNothingAlive) {
    const auto before = Live();
    Holder* h = MakeHolder("h");
    // Leaves a timer running on an object that the next line destroys at once. At 60 frames a
    // second the 400 steps below cover about 6.7 seconds, so the 5 second timer does fall due.
    Object::Destroy(h->gameObject(), 5.f);
    Object::DestroyImmediate(h->gameObject());
    Step();
    EXPECT_EQ(Live(), before);
    Step(400);  // the queued destroy falls due on nothing
    EXPECT_EQ(Live(), before);
    EXPECT_TRUE(errors.empty());
}

TEST_F(Refs, aDelayedCallAndASequenceWhoseOwnerIsDestroyedEndQuietly) {
    const auto before = Live();
    Probe* p = GameObject::Create("p")->AddComponent<Probe>();
    p->Invoke("Ping", 0.5f);
    p->InvokeRepeating("Ping", 0.1f, 0.1f);
    // The lambda captures nothing and takes the Probe as a parameter, because parameters are
    // copied into the coroutine's frame while captures would die with the temporary lambda. The
    // loop has no exit of its own, so only the owner's destruction can end it.
    p->StartCoroutine([](Probe* self) -> Sequence {
        for (;;) {
            co_await WaitForSeconds(0.05f);
            ++self->calls;
        }
    }(p));
    Step(3);
    Object::Destroy(p->gameObject());
    // Sixty frames are one second, past the 0.5 second call and many rounds of the 0.1 and 0.05
    // second repeats; one that still fired would have no Probe to act on.
    Step(60);
    EXPECT_EQ(Live(), before);
    EXPECT_TRUE(errors.empty());
}

TEST_F(Refs, aPooledObjectSwitchedOffAndOnKeepsItsRefs) {
    Holder* h = MakeHolder("pooled");
    Ref<Holder> kept(h);
    for (int i = 0; i < 3; ++i) {
        h->gameObject()->SetActive(false);
        Step();
        // Inactive is not destroyed: the Ref must stay true while the object is off, not just
        // after it returns.
        EXPECT_TRUE(kept);
        h->gameObject()->SetActive(true);
        Step();
        EXPECT_EQ(kept.get(), h);
    }
}

TEST_F(Refs, aCloneOfASelfReferringObjectRefersToItselfAndBothAreFreed) {
    const auto before = Live();
    Holder* h = MakeHolder("orig");
    h->self = h->gameObject();
    h->sibling = h->gameObject()->AddComponent<Probe>();
    GameObject* copy = Object::Instantiate(h->gameObject());
    Holder* hc = copy->GetComponent<Holder>();
    ASSERT_NE(hc, nullptr);
    // Refs that pointed inside the original must point at the matching parts of the copy. Had they
    // been copied as they were, `self` would give the original object here.
    EXPECT_EQ(hc->self.get(), copy);
    EXPECT_EQ(hc->sibling.get(), copy->GetComponent<Probe>());
    Object::Destroy(h->gameObject());
    Object::Destroy(copy);
    Step();
    EXPECT_EQ(Live(), before);
}

TEST(RefContexts, twoContextsOnTwoThreadsCountAndFreeTheirOwnObjects) {
    Debug::SetEcho(false);
    auto run = [](int n, std::int64_t* leftAfter, std::int64_t* peak) {
        Engine engine;
        // GameObject::Create takes no engine, so this scope is what ties the thread's objects to
        // its own one. Declared after the engine, it also ends before the engine is destroyed.
        Engine::Scope scope(engine);
        for (int frame = 0; frame < 30; ++frame) {
            for (int i = 0; i < n; ++i) {
                GameObject* go = GameObject::Create("x");
                auto* h = go->AddComponent<Holder>();
                h->self = go;
                h->sibling = go->AddComponent<Probe>();
                if (go->GetComponent<Behaviour>() != h) h->value = -1;
                // Takes effect in the Step below, so all of this frame's objects are still alive
                // when the peak is sampled.
                Object::Destroy(go);
            }
            *peak = std::max(*peak, engine.liveObjectCount());
            engine.Step(1.f / 60.f);
        }
        *leftAfter = engine.liveObjectCount();
    };
    // The leftovers start at -1, so a thread that never reached its last line cannot pass for one
    // that freed everything. Each variable is written by one thread and read only after the joins.
    std::int64_t leftA = -1, leftB = -1, peakA = 0, peakB = 0;
    std::thread a(run, 50, &leftA, &peakA);
    std::thread b(run, 80, &leftB, &peakB);
    a.join();
    b.join();
    EXPECT_EQ(leftA, 0);
    EXPECT_EQ(leftB, 0);
    // Four live objects for each one created: 200 here and 320 for the other thread. Objects left
    // over from earlier frames, or counted from the other engine, would push the peak higher.
    EXPECT_EQ(peakA, 50 * 4);
    EXPECT_EQ(peakB, 80 * 4);
    Debug::SetEcho(true);
}

}  // namespace
