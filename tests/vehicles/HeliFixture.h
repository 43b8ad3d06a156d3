/*
 * Sets the stage for the helicopter tests and hands them a helicopter assembled in code. SetUp
 * lays out the HUD, projectile prefabs, ground and neutral input, but no helicopter: a test asks
 * for one through BuildHeli. That call hangs the child objects on the root first, then adds the
 * collider and body, and adds the controller last, with its references filled in. The results stay
 * in heli, body and the rotor pointers, which tests read and write directly between calls to
 * StepFixed.
 */
#pragma once

// A small world for the helicopter's tests: the director with its HUD (the helicopter panel
// and its first child), a ground slab, the pools' templates and one test helicopter: a
// 1000 kg body with the pivot, two muzzles each showing a rocket, the camera point, a door
// zone, and the main and tail rotors on their own children (trigger discs, kinematic
// bodies, blades, sparks, blur disc).

#include <string>

#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/input/VirtualInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/audio/AudioSystem.h"
#include "interface/HudFixture.h"
#include "vehicles/HeliController.h"
#include "vehicles/HeliPropeller.h"

class HeliFixture : public HudFixture {
protected:
    // Seconds per physics step. SetUp gives it to the engine and StepFixed advances by it, so 50
    // steps make one second.
    static constexpr float kStep = 0.02f;
    static constexpr float kMass = 1000.f;
    // Tests state engine force as a share of this, so a share of 0.5 is 10000.
    static constexpr float kM = 20000.f;  // MaxEngineForce

    void SetUp() override {
        Time::SetFixedDeltaTime(kStep);
        AudioSystem::Get().UseSilent();
        BuildHud([this](UIManager& u) {
            heliPanel = Rect("Heli Controls");
            Rect("Flight", heliPanel)->SetActive(false);
            // The panel starts hidden, so a test that finds it active knows that something during
            // the test showed it.
            heliPanel->SetActive(false);
            u.HeliControls = heliPanel;
            u.FPSControls = Rect("FPS Controls");
            u.ch_dot = Rect("Dot", Rect("Crosshairs"));
        });
        gm->heliRocket = Prefab::Register("Test Heli Rocket", [] { return Projectile("Test Heli Rocket"); });
        gm->planeBullet = Prefab::Register("Test Plane Bullet", [] { return Projectile("Test Plane Bullet"); });
        GameObject* ground = GameObject::Create("Ground");
        // The slab is 1 m thick and centred at -0.5, which puts its top at y = 0; a height in a
        // test is then the height above ground.
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({2000, 1, 2000}); });
        // The axes live outside the fixture, so a value set by an earlier test could otherwise
        // steer this one.
        for (const char* a : {"Vertical2", "Horizontal2", "Horizontal3", "Vertical3"}) VirtualInput::SetAxis(a, 0.f);
        Step();
    }

    static GameObject* Projectile(const char* name) {
        GameObject* g = GameObject::Create(name);
        g->AddComponent<Rigidbody>([](Rigidbody& b) { b.SetUseGravity(false); });
        g->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({0.1f, 0.1f, 0.5f}); });
        // The template is kept inactive so that it does not take part in the scene as a projectile
        // of its own.
        g->SetActive(false);
        return g;
    }

    // The parent is set before the position, so `pos` is in the parent's space.
    static Transform* Child(Transform* parent, const std::string& name, Vector3 pos) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent, false);
        go->transform()->SetLocalPosition(pos);
        return go->transform();
    }

    HeliPropeller* Rotor(Transform* root, bool main) {
        Transform* r = Child(root, main ? "Main Rotor" : "Tail Rotor", main ? Vector3(0, 2.f, 0) : Vector3(0.3f, 0.8f, -5.f));
        r->gameObject()->AddComponent<BoxCollider>([main](BoxCollider& b) {
            b.SetSize(main ? Vector3(10, 0.4f, 10) : Vector3(0.2f, 1.4f, 1.4f));
            b.SetIsTrigger(true);
        });
        // The rotor has a body of its own, apart from the root's, which lets it move by itself
        // once it is detached and no longer kinematic.
        r->gameObject()->AddComponent<Rigidbody>([](Rigidbody& b) { b.SetIsKinematic(true); });
        Transform* blades = Child(r, "Blades", {});
        Transform* sparks = Child(r, "Sparks", {});
        sparks->gameObject()->AddComponent<ParticleSystem>([](ParticleSystem& p) { p.playOnAwake = false; });
        GameObject* blur = nullptr;
        if (main) {
            blur = Primitives::CreatePrimitive(PrimitiveType::Cylinder, "Blur");
            blur->transform()->SetParent(r, false);
            // The cylinder comes with a collider that would sit inside the rotor's own disc; only
            // its mesh is wanted. Destroying it at once means no physics step ever sees it.
            if (Collider* c = blur->GetComponent<Collider>()) Object::DestroyImmediate(c);
            blur->GetComponent<MeshRenderer>()->SetSharedMaterial(Material::Create("Unlit/Transparent"));
        }
        // The lambda captures locals by reference, so it must run before this call returns. The
        // tail rotor passes a null BladesBlur.
        return r->gameObject()->AddComponent<HeliPropeller>([&](HeliPropeller& p) {
            p.RotorType = main ? HeliPropeller::Type::MainRotor : HeliPropeller::Type::TailRotor;
            p.HeliBlades = blades->gameObject();
            p.HitParticles = sparks->gameObject();
            p.BladesBlur = blur;
        });
    }

    // The test helicopter with its root at `pos`; `rotors` adds the two rotors.
    HeliController* BuildHeli(Vector3 pos = {0, 1.f, 0}, bool rotors = true, float drag = 0.f) {
        GameObject* root = GameObject::Create("Test Heli");
        root->transform()->SetPosition(pos);
        Transform* t = root->transform();
        Child(t, "HeliPivot", {});
        Transform* right = Child(t, "Muzzle R", {1.5f, -0.5f, 1.f});
        Transform* left = Child(t, "Muzzle L", {-1.5f, -0.5f, 1.f});
        Child(right, "Rocket Model", {});
        Child(left, "Rocket Model", {});
        Transform* cam = Child(t, "Cam Target", {0, 4, -12});
        Transform* door = Child(t, "Door", {0, -0.2f, 0});
        door->gameObject()->SetTag("CDoor");
        door->gameObject()->AddComponent<BoxCollider>([](BoxCollider& b) {
            b.SetSize({6, 2, 4});
            b.SetIsTrigger(true);
        });
        if (rotors) {
            mainRotor = Rotor(t, true);
            tailRotor = Rotor(t, false);
        }
        // The box is 2 m high, so at the default root height of 1 m its underside is at 1 - 1 = 0,
        // just on the ground.
        root->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({2, 2, 4}); });
        root->AddComponent<Rigidbody>([drag](Rigidbody& b) {
            b.SetMass(kMass);
            b.SetDrag(drag);
            // No angular drag, and no drag unless asked for, so a change in motion comes from the
            // forces under test.
            b.SetAngularDrag(0.f);
        });
        heli = root->AddComponent<HeliController>([&](HeliController& h) {
            h.MaxHeight = 150.f;
            h.MaxSpeed = 30.f;
            h.MaxAngle = 30.f;
            h.MaxEngineForce = kM;
            h.Acceleration = 500.f;
            h.RotationSpeed = 1.f;
            h.TiltSpeed = 1.f;
            h.StabilizationForce = 2.f;
            h.camTarget = cam;
            h.missilePos = {right, left};
        });
        body = root->GetComponent<Rigidbody>();
        return heli;
    }

    void StepFixed(int n = 1) { Step(n, kStep); }

    GameObject* heliPanel = nullptr;
    HeliController* heli = nullptr;
    Rigidbody* body = nullptr;
    // Null until BuildHeli runs with `rotors` true.
    HeliPropeller* mainRotor = nullptr;
    HeliPropeller* tailRotor = nullptr;
};
