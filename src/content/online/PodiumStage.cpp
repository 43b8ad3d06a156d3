#include "content/online/PodiumStage.h"

// Sections: looks; the figures and their dance; the costume items laid out for the head;
// the stage; the backdrop and banner; trusses, lights and confetti; fireworks; the camera;
// the whole podium.
//
// The podium's own space: the figures stand facing +z, the camera looks back down -z from
// in front, so +x is the left of the picture. The stage keeps to 8 m by 3.6 m on the ground
// (the maps leave that open where it goes up); only the trusses' feet and the fireworks
// stand wider.

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/characters/Humanoid.h"
#include "content/online/Costumes.h"
#include "content/online/MatchEffects.h"
#include "content/weapons/WeaponParts.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/DefaultMaterials.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "online/match/WinnerManager.h"
#include "shared/VrelTemplate.h"

namespace PodiumStage {
namespace {

using P = PrimitiveType;
using WeaponParts::Paint;
using WeaponParts::Part;

// ---- looks ----

constexpr Color kGold{0.95f, 0.74f, 0.22f}, kSilver{0.78f, 0.8f, 0.84f}, kBronze{0.74f, 0.45f, 0.24f};
constexpr Color kDeckTop{0.1f, 0.11f, 0.2f}, kDeckSide{0.06f, 0.07f, 0.13f}, kBackdrop{0.07f, 0.08f, 0.2f};
constexpr Color kBanner{0.36f, 0.08f, 0.42f}, kTruss{0.22f, 0.23f, 0.26f}, kHousing{0.1f, 0.1f, 0.11f};
constexpr Color kNeonCyan{0.2f, 0.9f, 1.f}, kNeonPink{1.f, 0.25f, 0.7f};
constexpr float kDeck = 0.3f;  // the deck's top over the ground

// Lit by its own light: strips, lenses and the numbers read in sun and shade alike.
std::shared_ptr<Material> Neon(Color c, float strength = 1.4f) {
    auto m = Material::Create("Mobile/Diffuse");
    m->SetColor(Color(c.r * 0.5f, c.g * 0.5f, c.b * 0.5f));
    m->SetColor("_EmissionColor", Color(c.r * strength, c.g * strength, c.b * strength));
    return m;
}

GameObject* Block(Transform* parent, const std::string& name, Vector3 pos, Vector3 size, Color c) {
    GameObject* go = Part(P::Cube, name, parent, pos, size, Vector3::zero, Paint(c));
    go->AddComponent<BoxCollider>();
    return go;
}

GameObject* Empty(Transform* parent, const std::string& name, Vector3 pos, Vector3 euler = Vector3::zero) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalEulerAngles(euler);
    return go;
}

// A sign in the podium's space read by `eye`: a world canvas turned to face the camera,
// `size` canvas units at `metresPerUnit`.
Canvas* Sign(Transform* parent, const std::string& name, Vector3 pos, Vector2 size, float metresPerUnit, Camera* eye) {
    GameObject* go = Empty(parent, name, pos, {0.f, 180.f, 0.f});
    Canvas* c = go->AddComponent<Canvas>([eye](Canvas& k) {
        k.renderMode = Canvas::RenderMode::WorldSpace;
        k.worldCamera = eye;  // nobody else may be looking when the podium shows
    });
    c->rectTransform()->SetSizeDelta(size);
    go->transform()->SetLocalScale({metresPerUnit, metresPerUnit, metresPerUnit});
    return c;
}

Text* Words(GameObject* parent, const std::string& name, const std::string& text, int maxSize, Color colour,
            Vector2 size, bool shadow = true) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<RectTransform>();
    go->transform()->SetParent(parent->transform(), false);
    Text* t = go->AddComponent<Text>([&](Text& k) {
        k.SetText(text);
        k.SetFontSize(maxSize);
        k.SetFontStyle(FontStyle::Bold);
        k.SetAlignment(TextAnchor::MiddleCenter);
        k.SetHorizontalOverflow(HorizontalWrapMode::Wrap);
        k.SetVerticalOverflow(VerticalWrapMode::Truncate);
        k.SetResizeTextForBestFit(true);  // a long title shrinks to the banner
        k.SetResizeTextMinSize(12);
        k.SetResizeTextMaxSize(maxSize);
        k.SetColor(colour);
    });
    t->rectTransform()->SetSizeDelta(size);
    if (shadow) {
        go->AddComponent<Shadow>([](Shadow& s) {
            s.effectColor = Color(0.f, 0.f, 0.f, 0.6f);
            s.effectDistance = {3.f, -3.f};
        });
    }
    return t;
}

// ---- the figures and their dance ----

// Where each figure stands (feet) and so in which order a team fills the stage: the three
// blocks, the wings at the front, then the riser at the back between the front heads.
constexpr std::array<Vector3, kFigures> kSpots = {{
    {0.f, kDeck + 1.f, 0.65f},     {1.45f, kDeck + 0.65f, 0.65f}, {-1.45f, kDeck + 0.4f, 0.65f},
    {2.6f, kDeck, 0.9f},           {-2.6f, kDeck, 0.9f},          {3.6f, kDeck, 0.65f},
    {-3.6f, kDeck, 0.65f},        {0.75f, kDeck + 0.9f, -1.25f}, {-0.75f, kDeck + 0.9f, -1.25f},
    {2.15f, kDeck + 0.9f, -1.25f}, {-2.15f, kDeck + 0.9f, -1.25f}, {3.45f, kDeck + 0.9f, -1.25f},
    {-3.45f, kDeck + 0.9f, -1.25f},
}};
constexpr Vector3 kCameraAt{0.f, 2.4f, 8.4f};

// Dances by "DanceId" alone, looping for as long as the podium shows: the same three the
// players dance (0 the podium's own pick, 1 the dance button's, 2 the boogie bomb's).
std::shared_ptr<AnimatorController> DanceGraph() {
    static const std::shared_ptr<AnimatorController> graph = [] {
        auto c = std::make_shared<AnimatorController>("Podium Figure");
        c->AddInt("DanceId", -1);
        auto& base = c->AddLayer("Base Layer");
        base.AddState("Idle", Humanoid::Clip("Idle"));
        base.DefaultState("Idle");
        const char* dances[3] = {"Dance3", "Dance1", "Boogie1"};
        for (int i = 0; i < 3; ++i) {
            const std::string name = "Dance" + std::to_string(i);
            base.AddState(name, Humanoid::Clip(dances[i]));
            base.AddAnyStateTransition(name).Equals("DanceId", i).Duration(0.2f).NotToSelf();
        }
        return c;
    }();
    return graph;
}

Humanoid::Clothes Undyed() {
    Humanoid::Clothes c;
    c.skin = c.shirt = c.trousers = c.shoes = Color::white;  // the costume's textures show as drawn
    return c;
}

// The tag over a figure: a white plate with the name on it, shown in team matches.
void NameTag(Transform* figure, Camera* eye) {
    Canvas* tag = Sign(figure, "Name Tag", {0.f, 2.3f, 0.f}, {150.f, 38.f}, 0.0058f, eye);
    GameObject* go = tag->gameObject();
    Text* name = Words(go, "Name", "", 28, Color::white, {140.f, 34.f}, false);  // child 0: the name
    name->SetSupportRichText(false);  // as the player typed it
    go->AddComponent<Image>([](Image& i) {
        i.SetSprite(SpriteFactory::Get().RoundedRect(16));
        i.SetType(Image::Type::Sliced);
        i.SetColor(Color(1.f, 1.f, 1.f, 0.9f));
        i.SetRaycastTarget(false);
    });
    go->SetActive(false);
}

Transform* Figure(Transform* podium, int i, Camera* eye) {
    GameObject* f = Humanoid::Create("Podium Figure " + std::to_string(i),
                                     Humanoid::Proportions::For(Humanoid::Build::Man), Undyed());
    f->transform()->SetParent(podium, false);
    const Vector3 feet = kSpots[static_cast<std::size_t>(i)];
    f->transform()->SetLocalPosition(feet);
    // Turned a little to the camera, so the ends of the row face it too.
    const Vector3 toCamera = kCameraAt - feet;
    f->transform()->SetLocalEulerAngles({0.f, std::atan2(toCamera.x, toCamera.z) * Mathf::Rad2Deg * 0.6f, 0.f});
    if (Animator* a = f->GetComponent<Animator>()) a->SetRuntimeAnimatorController(DanceGraph());
    NameTag(f->transform(), eye);
    f->SetActive(false);
    return f->transform();
}

// ---- the costume items laid out for the head ----

// The store's catalogue holds its items at their attachment points' origins; the podium
// puts each copy straight on the head bone at the item's own place, so its catalogue holds
// copies of the same items moved out to where the points sit on the head.
VrelTemplate* HeadCatalogue(Transform* podium, GameObject* sampleFigure) {
    const VrelTemplate* store = Costumes::SceneCatalogue();
    GameObject* root = Empty(podium, "Podium Costumes", Vector3::zero);
    struct Row {
        const Transform* from;
        const char* point;
        const char* name;
    };
    const Row rows[] = {{store ? store->HeadWears.get() : nullptr, Humanoid::kHeadwear, "HeadWears"},
                        {store ? store->Glasses.get() : nullptr, Humanoid::kEyewear, "Glasses"},
                        {store ? store->Moustaches.get() : nullptr, Humanoid::kMoustache, "Moustaches"},
                        {store ? store->Beards.get() : nullptr, Humanoid::kBeard, "Beards"}};
    std::array<Transform*, 4> groups{};
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const Row& row = rows[g];
        groups[g] = Empty(root->transform(), row.name, Vector3::zero)->transform();
        const Transform* point = Humanoid::Find(sampleFigure, row.point);
        const Vector3 onHead = point ? point->localPosition() : Vector3::zero;
        for (int i = 0; row.from && i < row.from->childCount(); ++i) {
            const Transform* item = row.from->GetChild(i);
            GameObject* copy = Object::Instantiate(item->gameObject(), groups[g]);
            copy->SetName(item->gameObject()->name());
            copy->transform()->SetLocalPosition(onHead + item->localPosition());
            copy->transform()->SetLocalRotation(item->localRotation());
            copy->SetActive(false);
        }
    }
    return root->AddComponent<VrelTemplate>([&](VrelTemplate& v) {
        v.HeadWears = groups[0];
        v.Glasses = groups[1];
        v.Moustaches = groups[2];
        v.Beards = groups[3];
        if (store) {
            v.skins = store->skins;
            v.clothes = store->clothes;
        }
    });
}

// ---- the stage ----

void Stage(Transform* t, Camera* eye) {
    Block(t, "Deck", {0.f, kDeck * 0.5f, -0.2f}, {8.f, kDeck, 3.6f}, kDeckSide);
    Part(P::Cube, "Deck Top", t, {0.f, kDeck + 0.005f, -0.2f}, {7.9f, 0.01f, 3.5f}, Vector3::zero, Paint(kDeckTop));
    Part(P::Cube, "Deck Light", t, {0.f, kDeck * 0.5f, 1.605f}, {7.9f, 0.05f, 0.01f}, Vector3::zero, Neon(kNeonCyan));
    Part(P::Cube, "Deck Edge", t, {0.f, kDeck - 0.02f, 1.6f}, {8.02f, 0.04f, 0.04f}, Vector3::zero, Paint(kGold));
    Block(t, "Step", {0.f, 0.08f, 1.8f}, {3.2f, 0.16f, 0.4f}, kDeckSide);
    Part(P::Cube, "Carpet", t, {0.f, 0.165f, 2.05f}, {1.6f, 0.01f, 1.2f}, Vector3::zero, Paint({0.7f, 0.08f, 0.1f}));
    // The three blocks, numbered on their fronts.
    struct Place {
        const char* name;
        const char* number;
        float x, height;
        Color colour;
    };
    const Place places[] = {{"First", "1", 0.f, 1.f, kGold}, {"Second", "2", 1.45f, 0.65f, kSilver},
                            {"Third", "3", -1.45f, 0.4f, kBronze}};
    for (const Place& p : places) {
        Block(t, p.name, {p.x, kDeck + p.height * 0.5f, 0.65f}, {1.3f, p.height, 1.2f}, p.colour);
        Part(P::Cube, std::string(p.name) + " Trim", t, {p.x, kDeck + p.height - 0.03f, 1.255f},
             {1.32f, 0.06f, 0.02f}, Vector3::zero, Paint({1.f, 1.f, 0.96f}));
        Canvas* sign = Sign(t, std::string(p.name) + " Number", {p.x, kDeck + p.height * 0.5f - 0.02f, 1.27f},
                            {100.f, 100.f}, 0.0075f, eye);
        Words(sign->gameObject(), "Number", p.number, 80, Color(1.f, 1.f, 1.f, 0.92f), {100.f, 100.f});
    }
    // The riser at the back, for a team behind its three best.
    Block(t, "Riser", {0.f, kDeck + 0.45f, -1.25f}, {8.f, 0.9f, 1.f}, kDeckSide);
    Part(P::Cube, "Riser Light", t, {0.f, kDeck + 0.87f, -0.745f}, {7.9f, 0.05f, 0.01f}, Vector3::zero,
         Neon(kNeonPink));
}

// ---- the backdrop and banner ----

void Backdrop(Transform* t, Camera* eye, WinnerManager& w) {
    Block(t, "Backdrop", {0.f, 3.f, -1.95f}, {8.4f, 6.f, 0.1f}, kBackdrop);
    for (float x : {-4.15f, 4.15f}) {
        Part(P::Cube, "Backdrop Frame", t, {x, 3.f, -1.88f}, {0.1f, 6.f, 0.04f}, Vector3::zero, Paint(kGold));
    }
    Part(P::Cube, "Backdrop Frame", t, {0.f, 5.97f, -1.88f}, {8.4f, 0.08f, 0.04f}, Vector3::zero, Paint(kGold));
    // Neon chevrons fanning up from behind the riser.
    for (int i = 0; i < 4; ++i) {
        const float y = 2.05f + 0.42f * static_cast<float>(i);
        const float spread = 1.2f + 0.55f * static_cast<float>(i);
        const Color c = i % 2 == 0 ? kNeonCyan : kNeonPink;
        for (float side : {-1.f, 1.f}) {
            Part(P::Cube, "Chevron", t, {side * (spread * 0.5f + 0.3f), y, -1.89f}, {spread, 0.06f, 0.02f},
                 {0.f, 0.f, side * 14.f}, Neon(c, 1.1f));
        }
    }
    // The banner with the title and the score line.
    Part(P::Cube, "Banner", t, {0.f, 4.75f, -1.88f}, {7.6f, 1.7f, 0.04f}, Vector3::zero, Paint(kBanner));
    for (float y : {3.92f, 5.58f}) {
        Part(P::Cube, "Banner Trim", t, {0.f, y, -1.86f}, {7.7f, 0.05f, 0.03f}, Vector3::zero, Neon(kGold, 1.2f));
    }
    Canvas* title = Sign(t, "Title", {0.f, 5.02f, -1.84f}, {740.f, 96.f}, 0.01f, eye);
    w.winnerName = Words(title->gameObject(), "Winner Name", "Winner", 72, Color(1.f, 0.86f, 0.3f), {740.f, 96.f});
    Canvas* line = Sign(t, "Score", {0.f, 4.3f, -1.84f}, {600.f, 50.f}, 0.01f, eye);
    w.score = Words(line->gameObject(), "Score Line", "Well Played!", 40, Color::white, {600.f, 50.f});
}

// ---- trusses, lights and confetti ----

void Truss(Transform* t, Vector3 from, Vector3 to) {
    const Vector3 d = to - from;
    const Quaternion along = Quaternion::FromToRotation(Vector3::up, d);
    Part(P::Cylinder, "Truss", t, (from + to) * 0.5f, {0.09f, d.magnitude() * 0.5f, 0.09f}, along.eulerAngles(),
         Paint(kTruss));
}

void Rig(Transform* t) {
    constexpr float kTop = 6.6f;
    for (float x : {-4.5f, 4.5f}) {
        // A tower of four posts with rungs, from the ground to the beam.
        for (float dx : {-0.18f, 0.18f}) {
            for (float dz : {-0.18f, 0.18f}) Truss(t, {x + dx, 0.f, -1.7f + dz}, {x + dx, kTop, -1.7f + dz});
        }
        for (float y = 0.4f; y < kTop; y += 0.6f) {
            Truss(t, {x - 0.18f, y, -1.52f}, {x + 0.18f, y + 0.3f, -1.52f});
            Truss(t, {x - 0.18f, y + 0.3f, -1.88f}, {x + 0.18f, y, -1.88f});
        }
        Part(P::Cube, "Truss Foot", t, {x, 0.04f, -1.7f}, {0.6f, 0.08f, 0.6f}, Vector3::zero, Paint(kTruss));
    }
    for (float y : {kTop - 0.18f, kTop + 0.18f}) Truss(t, {-4.5f, y, -1.52f}, {4.5f, y, -1.52f});
    // Spotlights on the beam, aimed down at the blocks and the rows.
    const float aims[] = {-2.8f, -1.f, 1.f, 2.8f};
    for (float x : aims) {
        const Vector3 at{x, kTop - 0.35f, -1.35f};
        const Vector3 target{x * 0.55f, 1.6f, 0.6f};
        const Quaternion look = Quaternion::LookRotation(target - at);
        GameObject* head = Empty(t, "Spotlight", at, look.eulerAngles());
        Part(P::Cylinder, "Housing", head->transform(), Vector3::zero, {0.28f, 0.18f, 0.28f}, {90.f, 0.f, 0.f},
             Paint(kHousing));
        Part(P::Cylinder, "Lens", head->transform(), {0.f, 0.f, 0.19f}, {0.22f, 0.01f, 0.22f}, {90.f, 0.f, 0.f},
             Neon({1.f, 0.95f, 0.8f}, 2.f));
        head->AddComponent<Light>([](Light& l) {
            l.type = LightType::Spot;
            l.color = Color(1.f, 0.93f, 0.8f);
            l.spotAngle = 55.f;
            l.range = 12.f;
            l.intensity = 2.2f;
        });
    }
    // Coloured washes from the front corners and a warm key light from the camera's side.
    struct Wash {
        Vector3 at;
        Color colour;
        float range, intensity;
    };
    const Wash washes[] = {{{3.6f, 0.8f, 2.6f}, kNeonPink, 6.f, 1.6f},
                           {{-3.6f, 0.8f, 2.6f}, kNeonCyan, 6.f, 1.6f},
                           {{0.f, 4.5f, 4.5f}, {1.f, 0.9f, 0.78f}, 11.f, 1.2f}};
    for (const Wash& wash : washes) {
        Empty(t, "Wash", wash.at)->AddComponent<Light>([&](Light& l) {
            l.type = LightType::Point;
            l.color = wash.colour;
            l.range = wash.range;
            l.intensity = wash.intensity;
        });
    }
}

// Paper confetti drifting down from the beam for as long as the podium shows.
void Confetti(Transform* t) {
    const Color colours[] = {{1.f, 0.3f, 0.35f}, {1.f, 0.85f, 0.25f}, {0.3f, 0.7f, 1.f}, {0.45f, 0.9f, 0.45f}};
    auto paper = Material::Create("Particles/Alpha Blended");
    paper->SetMainTexture(DefaultMaterials::Particle()->mainTexture());
    for (std::size_t i = 0; i < std::size(colours); ++i) {
        GameObject* go = Empty(t, "Confetti", {0.f, 6.4f, 0.2f}, {90.f, 0.f, 0.f});
        go->AddComponent<ParticleSystem>([&](ParticleSystem& p) {
            p.loop = true;
            p.playOnAwake = true;
            p.rateOverTime = 14.f;
            p.startSpeed = {0.3f, 1.2f};
            p.startLifetime = {3.5f, 5.f};
            p.startSize = {0.1f, 0.16f};
            p.startColor = colours[i];
            p.gravityModifier = 0.05f;
            p.shapeAngle = 60.f;
            p.shapeRadius = 4.f;
            p.fadeOut = false;
            p.randomSeed = static_cast<std::uint32_t>(11 + i);
            p.simulationSpace = ParticleSystemSimulationSpace::World;
            p.SetSharedMaterial(paper);
        });
    }
}

// ---- fireworks ----

// Over and behind the stage, fired in this order: the middle first, then out to the sides.
struct Shell {
    Vector3 at;
    Color colour;
};
constexpr std::array<Shell, kFireworks> kShells = {{
    {{0.f, 8.6f, -4.f}, {1.f, 0.22f, 0.25f}},
    {{4.4f, 7.8f, -3.5f}, {0.25f, 0.55f, 1.f}},
    {{-4.4f, 8.f, -3.5f}, {0.35f, 1.f, 0.4f}},
    {{2.3f, 9.2f, -5.f}, {1.f, 0.78f, 0.15f}},
    {{-2.3f, 9.f, -5.f}, {0.9f, 0.3f, 1.f}},
    {{6.6f, 8.6f, -4.5f}, {0.2f, 1.f, 0.95f}},
    {{-6.6f, 8.8f, -4.5f}, {1.f, 0.5f, 0.1f}},
}};

// ---- the camera ----

Camera* PodiumCamera(Transform* t) {
    GameObject* cam = Empty(t, "Podium Camera", kCameraAt, {-7.f, 180.f, 0.f});
    cam->AddComponent<AudioListener>();  // the player's own ears go with his hidden body
    return cam->AddComponent<Camera>([](Camera& c) {
        c.clearFlags = CameraClearFlags::Skybox;
        c.fieldOfView = 56.f;
        c.farClipPlane = 1200.f;
        c.depth = 3.f;  // over the match's other cameras
    });
}

}  // namespace

// ---- the whole podium ----

GameObject* Build() {
    GameObject* go = GameObject::Create("Victory Podium");
    // Off from the start: switching it on is what sets the fireworks going.
    go->SetActive(false);
    // In Jack's Street's market square (the director leaves it there on that map).
    go->transform()->SetPositionAndRotation({-22.f, 0.f, 18.f}, Quaternion::Euler(0.f, 35.f, 0.f));
    Transform* t = go->transform();
    Camera* eye = PodiumCamera(t);
    go->AddComponent<WinnerManager>([&](WinnerManager& w) {
        for (int i = 0; i < kFigures; ++i) w.players.emplace_back(Figure(t, i, eye));
        w.vrelTemplate = HeadCatalogue(t, w.players.front()->gameObject());
        Stage(t, eye);
        Backdrop(t, eye, w);
        Rig(t);
        Confetti(t);
        for (int i = 0; i < kFireworks; ++i) {
            const Shell& s = kShells[static_cast<std::size_t>(i)];
            GameObject* point = Empty(t, "Firework " + std::to_string(i), s.at);
            MatchEffects::Firework(point->transform(), s.colour);
            w.bombPos.emplace_back(point->transform());
        }
    });
    return go;
}

}  // namespace PodiumStage
