/*
 * Checks when a manager component becomes reachable through its static Instance(), which one wins
 * when a second appears, and when the pointer goes back to null. Director takes the default
 * policy, where a newcomer takes over, and Keeper takes KeepFirst, where the newcomer is destroyed
 * instead. Both log their callbacks to a Journal under an id, and the Singletons fixture gathers
 * warnings, so a test can tell a silent swap from a reported one. The scene tests go through
 * SceneManager, and the last two do without the fixture to look at no engine context and at one
 * context per thread.
 */
#include <gtest/gtest.h>

#include <functional>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Singleton.h"
#include "support/EngineFixture.h"
#include "support/Probe.h"

namespace {

// A scene's manager in the usual shape: a newcomer takes over.
class Director final : public Singleton<Director> {
public:
    // Stays null when the component is added without an initializer, as the scene and thread tests
    // do, so each callback checks it before logging.
    Journal* journal = nullptr;
    std::string id = "director";
    // What Instance() returned inside the callback. It starts null, so a callback that never ran
    // fails the comparison with the expected pointer.
    Director* seenInAwake = nullptr;
    Director* seenInOnDestroy = nullptr;

protected:
    void Awake() override {
        seenInAwake = Instance();
        if (journal) journal->Add(id, "Awake");
    }
    void Start() override {
        if (journal) journal->Add(id, "Start");
    }
    void OnDestroy() override {
        seenInOnDestroy = Instance();
        if (journal) journal->Add(id, "OnDestroy");
    }
};

// A manager on an object kept across loads: the first one stays.
class Keeper final : public Singleton<Keeper, SingletonPolicy::KeepFirst> {
public:
    Journal* journal = nullptr;
    std::string id = "keeper";

protected:
    void Awake() override {
        if (journal) journal->Add(id, "Awake");
    }
    void Start() override {
        if (journal) journal->Add(id, "Start");
    }
    void OnDestroy() override {
        if (journal) journal->Add(id, "OnDestroy");
    }
};

class Singletons : public EngineFixture {
protected:
    Singletons() {
        // Only warnings are gathered here; the errors that the tests look at come from the base
        // fixture.
        Debug::messageReceived().Add([this](const std::string& text, LogType type) {
            if (type == LogType::Warning) warnings.push_back(text);
        });
    }

    template <class T>
    T* Make(const std::string& id, bool active = true) {
        // The journal and id are set in the AddComponent initializer, not after it returns,
        // because on an active object Awake runs within that call: tests read Instance() straight
        // after Make.
        GameObject* go = GameObject::Create(id, active);
        return go->AddComponent<T>([&](T& m) {
            m.journal = &j;
            m.id = id;
        });
    }

    Journal j;
    std::vector<std::string> warnings;
};

TEST_F(Singletons, theInstanceIsPublishedBeforeItsAwakeBodyRunsAndNotBeforeItWakes) {
    EXPECT_EQ(Director::Instance(), nullptr);
    // Created inactive, so the component exists while its Awake is still held back.
    Director* d = Make<Director>("asleep", false);
    EXPECT_EQ(Director::Instance(), nullptr);   // an object never active has not woken

    d->gameObject()->SetActive(true);
    EXPECT_EQ(d->seenInAwake, d);
    EXPECT_EQ(Director::Instance(), d);

    // Switching the object off keeps it published: only destroying it clears it.
    d->gameObject()->SetActive(false);
    // A whole frame passes, so a clearing put off to the end of the frame would show as well.
    Step();
    EXPECT_EQ(Director::Instance(), d);
    EXPECT_TRUE(warnings.empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(Singletons, itsOwnOnDestroyStillSeesItAndCallbacksAfterThatSeeNull) {
    Director* d = Make<Director>("director");
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(d->transform());
    // Starts as the director, not null, so the null check below fails if the child's callback
    // never runs.
    Director* seenByChild = d;
    child->AddComponent<Probe>([&](Probe& p) {
        p.onDestroy = [&](Probe&) { seenByChild = Director::Instance(); };
    });

    Object::DestroyImmediate(d->gameObject());
    EXPECT_EQ(d->seenInOnDestroy, d);
    EXPECT_EQ(seenByChild, nullptr);   // the children's OnDestroy runs after the parent's
    EXPECT_EQ(Director::Instance(), nullptr);
}

// Every way a manager goes away clears the instance as soon as the destroy takes effect,
// and the next manager is published without a complaint.
struct DestroyCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    bool atEndOfFrame;                     // Destroy (end of frame) or DestroyImmediate
    // Called once the director is up. It returns the object to destroy and may first build what
    // the case needs, such as a parent.
    std::function<Object*(Director&)> target;
};

const DestroyCase kDestroy[] = {
    {"destroyTheObject", true, [](Director& d) -> Object* { return d.gameObject(); }},
    {"destroyTheObjectImmediately", false, [](Director& d) -> Object* { return d.gameObject(); }},
    {"destroyJustTheComponent", true, [](Director& d) -> Object* { return &d; }},
    {"destroyJustTheComponentImmediately", false, [](Director& d) -> Object* { return &d; }},
    {"destroyItsParent", true,
     [](Director& d) -> Object* {
         // The director goes as part of its parent's tree here, without being the object passed to
         // Destroy.
         GameObject* parent = GameObject::Create("parent");
         d.transform()->SetParent(parent->transform());
         return parent;
     }},
};

class SingletonDestroy : public Singletons, public testing::WithParamInterface<DestroyCase> {};

TEST_P(SingletonDestroy, clearsTheInstanceTheMomentTheDestroyTakesEffect) {
    Director* d = Make<Director>("first");
    // One frame passes first, so the manager being destroyed is already running and not fresh from
    // its Awake.
    Step();
    Object* target = GetParam().target(*d);
    if (GetParam().atEndOfFrame) {
        Object::Destroy(target);
        EXPECT_EQ(Director::Instance(), d);   // still there for the rest of the frame
        Step();
    } else {
        Object::DestroyImmediate(target);
    }
    EXPECT_EQ(Director::Instance(), nullptr);
    // However the director goes, its OnDestroy runs once, not again for the object or the parent
    // around it.
    EXPECT_EQ(j.Count("first.OnDestroy"), 1);

    Director* next = Make<Director>("next");
    EXPECT_EQ(Director::Instance(), next);
    EXPECT_EQ(next->seenInAwake, next);
    EXPECT_TRUE(warnings.empty());
    EXPECT_TRUE(errors.empty());
}

// Each row becomes a test of its own, named after the row instead of its index.
INSTANTIATE_TEST_SUITE_P(Table, SingletonDestroy, testing::ValuesIn(kDestroy),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Singletons, aSecondDirectorTakesOverAndTheFirstLeavingLaterChangesNothing) {
    Director* first = Make<Director>("first");
    Director* second = Make<Director>("second");
    EXPECT_EQ(Director::Instance(), second);
    EXPECT_EQ(second->seenInAwake, second);
    // An ASSERT, because the next lines index warnings[0] and must not run on an empty vector.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Director"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("second"), std::string::npos) << warnings[0];

    // The first one runs on, unpublished.
    Step();
    EXPECT_EQ(j.Count("first.Start"), 1);
    EXPECT_EQ(j.Count("second.Start"), 1);

    // The component leaving is not the published one, so its destruction must leave the pointer
    // alone instead of clearing it blindly.
    Object::DestroyImmediate(first->gameObject());
    EXPECT_EQ(Director::Instance(), second);

    // A copy of the live manager is a newcomer too.
    GameObject* copy = Object::Instantiate(second->gameObject());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Director::Instance(), copy->GetComponent<Director>());
    // One warning for second replacing first, one for the copy replacing second.
    EXPECT_EQ(warnings.size(), 2u);

    // The one that was replaced does not bring itself back when the newest goes.
    Object::DestroyImmediate(copy);
    EXPECT_EQ(Director::Instance(), nullptr);
    EXPECT_TRUE(errors.empty());
}

TEST_F(Singletons, aSecondKeeperIsDestroyedBeforeItWakesAndTheFirstStays) {
    Keeper* first = Make<Keeper>("first");
    // A Ref tests false once its object is destroyed, which the check below uses; a raw pointer
    // could not tell.
    Ref<GameObject> secondObject(GameObject::Create("second"));
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(secondObject.get()->transform());
    // The object is active, so the refusal happens inside this call and the checks below need no
    // Step.
    secondObject.get()->AddComponent<Keeper>([&](Keeper& k) {
        k.journal = &j;
        k.id = "second";
    });

    EXPECT_EQ(Keeper::Instance(), first);
    EXPECT_FALSE(secondObject);                       // gone at once, children and all
    EXPECT_EQ(GameObject::Find("child"), nullptr);
    EXPECT_EQ(j.Count("second.Awake"), 0);            // none of its callbacks ran
    EXPECT_EQ(j.Count("second.OnDestroy"), 0);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Keeper"), std::string::npos) << warnings[0];

    // Frames pass in case a Start was still queued for the refused component.
    Step(2);
    EXPECT_EQ(j.Count("second.Start"), 0);
    EXPECT_EQ(j.Count("first.Start"), 1);
    EXPECT_EQ(Keeper::Instance(), first);

    // Once the first is gone, the next one is welcome.
    Object::DestroyImmediate(first->gameObject());
    EXPECT_EQ(Keeper::Instance(), nullptr);
    Keeper* next = Make<Keeper>("next");
    EXPECT_EQ(Keeper::Instance(), next);
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(errors.empty());
}

TEST_F(Singletons, aSecondKeeperOnTheFirstsObjectOrAboveItTakesOnlyItselfDown) {
    Keeper* first = Make<Keeper>("first");
    GameObject* above = GameObject::Create("above");
    first->transform()->SetParent(above->transform());

    // The first pass adds a Keeper beside the first one, the second adds it to the parent.
    // Destroying the whole object would take the first Keeper along in both, so only the new
    // component may go.
    for (GameObject* go : {first->gameObject(), above}) {
        Keeper* second = go->AddComponent<Keeper>([&](Keeper& k) {
            k.journal = &j;
            k.id = "second";
        });
        // AddComponent still hands back the refused component, so a caller has to ask
        // IsDestroyed() and cannot rely on a null result.
        EXPECT_TRUE(second->IsDestroyed());
        EXPECT_FALSE(go->IsDestroyed()) << go->name();
        // The lookup skips the refused component at once: it finds the first Keeper on its own
        // object and nothing on the parent.
        EXPECT_EQ(go->GetComponent<Keeper>(), go == above ? nullptr : first);
    }
    EXPECT_FALSE(first->IsDestroyed());
    EXPECT_EQ(Keeper::Instance(), first);
    EXPECT_EQ(j.Count("second.Awake"), 0);
    EXPECT_EQ(warnings.size(), 2u);
    Step();
    EXPECT_EQ(j.Count("first.Start"), 1);
    EXPECT_TRUE(errors.empty());
}

// A boot scene whose root (with a Keeper) is kept across loads, and a world scene with a
// Director, as the game's boot and world scenes are built.
class SingletonScenes : public Singletons {
protected:
    // Registers only the builders. A test loads a scene by its number and steps a frame before it
    // looks at the result.
    void SetUp() override {
        SceneManager::RegisterScene(60, "SingletonBoot", [] {
            GameObject* boot = GameObject::Create("Boot");
            boot->AddComponent<Keeper>();
            Object::DontDestroyOnLoad(boot);
        });
        SceneManager::RegisterScene(61, "SingletonWorld", [] {
            GameObject::Create("World")->AddComponent<Director>();
        });
    }
};

TEST_F(SingletonScenes, aKeptManagerSurvivesLoadsAndASceneManagerIsSwappedWithoutAWord) {
    SceneManager::LoadScene(60);
    Step();
    Keeper* keeper = Keeper::Instance();
    ASSERT_NE(keeper, nullptr);

    SceneManager::LoadScene(61);
    Step();
    EXPECT_EQ(Keeper::Instance(), keeper);
    ASSERT_NE(Director::Instance(), nullptr);
    Ref<Director> oldWorld(Director::Instance());
    // Taken while the old director is alive. A new object may land at the same address, so ids
    // tell the two apart where pointers might not.
    const auto oldId = oldWorld.get()->GetInstanceID();

    // Loading the world again destroys its old director before the new one wakes.
    SceneManager::LoadScene(61);
    Step();
    EXPECT_FALSE(oldWorld);
    ASSERT_NE(Director::Instance(), nullptr);
    EXPECT_NE(Director::Instance()->GetInstanceID(), oldId);
    EXPECT_EQ(Keeper::Instance(), keeper);
    EXPECT_TRUE(warnings.empty());

    // Building the boot scene again brings a second boot root: it goes, the first stays.
    SceneManager::LoadScene(60);
    Step();
    EXPECT_EQ(Keeper::Instance(), keeper);
    // The second Keeper is really gone, not just left unpublished as a replaced Director would be.
    EXPECT_EQ(Object::FindObjectsOfType<Keeper>().size(), 1u);
    EXPECT_EQ(Director::Instance(), nullptr);   // the world scene is gone
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(errors.empty());
}

TEST(SingletonContexts, outsideAnyContextTheInstanceIsNull) {
    // A precondition: with a context left current on this thread, the null below would prove
    // nothing about having none.
    ASSERT_EQ(Engine::Current(), nullptr);
    EXPECT_EQ(Director::Instance(), nullptr);
}

TEST(SingletonContexts, twoContextsOnTwoThreadsEachSeeTheirOwn) {
    // Neither thread looks before both have published, so a pointer shared between contexts would
    // show the wrong director to one of them.
    std::latch bothPublished(2);
    std::latch firstGone(1);
    // Threads only record flags, and the main thread checks them after the joins. All start false,
    // so a step that was not reached fails its check.
    struct Seen {
        bool ownAfterBoth = false;
        bool ownAfterFrames = false;
        bool nullAfterDestroy = false;
        bool ownWhileOtherGone = false;
    };
    Seen a, b;
    auto run = [&](Seen& seen, bool destroysFirst) {
        Engine e;
        // Makes e current on this thread; GameObject::Create and Instance() take no engine and
        // depend on it.
        Engine::Scope scope(e);
        Director* mine = GameObject::Create("director")->AddComponent<Director>();
        bothPublished.arrive_and_wait();
        seen.ownAfterBoth = Director::Instance() == mine;
        for (int i = 0; i < 20; ++i) e.Step(1 / 60.f);
        seen.ownAfterFrames = Director::Instance() == mine;
        if (destroysFirst) {
            Object::DestroyImmediate(mine->gameObject());
            seen.nullAfterDestroy = Director::Instance() == nullptr;
            firstGone.count_down();
        } else {
            firstGone.wait();
            seen.ownWhileOtherGone = Director::Instance() == mine;
        }
        // Runs while the scope is still in force, since locals go in reverse order: scope first,
        // then e.
        e.DestroyAllObjects();
    };
    // std::thread passes on copies of its arguments, so std::ref is what lets run write into a and
    // b.
    std::thread ta(run, std::ref(a), true);
    std::thread tb(run, std::ref(b), false);
    ta.join();
    tb.join();
    EXPECT_TRUE(a.ownAfterBoth);
    EXPECT_TRUE(b.ownAfterBoth);
    EXPECT_TRUE(a.ownAfterFrames);
    EXPECT_TRUE(b.ownAfterFrames);
    EXPECT_TRUE(a.nullAfterDestroy);
    EXPECT_TRUE(b.ownWhileOtherGone);
}

}  // namespace
