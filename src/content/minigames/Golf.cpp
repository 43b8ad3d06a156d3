#include "content/minigames/Golf.h"

// Sections: where things are; the course (tee box, fairway, green, hole, flag, bunkers,
// trees); the golfer and his swing; the tee (ball, aim, camera places); the tee's controls.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "activities/GolfManager.h"
#include "activities/Golfer.h"
#include "content/characters/Humanoid.h"
#include "content/hud/HudKit.h"
#include "content/hud/HudScreensKit.h"
#include "content/world/GeometryBatch.h"
#include "content/world/Props.h"
#include "content/world/VenueKit.h"
#include "content/world/WorldAnchors.h"
#include "content/world/WorldPalette.h"
#include "content/world/WorldScene.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/DefaultMaterials.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/Terrain.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "interface/UIManager.h"
#include "platform/joystick/OnScreenControls.h"
#include "platform/joystick/OnScreenStick.h"

namespace Golf {
namespace {

using DC = DefaultControls;
using B = HumanBodyBones;

// ---- where things are ------------------------------------------------------------------------

constexpr Vector3 kTeeAnchor{-120.f, 0.5f, 420.f};  // when the anchors are not built
// The hole, down the slope at the foot of the hill, from the tee (metres across the ground).
constexpr float kHoleSouth = 128.f, kHoleWest = 5.f;
constexpr float kTeeBoxRise = 0.35f;    // the tee box's top over the ground at its centre
constexpr float kDrape = 0.06f;         // painted turf over the ground it follows
constexpr float kBallRadius = 0.06f;    // a little large, so it reads on a phone
constexpr float kBallMass = 0.3f;       // kg: the stroke's 10 N s sends it off at ~33 m/s
constexpr float kLoft = 17.f;           // degrees the aim line rises
constexpr float kFairwayHalf = 11.f, kGreenRadius = 10.f;

const Color kFairway{0.56f, 0.82f, 0.42f}, kFairwayDark{0.47f, 0.74f, 0.36f};
const Color kGreen{0.42f, 0.86f, 0.44f}, kSand{0.93f, 0.86f, 0.62f}, kTeeTurf{0.5f, 0.8f, 0.4f};

// The ground under a point: the terrain's where one covers it, else the anchor's flat floor.
float Ground(float x, float z, float flat) {
    // The land's terrain, found by name: while the scene is being built it is not yet among
    // the enabled terrains.
    const GameObject* land = GameObject::Find("Terrain");
    if (const Terrain* t = land ? land->GetComponent<Terrain>() : nullptr; t && t->Covers({x, 0.f, z})) {
        return t->SampleHeight({x, 0.f, z});
    }
    return flat;
}

Vector3 OnGround(float x, float z, float flat, float lift = 0.f) { return {x, Ground(x, z, flat) + lift, z}; }

// ---- the course ------------------------------------------------------------------------------

// A strip of turf from `a` to `b` (ground points), `half` metres each side, following the
// ground in 4 m steps, banded across every 8 m like a mown fairway.
void Fairway(GeometryBatch& g, Vector3 a, Vector3 b, float half, float flat) {
    Vector3 along = b - a;
    along.y = 0.f;
    const float length = along.magnitude();
    const Vector3 dir = along / length, side(dir.z, 0.f, -dir.x);
    const int steps = static_cast<int>(std::ceil(length / 4.f));
    const int across = 4;
    for (int i = 0; i < steps; ++i) {
        const float s0 = length * i / steps, s1 = length * (i + 1) / steps;
        const Color c = (static_cast<int>(s0 / 8.f) % 2 == 0) ? kFairway : kFairwayDark;
        for (int k = 0; k < across; ++k) {
            const float w0 = -half + 2 * half * k / across, w1 = -half + 2 * half * (k + 1) / across;
            auto at = [&](float s, float w) {
                const Vector3 p = a + dir * s + side * w;
                return OnGround(p.x, p.z, flat, kDrape);
            };
            g.Quad(Surface::Grass, {at(s0, w0), at(s1, w0), at(s1, w1), at(s0, w1)},
                   {Vector2(w0 / 8, s0 / 8), Vector2(w0 / 8, s1 / 8), Vector2(w1 / 8, s1 / 8), Vector2(w1 / 8, s0 / 8)}, c);
        }
    }
}

// A round patch following the ground (the green, the bunkers, the hole's cup).
void Disc(GeometryBatch& g, Surface s, Vector3 centre, float radius, float lift, Color c, float flat, int sides = 24) {
    const Vector3 mid = OnGround(centre.x, centre.z, flat, lift);
    for (int k = 0; k < sides; ++k) {
        const float a0 = Mathf::PI * 2 * k / sides, a1 = Mathf::PI * 2 * (k + 1) / sides;
        auto rim = [&](float a, float r) {
            return OnGround(centre.x + std::sin(a) * r, centre.z + std::cos(a) * r, flat, lift);
        };
        // Two rings, so a wide patch still follows the slope.
        const Vector3 i0 = rim(a0, radius * 0.5f), i1 = rim(a1, radius * 0.5f);
        g.Triangle(s, {mid, i0, i1}, {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1)}, c);
        g.Quad(s, {i0, rim(a0, radius), rim(a1, radius), i1}, {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)}, c);
    }
}

struct Course {
    Vector3 tee;   // the ball's spot on the tee box (its top)
    Vector3 hole;  // the cup on the green
    Transform* holeMark = nullptr;
};

Course BuildCourse(Vector3 anchor) {
    const float flat = anchor.y;
    Course c;
    const Vector3 teeGround = OnGround(anchor.x, anchor.z, flat);
    c.tee = teeGround + Vector3(0.f, kTeeBoxRise, 0.f);
    c.hole = OnGround(anchor.x - kHoleWest, anchor.z - kHoleSouth, flat);

    GeometryBatch g;
    // The tee box: a low block of turf dug into the slope, with a marker either side.
    g.Block(Surface::Grass, c.tee - Vector3(0.f, 1.5f, 0.f), {5.f, 3.f, 5.f}, kTeeTurf);
    for (float x : {-1.8f, 1.8f}) {
        g.Ball(Surface::Plain, c.tee + Vector3(x, 0.08f, -1.2f), {0.12f, 0.1f, 0.12f}, Color(0.95f, 0.2f, 0.15f));
    }
    // A slatted bench beside the path up, behind the tee box and out of the tee camera's view.
    const Color wood(0.55f, 0.38f, 0.22f), iron(0.2f, 0.21f, 0.22f);
    const Vector3 bench = OnGround(anchor.x + 3.2f, anchor.z + 5.5f, flat);
    g.Block(Surface::Plain, bench + Vector3(0.f, 0.45f, 0.f), {1.8f, 0.06f, 0.45f}, wood);
    g.Block(Surface::Plain, bench + Vector3(0.f, 0.78f, 0.2f), {1.8f, 0.3f, 0.05f}, wood);
    for (float x : {-0.75f, 0.75f}) g.Block(Surface::Plain, bench + Vector3(x, 0.2f, 0.05f), {0.06f, 0.5f, 0.4f}, iron);
    // The fairway down the slope, the green at its foot with two bunkers beside it.
    Fairway(g, teeGround + Vector3(0.f, 0.f, -3.f), c.hole + Vector3(0.f, 0.f, 8.f), kFairwayHalf, flat);
    Disc(g, Surface::Grass, c.hole, kGreenRadius, kDrape + 0.02f, kGreen, flat, 32);
    Disc(g, Surface::Plain, c.hole + Vector3(-12.f, 0.f, 4.f), 4.f, kDrape + 0.01f, kSand, flat);
    Disc(g, Surface::Plain, c.hole + Vector3(10.f, 0.f, 9.f), 3.2f, kDrape + 0.01f, kSand, flat);
    // The cup and the flag on its pole.
    Disc(g, Surface::Plain, c.hole, 0.18f, kDrape + 0.04f, Color(0.05f, 0.06f, 0.05f), flat, 12);
    const Vector3 cup = OnGround(c.hole.x, c.hole.z, flat, kDrape + 0.04f);
    g.Column(Surface::Plain, cup, 0.03f, 2.4f, 6, Color(0.95f, 0.95f, 0.92f), false);
    const Vector3 top = cup + Vector3(0.f, 2.4f, 0.f);
    const std::array<Vector3, 4> flag = {top, top + Vector3(0.9f, -0.15f, 0.f), top + Vector3(0.9f, -0.45f, 0.f),
                                         top + Vector3(0.f, -0.6f, 0.f)};
    const std::array<Vector2, 4> uv = {Vector2(0, 1), Vector2(1, 1), Vector2(1, 0), Vector2(0, 0)};
    g.Quad(Surface::Glow, flag, uv, Color(0.95f, 0.15f, 0.12f));
    g.Quad(Surface::Glow, {flag[3], flag[2], flag[1], flag[0]}, uv, Color(0.95f, 0.15f, 0.12f));
    g.Emit("Golf Course");

    GameObject* mark = GameObject::Create("Golf Hole");
    mark->transform()->SetPosition(cup);
    c.holeMark = mark->transform();

    // Trees along the fairway's edges and round the green.
    GameObject* trees = GameObject::Create("Golf Trees");
    const Vector3 dir = (c.hole - teeGround);
    for (int k = 1; k < 9; ++k) {
        const float s = k / 9.f;
        for (float side : {-1.f, 1.f}) {
            if ((k + (side > 0 ? 1 : 0)) % 2 == 0) continue;
            const Vector3 p = teeGround + dir * s + Vector3(side * (kFairwayHalf + 5.f + 2.f * (k % 3)), 0.f, 0.f);
            Props::Tree(OnGround(p.x, p.z, flat), k % 3 == 0 ? Props::TreeKind::Conifer : Props::TreeKind::Broadleaf,
                        1.1f + 0.1f * (k % 4), trees->transform());
        }
    }
    return c;
}

// ---- the golfer and his swing --------------------------------------------------------------------

using Keys = std::vector<std::pair<B, Vector3>>;

// The golfer's poses: addressing the ball, the top of the backswing, contact, the finish.
// Each lists bone turns from standing (degrees, the humanoid's conventions).
const Keys kAddress = {
    {B::Spine, {22, 0, 0}}, {B::Chest, {8, 0, 0}}, {B::Head, {18, 0, 0}},
    {B::LeftUpperArm, {-38, 0, 14}}, {B::RightUpperArm, {-36, 0, -14}},
    {B::LeftLowerArm, {-4, 0, 0}}, {B::RightLowerArm, {-10, 0, 0}},
    {B::LeftUpperLeg, {-8, 0, -4}}, {B::RightUpperLeg, {-8, 0, 4}},
    {B::LeftLowerLeg, {16, 0, 0}}, {B::RightLowerLeg, {16, 0, 0}},
    {B::LeftFoot, {-8, 0, 0}}, {B::RightFoot, {-8, 0, 0}},
};
const Keys kTop = {
    {B::Hips, {0, 18, 0}}, {B::Spine, {20, 22, 0}}, {B::Chest, {6, 40, 0}}, {B::Head, {20, -45, 0}},
    {B::LeftUpperArm, {-120, 0, 40}}, {B::RightUpperArm, {-95, 0, -25}},
    {B::LeftLowerArm, {-10, 0, 0}}, {B::RightLowerArm, {-95, 0, 0}},
    {B::LeftUpperLeg, {-8, 0, -4}}, {B::RightUpperLeg, {-6, 0, 4}},
    {B::LeftLowerLeg, {22, 0, 0}}, {B::RightLowerLeg, {12, 0, 0}},
    {B::LeftFoot, {-10, 0, 0}}, {B::RightFoot, {-6, 0, 0}},
};
const Keys kContact = {
    {B::Hips, {0, -15, 0}}, {B::Spine, {22, -6, 0}}, {B::Chest, {8, -4, 0}}, {B::Head, {18, 6, 0}},
    {B::LeftUpperArm, {-36, 0, 10}}, {B::RightUpperArm, {-38, 0, -18}},
    {B::LeftLowerArm, {-2, 0, 0}}, {B::RightLowerArm, {-8, 0, 0}},
    {B::LeftUpperLeg, {-8, 0, -4}}, {B::RightUpperLeg, {-8, 0, 4}},
    {B::LeftLowerLeg, {12, 0, 0}}, {B::RightLowerLeg, {22, 0, 0}},
    {B::LeftFoot, {-6, 0, 0}}, {B::RightFoot, {-14, 0, 0}},
};
const Keys kFinish = {
    {B::Hips, {0, -40, 0}}, {B::Spine, {6, -30, 0}}, {B::Chest, {-4, -35, 0}}, {B::Head, {-5, 35, 0}},
    {B::LeftUpperArm, {-125, 0, -30}}, {B::RightUpperArm, {-135, 0, 20}},
    {B::LeftLowerArm, {-80, 0, 0}}, {B::RightLowerArm, {-30, 0, 0}},
    {B::LeftUpperLeg, {-4, 0, -4}}, {B::RightUpperLeg, {6, 0, 4}},
    {B::LeftLowerLeg, {4, 0, 0}}, {B::RightLowerLeg, {40, 0, 0}},
    {B::LeftFoot, {0, 0, 0}}, {B::RightFoot, {-30, 0, 0}},
};

Vector3 Turn(const Keys& keys, B bone) {
    for (const auto& [b, e] : keys) {
        if (b == bone) return e;
    }
    return Vector3::zero;
}

// A clip through the poses at the given clip seconds.
std::shared_ptr<AnimationClip> PoseClip(const std::string& name, float seconds, bool loop,
                                        const std::vector<std::pair<float, const Keys*>>& poses) {
    auto clip = AnimationClip::Create(name, seconds, loop);
    for (int b = 0; b < Avatar::kBoneCount; ++b) {
        const B bone = static_cast<B>(b);
        if (bone == B::LeftEye || bone == B::RightEye) continue;
        BoneTrack track;
        track.bone = Humanoid::kBoneNames[static_cast<std::size_t>(b)];
        for (const auto& [t, keys] : poses) {
            track.times.push_back(t);
            track.rotations.push_back(Quaternion::Euler(Turn(*keys, bone)));
        }
        clip->AddBoneTrack(std::move(track));
    }
    return clip;
}

constexpr float kSwingSeconds = 1.6f;
constexpr float kContactSeconds = 0.95f;

std::shared_ptr<AnimatorController> GolferGraph() {
    auto address = PoseClip("Address", 1.f, true, {{0.f, &kAddress}, {1.f, &kAddress}});
    auto chip = PoseClip("Chip", kSwingSeconds, false,
                         {{0.f, &kAddress}, {0.65f, &kTop}, {kContactSeconds, &kContact}, {1.2f, &kFinish},
                          {kSwingSeconds, &kFinish}});
    chip->AddEvent(kContactSeconds / kSwingSeconds, "HitBall");
    auto graph = std::make_shared<AnimatorController>("Golfer");
    graph->AddTrigger("Chip");
    auto& layer = graph->AddLayer("Base Layer");
    layer.AddState("Address", address);
    layer.AddState("Chip", chip).AddTransition("Address").ExitTime(1.f).Duration(0.6f);
    layer.AddAnyStateTransition("Chip").If("Chip").Duration(0.15f);
    return graph;
}

// The golfer in a polo shirt and cap, club in hand, beside the ball and facing it.
GameObject* GolferModel(Transform* pivot) {
    Humanoid::Clothes clothes;
    clothes.shirt = Color(0.95f, 0.95f, 0.97f);
    clothes.trousers = Color(0.2f, 0.25f, 0.38f);
    clothes.shoes = Color(0.96f, 0.96f, 0.96f);
    GameObject* man = Humanoid::Create("Golfer Model", Humanoid::Proportions::For(Humanoid::Build::Man), clothes);
    man->transform()->SetParent(pivot, false);
    man->transform()->SetLocalPosition({-0.72f, -kBallRadius, 0.05f});
    man->transform()->SetLocalEulerAngles({0.f, 90.f, 0.f});
    if (Animator* a = man->GetComponent<Animator>()) a->SetRuntimeAnimatorController(GolferGraph());
    if (Transform* head = Humanoid::Find(man, Humanoid::kHeadwear)) {
        VenueKit::Trim(head, "Cap", {0.f, 0.02f, 0.f}, {0.2f, 0.07f, 0.22f}, VenueKit::Paint(Color(0.1f, 0.35f, 0.75f)));
        VenueKit::Trim(head, "Peak", {0.f, -0.01f, 0.13f}, {0.18f, 0.02f, 0.1f}, VenueKit::Paint(Color(0.1f, 0.35f, 0.75f)));
    }
    if (Transform* hand = Humanoid::Find(man, Humanoid::kHeldItemRight)) {
        // The club hangs on from the grip, down along the arms to the ground.
        GameObject* club = VenueKit::Trim(hand, "Club Shaft", {0.f, -0.45f, 0.05f}, {0.025f, 0.95f, 0.025f},
                                          VenueKit::Paint(Color(0.75f, 0.76f, 0.8f)));
        club->transform()->SetLocalEulerAngles({-12.f, 0.f, 0.f});
        VenueKit::Trim(club->transform(), "Club Head", {0.f, -0.5f, 3.f}, {3.f, 0.06f, 8.f},
                       VenueKit::Paint(Color(0.2f, 0.2f, 0.22f)));
        VenueKit::Trim(hand, "Grip", {0.f, -0.05f, 0.01f}, {0.035f, 0.14f, 0.035f}, VenueKit::Paint(Color(0.1f, 0.1f, 0.1f)));
    }
    return man;
}

// ---- the tee's controls ----------------------------------------------------------------------

// Shows the tee's screen controls while the tee itself is shown.
class TeeScreen final : public Behaviour {
public:
    Ref<GameObject> screen;

protected:
    void OnEnable() override { Show(true); }
    void OnDisable() override { Show(false); }

private:
    void Show(bool on) {
        if (GameObject* s = screen.get()) s->SetActive(on);
    }
};

void Controls(GameObject* tee, ::Golfer* golfer) {
    GameObject* canvas = DC::CreateCanvas("Golf Canvas", {1280.f, 720.f});
    // A root canvas of its own (an overlay canvas under the tee would be laid out from the
    // tee's position), shown and hidden with the tee.
    canvas->SetActive(false);
    tee->AddComponent<TeeScreen>([&](TeeScreen& s) { s.screen = canvas; });
    if (Canvas* c = canvas->GetComponent<Canvas>()) c->sortingOrder = 5;  // over the faded HUD

    Image* card = HudScreensKit::Card(canvas, "Title", HudKit::kGlass, 18.f, HudKit::kTopLeft, HudKit::kTopLeft,
                                      {24.f, -24.f}, {330.f, 76.f});
    HudKit::Label(card->gameObject(), "Name", "GOLF", 30, TextAnchor::MiddleLeft, HudKit::kTopLeft, HudKit::kTopLeft,
                  {20.f, -6.f}, {280.f, 36.f}, true, HudKit::kGold);
    HudKit::Label(card->gameObject(), "Hint", "Aim with the stick, then swing", 16, TextAnchor::MiddleLeft,
                  HudKit::kTopLeft, HudKit::kTopLeft, {20.f, -44.f}, {300.f, 22.f}, false, HudKit::kSoftWhite);

    // The aim: a stick that only slides left and right.
    OnScreenStick* aim = OnScreenControls::CreateStick(canvas, "Aim Stick", {0, 0}, {30, 30}, {360, 260}, 190,
                                                       "Horizontal", "Vertical");
    aim->axisOptions = StickAxes::Horizontal;
    // Only left and right turn the golfer: the rim keeps just those two arrows.
    if (Transform* rim = aim->transform()->Find("Background")) {
        int arrow = 0;
        for (Transform* part : rim->children()) {
            if (part->name() == "Arrow" && arrow++ % 2 == 0) part->gameObject()->SetActive(false);
        }
    }
    HudKit::Label(canvas, "Aim Caption", "AIM", 20, TextAnchor::MiddleCenter, HudKit::kBottomLeft, HudKit::kBottom,
                  {210.f, 36.f}, {160.f, 26.f}, true, HudKit::kSoftWhite);

    Button* swing = HudScreensKit::Pill(canvas, "Swing", "SWING", Color(0.25f, 0.7f, 0.3f, 0.95f), Color::white,
                                        {220.f, 96.f}, HudScreensKit::FlagIcon());
    DC::Place(swing->gameObject(), HudKit::kBottomRight, HudKit::kBottomRight, {-50.f, 60.f}, {220.f, 96.f});
    swing->onClick.AddPersistentListener(golfer, "PlayStroke");

    Button* leave = HudScreensKit::Pill(canvas, "Leave", "EXIT", Color(0.85f, 0.25f, 0.2f, 0.95f), Color::white,
                                        {150.f, 64.f}, HudScreensKit::HomeIcon());
    DC::Place(leave->gameObject(), HudKit::kTopRight, HudKit::kTopRight, {-28.f, -28.f}, {150.f, 64.f});
    leave->onClick.AddListener([] {
        if (UIManager* ui = UIManager::Instance()) ui->StartMiniGame(false);
    });
}

}  // namespace

GolfManager* Build(UIManager* hud) {
    const Transform* anchor = WorldAnchors::Find("Mini Games/Golf");
    const Course course = BuildCourse(anchor ? anchor->position() : kTeeAnchor);

    // The tee: hidden until the player starts it.
    GameObject* tee = GameObject::Create(kTeeName);
    tee->transform()->SetPosition(course.tee);
    tee->SetActive(false);

    // The golfer turns about the ball; his aim line, and the camera's resting place behind
    // the ball, turn with him.
    Vector3 toHole = course.hole - course.tee;
    toHole.y = 0.f;
    Transform* pivot = VenueKit::Group(tee->transform(), "Golfer", {0.f, kBallRadius, 0.f},
                                       std::atan2(toHole.x, toHole.z) * Mathf::Rad2Deg);
    GameObject* model = GolferModel(pivot);

    GameObject* aimObj = GameObject::Create("Aim Line");
    aimObj->transform()->SetParent(pivot, false);
    aimObj->transform()->SetLocalEulerAngles({-kLoft, 0.f, 0.f});
    ParticleSystem* aim = aimObj->AddComponent<ParticleSystem>([](ParticleSystem& p) {
        p.startLifetime = 0.9f;
        p.startSpeed = 14.f;
        p.startSize = 0.16f;
        p.startColor = Color(1.f, 0.95f, 0.4f, 0.95f);
        p.rateOverTime = 18.f;
        p.shapeAngle = 0.f;
        p.shapeRadius = 0.f;
        p.gravityModifier = 0.f;
        p.sizeOverLifetime = 0.5f;
        p.simulationSpace = ParticleSystemSimulationSpace::Local;
        auto m = Material::Create("Particles/Additive");
        m->SetMainTexture(DefaultMaterials::Particle()->mainTexture());
        p.SetSharedMaterial(m);
    });

    GameObject* ball = Primitives::CreatePrimitive(PrimitiveType::Sphere, "Golf Ball");
    ball->transform()->SetParent(tee->transform(), false);
    ball->transform()->SetLocalPosition({0.f, kBallRadius + 0.02f, 0.f});  // on its peg
    ball->transform()->SetLocalScale(Vector3::one * (2.f * kBallRadius));
    ball->GetComponent<MeshRenderer>()->SetSharedMaterial(VenueKit::Paint(Color(0.98f, 0.98f, 0.98f)));
    ball->AddComponent<SphereCollider>([](SphereCollider& c) { c.SetRadius(0.5f); });
    Rigidbody* rb = ball->AddComponent<Rigidbody>([](Rigidbody& r) {
        r.SetMass(kBallMass);
        r.SetDrag(0.05f);
        r.SetAngularDrag(1.5f);
    });
    ball->AddComponent<TrailRenderer>([](TrailRenderer& t) {
        t.time = 0.6f;  // a short streak: a long one reads as a laser from the camera behind
        t.widthMultiplier = 0.06f;
        t.startColor = Color(1.f, 1.f, 1.f, 0.8f);
        t.endColor = Color(1.f, 1.f, 1.f, 0.f);
        t.SetSharedMaterial(Material::Create("Particles/Alpha Blended"));
    });
    VenueKit::Trim(tee->transform(), "Peg", {0.f, 0.01f, 0.f}, {0.02f, 0.04f, 0.02f}, VenueKit::Paint(Color(0.95f, 0.8f, 0.2f)));

    // The camera's rest: behind and above the ball, looking down the aim.
    Transform* rest = VenueKit::Group(pivot, "Camera Rest", {0.f, 2.4f, -5.2f});
    rest->SetLocalEulerAngles({11.f, 0.f, 0.f});
    GameObject* camObj = GameObject::Create("Golf Camera");
    camObj->transform()->SetParent(tee->transform(), false);
    camObj->transform()->SetPositionAndRotation(rest->position(), rest->rotation());
    camObj->AddComponent<Camera>([](Camera& c) {
        c.fieldOfView = 55.f;
        c.nearClipPlane = 0.1f;
        c.farClipPlane = 1500.f;
        c.clearFlags = CameraClearFlags::Skybox;
    });
    camObj->AddComponent<AudioListener>();
    // The main view while the tee is shown (the on-foot camera is off with the body), so the
    // world-space signs draw for it.
    camObj->SetTag("MainCamera");

    ::Golfer* golfer = model->AddComponent<::Golfer>([&](::Golfer& g) {
        g.aimPs = aim;
        g.ballrb = rb;
    });
    GolfManager* manager = tee->AddComponent<GolfManager>([&](GolfManager& g) {
        g.golfCam = camObj->transform();
        g.golfer = pivot;
        g.golfBall = ball->transform();
        g.targetHole = course.holeMark;
        g.camTargetPos = rest;
    });
    Controls(tee, golfer);
    if (hud) hud->MiniGames.push_back(tee);
    return manager;
}

}  // namespace Golf
