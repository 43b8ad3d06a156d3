/*
 * Checks that a method listed once in a component's Declare can be scheduled, cancelled, queried
 * and started either by member pointer or by name, with the same effect. Medic fills a table of
 * its own, Surgeon adds to the table it inherits, and Nurse only inherits. Each row of the interop
 * table gets a new Medic, while the single tests cover delays, destruction, lookup, arguments,
 * sequences and inheritance. A default Step is a frame of one sixtieth of a second, which is how
 * delays turn into frame counts, and the engine's logged errors collect in errors.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentTraits.h"
#include "engine/core/Declarations.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

namespace {

// A medic with one of each kind of declared call, and one method it never declared.
class Medic : public Behaviour {
public:
    int heals = 0;
    int zaps = 0;
    int lastDose = 0;
    int sequenceSteps = 0;

    int* tally = nullptr;  // outlives the component

    void Heal() {
        ++heals;
        // Counting outside the object lets a test go on reading the number after the component has
        // been freed.
        if (tally) ++*tally;
    }
    void Zap() { ++zaps; }
    void Dose(int amount) { lastDose = amount; }
    // Raises the same counter as Heal, so a heals of 0 shows that neither of them ran.
    void Undeclared() { ++heals; }
    // The first step is counted as soon as the sequence starts, before any wait. With steps = 3
    // the counts fall at about 0, 0.5 and 1.0 seconds.
    Sequence Treat(int steps) {
        for (int i = 0; i < steps; ++i) {
            ++sequenceSteps;
            co_await WaitForSeconds(0.5f);
        }
    }
    // Counts only after its wait, so a Pause stopped within its first second leaves sequenceSteps
    // as it was.
    Sequence Pause() {
        co_await WaitForSeconds(1);
        ++sequenceSteps;
    }

    // Treat and Undeclared are left out, and the tests depend on that: both can still be named by
    // pointer, but the table has no name for them.
    static void Declare(Declarations<Medic>& d) {
        d.Method("Heal", &Medic::Heal);
        d.Method("Zap", &Medic::Zap);
        d.Method("Dose", &Medic::Dose);
        d.Method("Pause", &Medic::Pause);
    }
};

// Adds a call of its own and keeps the medic's.
class Surgeon final : public Medic {
public:
    int cuts = 0;
    void Cut() { ++cuts; }
    static void Declare(Declarations<Surgeon>& d) {
        // Surgeon::Declare hides Medic::Declare, so the base's entries have to be asked for here.
        // Nurse has no Declare, so looking the name up in it finds Medic's.
        d.Inherit<Medic>();
        d.Method("Cut", &Surgeon::Cut);
    }
};

// Declares nothing itself: the medic's declarations are its own.
class Nurse final : public Medic {};

// ---- typed and by-name forms are one mechanism -----------------------------------------------

struct InteropCase {
    const char* name;
    std::function<void(Medic&)> schedule;  // at time 0
    std::function<void(Medic&)> then;      // at once after scheduling
    bool invokingAfter;                    // IsInvoking, both forms, after `then`
    // A range, because a call due right on the last frame may land on either side of it. Equal
    // bounds mean an exact count.
    int minHeals, maxHeals;                // after one second
};

// Each row mixes the two forms: what one schedules the other must see, cancel or leave alone.
const InteropCase kInterop[] = {
    {"typedInvokeRunsAfterItsDelay", [](Medic& m) { m.Invoke(&Medic::Heal, 0.5f); }, [](Medic&) {}, true, 1, 1},
    {"nameCancelsTypedInvoke", [](Medic& m) { m.Invoke(&Medic::Heal, 0.5f); },
     [](Medic& m) { m.CancelInvoke("Heal"); }, false, 0, 0},
    {"typedCancelsNamedInvoke", [](Medic& m) { m.Invoke("Heal", 0.5f); },
     [](Medic& m) { m.CancelInvoke(&Medic::Heal); }, false, 0, 0},
    {"typedCancelStopsEveryPendingOfTheName",
     [](Medic& m) {
         // Three entries under one name, made by pointer, by name and as a repeat. One cancel has
         // to remove them all, or heals would rise above 0.
         m.Invoke(&Medic::Heal, 0.2f);
         m.Invoke("Heal", 0.4f);
         m.InvokeRepeating(&Medic::Heal, 0.1f, 0.1f);
     },
     [](Medic& m) { m.CancelInvoke(&Medic::Heal); }, false, 0, 0},
    {"cancellingAnotherMethodKeepsThisOne", [](Medic& m) { m.Invoke(&Medic::Heal, 0.5f); },
     [](Medic& m) { m.CancelInvoke(&Medic::Zap); }, true, 1, 1},
    {"typedAndNamedPendingBothRun",
     [](Medic& m) {
         // The second call neither replaces the first nor merges with it, so two heals are
         // expected.
         m.Invoke(&Medic::Heal, 0.1f);
         m.Invoke("Heal", 0.2f);
     },
     [](Medic&) {}, true, 2, 2},
    // At 0, .25, .5, .75; the one at 1.0 may fall either side of the last frame.
    {"typedRepeatingKeepsItsRhythm", [](Medic& m) { m.InvokeRepeating(&Medic::Heal, 0.f, 0.25f); },
     [](Medic&) {}, true, 4, 5},
    {"typedRepeatingRunsWhileDisabledAndInactive",
     [](Medic& m) { m.InvokeRepeating(&Medic::Heal, 0.3f, 0.3f); },
     [](Medic& m) {
         // Pending calls depend neither on the enabled flag nor on the object's activity. The
         // calls due at 0.3, 0.6 and 0.9 seconds all fall inside the second that is run.
         m.SetEnabled(false);
         m.gameObject()->SetActive(false);
     },
     true, 3, 3},
    {"cancelAllStopsTypedCalls", [](Medic& m) { m.InvokeRepeating(&Medic::Heal, 0.1f, 0.1f); },
     [](Medic& m) { m.CancelInvoke(); }, false, 0, 0},
};

class DeclarationsInterop : public EngineFixture, public testing::WithParamInterface<InteropCase> {};

// Asks both forms of IsInvoking straight after the row's two actions, then lets one second pass
// and counts the heals.
TEST_P(DeclarationsInterop, typedAndNamedCallsAreTheSameEntries) {
    auto* m = GameObject::Create("medic")->AddComponent<Medic>();
    Step();
    GetParam().schedule(*m);
    GetParam().then(*m);
    EXPECT_EQ(m->IsInvoking(&Medic::Heal), GetParam().invokingAfter);
    EXPECT_EQ(m->IsInvoking("Heal"), GetParam().invokingAfter);
    // No row schedules Zap, so a pointer query has to tell methods apart and not just report that
    // something is pending.
    EXPECT_FALSE(m->IsInvoking(&Medic::Zap));
    Step(60);
    EXPECT_GE(m->heals, GetParam().minHeals);
    EXPECT_LE(m->heals, GetParam().maxHeals);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Row names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, DeclarationsInterop, testing::ValuesIn(kInterop),
                         [](const auto& info) { return std::string(info.param.name); });

// Gives each test a Medic that has already lived through one frame.
class Declared : public EngineFixture {
protected:
    Medic* m = nullptr;
    void SetUp() override {
        m = GameObject::Create("medic")->AddComponent<Medic>();
        Step();
    }
};

TEST_F(Declared, typedDelaysCountScaledTimeAndANegativeOneRunsNextFrame) {
    m->Invoke(&Medic::Heal, 0.1f);
    Time::SetTimeScale(0);
    // Sixty frames at scale 0 add no scaled time, so the 0.1 second delay has not moved. The ten
    // frames that follow add about 0.17 seconds and release the call.
    Step(60);
    EXPECT_EQ(m->heals, 0);
    Time::SetTimeScale(1);
    Step(10);
    EXPECT_EQ(m->heals, 1);

    m->Invoke(&Medic::Zap, -3.f);
    EXPECT_EQ(m->zaps, 0) << "never in the frame that asked";
    Step();
    EXPECT_EQ(m->zaps, 1);
}

TEST_F(Declared, typedCallsStopWhenTheComponentIsDestroyed) {
    int tally = 0;
    m->tally = &tally;
    m->InvokeRepeating(&Medic::Heal, 0.f, 0.05f);
    Step(4);
    const int before = tally;
    EXPECT_GE(before, 1);
    // The component is still alive when the next frame begins, so one more call may run in it.
    // That is why the bound below is before + 1. After that frame only the outside tally may be
    // read, not m.
    Object::Destroy(m);  // at the end of this frame
    Step();
    EXPECT_LE(tally, before + 1);
    const int after = tally;
    Step(30);
    EXPECT_EQ(tally, after);
}

TEST_F(Declared, aDeclarationGivesItsByNameEntries) {
    const DeclarationTable* table = ComponentTraits<Medic>::Table();
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->Find("Heal"), nullptr);
    EXPECT_TRUE(table->Find("Heal")->call);
    // An entry holds either a plain call or a sequence starter, and the empty one tests as false.
    EXPECT_FALSE(table->Find("Heal")->sequence);
    ASSERT_NE(table->Find("Pause"), nullptr);
    EXPECT_TRUE(table->Find("Pause")->sequence) << "a Sequence method is started, not called";
    EXPECT_EQ(table->Find("Undeclared"), nullptr);
    EXPECT_EQ(table->NameOf(MemberKey::Of(&Medic::Dose)), "Dose");
    // A pointer with no entry gives an empty name rather than an error.
    EXPECT_EQ(table->NameOf(MemberKey::Of(&Medic::Undeclared)), "");
    // The instance hands out the very table its type owns, not a copy.
    EXPECT_EQ(m->methods(), table);

    EXPECT_TRUE(m->CallMethod("Dose", 7));
    EXPECT_EQ(m->lastDose, 7);
    m->gameObject()->SendMessage("Heal");
    EXPECT_EQ(m->heals, 1);
}

TEST_F(Declared, aWrongArgumentByNameIsRefusedWithOneLogLine) {
    m->CallMethod("Dose", 4);
    m->CallMethod("Dose", std::string("plenty"));
    EXPECT_EQ(m->lastDose, 4) << "the method did not run";
    // Stops the test here if nothing was logged, since the next line indexes the first entry.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"Dose\""), std::string::npos) << errors[0];

    m->CallMethod("Dose", 2.9f);  // arithmetic kinds convert
    EXPECT_EQ(m->lastDose, 2);
    m->CallMethod("Dose");  // no argument: the parameter's default
    EXPECT_EQ(m->lastDose, 0);
    // Still the one line from the string argument: neither the float nor the missing argument
    // counts as an error.
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(Declared, anUndeclaredMethodByPointerIsLoggedAndNotRun) {
    m->Invoke(&Medic::Undeclared, 0.f);
    m->InvokeRepeating(&Medic::Undeclared, 0.f, 0.1f);
    EXPECT_FALSE(m->IsInvoking(&Medic::Undeclared));
    EXPECT_FALSE(m->IsInvoking());
    Step(10);
    EXPECT_EQ(m->heals, 0);
    // One line for each of the three calls above that passed the undeclared pointer, the query
    // included.
    EXPECT_EQ(errors.size(), 3u);
}

TEST_F(Declared, typedSequencesTakeArgumentsAndRunUnderTheirDeclaredName) {
    m->StartCoroutine(&Medic::Treat, 3);  // not declared: runs, without a name
    EXPECT_EQ(m->sequenceSteps, 1);
    // 31 frames are about 0.52 seconds, just past Treat's first wait and short of its second.
    Step(31);
    EXPECT_EQ(m->sequenceSteps, 2);

    m->StartCoroutine(&Medic::Pause);
    m->StopCoroutine("Pause");  // stops the typed start like a start by name
    // 90 frames are 1.5 seconds. Treat takes its third and last step in that time, and a Pause
    // still running would have made the count 4.
    Step(90);
    EXPECT_EQ(m->sequenceSteps, 3) << "Treat ran on; Pause never finished";

    m->StartCoroutine("Pause");
    // 70 frames are about 1.17 seconds, enough for the one second wait in Pause.
    Step(70);
    EXPECT_EQ(m->sequenceSteps, 4);
    EXPECT_TRUE(errors.empty());
}

// ---- inheritance -----------------------------------------------------------------------------

TEST_F(Declared, aDerivedClassKeepsItsBasesCallsBesideItsOwn) {
    auto* s = GameObject::Create("surgeon")->AddComponent<Surgeon>();
    auto* n = GameObject::Create("nurse")->AddComponent<Nurse>();
    Step();
    ASSERT_NE(s->methods(), nullptr);
    for (const char* name : {"Heal", "Zap", "Dose", "Pause", "Cut"}) {
        EXPECT_NE(s->methods()->Find(name), nullptr) << name;
    }
    ASSERT_NE(n->methods(), nullptr) << "nothing of its own: the base's";
    EXPECT_NE(n->methods()->Find("Dose"), nullptr);
    EXPECT_EQ(n->methods()->Find("Cut"), nullptr);

    s->Invoke(&Medic::Heal, 0.1f);  // a base method by pointer
    s->Invoke(&Surgeon::Cut, 0.1f);
    n->Invoke(&Medic::Heal, 0.1f);
    // The pointer was to a member of Medic, yet the surgeon's own table has to turn it into the
    // name Heal.
    EXPECT_TRUE(s->IsInvoking("Heal"));
    EXPECT_TRUE(s->IsInvoking("Cut"));
    Step(10);
    EXPECT_EQ(s->heals, 1);
    EXPECT_EQ(s->cuts, 1);
    EXPECT_EQ(n->heals, 1);

    // The medic's own table never gained the surgeon's call.
    EXPECT_EQ(ComponentTraits<Medic>::Table()->Find("Cut"), nullptr);
    EXPECT_TRUE(errors.empty());
}

}  // namespace
