/*
 * Exercises scene registration, loading, unloading and activation through SceneManager. SetUp
 * registers three small scenes, each with a build callback that creates its objects; the tests
 * request loads by name or index and step the fixture, since requests take effect only as frames
 * run. Results are read from GameObject::Find, Refs, the operation's progress and the logged
 * errors, and the order of callbacks from a Journal shared with the probes.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "support/EngineFixture.h"
#include "support/Probe.h"

namespace {

// The build callbacks capture nothing and reach the running test's journal through this pointer.
// SetUp points it at the new fixture's own member, so a scene must be built only while that
// fixture exists.
Journal* gJournal = nullptr;

void BuildProbes(const char* a, const char* b) {
    for (const char* id : {a, b}) {
        GameObject::Create(id)->AddComponent<Probe>([id](Probe& p) {
            p.journal = gJournal;
            p.id = id;
        });
    }
}

class Scenes : public EngineFixture {
protected:
    Journal j;
    void SetUp() override {
        gJournal = &j;
        SceneManager::RegisterScene(40, "Menu", [] { BuildProbes("m1", "m2"); });
        SceneManager::RegisterScene(41, "City", [] { BuildProbes("c1", "c2"); });
        SceneManager::RegisterScene(42, "Island", [] { GameObject::Create("Palm"); });
    }
};

TEST_F(Scenes, aLoadAppliesAtTheEndOfTheFrameAndEveryAwakeRunsBeforeAnyStart) {
    int loadedEvents = 0;
    SceneManager::sceneLoaded().Add([&](Scene s, LoadSceneMode) {
        ++loadedEvents;
        EXPECT_EQ(s.name(), "Menu");
    });
    SceneManager::LoadScene("Menu");
    EXPECT_EQ(GameObject::Find("m1"), nullptr);
    Step();
    EXPECT_NE(GameObject::Find("m1"), nullptr);
    EXPECT_EQ(loadedEvents, 1);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 40);
    Step();
    // m1 is created before m2, so waking and starting objects one at a time would put m1.Start
    // ahead of m2.Awake.
    EXPECT_LT(j.IndexOf("m2.Awake"), j.IndexOf("m1.Start"));
}

TEST_F(Scenes, aSingleLoadReplacesEverythingButWhatIsKept) {
    SceneManager::LoadScene(40);
    Step();
    GameObject* keeper = GameObject::Create("Keeper");
    Object::DontDestroyOnLoad(keeper);
    // A Ref, because the load below frees m1 and a plain pointer could not be tested afterwards.
    Ref<GameObject> m1(GameObject::Find("m1"));
    SceneManager::LoadScene("City");
    Step();
    EXPECT_FALSE(m1);
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
    EXPECT_NE(GameObject::Find("c1"), nullptr);
    EXPECT_FALSE(SceneManager::GetSceneByName("Menu").isLoaded());
    // Keeper outlives the load without adding to the count: City is the only scene.
    EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST_F(Scenes, additiveAsyncLoadReportsProgressAndDone) {
    SceneManager::LoadScene(41);
    Step();
    auto op = SceneManager::LoadSceneAsync("Island", LoadSceneMode::Additive);
    ASSERT_NE(op, nullptr);
    // Below any real progress, so the first comparison passes even at 0.
    float last = -1;
    int frames = 0;
    // The frame limit turns a load that never finishes into a failed check instead of an endless
    // loop.
    while (!op->isDone() && frames < 20) {
        EXPECT_GE(op->progress(), last);
        last = op->progress();
        Step();
        ++frames;
    }
    EXPECT_TRUE(op->isDone());
    EXPECT_GT(frames, 1);
    EXPECT_TRUE(SceneManager::GetSceneByName("Island").isLoaded());
    EXPECT_NE(GameObject::Find("c1"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "City");
    EXPECT_EQ(SceneManager::sceneCount(), 2);
}

TEST_F(Scenes, activationCanBeHeldBackAtNinetyPercent) {
    auto op = SceneManager::LoadSceneAsync(42, LoadSceneMode::Additive);
    op->allowSceneActivation = false;
    Step(10);
    // With activation held back, ten frames bring the load to 0.9 and no further; once it is
    // allowed, a single frame completes it.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    op->allowSceneActivation = true;
    Step();
    EXPECT_TRUE(op->isDone());
}

TEST_F(Scenes, aSceneBeingUnloadedCountsAsNotLoaded) {
    SceneManager::LoadScene(42, LoadSceneMode::Additive);
    Step();
    Ref<GameObject> palm(GameObject::Find("Palm"));
    auto op = SceneManager::UnloadSceneAsync("Island");
    ASSERT_NE(op, nullptr);
    // Checked before any Step: the scene stops counting as loaded on request, although Palm is
    // freed later.
    EXPECT_FALSE(SceneManager::GetSceneByName("Island").isLoaded());
    for (int i = 0; i < 10 && !op->isDone(); ++i) Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(palm);
    EXPECT_EQ(SceneManager::UnloadSceneAsync("Island"), nullptr);
}

TEST_F(Scenes, unknownScenesAreLoggedAndIgnored) {
    SceneManager::LoadScene("Nowhere");
    EXPECT_EQ(SceneManager::LoadSceneAsync(999), nullptr);
    Step();
    // One error for the unknown name and one for the unknown index.
    EXPECT_EQ(errors.size(), 2u);
}

}  // namespace

namespace {

TEST_F(Scenes, aSecondSceneAtATakenIndexIsReported) {
    // Repeating the same name at the same index is accepted silently; only a different name is an
    // error, and its message must name both scenes.
    SceneManager::RegisterScene(41, "City", [] {});
    EXPECT_TRUE(errors.empty());
    SceneManager::RegisterScene(41, "Harbour", [] {});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Harbour"), std::string::npos);
    EXPECT_NE(errors[0].find("City"), std::string::npos);
}

}  // namespace
