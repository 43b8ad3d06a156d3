/*
 * Tests how coroutines started on a Behaviour wait, resume, nest and stop. Runner's sequences
 * leave a number in `step` after each wait, so a test starts one, steps a known number of frames
 * and reads how far it got. The timings rest on 60 frames making one second.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Declarations.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/SequenceRunner.h"
#include "support/EngineFixture.h"

namespace {

class Runner : public Behaviour {
public:
    int step = 0;
    bool flag = false;
    int fixedSeen = -1;
    int* stepsSeen = nullptr;  // where Steps also writes, for tests that outlive the runner

    Sequence Steps() {
        SetStep(1);
        co_await WaitForSeconds(1);
        SetStep(2);
        co_await NextFrame();
        SetStep(3);
    }
    // The copy goes to memory owned by the test, so the last step reached can be read after the
    // runner itself has been freed.
    void SetStep(int s) {
        step = s;
        if (stepsSeen) *stepsSeen = s;
    }
    Sequence Realtime() {
        co_await WaitForSecondsRealtime(0.5f);
        step = 10;
    }
    Sequence Until() {
        co_await WaitUntil([this] { return flag; });
        step = 20;
    }
    // Overwrites the 3 that Steps leaves behind, so 30 shows that the inner sequence has ended and
    // the outer one went on.
    Sequence Nested() {
        co_await Steps();
        step = 30;
    }
    Sequence Fixed() {
        co_await WaitForFixedUpdate();
        // Tells three outcomes apart: -1 never resumed, 0 resumed outside the fixed step, 1 inside
        // it.
        fixedSeen = Time::inFixedTimeStep() ? 1 : 0;
    }
    Sequence Immediate() {
        step = 99;
        // Makes this function a coroutine even though it waits for nothing.
        co_return;
    }
    // Takes the pointer by value: the coroutine's frame then shares ownership and keeps the
    // operation alive across the wait.
    Sequence Load(std::shared_ptr<AsyncOperation> op) {
        co_await op;
        step = 40;
    }
    // Ties the text "Steps" to the method, which lets a test start and stop it by name.
    static void Declare(Declarations<Runner>& d) { d.Method("Steps", &Runner::Steps); }
};

class Sequences : public EngineFixture {
protected:
    Runner* r = nullptr;
    void SetUp() override { r = GameObject::Create("r")->AddComponent<Runner>(); }
};

TEST_F(Sequences, runAtOnceToTheFirstWaitThenWaitScaledSeconds) {
    Coroutine c = r->StartCoroutine(r->Steps());
    EXPECT_TRUE(c);
    EXPECT_EQ(r->step, 1);
    // 59 frames are about 0.98 seconds, just short of the wait; the sixtieth completes it.
    Step(59);
    EXPECT_EQ(r->step, 1);
    Step(1);
    EXPECT_EQ(r->step, 2);
    Step();
    EXPECT_EQ(r->step, 3);
}

TEST_F(Sequences, timeScaleZeroFreezesScaledWaitsButNotRealtimeOnes) {
    Time::SetTimeScale(0);
    r->StartCoroutine(r->Steps());
    Runner* other = GameObject::Create("o")->AddComponent<Runner>();
    other->StartCoroutine(other->Realtime());
    // Two seconds of frames: the realtime wait of 0.5 passes, while the scaled one gains nothing.
    Step(120);
    EXPECT_EQ(r->step, 1);
    EXPECT_EQ(other->step, 10);
}

TEST_F(Sequences, stopWhenTheObjectIsDeactivatedButNotWhenTheComponentIsDisabled) {
    r->StartCoroutine(r->Until());
    r->SetEnabled(false);
    r->flag = true;
    Step();
    EXPECT_EQ(r->step, 20);

    r->SetEnabled(true);
    r->flag = false;
    r->step = 0;
    r->StartCoroutine(r->Until());
    // Deactivation drops the sequence for good. The flag is set and the object active again before
    // the next frame, so a sequence that was merely paused would write 20.
    r->gameObject()->SetActive(false);
    r->flag = true;
    r->gameObject()->SetActive(true);
    Step(5);
    EXPECT_EQ(r->step, 0);
}

TEST_F(Sequences, stopWhenTheObjectIsDestroyed) {
    int seen = 0;
    r->stepsSeen = &seen;
    r->StartCoroutine(r->Steps());
    Object::Destroy(r->gameObject());
    Step(120);
    EXPECT_EQ(seen, 1);
    // The runner must hold no sequence of a destroyed object, even one stopped in the middle of a
    // wait.
    EXPECT_EQ(engine().sequences().count(), 0u);
}

TEST_F(Sequences, startByNameAndStopByNameOrHandle) {
    r->StartCoroutine("Steps");
    EXPECT_EQ(r->step, 1);
    r->StopCoroutine("Steps");
    Step(120);
    EXPECT_EQ(r->step, 1);

    r->step = 0;
    Coroutine c = r->StartCoroutine(r->Steps());
    r->StopCoroutine(c);
    Step(120);
    EXPECT_EQ(r->step, 1);
}

TEST_F(Sequences, aNestedSequenceRunsToItsEndBeforeTheParentGoesOn) {
    r->StartCoroutine(r->Nested());
    Step(60);
    // Exactly one second in, the inner sequence has passed its first wait only; three more frames
    // cover its NextFrame and the parent's return.
    EXPECT_EQ(r->step, 2);
    Step(3);
    EXPECT_EQ(r->step, 30);
}

TEST_F(Sequences, waitForFixedUpdateResumesInsideTheFixedStep) {
    r->StartCoroutine(r->Fixed());
    Step(2);
    EXPECT_EQ(r->fixedSeen, 1);
}

TEST_F(Sequences, aSequenceThatEndsAtOnceGivesNoHandle) {
    Coroutine c = r->StartCoroutine(r->Immediate());
    EXPECT_EQ(r->step, 99);
    EXPECT_FALSE(c);
}

TEST_F(Sequences, waitForAnAsynchronousSceneLoad) {
    SceneManager::RegisterScene(70, "SeqScene", [] {});
    Ref<Runner> keep(r);
    // Keeps the runner through the load; if it were destroyed with the old scene, its sequence
    // would end before seeing the operation finish.
    Object::DontDestroyOnLoad(r->gameObject());
    r->StartCoroutine(r->Load(SceneManager::LoadSceneAsync(70)));
    Step();
    EXPECT_EQ(r->step, 0);
    Step(6);
    EXPECT_EQ(r->step, 40);
}

TEST_F(Sequences, cannotStartOnAnInactiveObject) {
    r->gameObject()->SetActive(false);
    EXPECT_FALSE(r->StartCoroutine(r->Steps()));
    // Calling Steps() alone runs none of its body: had the start gone ahead, `step` would already
    // be 1.
    EXPECT_EQ(r->step, 0);
}

}  // namespace
