/*
 * Builds the city's civilians in code, from painted eyes, mouths and suits to the animator graph,
 * and sets up the crowd manager. Build leads: it fills an AIManager with the template, the angry
 * eyes and the walk targets, lets Hostiles and PoliceCars add theirs, then places the fixed people
 * and the gang's corner. Template and placed people both go through BuildMan, which rolls a random
 * body and clothes and hands BuildPerson a setup callback that runs inside ManAI's own. Face
 * sprites, look materials and the graph are function-local statics shared by everyone, so changing
 * one changes it on every person. A role must go in through that callback, since ManAI's Awake may
 * follow at once.
 */
#include "content/population/Pedestrians.h"

// Sections: pictures (eyes, mouths, suits); the animator graph; look parts; the template;
// placed people; the crowd manager.

#include <cmath>
#include <string>

#include "content/characters/Humanoid.h"
#include "content/population/Hostiles.h"
#include "content/vehicles/PoliceCars.h"
#include "content/world/WorldAnchors.h"
#include "director/FxManager.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "population/AIManager.h"
#include "population/Culler.h"
#include "population/ManAI.h"

namespace Pedestrians {
namespace {

// ---- pictures --------------------------------------------------------------------------------

constexpr int kEyePixels = 16;
// Face divides these widths by the sprite's own size to get the holder's scale, so the pixel
// counts of the pictures can change without resizing the face.
constexpr float kEyeSize = 0.024f;    // metres across
constexpr float kMouthWidth = 0.045f;

// An eye: white with a dark pupil, or the hostile look (a red iris under a slanted lid).
std::shared_ptr<Sprite> EyeSprite(bool angry) {
    // Layers are painted from the outside in, each test overwriting the last: clear corners, the
    // white disc, the iris over its inner half, then the lid. Reordering the tests would hide the
    // iris or the lid.
    auto tex = std::make_shared<Texture2D>(kEyePixels, kEyePixels);
    const float c = (kEyePixels - 1) * 0.5f;
    for (int y = 0; y < kEyePixels; ++y) {
        for (int x = 0; x < kEyePixels; ++x) {
            // Distance from the centre as a share of the radius: with 16 pixels c is 7.5, so an
            // edge pixel level with the centre comes out near 1 and a corner at about 1.41, which
            // stays clear.
            const float d = std::hypot(x - c, y - c) / c;
            Color col = Color(1.f, 1.f, 1.f, 0.f);
            if (d <= 1.f) col = Color(0.97f, 0.97f, 0.95f, 1.f);
            if (d <= 0.5f) col = angry ? Color(0.8f, 0.05f, 0.05f, 1.f) : Color(0.12f, 0.08f, 0.05f, 1.f);
            // The lid's edge is a slanted line: it starts above y = 8.15 at x = 0 and above y =
            // 12.65 at x = 15, so one side of the eye is covered further than the other.
            if (angry && y > kEyePixels * 0.65f + (x - c) * 0.3f && d <= 1.f) col = Color(0.2f, 0.1f, 0.08f, 1.f);
            tex->SetPixel(x, y, col);
        }
    }
    tex->Apply();
    return Sprite::FromTexture(tex);
}

// Mouths to pick from: a smile, a flat line, an open "o".
std::vector<std::shared_ptr<Sprite>> MouthSprites() {
    std::vector<std::shared_ptr<Sprite>> out;
    for (int kind = 0; kind < 3; ++kind) {
        auto tex = std::make_shared<Texture2D>(32, 16);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 32; ++x) {
                // Both axes run from -1 to 1 whatever the texture's shape, so the three outlines
                // below are written without pixel sizes.
                const float u = (x - 15.5f) / 15.5f, v = (y - 7.5f) / 7.5f;
                bool on = false;
                // A band 0.25 either side of a parabola: its middle sits at v = -0.3 for u = 0 and
                // climbs to about 0.19 at u = 0.9, which turns the corners of the mouth up.
                if (kind == 0) on = std::abs(v - (0.6f * u * u - 0.3f)) < 0.25f && std::abs(u) < 0.9f;
                if (kind == 1) on = std::abs(v) < 0.22f && std::abs(u) < 0.7f;
                // A filled ellipse about 0.49 wide and 0.77 high each way from the centre; on the
                // 32 by 16 picture that is roughly 7.6 by 5.8 pixels, close to round.
                if (kind == 2) on = u * u * 2.5f + v * v < 0.6f;
                tex->SetPixel(x, y, on ? Color(0.45f, 0.12f, 0.12f, 1.f) : Color(1.f, 1.f, 1.f, 0.f));
            }
        }
        tex->Apply();
        out.push_back(Sprite::FromTexture(tex));
    }
    return out;
}

// Painted on the first call and kept for the life of the process. The order matters to Face, which
// starts each person on the first entry, the smile.
const std::vector<std::shared_ptr<Sprite>>& Mouths() {
    static const auto mouths = MouthSprites();
    return mouths;
}

const std::shared_ptr<Sprite>& OpenEye() {
    static const auto eye = EyeSprite(false);
    return eye;
}

// A suit: a light pattern the slot colours show through (plain, stripes, checks, dots).
std::shared_ptr<Texture2D> Pattern(int kind, Color tint) {
    // The stripes repeat every 8 texels, the checks every 16 and the dots every 8; all divide 32,
    // so the pattern meets itself without a seam when the texture tiles.
    constexpr int n = 32;
    auto tex = std::make_shared<Texture2D>(n, n);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            float k = 1.f;
            // Kind 0 matches none of these tests and keeps k at 1, the plain suit. Stripes are 4
            // texels wide and checks 8.
            if (kind == 1) k = (x / 4) % 2 ? 0.75f : 1.f;
            if (kind == 2) k = ((x / 8) + (y / 8)) % 2 ? 0.7f : 1.f;
            // Offsets are measured from texel 4 of each 8-texel cell, and only those of -1, 0 or 1
            // pass (1 + 1 = 2 is below 4, 2 squared is not), so a dot is a 3 by 3 block.
            if (kind == 3) k = ((x % 8 - 4) * (x % 8 - 4) + (y % 8 - 4) * (y % 8 - 4)) < 4 ? 0.6f : 1.f;
            tex->SetPixel(x, y, Color(tint.r * k, tint.g * k, tint.b * k, 1.f));
        }
    }
    tex->Apply();
    return tex;
}

// ---- the animator graph ----------------------------------------------------------------------

// Dance numbers the scene holds beyond the clip library, and the clips they play.
struct ExtraDance {
    int id;
    const char* clip;
};
// Each id becomes a state of its own, "Dance12" playing the clip "Dance3" and "Dance16" playing
// "Dance7". A placed dancer whose id has no state here would find no transition to follow.
constexpr ExtraDance kExtraDances[] = {{12, "Dance3"}, {16, "Dance7"}};

}  // namespace

// Public so that other graphs can declare the same set, and code driving a person can set any of
// these names without knowing which graph it plays. Numbers hold a walk or dance, triggers start
// one action, and the bools stay set until someone clears them.
void AddPersonParameters(AnimatorController& c) {
    c.AddInt("Walk").AddInt("Dance");
    for (const char* t : {"UseMobile", "SitNAim", "Angry", "Talk", "Dance1", "Dance2", "Run1", "Run2", "Run3",
                          "Tumble", "Idle", "Duck", "Fight", "Attack"}) {
        c.AddTrigger(t);
    }
    for (int i = 0; i < 6; ++i) c.AddTrigger("Hi_" + std::to_string(i));
    for (const char* b : {"Stand", "Hit_1", "Hit_2"}) c.AddBool(b);
}

namespace {

std::shared_ptr<AnimatorController> BuildController() {
    auto c = std::make_shared<AnimatorController>("Pedestrian");
    AddPersonParameters(*c);

    using Humanoid::Clip;
    auto& base = c->AddLayer("Base Layer").IKPass();
    base.AddState("Idle", Clip("Idle"));
    // The order fixes what each "Walk" number means: 1 is the slow clip, 2 the fast one and 3 the
    // plain one. State names carry the number, so the transitions below can be built from it.
    const char* walks[] = {"WalkSlow", "WalkFast", "Walk"};  // styles 1..3
    for (int s = 0; s < 3; ++s) base.AddState("Walk" + std::to_string(s + 1), Clip(walks[s]));
    for (int n = 1; n <= 10; ++n) base.AddState("Dance" + std::to_string(n), Clip("Dance" + std::to_string(n)));
    for (const ExtraDance& d : kExtraDances) base.AddState("Dance" + std::to_string(d.id), Clip(d.clip));
    base.AddState("Phone", Clip("Phone"));
    base.AddState("Sit", Clip("Sit"));
    base.AddState("Angry", Clip("Talk"));
    base.AddState("Talk", Clip("Talk")).speed = 1.6f;
    base.AddState("Run", Clip("Run"));
    base.AddState("Fight", Clip("Fight"));
    base.AddState("Hit", Clip("Baton"));  // the blow of a person who fights back (its hook lands it)
    base.AddState("Fall", Clip("Tumble"));
    base.AddState("Duck", Clip("Duck"));
    base.AddState("Boogie1", Clip("Boogie1"));
    base.AddState("Boogie2", Clip("Boogie2"));
    base.DefaultState("Idle");

    // Walks and dances hold while their numbers do; a new number (a pooled person switched on
    // again) moves between them. Dances come first: a dancer's old walk number stays set.
    std::vector<int> dances;
    for (int n = 1; n <= 10; ++n) dances.push_back(n);
    for (const ExtraDance& d : kExtraDances) dances.push_back(d.id);
    // Only the resting, walking and dancing states follow the numbers. With the 12 dances and 3
    // walks, "Idle" gets 15 ways out, a walk 14 and a dance 11.
    for (AnimatorState& from : base.states) {
        // rfind with position 0 is a starts-with test, so a new state whose name begins with
        // "Walk" or "Dance" joins these rules on its own.
        const bool idle = from.name == "Idle", walking = from.name.rfind("Walk", 0) == 0,
                   dancing = from.name.rfind("Dance", 0) == 0;
        if (!idle && !walking && !dancing) continue;
        for (int n : dances) {
            const std::string to = "Dance" + std::to_string(n);
            // The number stays equal while the state plays, so a transition to itself would
            // restart the clip again and again.
            if (to != from.name) from.AddTransition(to).Equals("Dance", n).Duration(0.3f);
        }
        // With Walk at 2 and Dance at 4, a person goes from "Walk2" to "Dance4". If the dance
        // state also answered to Walk, it would go straight back and the two would swap for ever.
        if (dancing) continue;
        for (int w = 1; w <= 3; ++w) {
            const std::string to = "Walk" + std::to_string(w);
            if (to != from.name) from.AddTransition(to).Equals("Walk", w).Duration(0.2f);
        }
    }
    struct Jump {
        const char* trigger;
        const char* state;
    };
    // The triggers "Dance1" and "Dance2" lead to the boogies, not to the states of the same name,
    // which only the "Dance" number reaches. All three run triggers share one state, as do "Fight"
    // and "Attack".
    constexpr Jump kJumps[] = {{"UseMobile", "Phone"}, {"SitNAim", "Sit"},   {"Angry", "Angry"},   {"Talk", "Talk"},
                               {"Run1", "Run"},        {"Run2", "Run"},      {"Run3", "Run"},      {"Tumble", "Fall"},
                               {"Idle", "Idle"},       {"Duck", "Duck"},      {"Fight", "Fight"},   {"Attack", "Fight"},
                               {"Dance1", "Boogie1"},  {"Dance2", "Boogie2"}};
    for (const Jump& j : kJumps) base.AddAnyStateTransition(j.state).If(j.trigger).Duration(0.25f);
    // Hit_1 and Hit_2 are bools and can stay true through the whole blow; without NotToSelf the
    // state would keep re-entering itself and the swing would never finish.
    base.AddAnyStateTransition("Hit").If("Hit_1").NotToSelf().Duration(0.1f);
    base.AddAnyStateTransition("Hit").If("Hit_2").NotToSelf().Duration(0.1f);
    // Exit times count plays of the clip. "Talk" runs twice at 1.6 speed, then "Angry" carries on
    // with the same clip at normal speed. A fall or a duck plays once and rests in "Idle", from
    // where a Walk or Dance number still set takes the person back to it.
    for (AnimatorState& s : base.states) {
        if (s.name == "Talk") s.AddTransition("Angry").ExitTime(2.f).Duration(0.3f);
        if (s.name == "Fall" || s.name == "Duck") s.AddTransition("Idle").ExitTime(1.f).Duration(0.3f);
    }

    // Greetings over walking legs: even ones wave, odd ones talk with the hands.
    auto& gesture = c->AddLayer("Gesture", 1.f).Mask(Humanoid::UpperBodyMask());
    gesture.AddState("Empty");
    gesture.AddState("Wave", Clip("Wave"));
    gesture.AddState("Chat", Clip("Talk"));
    for (int i = 0; i < 6; ++i) {
        gesture.AddAnyStateTransition(i % 2 ? "Chat" : "Wave").If("Hi_" + std::to_string(i)).Duration(0.25f);
    }
    // Indices 1 and 2 are "Wave" and "Chat" by the order they were added above; a state put in
    // before them would send these exits to the wrong ones.
    gesture.states[1].AddTransition("Empty").ExitTime(2.f).Duration(0.3f);
    gesture.states[2].AddTransition("Empty").ExitTime(2.f).Duration(0.3f);
    return c;
}

// ---- look parts ------------------------------------------------------------------------------

std::shared_ptr<Material> Paint(Color c) {
    auto m = Material::Create("Mobile/Diffuse");
    m->SetColor(c);
    return m;
}

GameObject* Piece(Transform* at, PrimitiveType type, Vector3 pos, Vector3 scale, const std::shared_ptr<Material>& m,
                  Vector3 euler = {}) {
    // Parenting comes first and keeps no world pose, so the position, scale and angles that follow
    // are all in the attachment point's space. The material is set as the shared one, which lets
    // all pieces of a colour use a single material.
    GameObject* go = Primitives::CreatePrimitive(type);
    go->transform()->SetParent(at, false);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalScale(scale);
    go->transform()->SetLocalEulerAngles(euler);
    go->GetComponent<MeshRenderer>()->SetSharedMaterial(m);
    go->GetComponent<MeshRenderer>()->shadowCastingMode = ShadowCastingMode::Off;
    return go;
}

// A hidden group of pieces at an attachment point.
GameObject* Part(GameObject* who, const char* point, const char* name) {
    // The whole group is switched by its root, so a look of several pieces shows or hides in one
    // call. LookParts leaves every group off and only lists it on the ManAI.
    GameObject* g = GameObject::Create(name);
    g->transform()->SetParent(Humanoid::Find(who, point), false);
    g->SetActive(false);
    return g;
}

struct Palette {
    std::shared_ptr<Material> black, white, red, blue, brown, gold, green, hair;
};

const Palette& Looks() {
    // Filled by position, so the order here must match the fields of Palette.
    static const Palette p{Paint(Color(0.05f, 0.05f, 0.06f)), Paint(Color(0.95f, 0.95f, 0.93f)),
                           Paint(Color(0.8f, 0.15f, 0.12f)),  Paint(Color(0.15f, 0.3f, 0.7f)),
                           Paint(Color(0.4f, 0.26f, 0.14f)),  Paint(Color(0.95f, 0.78f, 0.2f)),
                           Paint(Color(0.2f, 0.55f, 0.25f)),  Paint(Color(0.14f, 0.09f, 0.06f))};
    return p;
}

// Every person carries every look, hidden, and the lists on the ManAI hold the choices. Costumes
// and ordinary headwear share the same attachment point, so showing one of each would make them
// overlap.
void LookParts(GameObject* who, ManAI& m) {
    const Palette& p = Looks();
    using P = PrimitiveType;
    // Headwear: a cap, a beanie, a bowler.
    GameObject* cap = Part(who, Humanoid::kHeadwear, "Cap");
    Piece(cap->transform(), P::Sphere, {0, -0.04f, 0}, {0.175f, 0.11f, 0.205f}, p.red);
    Piece(cap->transform(), P::Cube, {0, -0.055f, 0.115f}, {0.15f, 0.012f, 0.09f}, p.red, {-8, 0, 0});
    GameObject* beanie = Part(who, Humanoid::kHeadwear, "Beanie");
    Piece(beanie->transform(), P::Sphere, {0, -0.03f, 0}, {0.18f, 0.14f, 0.21f}, p.green);
    GameObject* bowler = Part(who, Humanoid::kHeadwear, "Bowler");
    Piece(bowler->transform(), P::Cylinder, {0, -0.05f, 0}, {0.26f, 0.006f, 0.28f}, p.black);
    Piece(bowler->transform(), P::Sphere, {0, -0.02f, 0}, {0.17f, 0.12f, 0.19f}, p.black);
    m.Headwear = {cap, beanie, bowler};
    // Eyewear: sunglasses and round reading glasses.
    GameObject* shades = Part(who, Humanoid::kEyewear, "Sunglasses");
    // Each lens is 4.2 cm wide and sits 3.1 cm off centre, which leaves a 2 cm gap over the nose;
    // the 13 cm bar below closes it and runs past the lenses on both sides.
    for (float x : {-0.031f, 0.031f}) Piece(shades->transform(), P::Cube, {x, 0, 0.01f}, {0.042f, 0.026f, 0.008f}, p.black);
    Piece(shades->transform(), P::Cube, {0, 0.006f, 0.01f}, {0.13f, 0.006f, 0.006f}, p.black);
    GameObject* glasses = Part(who, Humanoid::kEyewear, "Glasses");
    for (float x : {-0.031f, 0.031f}) {
        // A cylinder stands on its flat end, so it is turned 90 degrees to make its thin disc face
        // forward.
        Piece(glasses->transform(), P::Cylinder, {x, 0, 0.012f}, {0.036f, 0.002f, 0.036f}, p.gold, {90, 0, 0});
    }
    m.Eyewear = {shades, glasses};
    // Moustaches and beards.
    GameObject* thin = Part(who, Humanoid::kMoustache, "Thin Moustache");
    Piece(thin->transform(), P::Cube, {0, 0, 0.005f}, {0.05f, 0.01f, 0.012f}, p.hair);
    GameObject* bushy = Part(who, Humanoid::kMoustache, "Bushy Moustache");
    Piece(bushy->transform(), P::Cube, {0, -0.003f, 0.006f}, {0.07f, 0.018f, 0.016f}, p.hair);
    m.Moustaches = {thin, bushy};
    GameObject* goatee = Part(who, Humanoid::kBeard, "Goatee");
    Piece(goatee->transform(), P::Cube, {0, 0, 0.004f}, {0.03f, 0.04f, 0.02f}, p.hair);
    GameObject* full = Part(who, Humanoid::kBeard, "Full Beard");
    Piece(full->transform(), P::Sphere, {0, 0.01f, -0.01f}, {0.13f, 0.08f, 0.1f}, p.hair);
    m.Beards = {goatee, full};
    // Costumes: a chef's hat, a crown, a horned helmet.
    GameObject* chef = Part(who, Humanoid::kHeadwear, "Chef Costume");
    Piece(chef->transform(), P::Cylinder, {0, 0.03f, 0}, {0.16f, 0.08f, 0.16f}, p.white);
    Piece(chef->transform(), P::Sphere, {0, 0.13f, 0}, {0.22f, 0.1f, 0.22f}, p.white);
    GameObject* crown = Part(who, Humanoid::kHeadwear, "King Costume");
    Piece(crown->transform(), P::Cylinder, {0, 0.0f, 0}, {0.17f, 0.04f, 0.19f}, p.gold);
    GameObject* viking = Part(who, Humanoid::kHeadwear, "Viking Costume");
    Piece(viking->transform(), P::Sphere, {0, -0.03f, 0}, {0.18f, 0.13f, 0.21f}, p.brown);
    for (float x : {-1.f, 1.f}) {
        // The roll takes the opposite sign to the side: the horn at x = 0.1 turns by -50 degrees
        // and the one at -0.1 by 50, so both lean outwards.
        Piece(viking->transform(), P::Cone, {x * 0.1f, 0.03f, 0}, {0.04f, 0.08f, 0.04f}, p.white, {0, 0, -x * 50.f});
    }
    m.Costumes = {chef, crown, viking};
}

// ---- the template ----------------------------------------------------------------------------

constexpr Humanoid::Build kBuilds[] = {Humanoid::Build::Man, Humanoid::Build::Man, Humanoid::Build::Woman,
                                       Humanoid::Build::Woman, Humanoid::Build::Heavy};
constexpr Color kSkins[] = {{0.95f, 0.78f, 0.65f}, {0.85f, 0.65f, 0.5f}, {0.7f, 0.5f, 0.36f}, {0.5f, 0.34f, 0.24f},
                            {0.36f, 0.24f, 0.17f}};

// The lower limits on saturation and brightness keep cloth from coming out grey or black, so a
// suit's pattern still shows on it.
Color RandomCloth() {
    return Color::HSVToRGB(Random::Range(0.f, 1.f), Random::Range(0.25f, 0.8f), Random::Range(0.35f, 0.95f));
}

// The eyes and mouth: sprites just in front of the face, on the eye bones and the head.
void Face(GameObject* who, ManAI& m) {
    const float hs = 1.f;
    for (const char* bone : {"LeftEye", "RightEye"}) {
        // The holder sizes the picture; the sprite's own scale is the blink's.
        GameObject* holder = GameObject::Create(std::string(bone) + " Holder");
        // Parented without keeping the world pose, so the holder takes the bone's pose, and the
        // small step along z brings the picture in front of the face.
        holder->transform()->SetParent(Humanoid::Find(who, bone), false);
        holder->transform()->SetLocalPosition({0, 0, 0.021f * hs});
        GameObject* eye = GameObject::Create(std::string(bone) + " Sprite");
        eye->transform()->SetParent(holder->transform(), false);
        eye->transform()->SetLocalEulerAngles({0, 180, 0});  // a sprite looks out of its back
        SpriteRenderer* r = eye->AddComponent<SpriteRenderer>([](SpriteRenderer& s) {
            s.sprite = OpenEye();
            s.lit = true;
        });
        // The size can only be read once the sprite is set in the callback above. If the picture
        // measured 0.16 across, k would be 0.15 and the eye 0.024 m wide; using k on both axes
        // keeps its shape.
        const float k = kEyeSize / r->size().x;
        holder->transform()->SetLocalScale({k, k, 1});
        m.Eyes.push_back(r);
    }
    GameObject* mouth = GameObject::Create("Mouth Sprite");
    Transform* head = Humanoid::Find(who, "Head");
    GameObject* holder = GameObject::Create("Mouth");
    holder->transform()->SetParent(head, false);
    holder->transform()->SetLocalPosition({0, 0.045f * hs, 0.104f * hs});
    mouth->transform()->SetParent(holder->transform(), false);
    mouth->transform()->SetLocalEulerAngles({0, 180, 0});
    SpriteRenderer* r = mouth->AddComponent<SpriteRenderer>([](SpriteRenderer& s) {
        s.sprite = Mouths().front();
        s.lit = true;
    });
    const float k = kMouthWidth / r->size().x;
    // Sized on the holder as with the eyes. The picture is twice as wide as it is high, so a mouth
    // 4.5 cm wide is about 2.25 cm high.
    holder->transform()->SetLocalScale({k, k, 1});
    m.mouth = r;
    m.mouths = Mouths();
}

// The person's role goes in before its Awake, which may run at once outside a scene build.
void SetRole(ManAI& m, const Placement& p) {
    // A shopkeeper stands still but does not count as idle; a walk speed of 0 holds him in place
    // instead. A dancer at 9 ends up idle with danceId 9 and the other flags false, and in any
    // other pose danceId keeps ManAI's own default.
    m.IsIdle = p.pose != Pose::Walk && p.pose != Pose::Shopkeeper;
    m.IsShopkeeper = p.pose == Pose::Shopkeeper;
    m.UseMobile = p.pose == Pose::Phone;
    m.SitNAim = p.pose == Pose::Sit;
    m.Angry = p.pose == Pose::Angry;
    if (p.pose == Pose::Dance) m.danceId = p.danceId;
    if (p.pose == Pose::Shopkeeper) m.walkSpeed = 0.f;
}

GameObject* BuildMan(const Placement* role) {
    // The upper bound is left out of the range, so the five entries are equally likely: two in
    // five are men, two in five women and one in five heavy.
    const Humanoid::Build build = kBuilds[Random::Range(0, static_cast<int>(std::size(kBuilds)))];
    Humanoid::Proportions p = Humanoid::Proportions::For(build);
    // The range gives 0 or 1, so half the people get long sleeves and half short.
    p.sleeves = Random::Range(0, 2) ? 1.f : 0.35f;
    p.hair = Color::HSVToRGB(0.07f, 0.6f, Random::Range(0.08f, 0.5f));
    Humanoid::Clothes c;
    c.skin = kSkins[Random::Range(0, static_cast<int>(std::size(kSkins)))];
    c.shirt = RandomCloth();
    // Trousers are darkened to 0.6 of a random cloth colour, and alpha is then put back to 1 so
    // the scaling cannot leave them see-through.
    c.trousers = RandomCloth() * 0.6f;
    c.trousers.a = 1.f;
    c.shoes = Color(0.12f, 0.1f, 0.09f);
    return BuildPerson(kTemplateName, p, c, Controller(), [&](GameObject* who, ManAI& m) {
        m.IsPedestrian = true;
        // The template passes no role and keeps ManAI's defaults; a placed person passes one.
        if (role) SetRole(m, *role);
        LookParts(who, m);
    });
}

}  // namespace

// Puts the body together in a fixed order: skeleton and ragdoll first, then the collider, agent,
// sound and graph, and ManAI after them, so they all exist if its Awake runs at once. The caller's
// setup runs after the rig and the face are in place and may change either.
GameObject* BuildPerson(const std::string& name, const Humanoid::Proportions& p, const Humanoid::Clothes& c,
                        std::shared_ptr<AnimatorController> graph, const std::function<void(GameObject*, ManAI&)>& setup) {
    GameObject* who = Humanoid::Create(name, p, c);
    who->SetTag("PPL");
    Humanoid::BuildRagdoll(who);
    who->AddComponent<CapsuleCollider>([](CapsuleCollider& col) {
        col.SetHeight(kCapsuleHeight);
        col.SetRadius(kCapsuleRadius);
        // Raised by half its height so the capsule stands on the person's origin, at the feet,
        // instead of sinking halfway into the ground.
        col.SetCenter({0, kCapsuleHeight * 0.5f, 0});
    });
    who->AddComponent<NavMeshAgent>([](NavMeshAgent& a) {
        a.speed = 2.f;
        a.radius = 0.35f;
        a.height = kCapsuleHeight;
        a.angularSpeed = 360.f;
        a.SetEnabled(false);  // EnableAgent switches it on 0.2 s after start
    });
    who->AddComponent<AudioSource>([](AudioSource& s) {
        s.playOnAwake = false;
        s.spatialBlend = 1.f;
        s.maxDistance = 30.f;
    });
    who->GetComponent<Animator>()->SetRuntimeAnimatorController(std::move(graph));
    // Children are taken by index: 1 is the armature and 0 the child that gets the Culler below.
    // Both depend on the order in which Humanoid::Create adds them, so a change there must be
    // matched here.
    Transform* armature = who->transform()->GetChild(1);
    armature->gameObject()->SetName("rig");
    who->AddComponent<ManAI>([&](ManAI& m) {
        m.rig = armature->gameObject();
        Face(who, m);
        setup(who, m);
    });
    who->transform()->GetChild(0)->gameObject()->AddComponent<Culler>([&](Culler& cu) {
        cu.root = Humanoid::Find(who, "Hips");
        cu.firstClothSlot = Humanoid::kShirt;  // suits go on the clothes, never on the skin
    });
    return who;
}

// Built on the first call and handed to every pedestrian after that, so editing the returned graph
// would edit everyone's.
std::shared_ptr<AnimatorController> Controller() {
    static const auto controller = BuildController();
    return controller;
}

// The static guards the registration, so repeated calls return the same prefab and the name is
// registered once.
const Prefab* Template() {
    static const Prefab* tpl = Prefab::Register(kTemplateName, [] { return BuildMan(nullptr); });
    return tpl;
}

// ---- placed people ---------------------------------------------------------------------------

GameObject* Place(const Placement& p) {
    GameObject* who = BuildMan(&p);
    // The position is set after the build, so an Awake that has already run knew the role but not
    // yet the place. The agent is still off, so nothing pulls against the move.
    who->transform()->SetPositionAndRotation(p.position, Quaternion::Euler(0, p.yaw, 0));
    if (p.pose == Pose::Phone) {
        Transform* hand = Humanoid::Find(who, Humanoid::kHeldItemRight);
        // A slab 11 cm long and 1.2 cm thick, added as a plain piece and not a hidden part, so it
        // shows from the start.
        Piece(hand, PrimitiveType::Cube, {-0.01f, 0.02f, 0}, {0.012f, 0.11f, 0.055f}, Looks().black);
    }
    return who;
}

// ---- suits -----------------------------------------------------------------------------------

std::vector<std::shared_ptr<Texture2D>> Suits() {
    // Gives 16 textures, grouped by pattern with four tints each: index 5 is pattern 1, the
    // stripes, in tint 1, the warm one. The tints stay near white so they barely shift the cloth
    // colours.
    std::vector<std::shared_ptr<Texture2D>> out;
    const Color tints[] = {Color::white, {1.f, 0.92f, 0.85f}, {0.88f, 0.93f, 1.f}, {0.95f, 1.f, 0.9f}};
    for (int kind = 0; kind < 4; ++kind) {
        for (const Color& t : tints) out.push_back(Pattern(kind, t));
    }
    return out;
}

// The order matters: the first entry is the darker, checked one and the second the lighter, dotted
// one.
std::vector<std::shared_ptr<Texture2D>> ZombieClothes() {
    // Torn and grey-green: the shooter's darker.
    return {Pattern(2, Color(0.45f, 0.5f, 0.4f)), Pattern(3, Color(0.6f, 0.62f, 0.5f))};
}

// Paints a fresh set on each call and replaces whatever the manager held, so once per manager is
// enough.
void Dress(FxManager& fx) {
    fx.clotheTextures = Suits();
    fx.zombieClothes = ZombieClothes();
}

// Kept apart from OpenEye, since each look is its own static picture; Build hands this one to the
// crowd manager.
std::shared_ptr<Sprite> AngryEyes() {
    static const auto eye = EyeSprite(true);
    return eye;
}

// ---- the crowd manager -----------------------------------------------------------------------

std::vector<Placement> CityPeople() {
    // The pavement by the park's corner where the first hero starts (the avenue's east
    // sidewalk runs along x = 8), and a couple of corners further up.
    return {
        {{8.6f, 0.15f, -153.f}, 250.f, Pose::Phone},
        {{9.3f, 0.15f, -150.5f}, 200.f, Pose::Dance, 9},      // the beat box
        {{7.1f, 0.15f, -149.5f}, 160.f, Pose::Dance, -1},
        {{9.5f, 0.15f, -147.f}, 250.f, Pose::Sit},
        {{7.3f, 0.15f, -145.5f}, 120.f, Pose::Angry},
        {{8.9f, 0.15f, -144.f}, 210.f, Pose::Dance, 4},
        {{7.6f, 0.15f, -142.f}, 180.f, Pose::Phone},
        {{9.4f, 0.15f, -128.f}, 250.f, Pose::Sit},
        // Strollers of the scene (not of the pool): they set off from here across the city.
        {{7.f, 0.15f, -151.f}, 0.f, Pose::Walk},
        {{8.4f, 0.15f, -139.f}, 180.f, Pose::Walk},
        {{6.8f, 0.15f, -133.f}, 0.f, Pose::Walk},
        {{8.2f, 0.15f, -122.f}, 180.f, Pose::Walk},
        {{8.f, 0.15f, -95.f}, 90.f, Pose::Dance, 12},
        {{-92.f, 0.15f, -190.f}, 45.f, Pose::Dance, 16},
        {{-108.f, 0.15f, -92.f}, 300.f, Pose::Sit},
        // Behind the counters of the shops.
        {{-152.2f, 0.15f, -231.f}, 90.f, Pose::Shopkeeper},
        {{353.f, 0.15f, -372.f}, 0.f, Pose::Shopkeeper},
    };
}

// The crew's corner: the north-east sidewalk corner where the street at x = -200 meets the
// one at z = -75, and where each of them stands (off the corner's pedestrian target).
constexpr Vector3 kGangCorner{-189.f, 1.5f, -64.f};
// All four spots lie inside the trigger box, which is 16 m square round the corner and so covers x
// from -197 to -181 and z from -72 to -56.
constexpr Vector3 kGangCrew[] = {
    {-190.8f, 0.15f, -63.2f}, {-192.6f, 0.15f, -59.5f}, {-186.f, 0.15f, -66.2f}, {-182.5f, 0.15f, -67.6f}};

// The manager is filled inside its own callback, so the template, eyes and targets are there
// before its Awake. It also exists before any person is placed.
AIManager* Build(const std::vector<Vector3>& manTargets) {
    Template();
    GameObject* go = GameObject::Create("AIManager");
    AIManager* crowd = go->AddComponent<AIManager>([&](AIManager& m) {
        m.man = Template();
        m.angryEyes = AngryEyes();
        m.taxiSpawnPoint = WorldAnchors::Find("Taxi Spawn Point");
        if (Transform* root = WorldAnchors::Find(WorldAnchors::kManTargets)) {
            for (int i = 0; i < root->childCount(); ++i) m.manTargets.push_back(root->GetChild(i));
        }
        // The positions passed in are only a fallback, used when the world has no target root or
        // the root has no children. If the list is empty too, the manager is left without targets.
        if (m.manTargets.empty()) {
            for (Vector3 p : manTargets) {
                GameObject* t = GameObject::Create("Man Target");
                t->transform()->SetParent(go->transform(), false);
                // Set as a world position after parenting, so the manager object's own place does
                // not shift the targets.
                t->transform()->SetPosition(p);
                m.manTargets.push_back(t->transform());
            }
        }
    });
    // Fighters and police are added once the component exists, and before the people and the
    // gang's corner are created.
    Hostiles::Equip(*crowd);
    PoliceCars::Give(*crowd);
    for (const Placement& p : CityPeople()) Place(p);
    // The bat crew's corner a few blocks west of the park: walking in turns them on you.
    Hostiles::GangCorner(kGangCorner, {16.f, 3.f, 16.f}, {std::begin(kGangCrew), std::end(kGangCrew)});
    return crowd;
}

}  // namespace Pedestrians
