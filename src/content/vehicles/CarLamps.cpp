#include "content/vehicles/CarLamps.h"

// Sections: materials; finding the body's lamps; building lamps and lights; NightBeams.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/fx/NightLights.h"
#include "content/vehicles/CarParts.h"
#include "content/weapons/WeaponParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "interface/MobileInputGet.h"
#include "vehicles/LightController.h"
#include "vehicles/Transmission.h"
#include "vehicles/VehicleLight.h"

namespace CarLamps {
namespace {

// --- materials ------------------------------------------------------------------------------

std::shared_ptr<Material> LitLens(Color c) {
    // A lit lens shows its own colour whatever the light around it.
    auto m = Material::Create("Unlit/Color");
    m->SetColor(c);
    return m;
}

struct Lens {
    Color off, on;
};
const Lens kHead{CarParts::kHeadlight, {1.f, 0.98f, 0.9f, 1.f}};
const Lens kTail{CarParts::kTailLight, {1.f, 0.12f, 0.08f, 1.f}};
const Lens kBlinker{{0.55f, 0.33f, 0.06f, 1.f}, {1.f, 0.62f, 0.08f, 1.f}};
const Lens kReverse{{0.72f, 0.72f, 0.74f, 1.f}, {1.f, 1.f, 1.f, 1.f}};

// --- finding the body's lamps ---------------------------------------------------------------

bool IsHeadlight(std::string_view n) { return n.starts_with("Headlight"); }
bool IsTailLight(std::string_view n) { return n.starts_with("Tail Light") || n == "Rear Light" || n == "Tail Strip"; }

struct Found {
    std::vector<Transform*> left, centre, right;  // each sorted from the middle out
};

Found Sides(Transform* root, bool (*is)(std::string_view)) {
    Found f;
    for (int i = 0; i < root->childCount(); ++i) {
        Transform* c = root->GetChild(i);
        if (!is(c->gameObject()->name()) || !c->gameObject()->GetComponent<MeshRenderer>()) continue;
        const float x = c->localPosition().x;
        (x < -0.05f ? f.left : x > 0.05f ? f.right : f.centre).push_back(c);
    }
    const auto byY = [](Transform* a, Transform* b) { return a->localPosition().y > b->localPosition().y; };
    std::sort(f.left.begin(), f.left.end(), byY);
    std::sort(f.right.begin(), f.right.end(), byY);
    return f;
}

// --- building lamps and lights --------------------------------------------------------------

VehicleLight* MakeLamp(GameObject* go, const Lens& lens) {
    if (MeshRenderer* r = go->GetComponent<MeshRenderer>()) r->SetSharedMaterial(WeaponParts::Paint(lens.off));
    return go->AddComponent<VehicleLight>([&](VehicleLight& l) { l.onMaterial = LitLens(lens.on); });
}

// A lamp beside `next` (outboard with side = +1 away from the middle, inboard with -1).
VehicleLight* Beside(Transform* root, Transform* next, float away, const char* name, const Lens& lens) {
    const Vector3 p = next->localPosition();
    const Vector3 s = next->localScale();
    const float sign = p.x < 0.f ? -1.f : 1.f;
    const float w = 0.07f;
    const float x = p.x + sign * away * (s.x * 0.5f + w * 0.5f + 0.015f);
    GameObject* go = CarParts::Piece(PrimitiveType::Cube, name, root, {x, p.y, p.z}, {w, std::max(0.04f, s.y * 0.8f), std::max(0.02f, s.z)},
                                     next->localEulerAngles(), WeaponParts::Paint(lens.off), false);
    return MakeLamp(go, lens);
}

Light* Beam(Transform* parent, Vector3 pos, const char* name, float range, float angle, float intensity) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(pos);
    // Dipped a little so the pool lands on the road ahead.
    go->transform()->SetLocalEulerAngles({9.f, 0, 0});
    Light* l = go->AddComponent<Light>([&](Light& li) {
        li.type = LightType::Spot;
        li.color = Color(1.f, 0.94f, 0.8f, 1.f);
        li.range = range;
        li.spotAngle = angle;
        li.intensity = intensity;
    });
    l->SetEnabled(false);
    return l;
}

// The front pair shares one wide beam between them; each has its own for when the other is
// out (broken).
void PairHeadlights(Transform* root, VehicleLight* a, VehicleLight* b) {
    const Vector3 pa = a->transform()->localPosition(), pb = b->transform()->localPosition();
    const Vector3 ahead{0, 0, 0.1f};
    Light* shared = Beam(root, (pa + pb) * 0.5f + ahead, "Headlight Beam", 30.f, 80.f, 2.6f);
    a->sharedLight = b->sharedLight = shared;
    a->targetLight = Beam(root, pa + ahead, "Headlight Beam L", 26.f, 60.f, 1.6f);
    b->targetLight = Beam(root, pb + ahead, "Headlight Beam R", 26.f, 60.f, 1.6f);
    a->sharer = b;
    b->sharer = a;
}

}  // namespace

void Fit(GameObject* car, const Options& options) {
    if (!car) return;
    Transform* root = car->transform();
    const Found heads = Sides(root, IsHeadlight);
    const Found tails = Sides(root, IsTailLight);
    LightController* lc = car->AddComponent<LightController>([&](LightController& c) {
        c.headlightsOn = options.headlightsOn;
        c.blinkerInterval = 0.4f;
        const auto transmissions = car->GetComponentsInChildren<Transmission>();
        if (!transmissions.empty()) c.transmission = transmissions.front();
    });

    for (const auto* list : {&heads.left, &heads.centre, &heads.right}) {
        for (Transform* t : *list) lc->headlights.emplace_back(MakeLamp(t->gameObject(), kHead));
    }
    if (!heads.left.empty() && !heads.right.empty()) {
        PairHeadlights(root, heads.left.front()->gameObject()->GetComponent<VehicleLight>(),
                       heads.right.front()->gameObject()->GetComponent<VehicleLight>());
    }
    for (const auto* list : {&tails.left, &tails.centre, &tails.right}) {
        for (Transform* t : *list) lc->brakeLights.emplace_back(MakeLamp(t->gameObject(), kTail));
    }
    // Blinkers outboard of the top headlight and tail light on each side; reverse lamps
    // inboard of the tail lights. Narrow vehicles (a single middle lamp) carry neither.
    const auto blink = [&](const std::vector<Transform*>& side, std::vector<Ref<VehicleLight>>& into) {
        if (!side.empty()) into.emplace_back(Beside(root, side.front(), 1.f, "Blinker", kBlinker));
    };
    blink(heads.left, lc->LeftBlinkers);
    blink(tails.left, lc->LeftBlinkers);
    blink(heads.right, lc->RightBlinkers);
    blink(tails.right, lc->RightBlinkers);
    for (const auto* side : {&tails.left, &tails.right}) {
        if (!side->empty()) lc->ReverseLights.emplace_back(Beside(root, side->front(), -1.f, "Reverse Light", kReverse));
    }
    car->AddComponent<NightBeams>([&](NightBeams& n) { n.lights = lc; });
}

}  // namespace CarLamps

// --- NightBeams -------------------------------------------------------------------------------

void NightBeams::Start() {
    if (!driverInput) driverInput = gameObject()->GetComponent<MobileInputGet>();
}

void NightBeams::Update() {
    LightController* lc = lights.get();
    if (!lc) return;
    const bool night = NightLights::CurrentLevel() > kNightLevel;
    // Whoever gets into a parked car after dark switches its headlights on, and off again on
    // getting out or at daybreak; cars that drive with them on anyway are left alone.
    const MobileInputGet* input = driverInput.get();
    const bool driven = input && input->enabled();
    if (driven && night && !lc->headlightsOn) {
        lc->headlightsOn = true;
        switchedOn_ = true;
    } else if (switchedOn_ && !(driven && night)) {
        lc->headlightsOn = false;
        switchedOn_ = false;
    }
    lc->highBeams = lc->headlightsOn && night;
}
