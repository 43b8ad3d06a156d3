/*
 * Builds a staged crash for viewing: a lit street, one car from the fleet and a fixed camera, with
 * a script that damages the car shortly after the scene starts. The scene builder picks light and
 * camera by view, then hands the car's damage component and the night flag to the script. The
 * script waits in fixed steps, strikes the car once through that damage component and then pushes
 * the loosened door, so the order is settle, hit, swing. After that it does nothing more, and
 * physics carries the scene on.
 */
#include "content/vehicles/CarDamagePreview.h"

#include "content/common/GradientSky.h"
#include "content/vehicles/Fleet.h"
#include "content/vehicles/VehicleGlobals.h"
#include "content/world/GeometryBatch.h"
#include "content/world/StreetKit.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "vehicles/DetachablePart.h"
#include "vehicles/LightController.h"
#include "vehicles/VehicleDamage.h"

namespace CarDamagePreview {
namespace {

// Half a second in, once the car has settled on its springs, two blows by script: a head-on
// hit at 22 m/s and a hard knock on the left door; then the door is swung open as the blow
// would have flung it (the bonnet springs up by itself).
class Crash final : public Behaviour {
public:
    // Filled in by Build. While it is null the crash stays pending, because FixedUpdate returns
    // before it marks itself done.
    Ref<VehicleDamage> damage;
    bool night = false;

protected:
    void FixedUpdate() override {
        // Counting fixed steps ties the blow to simulated time, not to the frame rate: with a 0.02
        // s step it lands at about the 25th step.
        t_ += Time::fixedDeltaTime();
        VehicleDamage* d = damage.get();
        if (done_ || t_ < 0.5f || !d) return;
        done_ = true;
        // Hit points and velocities are given in the car's own axes (x right, z ahead) and turned
        // to world space here, so they stay right if the car is placed or turned differently. A z
        // of -22 drives the nose backward.
        const Transform* car = d->transform();
        // By night a softer knock on the right corner: its headlight goes dark, the left one
        // stays lit.
        if (night) d->ApplyDamage(car->TransformPoint({0.65f, 0.05f, 2.3f}), car->TransformDirection({0.f, 0.f, -10.f}));
        else d->ApplyDamage(car->TransformPoint({0.3f, 0.05f, 2.3f}), car->TransformDirection({0.f, 0.f, -22.f}));
        // Lands by day and by night, from the left side inward. It has to come before Swing, which
        // ignores a door that is not yet hanging.
        d->ApplyDamage(car->TransformPoint({-0.95f, 0.2f, 0.35f}), car->TransformDirection({14.f, 0.f, 0.f}));
        Swing("Door L", {0.f, -2.5f, 0.f});
    }

private:
    // Relies on the caller having checked that damage is set. Every displaced part with a matching
    // name is tried, and one that is not hanging or has no body is passed over.
    void Swing(const char* name, Vector3 localSpin) {
        for (const Ref<Transform>& p : damage->displaceParts) {
            if (!p || p->gameObject()->name() != name) continue;
            DetachablePart* part = p->gameObject()->GetComponent<DetachablePart>();
            // The spin is added to what the part already has, so motion from the blow is kept;
            // localSpin is about the part's own axes.
            if (Rigidbody* rb = part && part->hanging() ? part->rb.get() : nullptr)
                rb->SetAngularVelocity(rb->angularVelocity() + p->TransformDirection(localSpin));
        }
    }

    float t_ = 0.f;
    bool done_ = false;
};

// Chase shares Day's light and blows and differs only in where the camera stands.
enum class View { Day, Night, Chase };

void Build(View view) {
    const bool night = view == View::Night;
    if (night) {
        ApplyGradientSky({.ambientSky = Color(0.11f, 0.13f, 0.22f),
                          .ambientEquator = Color(0.09f, 0.09f, 0.12f),
                          .ambientGround = Color(0.04f, 0.04f, 0.05f),
                          .top = Color(0.02f, 0.03f, 0.08f),
                          .horizon = Color(0.1f, 0.12f, 0.2f),
                          .below = Color(0.05f, 0.05f, 0.06f),
                          .exponent = 0.7f});
    } else {
        ApplyGradientSky({.ambientSky = Color(0.45f, 0.5f, 0.6f),
                          .ambientEquator = Color(0.42f, 0.42f, 0.4f),
                          .ambientGround = Color(0.22f, 0.2f, 0.18f),
                          .top = Color(0.3f, 0.5f, 0.85f),
                          .horizon = Color(0.78f, 0.84f, 0.92f),
                          .below = Color(0.45f, 0.43f, 0.4f),
                          .exponent = 0.7f});
    }
    GameObject* sun = GameObject::Create(night ? "Moon" : "Sun");
    sun->transform()->SetRotation(Quaternion::LookRotation(Vector3(0.5f, -0.7f, 0.45f)));
    RenderSettings::current().sun = sun->AddComponent<Light>([night](Light& s) {
        s.type = LightType::Directional;
        s.color = night ? Color(0.55f, 0.62f, 0.85f) : Color(1.f, 0.96f, 0.88f);
        s.intensity = night ? 0.24f : 0.9f;
        s.shadows = LightShadows::Hard;
        s.shadowStrength = 0.55f;
    });
    // The road is 12 wide along z = 0, so its edges lie at z = -6 and 6, exactly where the two
    // pavement blocks begin. The car's z of -2.5 puts it on one half of the road.
    GeometryBatch g;
    StreetKit::Road(g, {-120, 0, 0}, {120, 0, 0}, 12.f);
    StreetKit::Block(g, -120, 6, 120, 60, 4.f, Surface::Sidewalk);
    StreetKit::Furnish(g, -120, 6, 120, 60, 16.f, true, false, nullptr, 7);
    StreetKit::Block(g, -120, -60, 120, -6, 4.f, Surface::Sidewalk);
    StreetKit::Furnish(g, -120, -60, 120, -6, 16.f, true, false, nullptr, 9);
    g.Emit("Preview Street");

    VehicleGlobals::Build(true);
    GameObject* car = Fleet::Build(0, {0.f, 0.7f, -2.5f}, 60.f);
    if (!car) return;
    car->AddComponent<Crash>([&](Crash& c) {
        c.damage = car->GetComponent<VehicleDamage>();
        c.night = night;
    });
    // By day the pointer is left null on purpose, so the headlights keep whatever state the fleet
    // gave them.
    if (LightController* lamps = night ? car->GetComponent<LightController>() : nullptr) lamps->headlightsOn = true;

    // From ahead and to the left of the car, a little above it.
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>([](Camera& c) {
        c.fieldOfView = 42.f;
        c.nearClipPlane = 0.1f;
        c.farClipPlane = 400.f;
        c.clearFlags = CameraClearFlags::Skybox;
    });
    // The camera is placed once from the car's pose at build time and is not parented to it, so
    // the car's settling and recoil show as movement in the picture.
    const Transform* root = car->transform();
    if (view == View::Chase) {
        // Where the chase camera rides: behind the car and above it, a little to the left.
        cam->transform()->SetPosition(root->TransformPoint({-1.2f, 2.6f, -6.8f}));
        cam->transform()->LookAt(root->TransformPoint({0.f, 0.6f, 1.f}));
    } else {
        cam->transform()->SetPosition(root->TransformPoint({-5.2f, 1.9f, 5.4f}));
        cam->transform()->LookAt(root->TransformPoint({0.f, 0.f, 0.6f}));
    }
}

}  // namespace

void Register() {
    SceneManager::RegisterScene(kIndex, kName, [] { Build(View::Day); });
    SceneManager::RegisterScene(kNightIndex, kNightName, [] { Build(View::Night); });
    SceneManager::RegisterScene(kChaseIndex, kChaseName, [] { Build(View::Chase); });
}

}  // namespace CarDamagePreview
