/*
 * Builds a helicopter over a flat ground box and checks the object tree it comes with, how it
 * rests without input, the camera rig and the table of helipads. SetUp fixes the step at 0.02 s
 * and silences the audio before building, then leaves the helicopter and its controller in fields
 * the tests read. The fitting checks walk down from that object through components and children,
 * asserting pointers and list sizes before going deeper. The helipad test creates no objects, so
 * it runs without the fixture.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/vehicles/Helicopter.h"
#include "content/vehicles/Helipads.h"
#include "content/world/WorldLayout.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "support/EngineFixture.h"
#include "vehicles/CameraSmoothFollow.h"
#include "vehicles/HeliController.h"
#include "vehicles/HeliPropeller.h"
#include "vehicles/HeliSounds.h"
#include "vehicles/HeliWeapons.h"

namespace {

class HelicopterContent : public EngineFixture {
protected:
    void SetUp() override {
        Time::SetFixedDeltaTime(0.02f);
        AudioSystem::Get().UseSilent();
        GameObject* ground = GameObject::Create("Ground");
        // The box is 1 high and centred at -0.5, so its top face lies at y = 0 and a height above
        // ground is simply an object's world y.
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({200, 1, 200}); });
        heli = Helicopter::Build({0, 0, 0}, 30.f);
        controller = heli->GetComponent<HeliController>();
    }
    GameObject* heli = nullptr;
    HeliController* controller = nullptr;
};

TEST_F(HelicopterContent, theHelicopterCarriesEveryFitting) {
    ASSERT_NE(controller, nullptr);
    // One step runs first, so that references filled in while the engine runs are in place when
    // they are read.
    Step(1, 0.02f);
    ASSERT_TRUE(controller->_heliPivot);
    EXPECT_EQ(controller->_heliPivot->parent(), heli->transform());
    ASSERT_TRUE(controller->camTarget);
    EXPECT_EQ(controller->camTarget->parent(), heli->transform()) << "the camera looks at the target's parent";
    for (const Ref<Transform>& m : controller->missilePos) {
        ASSERT_TRUE(m);
        EXPECT_GT(m->childCount(), 0) << "each muzzle shows a rocket";
    }
    EXPECT_GT(controller->missilePos[0]->localPosition().x, 0.f) << "[0] is the right one";

    int doors = 0;
    // Only direct children are visited: a door zone nested deeper would leave the count at 0 and
    // fail the check below.
    for (int i = 0; i < heli->transform()->childCount(); ++i) {
        const GameObject* c = heli->transform()->GetChild(i)->gameObject();
        const BoxCollider* b = c->GetComponent<BoxCollider>();
        if (c->CompareTag("CDoor") && b && b->isTrigger()) ++doors;
    }
    EXPECT_EQ(doors, 1) << "one door zone on a direct child";

    const auto rotors = heli->GetComponentsInChildren<HeliPropeller>();
    ASSERT_EQ(rotors.size(), 2u);
    int mains = 0;
    for (const HeliPropeller* r : rotors) {
        EXPECT_EQ(r->transform()->parent(), heli->transform());
        EXPECT_TRUE(r->GetComponent<BoxCollider>()->isTrigger());
        EXPECT_TRUE(r->GetComponent<Rigidbody>()->isKinematic());
        EXPECT_TRUE(r->HeliBlades);
        EXPECT_TRUE(r->HitParticles && r->HitParticles->GetComponent<ParticleSystem>());
        EXPECT_TRUE(r->BladesBlur);
        // The comparison adds 1 or 0; with two rotors, a sum of 1 means one main rotor and one of
        // another type.
        mains += r->RotorType == HeliPropeller::Type::MainRotor;
    }
    EXPECT_EQ(mains, 1);

    const HeliWeapons* w = heli->GetComponentInChildren<HeliWeapons>();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->WeaponsPivot.size(), 3u);
    for (const Ref<GameObject>& p : w->WeaponsPivot) {
        EXPECT_TRUE(p->GetComponent<AudioSource>() && p->GetComponent<AudioSource>()->clip);
        EXPECT_TRUE(p->GetComponent<ParticleSystem>());
    }
    const HeliSounds* s = heli->GetComponentInChildren<HeliSounds>();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->source);
    EXPECT_TRUE(s->source->loop);
    EXPECT_TRUE(s->source->clip);
}

TEST_F(HelicopterContent, parkedItStandsStillOnItsSkidsWithTheRotorsTouchingNothing) {
    // 150 steps of 0.02 s give it 3 s to settle before height and speed are measured.
    Step(150, 0.02f);
    EXPECT_NEAR(heli->transform()->position().y, Helicopter::kRideHeight, 0.08f);
    EXPECT_LT(heli->GetComponent<Rigidbody>()->velocity().magnitude(), 0.05f);
    EXPECT_FLOAT_EQ(controller->CurEngineForce, 0.f);
    for (const HeliPropeller* r : heli->GetComponentsInChildren<HeliPropeller>()) {
        EXPECT_FLOAT_EQ(r->dmg, 0.f) << r->gameObject()->name();
        EXPECT_FALSE(r->_hit);
    }
}

TEST_F(HelicopterContent, theCameraRigIsBuiltOffWithItsCameraAsFirstChild) {
    CameraSmoothFollow* rig = Helicopter::CameraRig();
    ASSERT_NE(rig, nullptr);
    EXPECT_FALSE(rig->gameObject()->activeSelf());
    ASSERT_GT(rig->transform()->childCount(), 0);
    EXPECT_NE(rig->transform()->GetChild(0)->GetComponent<Camera>(), nullptr);
}

TEST(Helipads, oneInTheCityParkAndOneAtTheBase) {
    const auto& pads = Helipads::All();
    ASSERT_EQ(pads.size(), 2u);
    // Both sides become strings, so the characters are compared and not two addresses. Table order
    // counts too: entry 0 belongs to sub-scene 0, entry 1 to the island.
    EXPECT_EQ(std::string(pads[0].scene), WorldLayout::kSubScenes[0].name);
    EXPECT_EQ(std::string(pads[1].scene), WorldLayout::kSubScenes[WorldLayout::kIsland].name);
    EXPECT_LT(Vector3::Distance(pads[1].at, WorldLayout::kMilitaryBasePoint), WorldLayout::kBaseHalf);
}

}  // namespace
