#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/world/CityDistricts.h"
#include "content/world/TailGates.h"
#include "content/world/WorldLayout.h"
#include "content/world/WorldSites.h"
#include "director/AudioManager.h"
#include "director/GameManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "player/PlayerController.h"
#include "support/EngineFixture.h"
#include "vehicles/TailGate.h"

namespace {

constexpr float kStep = 0.02f;

class TailGatesTest : public EngineFixture {
protected:
    TailGate* GateNear(Vector3 p, float within) {
        for (TailGate* g : Object::FindObjectsOfType<TailGate>()) {
            if (Vector3::Distance(g->transform()->position(), p) < within) return g;
        }
        return nullptr;
    }
    // Which of the car park reader's two lamps is lit: "Closed" (red) or "Open" (green).
    std::string LampShowing() {
        std::string lit;
        for (Transform* t : Object::FindObjectsOfType<Transform>()) {
            if (t->gameObject()->name() != "Tail Gate Lamp") continue;
            if (Vector3::Distance(t->position(), TailGates::CarParkGateSpot()) > 6.f) continue;
            for (int i = 0; i < t->childCount(); ++i) {
                if (t->GetChild(i)->gameObject()->activeSelf()) lit += t->GetChild(i)->gameObject()->name();
            }
        }
        return lit;
    }
};

TEST_F(TailGatesTest, theCarParkGateFacesTheStreetAndBeepsWithTheGateBeep) {
    CityDistricts::Build(CityDistricts::District::Centre);
    TailGate* gate = GateNear(TailGates::CarParkGateSpot(), 0.5f);
    ASSERT_NE(gate, nullptr);
    EXPECT_LT(Vector3::Angle(gate->transform()->forward(), Vector3::back), 0.1f);
    ASSERT_NE(gate->opensound, nullptr);
    EXPECT_EQ(gate->opensound->name(), "gate_beep");
    EXPECT_FLOAT_EQ(gate->d, TailGates::kReach);
}

TEST_F(TailGatesTest, theBaseGateStandsAcrossTheRoadFacingTheBridgeWithAReaderEachWay) {
    WorldSites::MilitaryIsland();
    using namespace WorldLayout;
    const Vector3 spot{kBaseGateX, 0.f, kMilitaryBasePoint.z + kBaseHalf + 1.5f};
    int facingOut = 0, facingIn = 0;
    for (TailGate* g : Object::FindObjectsOfType<TailGate>()) {
        const Vector3 p = g->transform()->position();
        if (Vector3(p.x - spot.x, 0.f, p.z - spot.z).magnitude() > 1.f) continue;
        ASSERT_NE(g->opensound, nullptr);
        EXPECT_FLOAT_EQ(g->d, TailGates::kRoadReach);
        if (Vector3::Angle(g->transform()->forward(), Vector3::forward) < 0.1f) ++facingOut;
        if (Vector3::Angle(g->transform()->forward(), Vector3::back) < 0.1f) ++facingIn;
    }
    EXPECT_EQ(facingOut, 1);
    EXPECT_EQ(facingIn, 1);
}

// Someone driving rides along with the car (the director keeps the hidden body on it), so
// the base gate reads the car where its driver sits: stopped with the nose at the board, in
// either lane, coming in from the bridge or going out, it opens within three checks.
struct BaseGateCase {
    const char* name;
    Vector3 offset;  // the car's centre from the gate's middle; +z is the bridge side
};

const BaseGateCase kBaseGate[] = {
    {"inFromTheBridgeInTheRightLane", {-3.f, 0.f, 2.4f}},
    {"inFromTheBridgeInTheLeftLane", {3.f, 0.f, 2.4f}},
    {"inFromTheBridgeWaitingACarLengthBack", {-3.f, 0.f, 4.f}},
    {"outOfTheBaseInTheRightLane", {3.f, 0.f, -2.4f}},
    {"outOfTheBaseInTheLeftLane", {-3.f, 0.f, -2.4f}},
};

class BaseGateByCar : public TailGatesTest, public testing::WithParamInterface<BaseGateCase> {};

TEST_P(BaseGateByCar, opensForACarAtTheBoardAndLetsItThrough) {
    Time::SetFixedDeltaTime(kStep);
    AudioSystem::Get().UseSilent();
    WorldSites::MilitaryIsland();
    GameManager* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    gm->SetEnabled(false);
    GameObject* body = GameObject::Create("Player");
    gm->player = body->AddComponent<PlayerController>();
    using namespace WorldLayout;
    const Vector3 spot{kBaseGateX, 0.14f, kMilitaryBasePoint.z + kBaseHalf + 1.5f};  // on the paving
    body->transform()->SetPosition(spot + GetParam().offset + Vector3(0.f, 0.6f, 0.f));
    // A bonnet-high ray through the gap in the car's lane.
    const Vector3 lane{spot.x + GetParam().offset.x, spot.y + 0.5f, spot.z};
    const Vector3 from = lane + Vector3(0.f, 0.f, 2.f), to = lane - Vector3(0.f, 0.f, 2.f);
    Step(5, kStep);
    ASSERT_TRUE(Physics::Linecast(from, to).has_value());
    Step(50 * 3, kStep);  // three checks
    Step(100, kStep);     // folded
    EXPECT_FALSE(Physics::Linecast(from, to).has_value());
    // Driven away from the gate it shuts behind the car.
    body->transform()->SetPosition(spot + Vector3(0.f, 0.6f, GetParam().offset.z > 0 ? -40.f : 40.f));
    Step(50 * 3, kStep);
    Step(100, kStep);
    EXPECT_TRUE(Physics::Linecast(from, to).has_value());
}

INSTANTIATE_TEST_SUITE_P(Table, BaseGateByCar, testing::ValuesIn(kBaseGate),
                         [](const auto& info) { return std::string(info.param.name); });

// A walk up to the car park's gate from the street: it shuts the way while closed, opens
// after three beeps and lets a body through once folded, and closes behind the player.
TEST_F(TailGatesTest, walkingUpToTheCarParkGateOpensItAndLeavingClosesIt) {
    Time::SetFixedDeltaTime(kStep);
    AudioSystem::Get().UseSilent();
    CityDistricts::Build(CityDistricts::District::Centre);
    GameManager* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    gm->SetEnabled(false);
    GameObject* bankObj = GameObject::Create("AudioManager");
    AudioSource* source = bankObj->AddComponent<AudioSource>([](AudioSource& s) { s.playOnAwake = false; });
    bankObj->AddComponent<AudioManager>();
    GameObject* body = GameObject::Create("Player");
    gm->player = body->AddComponent<PlayerController>();
    const Vector3 spot = TailGates::CarParkGateSpot();
    TailGate* gate = GateNear(spot, 0.5f);
    ASSERT_NE(gate, nullptr);

    // A ray across the gate's opening at knee height meets the board while it is shut.
    const Vector3 from = spot + Vector3(0.f, 0.5f, -2.f), to = spot + Vector3(0.f, 0.5f, 2.f);
    Step(5, kStep);
    EXPECT_TRUE(Physics::Linecast(from, to).has_value());

    body->transform()->SetPosition(spot + Vector3(0.f, 0.f, -2.f));  // on the street side
    int beeps = 0;
    for (int s = 0; s < 50 * 4; ++s) {
        const size_t before = source->voices().oneShots.size();
        Step(1, kStep);
        if (source->voices().oneShots.size() > before) ++beeps;
    }
    EXPECT_EQ(beeps, 3);
    EXPECT_TRUE(gate->tailGateOpen);
    EXPECT_EQ(LampShowing(), "Open");
    Step(100, kStep);  // folded
    EXPECT_FALSE(Physics::Linecast(from, to).has_value());

    body->transform()->SetPosition(spot + Vector3(0.f, 0.f, 30.f));  // far inside the car park
    Step(50 * 3, kStep);
    EXPECT_FALSE(gate->tailGateOpen);
    EXPECT_EQ(LampShowing(), "Closed");
}

}  // namespace
