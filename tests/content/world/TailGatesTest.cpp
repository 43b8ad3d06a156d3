#include <gtest/gtest.h>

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

TEST_F(TailGatesTest, theBaseGateStandsAcrossTheRoadFacingTheBridge) {
    WorldSites::MilitaryIsland();
    using namespace WorldLayout;
    TailGate* gate = GateNear({kBaseGateX, 0.f, kMilitaryBasePoint.z + kBaseHalf + 1.5f}, 1.f);
    ASSERT_NE(gate, nullptr);
    EXPECT_LT(Vector3::Angle(gate->transform()->forward(), Vector3::forward), 0.1f);
    ASSERT_NE(gate->opensound, nullptr);
}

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
    Step(100, kStep);  // folded
    EXPECT_FALSE(Physics::Linecast(from, to).has_value());

    body->transform()->SetPosition(spot + Vector3(0.f, 0.f, 30.f));  // far inside the car park
    Step(50 * 3, kStep);
    EXPECT_FALSE(gate->tailGateOpen);
}

}  // namespace
