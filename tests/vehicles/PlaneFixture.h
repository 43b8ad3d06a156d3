/*
 * Builds the world that plane tests share and offers helpers to make, board and run a plane in it.
 * SetUp wires the HUD, ground, camera, effects and rocket prefab into the director's objects and
 * runs one frame; a test then calls MakePlane, usually Fly to board it, and Run to advance frames.
 * Log lines are gathered from the start of SetUp, so a test can check what was reported. A derived
 * fixture with its own SetUp must call this one first.
 */
#pragma once

// A small airfield for the aeroplane's tests: the director's world and HUD with the plane
// panel's widgets (the fire button first), a wide flat ground tagged "Ground", the plane
// camera rig, the effects manager's explosion, a rocket pool and a test plane: a box body on
// the plane layer, its gear 1.2 m down, a "PDoor" zone, two muzzles, six sound sources and
// the particles.

#include <string>
#include <vector>

#include "director/FxManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Slider.h"
#include "interface/HudFixture.h"
#include "vehicles/CameraControllerPlanes.h"
#include "vehicles/EasyAirplaneControls.h"
#include "vehicles/PlaneEffects.h"
#include "vehicles/PlaneSounds.h"

struct PlaneSpec {
    // Puts the gear at y = 1.19 - 1.2 = -0.01, a centimetre into the ground, whose top is at 0.
    Vector3 pos{0.f, 1.2f - 0.01f, 0.f};  // on its wheels
    float yaw = 0.f;
    // When false no muzzles are made and missilePos stays empty.
    bool armed = true;
};

class PlaneFixture : public HudFixture {
protected:
    static constexpr float kStep = 0.02f;
    static constexpr int kPlaneLayer = 9;
    static constexpr float kGear = 1.2f;  // the test plane's ground clearance

    void SetUp() override {
        Debug::messageReceived().Add([this](const std::string& text, LogType) { logs.push_back(text); });
        // Physics steps and the frames of Run have the same length, so one frame of Run advances
        // physics by one step's worth of time.
        Time::SetFixedDeltaTime(kStep);
        AudioSystem::Get().UseSilent();
        BuildHud([this](UIManager& u) {
            panel = Rect("Plane Controls");
            fireButton = Rect("Fire", panel);
            panel->SetActive(false);
            u.planeControls = panel;
            u.FPSControls = Rect("FPS Controls");
            u.ch_dot = Rect("Dot", Rect("Crosshairs"));
            u.planeSpeed = Slider01("Throttle", 0.f, 1.f);
            u.planeTurn = Slider01("Rudder", -1.f, 1.f);
            u.planeHealth = Slider01("Plane Health", 0.f, 100.f);
        });
        GameObject* ground = GameObject::Create("Ground");
        ground->SetTag("Ground");
        // The box is 1 m thick, so its centre at -0.5 puts the top face at y = 0, the level that
        // plane heights are reckoned from.
        ground->transform()->SetPosition({0.f, -0.5f, 0.f});
        ground->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({2000.f, 1.f, 2000.f}); });

        GameObject* rig = GameObject::Create("Plane Camera Rig");
        GameObject* camObj = GameObject::Create("Plane Camera");
        camObj->transform()->SetParent(rig->transform(), false);
        // Planes fly along their -z, so the camera is turned half round to look the same way, and
        // 10 degrees down.
        camObj->transform()->SetLocalEulerAngles({10.f, 180.f, 0.f});
        planeCam = camObj->AddComponent<CameraControllerPlanes>([&](CameraControllerPlanes& c) {
            // Every layer bit except the plane's own, so the plane's colliders do not count as
            // ground for the camera.
            c.planeGroundMask = ~(1 << kPlaneLayer);
            c.cameraRig = rig->transform();
        });
        rig->SetActive(false);
        gm->planeCam = planeCam;

        GameObject* fxObj = GameObject::Create("FxManager");
        explosion = GameObject::Create("Explosion")->AddComponent<ParticleSystem>([](ParticleSystem& p) {
            p.playOnAwake = false;
            p.loop = false;
        });
        fx = fxObj->AddComponent<FxManager>([&](FxManager& f) { f.explosionPs = explosion; });

        // SetUp runs for each test, but a function-local static is initialised once, so the prefab
        // is registered a single time per process. Its builder captures nothing and so cannot hold
        // on to a fixture that is gone.
        static const Prefab* rocket = Prefab::Register("Test Plane Rocket", [] {
            GameObject* r = GameObject::Create("Test Plane Rocket");
            r->AddComponent<Rigidbody>()->SetUseGravity(false);
            r->SetActive(false);
            return r;
        });
        gm->planeRocket = rocket;
        // Bullets and rockets share one prefab here, so a test cannot tell them apart by it.
        gm->planeBullet = rocket;
        Step(1, kStep);
    }

    // The range is lo to hi, not necessarily 0 to 1. The slider starts at 0 when the range reaches
    // below zero, as the rudder's does, and otherwise at its lower end; the value is set without
    // notifying listeners.
    Slider* Slider01(const std::string& name, float lo, float hi) {
        Slider* s = Rect(name, panel)->AddComponent<Slider>();
        s->minValue = lo;
        s->maxValue = hi;
        s->SetValueWithoutNotify(lo < 0.f ? 0.f : lo);
        return s;
    }


    // A plane flying along its -z; its values are the game's small plane's, rounded.
    EasyAirplaneControls* MakePlane(const PlaneSpec& spec = PlaneSpec()) {
        GameObject* root = GameObject::Create("Test Plane");
        root->SetLayer(kPlaneLayer);
        root->transform()->SetPositionAndRotation(spec.pos, Quaternion::Euler(0.f, spec.yaw, 0.f));
        Transform* r = root->transform();
        // Makes a part under the root, on the plane's layer so that the camera's ground mask skips
        // it too, and places it in the plane's local space. It therefore follows the position and
        // yaw of the spec.
        auto child = [&](const char* name, Vector3 at, Vector3 euler = Vector3::zero) {
            GameObject* go = GameObject::Create(name);
            go->SetLayer(kPlaneLayer);
            go->transform()->SetParent(r, false);
            go->transform()->SetLocalPosition(at);
            go->transform()->SetLocalEulerAngles(euler);
            return go;
        };
        Transform* gear = child("Gear", {0.f, -kGear, 0.f})->transform();
        GameObject* door = child("PDoor", {0.f, -0.2f, 0.f});
        // The object is named PDoor, but its tag is CDoor; a lookup by tag must use the latter.
        door->SetTag("CDoor");
        door->AddComponent<BoxCollider>([](BoxCollider& b) {
            // The box reaches 1.7 m below the root, past the 1.2 m gear, so it overlaps the
            // ground; as a trigger it is not pushed out by it.
            b.SetIsTrigger(true);
            b.SetSize({10.f, 3.f, 8.f});
        });
        std::vector<Ref<Transform>> muzzles;
        if (spec.armed) {
            // Turned by 180 degrees so that a muzzle's forward is the plane's -z flight direction.
            // Seen from a pilot facing -z, right is -x, hence the negative offset for the right
            // one.
            muzzles.emplace_back(child("Muzzle R", {-2.f, -0.3f, 0.f}, {0.f, 180.f, 0.f})->transform());
            muzzles.emplace_back(child("Muzzle L", {2.f, -0.3f, 0.f}, {0.f, 180.f, 0.f})->transform());
        }
        GameObject* sounds = child("Sounds", Vector3::zero);
        PlaneSounds* s = sounds->AddComponent<PlaneSounds>();
        auto source = [&](const char* name, bool loop) {
            AudioSource* a = child(name, Vector3::zero)->AddComponent<AudioSource>([&](AudioSource& src) {
                src.loop = loop;
                src.playOnAwake = false;
            });
            // child() hung it under the root; this moves it under Sounds, keeping its zero local
            // position.
            a->transform()->SetParent(sounds->transform(), false);
            return a;
        };
        s->idle = source("Idle", true);
        s->mid = source("Mid", true);
        s->high = source("High", true);
        s->far = source("Far", true);
        s->planeRoll = source("Roll", true);
        s->land = source("Land", false);
        s->idle_volume = AnimationCurve::Linear(0.f, 0.6f, 1.f, 0.2f);
        // Over speed in m/s: at 10 m/s the roll plays at volume 0.4 and pitch 1.0.
        s->planeRoll_Volume = AnimationCurve::Linear(0.f, 0.f, 20.f, 0.8f);
        s->planeRoll_Pitch = AnimationCurve::Linear(0.f, 0.7f, 20.f, 1.3f);
        GameObject* effects = child("Effects", Vector3::zero);
        PlaneEffects* e = effects->AddComponent<PlaneEffects>();
        auto puff = [&](const char* name) {
            return child(name, Vector3::zero)->AddComponent<ParticleSystem>([](ParticleSystem& p) {
                p.playOnAwake = false;
                p.loop = false;
            });
        };
        e->tyreSkid = {Ref<ParticleSystem>(puff("Skid L")), Ref<ParticleSystem>(puff("Skid R"))};
        e->engineSmoke = {Ref<ParticleSystem>(puff("Smoke"))};
        // A plain object, not a particle system: the exhaust is shown and hidden by activating it.
        e->engineExhaustPs = child("Exhaust", Vector3::zero);
        // Each MakePlane overwrites this member, so with several planes it refers to the last
        // one's pilot.
        pilot = child("Pilot", Vector3::zero);
        pilot->SetActive(false);
        // The hull spans 0 to 0.6 m above the root and the gear is a bare transform without a
        // collider, so a plane standing on its wheels does not touch the ground with its box.
        root->AddComponent<BoxCollider>([](BoxCollider& b) {
            // Short, so a steep touchdown does not dig its tail into the ground.
            b.SetCenter({0.f, 0.3f, 0.f});
            b.SetSize({1.6f, 0.6f, 2.f});
        });
        root->AddComponent<Rigidbody>()->SetMass(900.f);
        // Added last, when the rigidbody, sounds, effects and child parts already exist.
        // planeSounds and planeEffects are not assigned in this initialiser, although tests read
        // them through the plane.
        return root->AddComponent<EasyAirplaneControls>([&](EasyAirplaneControls& p) {
            p.topSpeed = 40.f;
            p.maxSpeed = 60.f;
            p.stallingSpeed = 18.f;
            p.takeOffSpeed = 22.f;
            p.aileronRotationSpeed = 120.f;
            p.elevatorRotationSpeed = 70.f;
            p.maxAileronRotation = 80.f;
            p.maxElevatorRotation = 32.f;
            p.maxRudderRotation = 28.f;
            p.landingGearPosition = gear;
            p.doorTrigger = door;
            p.missilePos = std::move(muzzles);
            p.pilot = pilot;
        });
    }

    // Flies a plane: the director's way in, as if the player stood at its door.
    void Fly(EasyAirplaneControls* plane) {
        // The plane and the vehicle type are both set before the call, so the director has its
        // target when boarding starts.
        gm->planeToDrive = plane->transform();
        ui->vType = VehicleType::Plane;
        gm->EnterExitPlane();
    }

    // Fifty frames make one second.
    void Run(int frames) { Step(frames, kStep); }
    // Compares whole lines; a message containing changing numbers needs its own prefix search over
    // logs.
    bool Logged(const std::string& line) const {
        for (const std::string& l : logs) {
            if (l == line) return true;
        }
        return false;
    }
    int CountLogged(const std::string& line) const {
        int n = 0;
        for (const std::string& l : logs) n += l == line ? 1 : 0;
        return n;
    }

    // Grows through the whole test, setup included; clear it before a step whose messages alone
    // matter.
    std::vector<std::string> logs;
    GameObject* panel = nullptr;
    GameObject* fireButton = nullptr;
    GameObject* pilot = nullptr;
    CameraControllerPlanes* planeCam = nullptr;
    ParticleSystem* explosion = nullptr;
    FxManager* fx = nullptr;
};
