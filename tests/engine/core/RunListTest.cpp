#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "support/EngineFixture.h"

// The frame loop remembers which behaviours of each callback list can run and walks only
// those while nothing changes. Whatever it remembers, each pass must call, in list order,
// exactly the behaviours that are started, enabled and on an active object when their turn
// comes. An umpire checks that at every call: the one called can run, and everything it
// passed over since the last call cannot; a last behaviour of the list checks the tail.

namespace {

enum Pass { kUpdate, kLate, kPasses };

struct Actor;

struct Umpire {
    std::vector<Ref<Actor>> actors;  // creation order, which is list order
    int last[kPasses] = {-1, -1};
    int calls[kPasses] = {0, 0};
    std::vector<std::string> faults;

    static bool CanRun(const Ref<Actor>& a);
    void PassedOver(Pass p, int from, int to) {
        for (int i = from; i < to; ++i) {
            if (CanRun(actors[static_cast<std::size_t>(i)])) {
                faults.push_back("pass " + std::to_string(p) + " skipped actor " + std::to_string(i));
            }
        }
    }
    void Called(Pass p, int index) {
        if (!CanRun(actors[static_cast<std::size_t>(index)])) faults.push_back("called actor " + std::to_string(index));
        if (index <= last[p]) faults.push_back("out of order " + std::to_string(index));
        PassedOver(p, last[p] + 1, index);
        last[p] = index;
        ++calls[p];
    }
    void Close(Pass p) {
        PassedOver(p, last[p] + 1, static_cast<int>(actors.size()));
        last[p] = -1;
    }
};

struct Actor : Behaviour {
    Umpire* umpire = nullptr;
    int index = 0;
    // Run inside this actor's own Update or LateUpdate: a change made in the middle of a pass.
    std::function<void(Actor&)> onUpdate, onLate;
    void Update() override {
        umpire->Called(kUpdate, index);
        if (auto f = std::exchange(onUpdate, nullptr)) f(*this);
    }
    void LateUpdate() override {
        umpire->Called(kLate, index);
        if (auto f = std::exchange(onLate, nullptr)) f(*this);
    }
};

bool Umpire::CanRun(const Ref<Actor>& a) {
    const Actor* actor = a.get();
    return actor && actor->hasStarted() && actor->isActiveAndEnabled();
}

// Last in both lists: the end of each pass.
struct Closer : Behaviour {
    static constexpr int executionOrder = 1000;
    Umpire* umpire = nullptr;
    void Update() override { umpire->Close(kUpdate); }
    void LateUpdate() override { umpire->Close(kLate); }
};

// Runs neither callback: switching it must leave the lists alone.
struct Bystander : Behaviour {};

struct Cast {
    Umpire* umpire;
    std::vector<Actor*> actors;
    std::vector<GameObject*> holders;  // an object per actor, some under a shared parent
    GameObject* parent;
    Bystander* bystander;
    // Adds an actor (on its own new object) and lists it with the umpire.
    Actor* Add(const std::string& name, GameObject* under = nullptr, bool active = true) {
        GameObject* go = GameObject::Create(name, active);
        if (under) go->transform()->SetParent(under->transform());
        Actor* a = go->AddComponent<Actor>([&](Actor& x) {
            x.umpire = umpire;
            x.index = static_cast<int>(umpire->actors.size());
        });
        umpire->actors.emplace_back(a);
        actors.push_back(a);
        holders.push_back(go);
        return a;
    }
};

struct RunCase {
    const char* name;
    void (*change)(Cast& c);
};

// Actors 0-12; 4-7 sit under `parent`; 2 and 9 start switched off, 10's object inactive.
const RunCase kRunChanges[] = {
    {"nothingChanges", [](Cast&) {}},
    {"oneSwitchedOffBetweenFrames", [](Cast& c) { c.actors[5]->SetEnabled(false); }},
    {"oneSwitchedOnBetweenFrames", [](Cast& c) { c.actors[2]->SetEnabled(true); }},
    {"parentDeactivatedBetweenFrames", [](Cast& c) { c.parent->SetActive(false); }},
    {"inactiveObjectActivatedBetweenFrames", [](Cast& c) { c.holders[10]->SetActive(true); }},
    {"oneDestroyedBetweenFrames", [](Cast& c) { Object::Destroy(c.holders[6]); }},
    {"oneAddedBetweenFrames", [](Cast& c) { c.Add("late comer"); }},
    {"oneAddedOnAnInactiveObject", [](Cast& c) { c.Add("asleep", nullptr, false); }},
    {"bystanderSwitchedEveryWay", [](Cast& c) {
         c.bystander->SetEnabled(false);
         c.bystander->SetEnabled(true);
         c.bystander->gameObject()->SetActive(false);
     }},
    {"aLaterOneSwitchedOffMidPass", [](Cast& c) { c.actors[3]->onUpdate = [&c](Actor&) { c.actors[8]->SetEnabled(false); }; }},
    {"aLaterOneSwitchedOnMidPass", [](Cast& c) { c.actors[1]->onUpdate = [&c](Actor&) { c.actors[9]->SetEnabled(true); }; }},
    {"theNextOneSwitchedOnMidPass", [](Cast& c) { c.actors[1]->onUpdate = [&c](Actor&) { c.actors[2]->SetEnabled(true); }; }},
    {"anEarlierOneSwitchedOnMidPass", [](Cast& c) { c.actors[11]->onUpdate = [&c](Actor&) { c.actors[2]->SetEnabled(true); }; }},
    {"theLastOneSwitchesItselfOff", [](Cast& c) { c.actors[11]->onUpdate = [](Actor& a) { a.SetEnabled(false); }; }},
    {"parentDeactivatedMidPass", [](Cast& c) { c.actors[0]->onUpdate = [&c](Actor&) { c.parent->SetActive(false); }; }},
    {"inactiveObjectActivatedMidPass", [](Cast& c) {
         c.actors[3]->onUpdate = [&c](Actor&) { c.holders[10]->SetActive(true); };
     }},
    {"aLaterOneDestroyedAtOnceMidPass", [](Cast& c) {
         c.actors[1]->onUpdate = [&c](Actor&) { Object::DestroyImmediate(c.holders[7]); };
     }},
    {"oneDestroysItselfMidPass", [](Cast& c) { c.actors[4]->onUpdate = [](Actor& a) { Object::Destroy(a.gameObject()); }; }},
    {"oneAddedMidPass", [](Cast& c) { c.actors[0]->onUpdate = [&c](Actor&) { c.Add("made in update"); }; }},
    {"lateListSwitchedFromUpdate", [](Cast& c) { c.actors[11]->onUpdate = [&c](Actor&) { c.actors[9]->SetEnabled(true); }; }},
    {"lateListSwitchedMidLatePass", [](Cast& c) { c.actors[1]->onLate = [&c](Actor&) { c.actors[8]->SetEnabled(false); }; }},
    {"bystanderSwitchedMidPassThenALaterOne", [](Cast& c) {
         c.actors[1]->onUpdate = [&c](Actor&) {
             c.bystander->SetEnabled(false);
             c.actors[9]->SetEnabled(true);
         };
     }},
};

// Each change is made once from a settled frame (the remembered list in use) and once right
// after an unrelated actor was switched off (the pass walking the whole list).
class RunList : public EngineFixture, public testing::WithParamInterface<std::tuple<RunCase, bool>> {};

TEST_P(RunList, eachPassCallsExactlyTheBehavioursThatCanRunWhenTheirTurnComes) {
    const auto& [row, afterAChange] = GetParam();
    Umpire umpire;
    Cast cast{&umpire, {}, {}, GameObject::Create("parent"), nullptr};
    for (int i = 0; i < 13; ++i) cast.Add("actor " + std::to_string(i), i >= 4 && i < 8 ? cast.parent : nullptr);
    cast.actors[2]->SetEnabled(false);
    cast.actors[9]->SetEnabled(false);
    cast.holders[10]->SetActive(false);
    cast.bystander = GameObject::Create("bystander")->AddComponent<Bystander>();
    GameObject::Create("closer")->AddComponent<Closer>([&](Closer& c) { c.umpire = &umpire; });
    Step(3);  // started, and the lists remembered
    ASSERT_TRUE(umpire.faults.empty()) << umpire.faults.front();

    if (afterAChange) cast.actors[12]->SetEnabled(false);
    row.change(cast);
    const int before = umpire.calls[kUpdate];
    Step(4);
    for (const std::string& f : umpire.faults) ADD_FAILURE() << f;
    EXPECT_GT(umpire.calls[kUpdate], before);
}

INSTANTIATE_TEST_SUITE_P(Table, RunList, testing::Combine(testing::ValuesIn(kRunChanges), testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_afterAChange" : "_settled");
                         });

}  // namespace
