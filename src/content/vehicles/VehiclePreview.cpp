#include "content/vehicles/VehiclePreview.h"

#include "content/vehicles/Kart.h"
#include "content/vehicles/Saloon.h"
#include "content/vehicles/SportsCar.h"
#include "content/vehicles/Truck.h"
#include "content/vehicles/VehicleGlobals.h"
#include "content/world/GeometryBatch.h"
#include "content/world/StreetKit.h"
#include "content/common/GradientSky.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "vehicles/VehicleParent.h"
#include "vehicles/Wheel.h"

namespace VehiclePreview {
namespace {

// Holds the wheel turned so the steering shows.
class HoldSteer final : public Behaviour {
public:
    Ref<VehicleParent> vp;
    float steer = -0.7f;

protected:
    void FixedUpdate() override {
        if (VehicleParent* v = vp.get()) v->SetSteer(steer);
    }
};

void SkyAndSun() { ApplyPreviewDaylight(Vector3(-0.5f, -0.75f, 0.45f), 0.55f); }

// An east-west street between two kerbed blocks, with a crossing to the east.
void Street() {
    GeometryBatch g;
    StreetKit::Road(g, {-80, 0, 0}, {34, 0, 0}, 12.f);
    StreetKit::Crossing(g, 40, 0, 12.f);
    StreetKit::Road(g, {46, 0, 0}, {120, 0, 0}, 12.f);
    StreetKit::Road(g, {40, 0, 6}, {40, 0, 80}, 12.f);
    StreetKit::Road(g, {40, 0, -80}, {40, 0, -6}, 12.f);
    StreetKit::Block(g, -80, 6, 34, 60, 4.f, Surface::Grass);
    StreetKit::Block(g, -80, -60, 34, -6, 4.f, Surface::Sidewalk);
    StreetKit::Block(g, 46, 6, 120, 60, 4.f, Surface::Sidewalk);
    StreetKit::Block(g, 46, -60, 120, -6, 4.f, Surface::Grass);
    StreetKit::Furnish(g, -80, 6, 34, 60, 16.f, true, false, nullptr, 7);
    StreetKit::Furnish(g, -80, -60, 34, -6, 16.f, true, false, nullptr, 9);
    g.Emit("Preview Street");
}

}  // namespace

void Build(bool closeUp) {
    SkyAndSun();
    VehicleGlobals::Build(true);
    Street();
    GameObject* car = Saloon::Build({0.f, 0.7f, -2.8f}, 90.f);
    car->AddComponent<HoldSteer>([&](HoldSteer& h) { h.vp = car->GetComponent<VehicleParent>(); });
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    if (closeUp) {
        // Low beside the front right wheel, looking into its arch past the turned tyre.
        cam->transform()->SetPosition({3.2f, 0.32f, -4.9f});
        cam->transform()->LookAt(Vector3(1.3f, 0.3f, -3.3f));
    } else {
        cam->transform()->SetPosition({4.4f, 0.85f, -6.4f});
        cam->transform()->LookAt(Vector3(0.7f, 0.35f, -3.f));
    }
    cam->AddComponent<Camera>([](Camera& c) {
        c.fieldOfView = 50.f;
        c.nearClipPlane = 0.1f;
        c.farClipPlane = 400.f;
        c.clearFlags = CameraClearFlags::Skybox;
    });
}

// The four cars nose to tail in the street's south lane, seen from the far pavement, or
// close up from low on the road ahead of the sports car and the kart.
void BuildFamily(bool closeUp) {
    SkyAndSun();
    VehicleGlobals::Build(true);
    Street();
    const Saloon::Variant* cars[] = {&Truck::Variant(), &Saloon::SaloonVariant(), &SportsCar::Variant(), &Kart::Variant()};
    float x = -14.f;
    for (const Saloon::Variant* v : cars) {
        const float half = v->tuning.frontAxle + (v == cars[0] ? 1.2f : 0.9f);
        Saloon::BuildVariant(*v, {x + half, Saloon::SpawnHeight(v->tuning), -3.2f}, 90.f);
        x += half * 2.f + 1.8f;
    }
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    if (closeUp) {
        cam->transform()->SetPosition({13.5f, 1.1f, 1.2f});
        cam->transform()->LookAt(Vector3(4.f, 0.35f, -3.4f));
    } else {
        cam->transform()->SetPosition({-2.2f, 3.2f, 12.5f});
        cam->transform()->LookAt(Vector3(-2.2f, 0.7f, -3.2f));
    }
    cam->AddComponent<Camera>([](Camera& c) {
        c.fieldOfView = 55.f;
        c.nearClipPlane = 0.1f;
        c.farClipPlane = 400.f;
        c.clearFlags = CameraClearFlags::Skybox;
    });
}

// Knocks the car's front right wheel off once everything has started, and keeps it
// rolling no further, so the loose wheel lies by the car.
class KnockWheelOff final : public Behaviour {
public:
    Ref<Wheel> wheel;

protected:
    void FixedUpdate() override {
        Wheel* w = wheel.get();
        if (!w || !w->connected || ++steps_ < 20) return;
        w->Detach();
        if (GameObject* loose = w->detachedWheel.get()) {
            // Lying flat on the road beside the empty arch, face up.
            loose->transform()->SetPositionAndRotation(w->transform()->position() + Vector3(0.8f, -0.1f, -1.4f),
                                                       Quaternion::Euler(-90.f, 20.f, 0));
        }
    }

private:
    int steps_ = 0;
};

// The saloon missing a wheel, the loose one lying by it: rim and tyre as when mounted.
void BuildLooseWheel() {
    SkyAndSun();
    VehicleGlobals::Build(true);
    Street();
    GameObject* car = Saloon::Build({0.f, 0.7f, -2.8f}, 90.f);
    for (Wheel* w : car->GetComponentsInChildren<Wheel>()) {
        if (w->gameObject()->name() == "Front Right Wheel") {
            car->AddComponent<KnockWheelOff>([&](KnockWheelOff& k) { k.wheel = w; });
        }
    }
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({3.4f, 1.3f, -6.6f});
    cam->transform()->LookAt(Vector3(1.4f, 0.2f, -3.9f));
    cam->AddComponent<Camera>([](Camera& c) {
        c.fieldOfView = 50.f;
        c.nearClipPlane = 0.1f;
        c.farClipPlane = 400.f;
        c.clearFlags = CameraClearFlags::Skybox;
    });
}

void Register() {
    SceneManager::RegisterScene(kSaloonIndex, kSaloonName, [] { Build(false); });
    SceneManager::RegisterScene(kSaloonWheelIndex, kSaloonWheelName, [] { Build(true); });
    SceneManager::RegisterScene(kFamilyIndex, kFamilyName, [] { BuildFamily(false); });
    SceneManager::RegisterScene(kFamilyCloseIndex, kFamilyCloseName, [] { BuildFamily(true); });
    SceneManager::RegisterScene(kLooseWheelIndex, kLooseWheelName, &BuildLooseWheel);
}

}  // namespace VehiclePreview
