#include "content/vehicles/EngineFxPreview.h"

#include <string>

#include "content/common/GradientSky.h"
#include "content/vehicles/Saloon.h"
#include "content/vehicles/VehicleGlobals.h"
#include "content/world/GeometryBatch.h"
#include "content/world/StreetKit.h"
#include "content/world/WorldPalette.h"
#include "content/weapons/WeaponParts.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "vehicles/VehicleParent.h"
#include "vehicles/Wheel.h"

namespace EngineFxPreview {
namespace {

// The driver of a preview: pedals and the boost button by the clock.
class PreviewDriver final : public Behaviour {
public:
    Ref<VehicleParent> vp;
    float throttle = 1.f;
    float throttleFrom = 0.5f;
    float boostFrom = 1e9f;
    float brake = 0.f;  // held with the throttle: a burnout
    float steer = 0.f;

protected:
    void FixedUpdate() override {
        VehicleParent* v = vp.get();
        if (!v) return;
        t_ += Time::fixedDeltaTime();
        const bool go = t_ >= throttleFrom;
        v->SetAccel(go ? throttle : 0.f);
        v->SetBrake(go ? brake : 0.f);
        v->SetSteer(steer);
        v->SetBoost(t_ >= boostFrom);
    }

private:
    float t_ = 0.f;
};

// A camera held at a point of the car's own space, looking at another.
class CarView final : public Behaviour {
public:
    Ref<Transform> car;
    Vector3 from, at;

protected:
    void LateUpdate() override {
        const Transform* c = car.get();
        if (!c) return;
        // Level with the road whatever the body's pitch and roll.
        const Quaternion yaw = Quaternion::Euler(0.f, c->eulerAngles().y, 0.f);
        transform()->SetPosition(c->position() + yaw * from);
        transform()->LookAt(c->position() + yaw * at);
    }
};

// An east-west street with a furnished block to the north and, to the south, either another
// block or an open car park.
void Street(bool carPark) {
    GeometryBatch g;
    StreetKit::Road(g, {-120, 0, 0}, {120, 0, 0}, 12.f);
    StreetKit::Block(g, -120, 6, 120, 60, 4.f, Surface::Sidewalk);
    StreetKit::Furnish(g, -120, 6, 120, 60, 16.f, true, false, nullptr, 7);
    if (carPark) {
        StreetKit::Patch(g, Surface::Asphalt, -120.f, -80.f, 120.f, -6.f, 0.f, Color(0.5f, 0.5f, 0.52f), 4.f);
    } else {
        StreetKit::Block(g, -120, -60, 120, -6, 4.f, Surface::Grass);
        StreetKit::Furnish(g, -120, -60, 120, -6, 16.f, true, false, nullptr, 9);
    }
    g.Emit("Preview Street");
}

Light* Sun(Vector3 toward, Color colour, float intensity) {
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Quaternion::LookRotation(toward));
    Light* l = sun->AddComponent<Light>([&](Light& s) {
        s.type = LightType::Directional;
        s.color = colour;
        s.intensity = intensity;
        s.shadows = LightShadows::Hard;
        s.shadowStrength = 0.5f;
    });
    RenderSettings::current().sun = l;
    return l;
}

// A car-park lamp: a pole, a warm head and the light it throws.
void Lamp(Vector3 foot, float height) {
    auto pole = WeaponParts::Paint(Color(0.2f, 0.2f, 0.22f));
    WeaponParts::Part(PrimitiveType::Cylinder, "Lamp Pole", nullptr, foot + Vector3(0.f, height * 0.5f, 0.f),
                      {0.14f, height * 0.5f, 0.14f}, {}, pole);
    auto head = Material::Create("Unlit/Color");
    head->SetColor(Color(1.f, 0.85f, 0.6f));
    WeaponParts::Part(PrimitiveType::Cube, "Lamp Head", nullptr, foot + Vector3(0.f, height, 0.f),
                      {0.5f, 0.12f, 0.5f}, {}, head);
    GameObject* light = GameObject::Create("Lamp Light");
    light->transform()->SetPosition(foot + Vector3(0.f, height - 0.3f, 0.f));
    light->AddComponent<Light>([](Light& l) {
        l.type = LightType::Point;
        l.color = Color(1.f, 0.8f, 0.55f);
        l.intensity = 2.4f;
        l.range = 16.f;
    });
}

GameObject* Car(Vector3 pos, float yaw) {
    VehicleGlobals::Build(true);
    return Saloon::Build(pos, yaw);
}

void View(GameObject* car, Vector3 from, Vector3 at, float fov) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>([&](Camera& c) {
        c.fieldOfView = fov;
        c.nearClipPlane = 0.1f;
        c.farClipPlane = 400.f;
        c.clearFlags = CameraClearFlags::Skybox;
    });
    cam->AddComponent<CarView>([&](CarView& v) {
        v.car = car->transform();
        v.from = from;
        v.at = at;
    });
}

void BuildBoost() {
    ApplyGradientSky({.ambientSky = Color(0.5f, 0.45f, 0.55f),
                      .ambientEquator = Color(0.55f, 0.42f, 0.35f),
                      .ambientGround = Color(0.25f, 0.2f, 0.18f),
                      .top = Color(0.2f, 0.3f, 0.6f),
                      .horizon = Color(0.98f, 0.62f, 0.38f),
                      .below = Color(0.4f, 0.3f, 0.28f),
                      .exponent = 0.6f});
    // A low sun ahead of the car, so its tail is in soft shade and the flames stand out.
    Sun(Vector3(-0.85f, -0.25f, 0.3f), Color(1.f, 0.72f, 0.48f), 0.9f);
    Street(false);
    GameObject* car = Car({-90.f, 0.7f, -3.f}, 90.f);
    car->AddComponent<PreviewDriver>([&](PreviewDriver& d) {
        d.vp = car->GetComponent<VehicleParent>();
        d.throttleFrom = 0.3f;
        d.boostFrom = 1.f;
    });
    // Behind and to the right of the tail, low, looking at the tailpipe.
    View(car, {2.3f, 0.55f, -5.2f}, {0.2f, 0.1f, -1.2f}, 48.f);
}

void BuildRimGlow() {
    RenderSettings& rs = RenderSettings::current();
    ApplyGradientSky({.ambientSky = Color(0.12f, 0.14f, 0.24f),
                      .ambientEquator = Color(0.1f, 0.1f, 0.14f),
                      .ambientGround = Color(0.04f, 0.04f, 0.05f),
                      .top = Color(0.01f, 0.02f, 0.06f),
                      .horizon = Color(0.08f, 0.1f, 0.2f),
                      .below = Color(0.03f, 0.03f, 0.05f),
                      .exponent = 0.5f});
    rs.fog = true;
    rs.fogColor = Color(0.05f, 0.06f, 0.1f);
    rs.fogDensity = 0.015f;
    // Moonlight, and the street lamps either side of the car.
    Sun(Vector3(0.4f, -0.6f, 0.5f), Color(0.55f, 0.62f, 0.9f), 0.18f);
    Street(true);
    // Three lamps: the car park is one merged draw, and a draw takes the four nearest lights,
    // so the fourth is left for the rim.
    for (Vector3 foot : {Vector3(-4.f, 0.f, -9.f), Vector3(-24.f, 0.f, -26.f), Vector3(6.f, 0.f, -32.f)}) {
        Lamp(foot, 6.f);
    }
    GameObject* car = Car({0.f, 0.7f, -2.8f}, 90.f);
    if (Transform* w = car->transform()->Find("Front Right Suspension/Front Right Wheel")) {
        w->GetComponent<Wheel>()->popped = true;
    }
    // Circling the car park on the burst tyre: the bare rim slides and scrapes round the turn.
    car->AddComponent<PreviewDriver>([&](PreviewDriver& d) {
        d.vp = car->GetComponent<VehicleParent>();
        d.throttle = 0.7f;
        d.throttleFrom = 0.f;
        d.steer = 1.f;
    });
    // Low by the front right wheel.
    View(car, {3.4f, 0.35f, 4.2f}, {0.6f, -0.15f, 0.9f}, 45.f);
}

}  // namespace

void Register() {
    SceneManager::RegisterScene(kBoostIndex, kBoostName, [] { BuildBoost(); });
    SceneManager::RegisterScene(kRimGlowIndex, kRimGlowName, [] { BuildRimGlow(); });
}

}  // namespace EngineFxPreview
