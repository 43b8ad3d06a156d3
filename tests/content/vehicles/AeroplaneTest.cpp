/*
 * Checks the aeroplane as the game sets it up: the parts on its body, its garage entry and the
 * order that drops one, its control panel and its camera rig. The fixture builds the shared
 * vehicle objects first, then the director, then the HUD, and keeps the manager and the UI for the
 * tests. The first test builds a plane directly and follows the references from its flight
 * controls to sounds, effects and moving parts. The second goes through the manager's order
 * instead, and is the only one that steps the engine. The last two build no plane and read what
 * the setup left behind.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/director/WorldDirector.h"
#include "content/hud/Hud.h"
#include "content/vehicles/Aeroplane.h"
#include "content/vehicles/Fleet.h"
#include "content/vehicles/VehicleGlobals.h"
#include "director/GameManager.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Slider.h"
#include "interface/UIManager.h"
#include "platform/joystick/OnScreenStick.h"
#include "player/PlayerController.h"
#include "support/EngineFixture.h"
#include "vehicles/CameraControllerPlanes.h"
#include "vehicles/EasyAirplaneControls.h"
#include "vehicles/PlaneEffects.h"
#include "vehicles/PlaneFlaps.h"
#include "vehicles/PlanePropeller.h"
#include "vehicles/PlaneSounds.h"
#include "vehicles/PlaneTrails.h"
#include "vehicles/PropellerAnimation.h"

namespace {

class AeroplaneContent : public EngineFixture {
protected:
    void SetUp() override {
        Application::SetPersistentDataPath(TempPath("korvath-aeroplane"));
        Time::SetFixedDeltaTime(0.02f);
        VehicleGlobals::Build(false);
        WorldDirector::Setup setup;
        // The order test measures from the body's actual position, so it does not depend on which
        // of these points the body starts at.
        setup.heroPoints[0] = {40.f, 1.f, 40.f};
        setup.heroPoints[1] = {-200.f, 1.f, -300.f};
        gm = WorldDirector::Build(setup);
        ui = Hud::Build();
    }
    // Both are filled in by SetUp and only borrowed: the fixture never deletes them.
    GameManager* gm = nullptr;
    UIManager* ui = nullptr;
};

TEST_F(AeroplaneContent, thePlaneCarriesEveryPartTheFlightModelAndItsPartsUse) {
    GameObject* root = Aeroplane::Build({0.f, 0.f, 0.f}, 90.f);
    const EasyAirplaneControls* p = root->GetComponent<EasyAirplaneControls>();
    ASSERT_NE(p, nullptr);
    // Nose east: the body flies along its -forward.
    EXPECT_LT(Vector3::Distance(-root->transform()->forward(), Vector3::right), 1e-4f);
    // The flight model's own figure has to agree with the builder's constant, so changing one
    // without the other fails here.
    EXPECT_NEAR(p->GroundClearance(), Aeroplane::kClearance, 1e-4f);
    ASSERT_NE(p->doorTrigger.get(), nullptr);
    EXPECT_EQ(p->doorTrigger->name(), "PDoor");
    EXPECT_TRUE(p->doorTrigger->CompareTag("CDoor"));
    EXPECT_EQ(p->doorTrigger->transform()->parent(), root->transform());
    EXPECT_TRUE(p->doorTrigger->GetComponent<BoxCollider>()->isTrigger());
    EXPECT_NE(p->pilot.get(), nullptr);
    EXPECT_NE(p->lockedCameraPosition.get(), nullptr);
    EXPECT_GT(p->lockedCameraPosition->localPosition().z, 5.f);  // behind the tail
    // Asserted, because the loop would pass on an empty list and index 0 is read after it.
    ASSERT_EQ(p->missilePos.size(), 2u);
    for (const Ref<Transform>& m : p->missilePos) {
        // A dot product above 0.99 leaves a pylon about 8 degrees of play off the line of flight.
        EXPECT_GT(Vector3::Dot(m->forward(), -root->transform()->forward()), 0.99f);  // aimed along the flight
        EXPECT_GT(m->childCount(), 0);  // a rocket on the pylon
    }
    // The nose lies along local -z, so sides are mirrored: the plane's right is negative x, and
    // positive z is towards the tail.
    EXPECT_LT(p->missilePos[0]->localPosition().x, 0.f);  // [0] under the right wing
    // Only the order of the speeds is pinned, not their values, so they can be tuned freely.
    EXPECT_GT(p->takeOffSpeed, p->stallingSpeed);
    EXPECT_GT(p->maxSpeed, p->topSpeed);
    // Every collider on the plane's own layer, which the ground ray leaves out.
    for (const Collider* c : root->GetComponentsInChildren<Collider>(true)) {
        // The search passes true, so colliders on parts that start switched off are held to the
        // rule as well.
        EXPECT_EQ(c->gameObject()->layer(), Aeroplane::kLayer) << c->gameObject()->name();
    }
    EXPECT_FALSE(CameraControllerPlanes::instance()->planeGroundMask.Contains(Aeroplane::kLayer));

    const PlaneSounds* s = p->planeSounds.get();
    ASSERT_NE(s, nullptr);
    for (const AudioSource* a : {s->idle.get(), s->mid.get(), s->high.get(), s->far.get(), s->planeRoll.get(), s->land.get()}) {
        ASSERT_NE(a, nullptr);
        EXPECT_NE(a->clip, nullptr) << a->gameObject()->name();
    }
    EXPECT_FALSE(s->land->loop);
    // Each volume curve is compared at two points only: idle fades from 0 to 1, the wheels' roll
    // grows from 0 to 20. The shape in between is left open.
    EXPECT_GT(s->idle_volume.Evaluate(0.f), s->idle_volume.Evaluate(1.f));
    EXPECT_GT(s->planeRoll_Volume.Evaluate(20.f), s->planeRoll_Volume.Evaluate(0.f));

    const PlaneEffects* e = p->planeEffects.get();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->tyreSkid.size(), 2u);
    EXPECT_EQ(e->engineSmoke.size(), 1u);
    EXPECT_NE(e->engineExhaustPs.get(), nullptr);

    const PlaneFlaps* f = root->GetComponentInChildren<PlaneFlaps>(true);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->elevator && f->rudder && f->aileronL && f->aileronR);
    const PlanePropeller* prop = root->GetComponentInChildren<PlanePropeller>(true);
    ASSERT_NE(prop, nullptr);
    EXPECT_TRUE(prop->low && prop->high);
    const PropellerAnimation* blur = prop->high->GetComponent<PropellerAnimation>();
    ASSERT_NE(blur, nullptr);
    EXPECT_EQ(blur->mats.size(), 2u);
    const PlaneTrails* trails = root->GetComponentInChildren<PlaneTrails>(true);
    ASSERT_NE(trails, nullptr);
    EXPECT_EQ(trails->planeMovement.get(), p);
    EXPECT_TRUE(trails->trail1 && trails->trail2);
}

TEST_F(AeroplaneContent, garageEntry64IsThePlaneAndTheOrderDropsOne) {
    // Strictly greater, since the next line uses kAeroplane as an index.
    ASSERT_GT(gm->garageCars.size(), static_cast<std::size_t>(Fleet::kAeroplane));
    EXPECT_EQ(gm->garageCars[Fleet::kAeroplane], Aeroplane::Template());
    gm->OrderPlane();
    EXPECT_EQ(gm->CarToSpawn, Aeroplane::Template());
    Step(2, 0.02f);
    gm->SpawnOrderedCar();
    const auto planes = Object::FindObjectsOfType<EasyAirplaneControls>();
    // Exactly one: a second drop, or the garage template turning up in the search, would make it
    // two.
    ASSERT_EQ(planes.size(), 1u);
    const Vector3 body = gm->player->transform()->position();
    // No step runs between the spawn and this check, so the plane has not begun to fall. With the
    // body at y 1, anything from 8.5 to 9.5 passes.
    EXPECT_NEAR(planes[0]->transform()->position().y, body.y + 8.f, 0.5f);
}

TEST_F(AeroplaneContent, thePlanePanelHasItsWidgetsWithTheFireButtonFirst) {
    GameObject* panel = ui->planeControls.get();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeSelf());
    // The fire button is checked by its child index, so a widget added to the panel must not go in
    // front of it.
    EXPECT_EQ(panel->transform()->GetChild(0)->name(), "Plane Fire");
    EXPECT_NE(panel->transform()->GetChild(0)->gameObject()->GetComponent<EventTrigger>(), nullptr);
    ASSERT_TRUE(ui->planeSpeed && ui->planeTurn && ui->planeHealth);
    EXPECT_EQ(ui->planeSpeed->minValue, 0.f);
    EXPECT_EQ(ui->planeSpeed->maxValue, 1.f);
    EXPECT_EQ(ui->planeTurn->minValue, -1.f);
    EXPECT_EQ(ui->planeTurn->maxValue, 1.f);
    // The middle of the -1 to 1 range, so an untouched slider asks for no turn.
    EXPECT_EQ(ui->planeTurn->value(), 0.f);
    EXPECT_NE(ui->planeTurn->GetComponent<EventTrigger>(), nullptr);
    EXPECT_EQ(ui->planeHealth->maxValue, 100.f);
    // A gauge, not a control: the player must not be able to drag the health.
    EXPECT_FALSE(ui->planeHealth->interactable);
    const OnScreenStick* stick = panel->GetComponentInChildren<OnScreenStick>(true);
    ASSERT_NE(stick, nullptr);
    EXPECT_EQ(stick->horizontalAxisName, "Horizontal");
    EXPECT_EQ(stick->verticalAxisName, "Vertical");
}

TEST_F(AeroplaneContent, thePlaneCameraRigStartsOffWithItsSettings) {
    CameraControllerPlanes* cam = gm->planeCam.get();
    ASSERT_NE(cam, nullptr);
    // The instance has to be reachable even while its rig is switched off.
    EXPECT_EQ(CameraControllerPlanes::instance(), cam);
    EXPECT_EQ(cam->cameraRig.get(), cam->transform()->parent());
    EXPECT_FALSE(cam->cameraRig->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(cam->volume, 0.3f);
    EXPECT_NE(cam->GetComponent<Camera>(), nullptr);
}

}  // namespace
