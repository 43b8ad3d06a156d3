/*
 * Builds the ammunition pick-up as a template object: a root carrying the tag, network view,
 * trigger and lifetime, with the visible crate, ground glow and lamp as children. The root stays
 * still while an Animator on it moves just the crate child, so the trigger, glow and lamp neither
 * turn nor bob. The crate's picture, material and animation graph are made in code on first use.
 * The material and graph are then kept in function statics and shared by later builds, so a change
 * to either shows on every crate using it.
 */
#include "content/online/AmmoPickUp.h"

#include <memory>
#include <string>

#include "content/art/Painter.h"
#include "content/weapons/WeaponParts.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "online/player/MPPickUp.h"
#include "platform/multiplayer/NetworkView.h"

namespace AmmoPickUp {
namespace {

constexpr Color kOlive{0.36f, 0.42f, 0.2f, 1.f};
constexpr Color kOliveDark{0.22f, 0.26f, 0.12f, 1.f};
constexpr Color kBrass{0.95f, 0.74f, 0.3f, 1.f};
constexpr Color kCopper{0.8f, 0.45f, 0.22f, 1.f};
constexpr Color kStencil{0.98f, 0.86f, 0.32f, 1.f};
constexpr Color kSteel{0.55f, 0.57f, 0.6f, 1.f};
constexpr Color kGlow{1.f, 0.8f, 0.3f, 0.55f};
// Serves both as the child object's name and as the path the animation curves look up under the
// root, so the two must stay the same or the crate stops moving.
constexpr const char* kCrate = "Crate";

// One side of the crate: planks in a dark frame, three rounds standing side by side and a
// stencilled band under them.
std::shared_ptr<Texture2D> SidePicture() {
    constexpr int kW = 160, kH = 104;
    Painter p(kW, kH, kOlive);
    // Three joints, each 2 pixels thick, at y = 26, 52 and 78 split the 104-pixel height into four
    // planks. The frame is painted afterwards and covers their ends.
    for (int plank = 1; plank < 4; ++plank) {
        const float y = static_cast<float>(plank) * kH / 4.f;
        p.FillRect(0.f, y - 1.f, kW, y + 1.f, Color(0.3f, 0.35f, 0.16f, 1.f));
    }
    constexpr float kFrame = 9.f;
    p.FillRect(0.f, 0.f, kW, kFrame, kOliveDark);
    p.FillRect(0.f, kH - kFrame, kW, kH, kOliveDark);
    p.FillRect(0.f, 0.f, kFrame, kH, kOliveDark);
    p.FillRect(kW - kFrame, 0.f, kW, kH, kOliveDark);
    p.FillRect(kFrame + 6.f, 20.f, kW - kFrame - 6.f, 30.f, kStencil);
    // With k = -1, 0 and 1 the rounds are centred at x = 56, 80 and 104. Each case is 14 wide,
    // which leaves 10 pixels between neighbours, or 8 between the wider rims.
    for (int k = -1; k <= 1; ++k) {
        const float x = kW / 2.f + 24.f * static_cast<float>(k);
        p.FillRect(x - 7.f, 36.f, x + 7.f, 66.f, kBrass);                       // the case
        p.FillRect(x - 8.f, 36.f, x + 8.f, 40.f, Color(0.75f, 0.56f, 0.2f, 1.f));  // its rim
        p.FillPolygon({{x - 7.f, 66.f}, {x + 7.f, 66.f}, {x + 4.f, 78.f}, {x, 84.f}, {x - 4.f, 78.f}}, kCopper);
        p.FillRect(x - 4.f, 44.f, x - 2.f, 64.f, Color(1.f, 0.95f, 0.75f, 0.6f));  // a highlight
    }
    auto t = p.ToTexture();
    // Clamping keeps texture filtering at one edge from blending in the opposite edge.
    t->wrapMode = TextureWrapMode::Clamp;
    return t;
}

std::shared_ptr<Material> CrateMaterial() {
    static const std::shared_ptr<Material> m = [] {
        auto mat = Material::Create("Mobile/Diffuse");
        mat->SetMainTexture(SidePicture());
        return mat;
    }();
    return m;
}

// A slow turn and a gentle bob of the crate, looping.
std::shared_ptr<AnimatorController> Turning() {
    static const std::shared_ptr<AnimatorController> graph = [] {
        auto clip = AnimationClip::Create("Turn And Bob", kTurnSeconds, true);
        // 0 to 360 degrees in 4 seconds is a steady 90 degrees a second, and the two ends are the
        // same heading, so the loop has no visible jump.
        clip->AddCurve<Transform>(kCrate, "localEulerAngles.y", AnimationCurve::Linear(0.f, 0.f, kTurnSeconds, 360.f));
        // This is a quarter of the turn, 1 second: the time of one rise or one fall. The keys
        // below fall at 0, 1, 2, 3 and 4 seconds, giving two bobs per turn and ending at the
        // starting height so the loop joins.
        const float half = kTurnSeconds / 4.f;
        clip->AddCurve<Transform>(kCrate, "localPosition.y",
                                  WeaponParts::Curve({{0.f, 0.f}, {half, kBobHeight}, {2.f * half, 0.f},
                                                      {3.f * half, kBobHeight}, {kTurnSeconds, 0.f}}));
        auto c = std::make_shared<AnimatorController>("Ammo Pick Up");
        auto& layer = c->AddLayer("Base");
        layer.AddState("Turn", clip);
        layer.DefaultState("Turn");
        return c;
    }();
    return graph;
}

void Crate(Transform* root) {
    using WeaponParts::Paint;
    using WeaponParts::Part;
    GameObject* crate = GameObject::Create(kCrate);
    crate->transform()->SetParent(root, false);
    Transform* c = crate->transform();
    // The body's long sides are 0.62 by 0.4, a ratio of 1.55 against the picture's 160 by 104
    // (1.54), so the rounds keep their shape there. Changing one size without the other stretches
    // them.
    Part(PrimitiveType::Cube, "Body", c, {}, {0.62f, 0.4f, 0.4f}, {}, CrateMaterial());
    // The lid spans y = 0.19 to 0.24, sinking 0.01 into the body's top at 0.2 so no gap shows.
    Part(PrimitiveType::Cube, "Lid", c, {0.f, 0.215f, 0.f}, {0.66f, 0.05f, 0.44f}, {}, Paint(kOliveDark));
    for (float x : {-0.22f, 0.22f}) {
        // Slightly taller and deeper than the body, so each band stands 0.01 proud and its faces
        // don't flicker against the body's.
        Part(PrimitiveType::Cube, "Band", c, {x, 0.f, 0.f}, {0.05f, 0.42f, 0.42f}, {}, Paint(kOliveDark));
    }
    for (float x : {-0.335f, 0.335f}) {
        Part(PrimitiveType::Cube, "Handle", c, {x, 0.05f, 0.f}, {0.03f, 0.05f, 0.16f}, {}, Paint(kSteel));
    }
    Part(PrimitiveType::Cube, "Latch", c, {0.f, 0.17f, 0.205f}, {0.08f, 0.07f, 0.02f}, {}, Paint(kSteel));
}

}  // namespace

GameObject* Build() {
    GameObject* go = GameObject::Create(MPPickUp::kTemplate, false);
    Transform* root = go->transform();
    go->SetTag("Ammo");
    // Shots and the look probe pass through it; players walking in collect it.
    go->SetLayer(Physics::kIgnoreRaycastLayer);
    go->AddComponent<NetworkView>();
    // The cube reaches 0.7 m each way from the root, so with the pick-up a metre up it covers
    // heights from 0.3 to 1.7 m.
    go->AddComponent<BoxCollider>([](BoxCollider& b) {
        b.SetIsTrigger(true);
        b.SetSize({kTriggerSize, kTriggerSize, kTriggerSize});
    });
    go->AddComponent<MPPickUp>([](MPPickUp& p) { p.lifeTime = kLifeTime; });
    Crate(root);
    go->AddComponent<Animator>()->SetRuntimeAnimatorController(Turning());
    // The glow on the ground below (the pick-up floats a metre up) and the crate's own lamp.
    WeaponParts::Part(PrimitiveType::Quad, "Glow", root, {0.f, -0.95f, 0.f}, {1.2f, 1.2f, 1.f}, {90.f, 0.f, 0.f},
                      WeaponParts::Glow(kGlow));
    GameObject* lamp = GameObject::Create("Lamp");
    lamp->transform()->SetParent(root, false);
    // Clear of the crate even at the top of its bob, when the lid reaches 0.24 + 0.12 = 0.36.
    lamp->transform()->SetLocalPosition({0.f, 0.6f, 0.f});
    lamp->AddComponent<Light>([](Light& l) {
        l.type = LightType::Point;
        l.color = Color(1.f, 0.85f, 0.5f);
        l.range = 3.5f;
        l.intensity = 1.4f;
        l.shadows = LightShadows::None;
    });
    // Switched on last, once every component and child is in place and configured.
    go->SetActive(true);
    return go;
}

}  // namespace AmmoPickUp
