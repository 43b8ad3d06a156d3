/*
 * Checks when calls scheduled by name run, in what order, and what stops them. The first half uses
 * a single Probe and counts its calls over a number of frames. The second half drives two Relay
 * components through a table of cases: each call writes its id, name and frame to a shared log,
 * then may change the schedule while that frame's calls are still being run. The log is compared
 * as a whole, so a missing, extra or misplaced call fails the row.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Declarations.h"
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
        // One frame passes first, so the tests schedule from frame 1 and not from the frame that
        // created the probe.
        Step();
    }
};

TEST_F(Invoke, runsOnceAfterItsDelayInScaledTime) {
    p->Invoke("Ping", 0.5f);
    EXPECT_TRUE(p->IsInvoking("Ping"));
    // 29 frames are about 0.48 seconds, just short of the delay, and two more pass it.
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
    // 13 frames are about 0.22 seconds, which covers the calls at 0.1 and 0.2. The next 12 bring
    // it to about 0.42 and add those at 0.3 and 0.4.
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
    // Raw() still gives the pointer after the probe is destroyed and turns null once its memory
    // has been freed. That is how both stages can be tested.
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
    // Two seconds of real frames, but no scaled time for the delay to count.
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
    // Both components sit on one object, so a single message has to set lastArg on each of them.
    Probe* second = p->gameObject()->AddComponent<Probe>();
    p->gameObject()->SendMessage("Take", 3);  // int into a float parameter
    EXPECT_EQ(p->lastArg, 3.f);
    EXPECT_EQ(second->lastArg, 3.f);
    p->gameObject()->SendMessage("Take", std::string("bad"));
    // The string cannot become a float, so the method is not run and the earlier 3 stays.
    EXPECT_EQ(p->lastArg, 3.f);
    EXPECT_FALSE(errors.empty());
}

// Calls that change the schedule while it runs: each call is written down with its frame,
// and may then do what its row asks (schedule, cancel, destroy) before the next due call runs.
class Relay : public Behaviour {
public:
    // Shared by both relays and owned by the test. It must be set before any call runs, as Ran
    // does not check it.
    std::vector<std::string>* log = nullptr;
    std::string id;
    std::map<std::string, std::function<void(Relay&)>> then;  // by call name

    void A() { Ran("A"); }
    void B() { Ran("B"); }
    void C() { Ran("C"); }

    static void Declare(Declarations<Relay>& d) {
        d.Method("A", &Relay::A);
        d.Method("B", &Relay::B);
        d.Method("C", &Relay::C);
    }

private:
    // Writes the entry first and acts second, so the log shows a call ahead of whatever it sets
    // off. Relay x running A in frame 4 gives "xA@4".
    void Ran(const std::string& name) {
        log->push_back(id + name + "@" + std::to_string(Time::frameCount()));
        if (auto it = then.find(name); it != then.end()) it->second(*this);
    }
};

struct ScheduleCase {
    const char* name;
    std::function<void(Relay& x, Relay& y)> setup;  // scheduled at frame 1
    std::vector<std::string> expected;
};

// Frames are worked out from frame 1, at 1/60 s. A delay of 0.05 is three frames and lands on
// frame 4. A delay of 0.02 is due at about 0.037, after frame 2 at 0.033, so it lands on frame 3.
const ScheduleCase kScheduleCases[] = {
    {"dueTogetherTheyRunEarliestFirstThenAsAsked",
     [](Relay& x, Relay& y) {
         x.Invoke("A", 0.05f);
         y.Invoke("B", 0.05f);
         x.Invoke("C", 0.02f);
         y.Invoke("A", 0.05f);
     },
     {"xC@3", "xA@4", "yB@4", "yA@4"}},
    {"aCallAddedDuringTheRunWaitsForTheNextFrame",
     [](Relay& x, Relay& y) {
         x.Invoke("A", 0.05f);
         y.Invoke("B", 0.05f);
         x.then["A"] = [](Relay& r) {
             // Neither call may join the run in progress. C asks for a negative delay yet is
             // expected after B, so it counts as zero and the order of asking decides.
             r.Invoke("B", 0.f);
             r.Invoke("C", -1.f);
         };
     },
     {"xA@4", "yB@4", "xB@5", "xC@5"}},
    {"aCallCancelledByAnEarlierOneOfItsFrameDoesNotRun",
     [](Relay& x, Relay& y) {
         x.Invoke("A", 0.05f);
         y.Invoke("B", 0.05f);
         y.Invoke("C", 0.05f);
         // B is already due in this same frame when it is cancelled, so each call has to be
         // checked again just before it runs.
         x.then["A"] = [&y](Relay&) { y.CancelInvoke("B"); };
     },
     {"xA@4", "yC@4"}},
    {"aRepeatingCallThatCancelsItselfStops",
     [](Relay& x, Relay&) {
         // Each repeat is due 0.05 after the last due time, not after the frame that ran it. Due
         // times of about 0.017, 0.067 and 0.117 give frames 2, 4 and 7. Counting from frame 2
         // itself would give 5 instead of 4.
         x.InvokeRepeating("A", 0.f, 0.05f);
         // The counter lives in the stored closure and keeps its value from one call to the next.
         x.then["A"] = [n = 0](Relay& r) mutable {
             if (++n == 3) r.CancelInvoke("A");
         };
     },
     {"xA@2", "xA@4", "xA@7"}},
    {"aTargetDestroyedByAnEarlierCallIsSkipped",
     [](Relay& x, Relay& y) {
         x.Invoke("A", 0.05f);
         y.Invoke("B", 0.05f);
         x.Invoke("C", 0.1f);
         // y's B is due in this frame but its target is gone by then. x's own later call must
         // still arrive.
         x.then["A"] = [&y](Relay&) { Object::DestroyImmediate(&y); };
     },
     {"xA@4", "xC@7"}},
    {"manyCallsAddedDuringTheRunLeaveTheRestOfItsFrame",
     [](Relay& x, Relay& y) {
         x.Invoke("A", 0.05f);
         y.Invoke("B", 0.05f);
         x.Invoke("C", 0.05f);
         x.then["A"] = [](Relay& r) {
             // With a 10 second delay none of these comes due in the half second that is run, so
             // they put pressure on the list without reaching the log.
             for (int i = 0; i < 200; ++i) r.Invoke("B", 10.f);  // the list grows and moves
         };
     },
     {"xA@4", "yB@4", "xC@4"}},
};

class InvokeSchedule : public EngineFixture, public testing::WithParamInterface<ScheduleCase> {};

TEST_P(InvokeSchedule, runsEachCallAtTheFrameAndInTheOrderDue) {
    std::vector<std::string> log;
    // The log and id are filled in after AddComponent, which is early enough because nothing has
    // been scheduled yet.
    const auto make = [&log](const char* id) {
        Relay* r = GameObject::Create(id)->AddComponent<Relay>();
        r->log = &log;
        r->id = id;
        return r;
    };
    Relay* x = make("x");
    Relay* y = make("y");
    Step();
    GetParam().setup(*x, *y);
    // Half a second, well past the last expected call at frame 7, so a call that should have
    // stopped would show up.
    Step(30);
    EXPECT_EQ(log, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, InvokeSchedule, testing::ValuesIn(kScheduleCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
