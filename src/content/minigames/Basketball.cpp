#include "content/minigames/Basketball.h"

// Sections: where things are; the hoops; the spectator; the arms and their animator; the
// game's canvas and controls; the court reset; Build.

#include <cmath>
#include <string>

#include "activities/BasketBaller.h"
#include "content/characters/Humanoid.h"
#include "content/hud/HudKit.h"
#include "content/minigames/BasketballKit.h"
#include "content/minigames/Bowling.h"
#include "content/world/VenueKit.h"
#include "content/world/WorldLayout.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "interface/UIManager.h"

namespace Basketball {
namespace {

using namespace VenueKit;
using DC = DefaultControls;

// ---- where things are -----------------------------------------------------------------------------

// The park's court (its floor, lines, posts and boards come with the city centre): the floor's
// top, and the east hoop the game is played at, its ring 3 m over the floor.
constexpr float kFloor = WorldLayout::kKerb + 0.04f;
constexpr Vector3 kRing{82.75f, WorldLayout::kKerb + 3.01f, -98.f};
constexpr Vector3 kWestRing{59.25f, WorldLayout::kKerb + 3.01f, -98.f};
constexpr float kRingRadius = 0.25f;
constexpr float kBoardX = 83.15f;              // the east board's face
constexpr float kThrowDistance = 4.65f;        // the free-throw spot to the ring, metres
constexpr float kEyeHeight = 1.72f;            // above the floor
constexpr float kBallRadius = 0.12f;
constexpr Color kOrange{0.95f, 0.45f, 0.12f, 1.f};
constexpr Color kBallColour{0.9f, 0.42f, 0.13f, 1.f};

// Throw tuning: a swipe up half the screen drops in from the spot (see the court's tests).
constexpr float kPower = 191.f;
constexpr float kPowX = 1.6f;
constexpr float kWind = 0.05f;

using BasketballKit::Keys;
using BasketballKit::Shiny;

// ---- the hoops -------------------------------------------------------------------------------------

// A ring of short bars with a collider each (so a ball rattles on the rim), and a net of
// white strands narrowing below it.
void Hoop(Transform* court, const std::string& name, Vector3 centre, float boardX, bool colliders) {
    Transform* hoop = Group(court, name, centre);
    constexpr int kBars = 16;
    const auto rim = Shiny(kOrange, 0.6f);
    for (int i = 0; i < kBars; ++i) {
        const float a = i * 2.f * Mathf::PI / kBars;
        const Vector3 at(std::cos(a) * (kRingRadius + 0.01f), 0.f, std::sin(a) * (kRingRadius + 0.01f));
        GameObject* bar = colliders ? Solid(hoop, "Rim", at, {0.1f, 0.02f, 0.02f}, rim)
                                    : Trim(hoop, "Rim", at, {0.1f, 0.02f, 0.02f}, rim);
        bar->transform()->SetLocalRotation(Quaternion::Euler(0.f, -a * Mathf::Rad2Deg + 90.f, 0.f));
    }
    // The net: strands from the rim down to a ring of half the size, and two hoops of thread.
    auto thread = Material::Create("Unlit/Color");
    thread->SetColor(Color(0.97f, 0.97f, 0.97f, 1.f));
    constexpr int kStrands = 12;
    constexpr float kNetDepth = 0.42f, kNetBottom = 0.6f;
    for (int i = 0; i < kStrands; ++i) {
        const float a = i * 2.f * Mathf::PI / kStrands;
        const float b = a + Mathf::PI / kStrands * 1.6f;  // twisted: the strands cross
        GameObject* strand = GameObject::Create("Net Strand");
        strand->transform()->SetParent(hoop, false);
        strand->AddComponent<LineRenderer>([&](LineRenderer& l) {
            l.useWorldSpace = false;
            l.startWidth = l.endWidth = 0.012f;
            l.SetPositions({{std::cos(a) * kRingRadius, 0.f, std::sin(a) * kRingRadius},
                            {std::cos(b) * kRingRadius * kNetBottom, -kNetDepth, std::sin(b) * kRingRadius * kNetBottom}});
            l.SetSharedMaterial(thread);
        });
    }
    for (float depth : {0.16f, 0.32f}) {
        const float r = kRingRadius * Mathf::Lerp(1.f, kNetBottom, depth / kNetDepth);
        GameObject* loop = GameObject::Create("Net Loop");
        loop->transform()->SetParent(hoop, false);
        loop->AddComponent<LineRenderer>([&](LineRenderer& l) {
            l.useWorldSpace = false;
            l.loop = true;
            l.startWidth = l.endWidth = 0.01f;
            std::vector<Vector3> pts;
            for (int i = 0; i < 16; ++i) {
                const float a = i * 2.f * Mathf::PI / 16;
                pts.push_back({std::cos(a) * r, -depth, std::sin(a) * r});
            }
            l.SetPositions(std::move(pts));
            l.SetSharedMaterial(thread);
        });
    }
    // The bracket from the board.
    const float toBoard = boardX - centre.x;
    Trim(hoop, "Bracket", {toBoard * 0.5f + (toBoard > 0 ? 0.1f : -0.1f), -0.04f, 0.f}, {std::abs(toBoard) - 0.2f, 0.03f, 0.12f},
         Paint(Color(0.25f, 0.25f, 0.27f)));
}

void Court(Transform* court) {
    Hoop(court, "East Hoop", kRing, kBoardX, true);
    Hoop(court, "West Hoop", kWestRing, kWestRing.x - (kBoardX - kRing.x), false);
    // The boards and the floor stop the ball (the park's own board has no collider).
    GameObject* board = GameObject::Create("Backboard Stop");
    board->transform()->SetParent(court, false);
    board->transform()->SetPosition({kBoardX + 0.05f, kRing.y + 0.3f, kRing.z});
    board->AddComponent<BoxCollider>([](BoxCollider& c) { c.SetSize({0.1f, 1.1f, 1.8f}); });
    PhysicMaterial bouncy;
    bouncy.name = "Court";
    bouncy.bounciness = 0.5f;
    GameObject* floor = GameObject::Create("Court Floor");
    floor->transform()->SetParent(court, false);
    floor->transform()->SetPosition({71.f, kFloor - 0.1f, -98.f});
    floor->AddComponent<BoxCollider>([&](BoxCollider& c) {
        c.SetSize({30.f, 0.2f, 18.f});
        c.SetMaterial(bouncy);
    });
    // The court's name on a sign by the fence.
    Transform* sign = Group(court, "Court Sign", {76.f, kFloor + 2.4f, -106.8f}, 0.f);
    Trim(sign, "Board", {0.f, 0.f, -0.03f}, {4.2f, 0.9f, 0.05f}, Paint(Color(0.1f, 0.12f, 0.2f)));
    Sign(sign, "Name", "PARK HOOPS", {0.f, 0.1f, 0.f}, 4.f, 0.6f, 52, HudKit::kGold);
    Sign(sign, "Line", "15 $ A BASKET", {0.f, -0.28f, 0.f}, 4.f, 0.3f, 22, Color::white);
}

// ---- the spectator -----------------------------------------------------------------------------------

std::shared_ptr<AnimatorController> SpectatorGraph() {
    using BasketballKit::PoseClip;
    auto cheer = PoseClip("Cheer", 1.6f, false,
                          {{0.f, {}, {}},
                           {0.25f, {{"LeftUpperArm", {-20, 0, -160}}, {"RightUpperArm", {-20, 0, 160}},
                                    {"LeftUpperLeg", {-20, 0, 0}}, {"RightUpperLeg", {-20, 0, 0}},
                                    {"LeftLowerLeg", {40, 0, 0}}, {"RightLowerLeg", {40, 0, 0}}}, {0, -0.12f, 0}},
                           {0.5f, {{"LeftUpperArm", {-10, 0, -170}}, {"RightUpperArm", {-10, 0, 170}},
                                   {"Head", {-15, 0, 0}}}, {0, 0.18f, 0}},
                           {0.75f, {{"LeftUpperArm", {-20, 0, -150}}, {"RightUpperArm", {-20, 0, 150}},
                                    {"LeftUpperLeg", {-20, 0, 0}}, {"RightUpperLeg", {-20, 0, 0}},
                                    {"LeftLowerLeg", {40, 0, 0}}, {"RightLowerLeg", {40, 0, 0}}}, {0, -0.12f, 0}},
                           {1.f, {{"LeftUpperArm", {-10, 0, -170}}, {"RightUpperArm", {-10, 0, 170}},
                                  {"Head", {-15, 0, 0}}}, {0, 0.18f, 0}},
                           {1.3f, {{"LeftUpperArm", {-60, 0, -60}}, {"RightUpperArm", {-60, 0, 60}}}, {}},
                           {1.6f, {{"LeftUpperArm", {2, 0, -5}}, {"RightUpperArm", {2, 0, 5}}}, {}}});
    auto c = std::make_shared<AnimatorController>("Spectator");
    c->AddTrigger("Cheer");
    auto& base = c->AddLayer("Base Layer");
    base.AddState("Idle", Humanoid::Clip("Idle")).AddTransition("Cheer").If("Cheer").Duration(0.1f);
    base.AddState("Cheer", cheer).AddTransition("Idle").ExitTime(1.f).Duration(0.3f);
    return c;
}

Animator* Spectator(Transform* court) {
    Humanoid::Clothes clothes = Humanoid::Clothes::Casual();
    clothes.shirt = Color(0.95f, 0.75f, 0.1f);
    clothes.trousers = Color(0.15f, 0.2f, 0.45f);
    clothes.skin = Color(0.55f, 0.37f, 0.26f);
    GameObject* fan = Humanoid::Create("Spectator", Humanoid::Proportions::For(Humanoid::Build::Man), clothes);
    fan->transform()->SetParent(court, false);
    fan->transform()->SetPosition({80.6f, kFloor, -92.6f});
    fan->transform()->SetRotation(Quaternion::Euler(0.f, 215.f, 0.f));
    Animator* a = fan->GetComponent<Animator>();
    a->SetRuntimeAnimatorController(SpectatorGraph());
    return a;
}

// ---- the arms and their animator -----------------------------------------------------------------------

constexpr float kArmsDepth = 0.28f;  // the arms' rig ahead of the eye

struct Arms {
    Transform* rig;    // moved by the clips
    Transform* hand;   // where the ball sits
    GameObject* held;  // the ball seen in the hands until the release
};

Arms MakeArms(Transform* camera) {
    const auto skin = Shiny(Color(0.87f, 0.66f, 0.52f), 0.2f);
    const auto sleeve = Shiny(Color(0.12f, 0.3f, 0.75f), 0.3f);
    Transform* rig = Group(camera, "Arms", {0.f, -0.34f, kArmsDepth});
    for (float side : {-1.f, 1.f}) {
        Transform* arm = Group(rig, side < 0 ? "Left Arm" : "Right Arm", {side * 0.17f, -0.2f, 0.02f});
        arm->SetLocalRotation(Quaternion::Euler(-48.f, -side * 18.f, 0.f));
        GameObject* fore = Primitives::CreatePrimitive(PrimitiveType::Capsule, "Forearm");
        fore->transform()->SetParent(arm, false);
        fore->transform()->SetLocalPosition({0.f, 0.16f, 0.f});
        fore->transform()->SetLocalScale({0.058f, 0.17f, 0.058f});
        fore->GetComponent<MeshRenderer>()->SetSharedMaterial(skin);
        GameObject* cuff = Primitives::CreatePrimitive(PrimitiveType::Cylinder, "Sleeve");
        cuff->transform()->SetParent(arm, false);
        cuff->transform()->SetLocalPosition({0.f, 0.02f, 0.f});
        cuff->transform()->SetLocalScale({0.07f, 0.07f, 0.07f});
        cuff->GetComponent<MeshRenderer>()->SetSharedMaterial(sleeve);
        GameObject* palm = Primitives::CreatePrimitive(PrimitiveType::Sphere, "Hand");
        palm->transform()->SetParent(arm, false);
        palm->transform()->SetLocalPosition({-side * 0.01f, 0.34f, 0.01f});
        palm->transform()->SetLocalScale({0.085f, 0.1f, 0.05f});
        palm->GetComponent<MeshRenderer>()->SetSharedMaterial(skin);
    }
    Transform* hand = Group(rig, "Hand", {0.f, 0.1f, 0.36f});
    GameObject* held = Primitives::CreatePrimitive(PrimitiveType::Sphere, "Held Ball");
    held->transform()->SetParent(hand, false);
    held->transform()->SetLocalScale(Vector3::one * (2.f * kBallRadius));
    held->GetComponent<MeshRenderer>()->SetSharedMaterial(Shiny(kBallColour, 0.3f));
    return {rig, hand, held};
}

constexpr const char* kArmsPath = "Game Camera/Arms";
constexpr const char* kHeldPath = "Game Camera/Arms/Hand/Held Ball";
constexpr const char* kRewardPath = "Game Camera/Score Canvas/Reward";
constexpr float kReleaseAt = 0.45f;  // normalised: the ball leaves the hands

// Hold: ready at chest height, breathing. Throw: up over the head and out, the ball leaving at
// the release. Done: the arms drop out of view for the reward. Layer 1 keeps them low (the
// ball at the hip) until the game starts.
std::shared_ptr<AnimatorController> ArmsGraph() {
    auto hold = AnimationClip::Create("Hold", 2.f, true);
    hold->AddCurve<Transform>(kArmsPath, "localPosition.y", Keys({{0.f, -0.34f}, {1.f, -0.325f}, {2.f, -0.34f}}));
    hold->AddCurve<Transform>(kArmsPath, "localPosition.z", AnimationCurve::Constant(0.f, 2.f, kArmsDepth));
    hold->AddCurve<Transform>(kArmsPath, "localEulerAngles.x", AnimationCurve::Constant(0.f, 2.f, 0.f));
    hold->AddCurve<GameObject>(kHeldPath, "active", AnimationCurve::Constant(0.f, 2.f, 1.f));
    hold->AddCurve<GameObject>(kRewardPath, "active", AnimationCurve::Constant(0.f, 2.f, 0.f));

    constexpr float kThrow = 0.6f;
    auto shot = AnimationClip::Create("Throw", kThrow, false);
    shot->AddCurve<Transform>(kArmsPath, "localPosition.y", Keys({{0.f, -0.34f}, {0.12f, -0.38f}, {0.27f, -0.08f}, {0.4f, -0.02f}, {0.6f, -0.3f}}));
    shot->AddCurve<Transform>(kArmsPath, "localPosition.z", Keys({{0.f, kArmsDepth}, {0.12f, kArmsDepth - 0.04f}, {0.3f, kArmsDepth + 0.12f}, {0.6f, kArmsDepth}}));
    shot->AddCurve<Transform>(kArmsPath, "localEulerAngles.x", Keys({{0.f, 0.f}, {0.12f, 10.f}, {0.27f, -28.f}, {0.4f, -40.f}, {0.6f, 0.f}}));
    shot->AddCurve<GameObject>(kHeldPath, "active", Keys({{0.f, 1.f}, {kThrow * kReleaseAt, 1.f}, {kThrow * kReleaseAt + 0.001f, 0.f}, {kThrow, 0.f}}));
    shot->AddCurve<GameObject>(kRewardPath, "active", AnimationCurve::Constant(0.f, kThrow, 0.f));
    shot->AddEvent(kReleaseAt, "ShootBall");

    auto done = AnimationClip::Create("Done", 0.5f, false);
    done->AddCurve<Transform>(kArmsPath, "localPosition.y", Keys({{0.f, -0.34f}, {0.5f, -0.8f}}));
    done->AddCurve<GameObject>(kHeldPath, "active", AnimationCurve::Constant(0.f, 0.5f, 0.f));
    done->AddCurve<GameObject>(kRewardPath, "active", AnimationCurve::Constant(0.f, 0.5f, 1.f));

    auto low = AnimationClip::Create("Waiting", 1.f, true);
    low->AddCurve<Transform>(kArmsPath, "localPosition.y", AnimationCurve::Constant(0.f, 1.f, -0.62f));
    low->AddCurve<Transform>(kArmsPath, "localEulerAngles.x", AnimationCurve::Constant(0.f, 1.f, 18.f));

    auto c = std::make_shared<AnimatorController>("Throwing Arms");
    c->AddTrigger("Throw").AddTrigger("GameEnd");
    auto& base = c->AddLayer("Base Layer");
    base.AddState("Hold", hold).AddTransition("Throw").If("Throw").Duration(0.f);
    base.AddState("Throw", shot).AddTransition("Hold").ExitTime(1.f).Duration(0.1f);
    base.AddAnyStateTransition("Done").If("GameEnd").Duration(0.1f);
    base.AddState("Done", done);
    c->AddLayer("Waiting", 1.f).AddState("Low", low);
    return c;
}

// ---- the game's canvas and controls ---------------------------------------------------------------------

struct Readouts {
    RectTransform* canvas;
    Text *count, *score, *reward;
};

// A chip: a dark rounded panel with a caption and a big number; the number hangs from the
// chip, so popping the chip (the clock's pop) scales the whole of it.
Text* Chip(GameObject* canvas, const std::string& name, const std::string& caption, const std::string& value,
           Vector2 pos, Color colour) {
    GameObject* chip = DC::CreateUIObject(name, canvas);
    DC::Place(chip, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, {320.f, 150.f});
    DC::Fill(DC::CreatePanel(chip, "Back", Color(0.04f, 0.06f, 0.12f, 0.72f), 30.f)->gameObject());
    BasketballKit::Label(chip, "Caption", caption, 30, {0.5f, 1.f}, {0.f, -26.f}, {300.f, 40.f}, Color(0.75f, 0.82f, 1.f));
    return BasketballKit::Label(chip, "Value", value, 72, {0.5f, 0.f}, {0.f, 16.f}, {300.f, 90.f}, colour);
}

// The game's world-space canvas, hung in front of the camera so that it fills the view: 828.5
// of its units from the view's bottom to its top. The game sizes its rectangle to the screen's
// shape (in tenths of those units); everything on it is placed from its centre.
Readouts ScoreCanvas(Transform* camera) {
    GameObject* go = GameObject::Create("Score Canvas");
    go->transform()->SetParent(camera, false);
    constexpr float kDepth = 3.6f;  // in front of the ring, so the ball and board never hide it
    go->transform()->SetLocalPosition({0.f, 0.f, kDepth});
    const float scale = kDepth * 2.f * std::tan(30.f * Mathf::Deg2Rad) / 828.5f;
    go->transform()->SetLocalScale(Vector3::one * scale);
    Canvas* canvas = go->AddComponent<Canvas>([&](Canvas& c) {
        c.renderMode = Canvas::RenderMode::WorldSpace;
        c.worldCamera = camera->GetComponent<Camera>();
    });
    canvas->rectTransform()->SetSizeDelta({12.8f, 8.285f});
    Text* count = Chip(go, "Clock", "TIME", "50s", {-540.f, 300.f}, Color::white);
    Text* score = Chip(go, "Baskets", "BASKETS", "0", {540.f, 300.f}, HudKit::kGold);
    // The reward, shown once the clock has run out.
    GameObject* face = DC::CreateUIObject("Reward", go);
    DC::Place(face, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 90.f}, {600.f, 300.f});
    DC::Fill(DC::CreatePanel(face, "Back", Color(0.04f, 0.08f, 0.05f, 0.8f), 40.f)->gameObject());
    BasketballKit::Label(face, "Title", "TIME'S UP!", 56, {0.5f, 1.f}, {0.f, -50.f}, {580.f, 70.f}, HudKit::kGold);
    BasketballKit::Label(face, "Currency", "$", 110, {0.5f, 0.f}, {-150.f, 100.f}, {100.f, 130.f}, Color(0.45f, 1.f, 0.5f));
    Text* money = BasketballKit::Label(face, "Amount", "0", 120, {0.5f, 0.f}, {40.f, 100.f}, {320.f, 140.f}, Color(0.45f, 1.f, 0.5f));
    face->SetActive(false);
    return {canvas->rectTransform(), count, score, money};
}

// The start card on the game's own overlay (the HUD is faded out while the game runs).
GameObject* StartCard(GameObject* root, BasketBaller* game) {
    GameObject* canvas = DC::CreateCanvas("Basketball Controls", {1280.f, 720.f});
    // An overlay is laid out in its parent's space: it hangs from a holder at the world's origin.
    Transform* holder = Group(root->transform(), "Overlay", {});
    holder->SetPositionAndRotation(Vector3::zero, Quaternion::identity);  // screen space is world space
    canvas->transform()->SetParent(holder, false);
    canvas->GetComponent<Canvas>()->sortingOrder = 5;
    Image* card = DC::CreatePanel(canvas, "Start Card", Color(0.03f, 0.05f, 0.1f, 0.84f), 26.f);
    DC::Place(card->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, -40.f}, {560.f, 330.f});
    GameObject* c = card->gameObject();
    BasketballKit::Label(c, "Title", "PARK HOOPS", 54, {0.5f, 1.f}, {0.f, -50.f}, {520.f, 64.f}, HudKit::kGold);
    BasketballKit::Label(c, "How", "Swipe up to shoot. Longer swipes throw higher.", 22, {0.5f, 1.f}, {0.f, -108.f},
                         {520.f, 30.f}, HudKit::kSoftWhite);
    BasketballKit::Label(c, "Clock", "50 s on the clock, +3 s a basket, 15 $ a basket", 22, {0.5f, 1.f},
                         {0.f, -142.f}, {520.f, 30.f}, HudKit::kSoftWhite);
    Button* play = DC::CreateButton(c, "Play", "PLAY", HudKit::kGold, 28.f);
    DC::Place(play->gameObject(), {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 34.f}, {260.f, 84.f});
    if (Text* label = play->GetComponentInChildren<Text>()) {
        label->SetFontSize(40);
        label->SetColor(Color(0.1f, 0.08f, 0.05f));
    }
    play->onClick.AddPersistentListener(game, "StartGame");
    play->onClick.AddListener([c] { c->SetActive(false); });
    return c;
}

// ---- the court reset ---------------------------------------------------------------------------------------

// Each time the game is opened: the start card shows, the arms wait low with the ball and the
// last game's ball is back in the hands.
class CourtReset final : public Behaviour {
public:
    Ref<GameObject> startCard;

protected:
    void OnEnable() override {
        if (GameObject* c = startCard.get()) c->SetActive(true);
        BasketBaller* game = GetComponent<BasketBaller>();
        if (!game) return;
        if (Animator* a = game->anim.get(); a && a->layerCount() > 1) a->SetLayerWeight(1, 1.f);
        if (Rigidbody* b = game->ball.get()) {
            b->SetIsKinematic(true);
            if (Transform* hand = game->Arm.get()) b->transform()->SetParent(hand, false);
            b->transform()->SetLocalPosition(game->ball_IniPos);
            b->gameObject()->SetActive(false);
        }
    }
};

}  // namespace

BasketBaller* Build(UIManager& hud) {
    Transform* court = GameObject::Create("Basketball Court")->transform();
    Court(court);
    Animator* fan = Spectator(court);

    // The game: its object is the scoring trigger just under the ring, facing the board.
    GameObject* root = GameObject::Create(kGameName);
    root->transform()->SetPositionAndRotation(kRing + Vector3(0.f, -0.2f, 0.f), Quaternion::Euler(0.f, 90.f, 0.f));
    root->AddComponent<BoxCollider>([](BoxCollider& c) {
        c.SetIsTrigger(true);
        c.SetSize({0.3f, 0.12f, 0.3f});
    });
    root->AddComponent<Animator>()->SetRuntimeAnimatorController(ArmsGraph());

    GameObject* camObj = GameObject::Create("Game Camera");
    camObj->transform()->SetParent(root->transform(), false);
    const Vector3 eye(kRing.x - kThrowDistance, kFloor + kEyeHeight, kRing.z);
    camObj->transform()->SetPosition(eye);
    camObj->transform()->LookAt(kRing + Vector3(0.f, 0.55f, 0.f));
    Camera* cam = camObj->AddComponent<Camera>([](Camera& c) {
        c.fieldOfView = 60.f;
        c.nearClipPlane = 0.05f;
        c.farClipPlane = 900.f;
        c.depth = 4.f;
        c.clearFlags = CameraClearFlags::Skybox;
    });
    camObj->AddComponent<AudioListener>();
    camObj->SetTag("MainCamera");  // the player's camera is off while the game runs
    const Arms arms = MakeArms(camObj->transform());

    // The throwing direction: level, towards the board.
    Transform* aim = Group(root->transform(), "Throw Direction", {}, 0.f);

    GameObject* ballObj = Primitives::CreatePrimitive(PrimitiveType::Sphere, "Ball");
    ballObj->SetTag("Phzx");
    ballObj->transform()->SetParent(arms.hand, false);
    ballObj->transform()->SetLocalScale(Vector3::one * (2.f * kBallRadius));
    ballObj->GetComponent<MeshRenderer>()->SetSharedMaterial(Shiny(kBallColour, 0.3f));
    PhysicMaterial rubber;
    rubber.name = "Ball";
    rubber.bounciness = 0.6f;
    rubber.dynamicFriction = rubber.staticFriction = 0.5f;
    ballObj->AddComponent<SphereCollider>([&](SphereCollider& c) {
        c.SetRadius(0.5f);
        c.SetMaterial(rubber);
    });
    Rigidbody* ball = ballObj->AddComponent<Rigidbody>([](Rigidbody& b) {
        b.SetMass(0.6f);
        b.SetIsKinematic(true);
        b.SetDrag(0.05f);
        b.SetAngularDrag(0.2f);
    });
    ballObj->SetActive(false);

    GameObject* trailObj = GameObject::Create("Finger Trail");
    trailObj->transform()->SetParent(root->transform(), false);
    TrailRenderer* trail = trailObj->AddComponent<TrailRenderer>([](TrailRenderer& t) {
        t.time = 0.8f;
        t.startWidth = 0.02f;
        t.endWidth = 0.002f;
        t.minVertexDistance = 0.002f;
        t.startColor = Color(1.f, 1.f, 1.f, 0.95f);
        t.endColor = Color(0.5f, 0.8f, 1.f, 0.f);
        t.SetSharedMaterial(BasketballKit::Glow(Color(1.f, 1.f, 1.f, 1.f)));
    });
    trailObj->SetActive(false);

    const Readouts texts = ScoreCanvas(camObj->transform());
    ParticleSystem* dunk = BasketballKit::Burst(root->transform(), "Dunk Burst", {0.f, -0.3f, 0.f}, 60, kOrange, 4.f, 0.09f, 0.6f, true);
    ParticleSystem* cash = BasketballKit::Burst(camObj->transform(), "Cash Burst", {0.f, -0.2f, 2.6f}, 18, Color(0.4f, 1.f, 0.45f),
                                                1.6f, 0.06f, 0.4f, true);
    ParticleSystem* over = BasketballKit::Burst(root->transform(), "Game Over Burst", {0.f, 0.6f, -0.5f}, 140,
                                                Color(1.f, 0.85f, 0.25f), 5.f, 0.12f, 0.5f, false);

    BasketBaller* game = root->AddComponent<BasketBaller>([&](BasketBaller& b) {
        b.ball = ball;
        b.dir = aim;
        b.Arm = arms.hand;
        b.power = kPower;
        b.powX = kPowX;
        b.wind = kWind;
        b.dunkPs = dunk;
        b.cashPs = cash;
        b.gameOverPs = over;
        b.myCanvas = texts.canvas;
        b.countTxt = texts.count;
        b.scoreTxt = texts.score;
        b.rewardTxt = texts.reward;
        b.cheerGuy = fan;
        b.line = trail;
        b.cam = cam;
    });
    GameObject* card = StartCard(root, game);
    root->AddComponent<CourtReset>([&](CourtReset& r) { r.startCard = card; });
    root->SetActive(false);
    hud.MiniGames.push_back(root);
    return game;
}

void BuildStreetGames(UIManager* hud) {
    if (!hud) return;
    Build(*hud);
    Bowling::Build(*hud);
}

}  // namespace Basketball
