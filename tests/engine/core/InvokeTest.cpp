#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"
#include "support/Probe.h"

namespace {

class Invoke : public EngineFixture {
protected:
    Probe* p = nullptr;
    void SetUp() override {
        p = GameObject::Create("p")->AddComponent<Probe>();
        Step();
    }
};

TEST_F(Invoke, runsOnceAfterItsDelayInScaledTime) {
    p->Invoke("Ping", 0.5f);
    EXPECT_TRUE(p->IsInvoking("Ping"));
    Step(29);
    EXPECT_EQ(p->calls, 0);
    Step(2);
    EXPECT_EQ(p->calls, 1);
    Step(60);
    EXPECT_EQ(p->calls, 1);
    EXPECT_FALSE(p->IsInvoking("Ping"));
}

TEST_F(Invoke, keepsRunningWhileDisabledOrInactive) {
    p->InvokeRepeating("Ping", 0.1f, 0.1f);
    p->SetEnabled(false);
    Step(13);
    EXPECT_EQ(p->calls, 2);
    p->gameObject()->SetActive(false);
    Step(12);
    EXPECT_EQ(p->calls, 4);
}

TEST_F(Invoke, cancelByNameStopsEveryPendingCallOfThatName) {
    p->Invoke("Ping", 0.2f);
    p->Invoke("Ping", 0.4f);
    p->Invoke("Take", 0.4f);
    p->CancelInvoke("Ping");
    EXPECT_FALSE(p->IsInvoking("Ping"));
    EXPECT_TRUE(p->IsInvoking("Take"));
    Step(60);
    EXPECT_EQ(p->calls, 1);  // only Take
}

TEST_F(Invoke, twoPendingCallsOfOneNameBothRun) {
    p->Invoke("Ping", 0.1f);
    p->Invoke("Ping", 0.2f);
    Step(30);
    EXPECT_EQ(p->calls, 2);
}

TEST_F(Invoke, aNegativeDelayRunsAtTheNextFrame) {
    p->Invoke("Ping", -5.f);
    EXPECT_EQ(p->calls, 0);
    Step();
    EXPECT_EQ(p->calls, 1);
}

TEST_F(Invoke, stopsWhenTheComponentIsDestroyedAndIgnoresDestroyedTargets) {
    // The component is freed at the end of its frame: count its calls in a journal.
    Journal j;
    p->journal = &j;
    p->id = "p";
    Ref<Probe> ref(p);
    p->InvokeRepeating("Ping", 0.f, 0.05f);
    Step(3);
    const int before = j.Count("p.Ping");
    Object::DestroyImmediate(p);
    // Destroyed but still readable this frame: scheduling on it does nothing.
    ref.Raw()->Invoke("Ping", 0.f);
    EXPECT_FALSE(ref.Raw()->IsInvoking("Ping"));
    Step(30);
    EXPECT_EQ(ref.Raw(), nullptr);
    EXPECT_EQ(j.Count("p.Ping"), before);
}

TEST_F(Invoke, timeScaleZeroFreezesDelays) {
    p->Invoke("Ping", 0.1f);
    Time::SetTimeScale(0);
    Step(120);
    EXPECT_EQ(p->calls, 0);
    Time::SetTimeScale(1);
    Step(10);
    EXPECT_EQ(p->calls, 1);
}

TEST_F(Invoke, repeatingKeepsItsRhythm) {
    p->InvokeRepeating("Ping", 0.f, 0.25f);
    Step(60);  // one second: at 0, .25, .5, .75, 1.0
    EXPECT_GE(p->calls, 4);
    EXPECT_LE(p->calls, 5);
}

TEST_F(Invoke, anUnknownNameIsLoggedAndIgnored) {
    p->Invoke("NoSuchMethod", 0.f);
    EXPECT_FALSE(p->IsInvoking("NoSuchMethod"));
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(Invoke, sendMessageConvertsArithmeticArgumentsAndReachesEveryComponent) {
    Probe* second = p->gameObject()->AddComponent<Probe>();
    p->gameObject()->SendMessage("Take", 3);  // int into a float parameter
    EXPECT_EQ(p->lastArg, 3.f);
    EXPECT_EQ(second->lastArg, 3.f);
    p->gameObject()->SendMessage("Take", std::string("bad"));
    EXPECT_EQ(p->lastArg, 3.f);
    EXPECT_FALSE(errors.empty());
}

}  // namespace
