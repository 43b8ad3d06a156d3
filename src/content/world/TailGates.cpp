#include "content/world/TailGates.h"

#include <initializer_list>
#include <memory>
#include <string>

#include "content/sound/SoundLibrary.h"
#include "content/weapons/WeaponParts.h"
#include "content/world/GeometryBatch.h"
#include "content/world/WorldLayout.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "vehicles/TailGate.h"

namespace TailGates {
namespace {

constexpr Color kRed{0.86f, 0.12f, 0.1f, 1.f};
constexpr Color kWhite{0.95f, 0.95f, 0.93f, 1.f};
constexpr Color kSteel{0.22f, 0.23f, 0.25f, 1.f};
constexpr Color kCap{0.95f, 0.75f, 0.1f, 1.f};
constexpr float kStripe = 0.9f;  // metres per coloured band
constexpr float kBoard = 0.1f;   // board thickness

std::shared_ptr<Material> Lamp(Color c) {
    auto m = Material::Create("Unlit/Color");
    m->SetColor(c);
    return m;
}

// The reader post's lamp: red while the gate is closed, green while it is open.
class GateLamp final : public Behaviour {
public:
    Ref<TailGate> gate;
    Ref<TailGate> backReader;  // a two-way gate's second reader: open if either is
    Ref<GameObject> red, green;

protected:
    void Update() override {
        const TailGate* g = gate.get();
        if (!g) return;
        const TailGate* b = backReader.get();
        const bool open = g->tailGateOpen || (b && b->tailGateOpen);
        if (GameObject* r = red.get(); r && r->activeSelf() == open) r->SetActive(!open);
        if (GameObject* gr = green.get(); gr && gr->activeSelf() != open) gr->SetActive(open);
    }
};

void Board(Transform* gate, float width) {
    const auto red = WeaponParts::Paint(kRed), white = WeaponParts::Paint(kWhite), steel = WeaponParts::Paint(kSteel);
    // A steel frame round the bands; everything folds with the gate's own scale.
    const float frame = 0.08f;
    WeaponParts::Part(PrimitiveType::Cube, "Bottom Rail", gate, {0, frame * 0.5f, 0}, {width, frame, kBoard + 0.02f}, {}, steel);
    WeaponParts::Part(PrimitiveType::Cube, "Top Rail", gate, {0, kHeight - frame * 0.5f, 0}, {width, frame, kBoard + 0.02f},
                      {}, steel);
    const int bands = std::max(1, static_cast<int>(width / kStripe + 0.5f));
    const float band = width / static_cast<float>(bands);
    for (int i = 0; i < bands; ++i) {
        const float x = -width * 0.5f + band * (static_cast<float>(i) + 0.5f);
        WeaponParts::Part(PrimitiveType::Cube, "Band", gate, {x, kHeight * 0.5f, 0}, {band, kHeight - 2 * frame, kBoard},
                          {}, i % 2 == 0 ? red : white);
    }
    GameObject* solid = GameObject::Create("Board Collider");
    solid->transform()->SetParent(gate, false);
    solid->transform()->SetLocalPosition({0, kHeight * 0.5f, 0});
    solid->AddComponent<BoxCollider>([&](BoxCollider& b) { b.SetSize({width, kHeight, kBoard + 0.02f}); });
}

Vector3 Turn(Vector3 foot, float yaw, Vector3 local) { return foot + Quaternion::Euler(0, yaw, 0) * local; }

}  // namespace

TailGate* Build(GeometryBatch& g, Vector3 foot, float yaw, float width, float reach, bool bothWays) {
    // Posts either side, taller than the board, with yellow caps; they stay up when it folds.
    for (float side : {-1.f, 1.f}) {
        const Vector3 p = Turn(foot, yaw, {side * (width * 0.5f + 0.14f), 0.f, 0.f});
        g.Block(Surface::Metal, p + Vector3(0, 0.8f, 0), {0.24f, 1.6f, 0.24f}, kSteel, true, yaw);
        g.Block(Surface::Plain, p + Vector3(0, 1.64f, 0), {0.28f, 0.08f, 0.28f}, kCap, false, yaw);
    }

    GameObject* root = GameObject::Create("Tail Gate");
    root->transform()->SetPositionAndRotation(foot, Quaternion::Euler(0, yaw, 0));
    auto reader = [&](TailGate& t) {
        t.d = reach;
        t.opensound = SoundLibrary::Get("gate_beep");
    };
    TailGate* gate = root->AddComponent<TailGate>(reader);
    // The back reader faces the other way from the same spot; the board hangs under it, so
    // it folds with either gate's scale.
    TailGate* back = nullptr;
    Transform* boardParent = root->transform();
    if (bothWays) {
        GameObject* inner = GameObject::Create("Tail Gate Back Reader");
        inner->transform()->SetParent(root->transform(), false);
        inner->transform()->SetLocalRotation(Quaternion::Euler(0, 180.f, 0));
        back = inner->AddComponent<TailGate>(reader);
        boardParent = inner->transform();
    }
    Board(boardParent, width);

    // The reader post on the front, right of the gap as one walks up to it (and on the back,
    // right of the gap going out, for a two-way gate).
    const int faces = bothWays ? 2 : 1;
    for (int f = 0; f < faces; ++f) {
        const float y = yaw + (f == 0 ? 0.f : 180.f);
        const Vector3 post = Turn(foot, y, {-(width * 0.5f - 0.4f), 0.f, 0.9f});
        g.Block(Surface::Metal, post + Vector3(0, 0.55f, 0), {0.32f, 1.1f, 0.26f}, Color(0.85f, 0.62f, 0.08f), true, y);
        g.Block(Surface::Plain, post + Vector3(0, 1.13f, 0), {0.36f, 0.06f, 0.3f}, kSteel, false, y);

        GameObject* lamps = GameObject::Create("Tail Gate Lamp");
        lamps->transform()->SetPositionAndRotation(post + Vector3(0, 0.95f, 0), Quaternion::Euler(0, y, 0));
        GameObject* red = WeaponParts::Part(PrimitiveType::Cube, "Closed", lamps->transform(), {0, 0, 0.135f},
                                            {0.18f, 0.12f, 0.02f}, {}, Lamp(Color(1.f, 0.15f, 0.1f)));
        GameObject* green = WeaponParts::Part(PrimitiveType::Cube, "Open", lamps->transform(), {0, 0, 0.135f},
                                              {0.18f, 0.12f, 0.02f}, {}, Lamp(Color(0.2f, 1.f, 0.35f)));
        green->SetActive(false);
        lamps->AddComponent<GateLamp>([&](GateLamp& l) {
            l.gate = gate;
            l.backReader = back;
            l.red = red;
            l.green = green;
        });
    }
    return gate;
}

TailGate* CarParkEntrance(GeometryBatch& g, float x0, float x1, float z, float y) {
    constexpr float kGap = 6.f;
    const float mid = (x0 + x1) * 0.5f;
    // A knee-high rail along the edge, broken by the gate.
    auto rail = [&](float a, float b) {
        if (b - a < 0.5f) return;
        g.Block(Surface::Metal, {(a + b) * 0.5f, y + 0.45f, z}, {b - a, 0.12f, 0.1f}, Color(0.75f, 0.75f, 0.72f), true);
        for (float x = a; x <= b + 0.01f; x += 2.5f) {
            g.Block(Surface::Metal, {x, y + 0.3f, z}, {0.1f, 0.6f, 0.1f}, kSteel, true);
        }
    };
    rail(x0, mid - kGap * 0.5f - 0.3f);
    rail(mid + kGap * 0.5f + 0.3f, x1);
    // The front faces the street to the south.
    return Build(g, {mid, y, z}, 180.f, kGap);
}

Vector3 CarParkGateSpot() {
    // The plaza block (3, 3): its inner rect starts a half road and a sidewalk past the street.
    using namespace WorldLayout;
    const float e = kRoadWidth * 0.5f + kSidewalk;
    const float x0 = kCityX0 + 3 * kCityPitch + e + 4.f, x1 = kCityX0 + 4 * kCityPitch - e - 4.f;
    return {(x0 + x1) * 0.5f, kKerb + 0.01f, kCityZ0 + 3 * kCityPitch + e + 4.5f};
}

}  // namespace TailGates
