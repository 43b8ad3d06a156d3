/*
 * Builds a hidden figure under the player and wires it up to pose for the phone's camera. Build
 * makes the humanoid and switches it off, then hangs the props, look variants, face and two aim
 * targets, and hands pointers to those pieces to Selfie and MicInput. Look variants are created
 * switched off and gathered in lists, so choosing a look means switching an entry on. Two small
 * behaviours act whenever the body is enabled: one recolours the clothes for the chosen hero, the
 * other starts the microphone, which stops again on disable.
 */
#include "content/player/SelfieBody.h"

// Sections: look items (headwear, moustaches, beards, eyewear, costumes) · the face · the
// phone in hand and the arm's aim · the walk graph · Build.

#include <array>
#include <string>
#include <vector>

#include "content/characters/Humanoid.h"
#include "content/player/PlayerParts.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/DepthOfField.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "director/ProgressManager.h"
#include "interface/MicInput.h"
#include "interface/Selfie.h"

namespace SelfieBody {
namespace {

using PlayerContent::Plain;

// Makes a new material on each call, so a caller that wants several pieces to share one keeps the
// pointer and passes it on, as the cap's crown and peak do.
std::shared_ptr<Material> Colour(const char* name, Color c, float gloss = 0.2f) {
    auto m = Material::Create("Standard");
    m->name = name;
    m->SetColor(c);
    m->SetFloat("_Glossiness", gloss);
    return m;
}

// A named group under `parent` at `pos`; variants hang under it.
Transform* Group(Transform* parent, const char* name, Vector3 pos = Vector3::zero) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetParent(parent, false);
    // The position is set after parenting, so it is read in the parent's frame.
    g->transform()->SetLocalPosition(pos);
    return g->transform();
}

// A group that starts switched off: a freshly built list shows nothing until its owner turns an
// entry on, and pieces can still be added under it meanwhile.
GameObject* Variant(Transform* parent, const char* name) {
    Transform* t = Group(parent, name);
    t->gameObject()->SetActive(false);
    return t->gameObject();
}

// ---- look items ------------------------------------------------------------------------------

// One per hero, by hero index: Jack's red cap, Richie's knitted beanie.
std::vector<Ref<GameObject>> Headwear(Transform* at) {
    // The index is the hero's number, so the cap must stay at 0 and the beanie at 1, matching the
    // test for 1 in SelfieOutfit. There is no bare-headed entry, unlike the facial hair and
    // eyewear lists, which begin with an empty one.
    std::vector<Ref<GameObject>> items;
    {
        GameObject* cap = Variant(at, "Jack Cap");
        auto red = Colour("Cap Red", Color(0.80f, 0.12f, 0.10f));
        auto white = Colour("Cap White", Color(0.95f, 0.94f, 0.9f));
        Plain(cap->transform(), "Crown", PrimitiveType::Sphere, {0.f, -0.03f, 0.005f}, {0.215f, 0.14f, 0.225f}, red);
        Plain(cap->transform(), "Peak", PrimitiveType::Cube, {0.f, -0.07f, 0.13f}, {0.17f, 0.012f, 0.11f}, red, {-6.f, 0.f, 0.f});
        Plain(cap->transform(), "Badge", PrimitiveType::Cube, {0.f, -0.02f, 0.108f}, {0.05f, 0.04f, 0.01f}, white, {-20.f, 0.f, 0.f});
        items.push_back(cap);
    }
    {
        GameObject* beanie = Variant(at, "Richie Beanie");
        auto knit = Colour("Beanie Knit", Color(0.95f, 0.62f, 0.12f), 0.05f);
        auto rim = Colour("Beanie Rim", Color(0.12f, 0.12f, 0.14f), 0.05f);
        Plain(beanie->transform(), "Dome", PrimitiveType::Sphere, {0.f, -0.02f, 0.f}, {0.225f, 0.17f, 0.235f}, knit);
        Plain(beanie->transform(), "Rim", PrimitiveType::Cylinder, {0.f, -0.07f, 0.f}, {0.23f, 0.025f, 0.24f}, rim);
        Plain(beanie->transform(), "Pompom", PrimitiveType::Sphere, {0.f, 0.07f, 0.f}, {0.07f, 0.07f, 0.07f}, rim);
        items.push_back(beanie);
    }
    return items;
}

// The moustache group's own position is what the face lifts; variants sit at its origin.
std::vector<Ref<GameObject>> Moustaches(Transform* lift, const std::shared_ptr<Material>& hair) {
    std::vector<Ref<GameObject>> items;
    // An empty variant stands for the shaven look, so index 0 is an ordinary entry and picking it
    // needs no special case.
    items.push_back(Variant(lift, "Clean"));
    GameObject* chevron = Variant(lift, "Chevron");
    Plain(chevron->transform(), "Bar", PrimitiveType::Cube, {0.f, 0.f, 0.f}, {0.065f, 0.014f, 0.012f}, hair);
    items.push_back(chevron);
    GameObject* handlebar = Variant(lift, "Handlebar");
    // Side takes -1 then 1 and mirrors offsets and tilts across the face: the right half gets its
    // capsule at x 0.022 leaning 70 degrees and its curl at 0.046, the left half the same numbers
    // negated.
    for (int side = -1; side <= 1; side += 2) {
        const float s = static_cast<float>(side);
        Plain(handlebar->transform(), side < 0 ? "Left" : "Right", PrimitiveType::Capsule, {0.022f * s, -0.002f, 0.f},
              {0.012f, 0.026f, 0.012f}, hair, {0.f, 0.f, 70.f * s});
        Plain(handlebar->transform(), side < 0 ? "Left Curl" : "Right Curl", PrimitiveType::Sphere,
              {0.046f * s, 0.008f, -0.002f}, {0.014f, 0.014f, 0.012f}, hair);
    }
    items.push_back(handlebar);
    return items;
}

// Each beard hangs at the origin of the drop group, which Build also gives to MicInput, so moving
// that one group carries whichever beard is on.
std::vector<Ref<GameObject>> Beards(Transform* drop, const std::shared_ptr<Material>& hair) {
    std::vector<Ref<GameObject>> items;
    items.push_back(Variant(drop, "Clean"));
    GameObject* goatee = Variant(drop, "Goatee");
    Plain(goatee->transform(), "Tuft", PrimitiveType::Sphere, {0.f, -0.03f, 0.025f}, {0.032f, 0.04f, 0.025f}, hair);
    items.push_back(goatee);
    GameObject* full = Variant(drop, "Full");
    Plain(full->transform(), "Jaw", PrimitiveType::Sphere, {0.f, -0.03f, -0.01f}, {0.16f, 0.09f, 0.12f}, hair);
    Plain(full->transform(), "Chin", PrimitiveType::Sphere, {0.f, -0.045f, 0.03f}, {0.07f, 0.06f, 0.05f}, hair);
    items.push_back(full);
    return items;
}

std::vector<Ref<GameObject>> Eyewear(Transform* at) {
    std::vector<Ref<GameObject>> items;
    items.push_back(Variant(at, "None"));
    auto black = Colour("Frame Black", Color(0.05f, 0.05f, 0.06f), 0.6f);
    auto lens = Colour("Shades", Color(0.08f, 0.1f, 0.16f), 0.9f);
    GameObject* shades = Variant(at, "Sunglasses");
    // Each lens is 0.05 wide and centred 0.031 from the middle, so the pair leaves a gap of 0.012
    // at the nose, which the bridge spans.
    for (int side = -1; side <= 1; side += 2)
        Plain(shades->transform(), side < 0 ? "Left Lens" : "Right Lens", PrimitiveType::Cube,
              {0.031f * static_cast<float>(side), -0.002f, 0.006f}, {0.05f, 0.03f, 0.008f}, lens);
    Plain(shades->transform(), "Bridge", PrimitiveType::Cube, {0.f, 0.008f, 0.006f}, {0.11f, 0.006f, 0.008f}, black);
    items.push_back(shades);
    auto gold = Colour("Frame Gold", Color(0.85f, 0.66f, 0.2f), 0.8f);
    GameObject* round = Variant(at, "Round Glasses");
    // A cylinder stands along its y axis, so the quarter turn about x makes the thin disc face
    // forward; without it the rims would lie flat like coins.
    for (int side = -1; side <= 1; side += 2)
        Plain(round->transform(), side < 0 ? "Left Rim" : "Right Rim", PrimitiveType::Cylinder,
              {0.031f * static_cast<float>(side), 0.f, 0.006f}, {0.038f, 0.002f, 0.038f}, gold, {90.f, 0.f, 0.f});
    Plain(round->transform(), "Bridge", PrimitiveType::Cube, {0.f, 0.004f, 0.006f}, {0.03f, 0.004f, 0.004f}, gold);
    items.push_back(round);
    return items;
}

// Costume overlays the store could dress the body in; the selfie keeps them off.
std::vector<Ref<GameObject>> Costumes(Transform* chest) {
    std::vector<Ref<GameObject>> items;
    GameObject* vest = Variant(chest, "Hi-Vis Vest");
    Plain(vest->transform(), "Vest", PrimitiveType::Cube, {0.f, 0.f, 0.f}, {0.4f, 0.36f, 0.26f},
          Colour("Vest Yellow", Color(0.95f, 0.9f, 0.15f)));
    items.push_back(vest);
    GameObject* apron = Variant(chest, "Chef Apron");
    Plain(apron->transform(), "Apron", PrimitiveType::Cube, {0.f, -0.15f, 0.13f}, {0.32f, 0.6f, 0.01f},
          Colour("Apron White", Color(0.97f, 0.97f, 0.97f)));
    items.push_back(apron);
    return items;
}

// ---- the face ----------------------------------------------------------------------------------

struct Face {
    // Build puts MicInput on this object and passes it the mouths and eyebrows below.
    Transform* root = nullptr;
    std::array<Ref<Transform>, 4> mouths;
    Transform* eyebrows = nullptr;
};

// The closed mouth's four looks, its first children: one is picked at start.
void ClosedLooks(Transform* closed, float width, const std::shared_ptr<Material>& lips) {
    // Bend raises and turns the corners, tilt rolls the whole mouth in degrees, and w scales the
    // width. A negative bend drops the corners, which makes the pout.
    struct Look { const char* name; float bend; float tilt; float w; };
    constexpr Look kLooks[] = {{"Smile", 1.f, 0.f, 1.f}, {"Neutral", 0.f, 0.f, 1.f}, {"Smirk", 0.5f, 9.f, 0.9f},
                               {"Pout", -0.6f, 0.f, 0.75f}};
    for (const Look& l : kLooks) {
        Transform* look = Group(closed, l.name);
        look->SetLocalEulerAngles({0.f, 0.f, l.tilt});
        const float w = width * l.w;
        // The lip covers 0.3w each side of the middle and each corner runs from about 0.23w to
        // 0.49w, so they overlap and stay joined when the corners turn. The smirk at width 0.036
        // gives w = 0.0324: a lip 0.0194 long and corners at 0.0117, turned by 11 degrees.
        Plain(look, "Lip", PrimitiveType::Cube, Vector3::zero, {w * 0.6f, 0.006f, 0.006f}, lips);
        for (int side = -1; side <= 1; side += 2)
            Plain(look, side < 0 ? "Left Corner" : "Right Corner", PrimitiveType::Cube,
                  {0.36f * w * static_cast<float>(side), 0.003f * l.bend, 0.f}, {w * 0.26f, 0.0055f, 0.006f}, lips,
                  {0.f, 0.f, 22.f * l.bend * static_cast<float>(side)});
    }
}

// Mouth shapes closed to widest, in front of the head's own mouth; the closed one carries the
// cheek looks, one shown at start.
Face BuildFace(Transform* head) {
    Face f;
    // The face's origin: its eyebrows' rest is (0.0024, 0, 0.1584) from here.
    f.root = Group(head, kFaceName, {0.f, 0.143f, -0.0604f});
    auto lips = Colour("Lips", Color(0.55f, 0.2f, 0.2f), 0.4f);
    auto inside = Colour("Mouth Inside", Color(0.25f, 0.05f, 0.06f), 0.1f);
    auto teeth = Colour("Teeth", Color(0.97f, 0.96f, 0.92f), 0.5f);
    // Measured from the head this lands at y 0.143 - 0.098 = 0.045 and z 0.1634 - 0.0604 = 0.103;
    // moving the face root moves the mouth with it.
    Transform* mouthAt = Group(f.root, "Mouth", {0.f, -0.098f, 0.1634f});
    struct Shape { const char* name; float width, open; };
    constexpr Shape kShapes[] = {{"Closed", 0.036f, 0.f}, {"Open Small", 0.034f, 0.013f},
                                 {"Open", 0.038f, 0.021f}, {"Wide", 0.042f, 0.03f}};
    for (int i = 0; i < 4; ++i) {
        Transform* m = Group(mouthAt, kShapes[i].name);
        const Shape& s = kShapes[i];
        // A shape with no opening has nothing to show inside, so it gets the lip looks instead;
        // the others are sized from their opening.
        if (s.open <= 0.f) {
            ClosedLooks(m, s.width, lips);
        } else {
            Plain(m, "Inside", PrimitiveType::Sphere, Vector3::zero, {s.width, s.open, 0.008f}, inside);
            // The teeth hang just under the upper lip and grow with the opening: for Wide, 0.03
            // open, they are 0.0066 tall and centred 0.0096 above the middle, with the lip at
            // 0.015.
            Plain(m, "Teeth", PrimitiveType::Cube, {0.f, s.open * 0.32f, 0.001f}, {s.width * 0.7f, s.open * 0.22f, 0.008f}, teeth);
            Plain(m, "Upper Lip", PrimitiveType::Cube, {0.f, s.open * 0.5f, 0.f}, {s.width * 1.05f, 0.005f, 0.009f}, lips);
            Plain(m, "Lower Lip", PrimitiveType::Cube, {0.f, -s.open * 0.5f, 0.f}, {s.width * 0.9f, 0.006f, 0.009f}, lips);
        }
        // Just the first shape starts on, so the face is closed until something switches it. The
        // array keeps the order of kShapes, closed to widest, and MicInput receives it in that
        // order.
        m->gameObject()->SetActive(i == 0);
        f.mouths[static_cast<std::size_t>(i)] = m;
    }
    // Eyebrows over the head's own, lifted with the voice.
    auto brow = Colour("Brows", Color(0.12f, 0.08f, 0.05f), 0.f);
    // The group sits 0.0024 off centre, and each brow takes that back from its own x, so the pair
    // still ends up evenly at 0.032 either side of the face. Change one of the two numbers and the
    // brows shift sideways.
    f.eyebrows = Group(f.root, "Eyebrows", {0.0024f, 0.f, 0.1584f});
    for (int side = -1; side <= 1; side += 2)
        Plain(f.eyebrows, side < 0 ? "Left Brow" : "Right Brow", PrimitiveType::Cube,
              {0.032f * static_cast<float>(side) - 0.0024f, 0.f, -0.004f}, {0.026f, 0.006f, 0.008f}, brow,
              {0.f, 0.f, -8.f * static_cast<float>(side)});
    return f;
}

// ---- the phone and the arm ------------------------------------------------------------------

void Phone(Transform* hand) {
    auto body = Colour("Phone Body", Color(0.1f, 0.1f, 0.12f), 0.7f);
    auto glass = Colour("Phone Screen", Color(0.25f, 0.55f, 0.95f), 0.95f);
    auto lens = Colour("Phone Lens", Color(0.02f, 0.02f, 0.02f), 0.95f);
    GameObject* phone = Plain(hand, "Phone", PrimitiveType::Cube, {0.f, -0.01f, 0.02f}, {0.075f, 0.15f, 0.01f}, body, {90.f, 0.f, 0.f});
    // Screen and lens are children of the phone's cube, so their numbers are fractions of its
    // size. The screen's centre at -0.55 lies just past the face at -0.5, and the lens is on the
    // opposite side at +0.55; at exactly 0.5 or less they would sink further into the body.
    Plain(phone->transform(), "Screen", PrimitiveType::Cube, {0.f, 0.f, -0.55f}, {0.88f, 0.9f, 0.2f}, glass);
    Plain(phone->transform(), "Lens", PrimitiveType::Cylinder, {0.3f, 0.38f, 0.55f}, {0.16f, 0.1f, 0.08f}, lens,
          {90.f, 0.f, 0.f});
}

// The upper arm hangs along its bone's -y, and the pose points an aim's +y at the hand target:
// so the arm hangs under the aim through a half turn that no clip keys (the clips key the
// bone itself, which keeps its name).
Transform* ArmAim(GameObject* body) {
    // The skeleton must have this bone, with a parent to hang the aim from. The result is the aim
    // and not the bone: Build gives it to Selfie to turn, while the clips go on turning the bone
    // beneath.
    Transform* upper = Humanoid::Find(body, "RightUpperArm");
    Transform* shoulder = upper->parent();
    GameObject* aim = GameObject::Create("RightArmAim");
    aim->transform()->SetParent(shoulder, false);
    // The aim takes over the bone's offset from the shoulder, and the bone is later set to zero
    // under it, so the arm still pivots at the same point. Read this offset before the bone is
    // moved.
    aim->transform()->SetLocalPosition(upper->localPosition());
    GameObject* flip = GameObject::Create("RightArmFlip");
    flip->transform()->SetParent(aim->transform(), false);
    // Half a turn about x sends (0, -1, 0) to (0, 1, 0), so an arm hanging down its own -y lies
    // along the aim's +y.
    flip->transform()->SetLocalRotation(Quaternion::Euler(180.f, 0.f, 0.f));
    upper->SetParent(flip->transform(), false);
    upper->SetLocalPosition(Vector3::zero);
    return aim->transform();
}

// ---- the walk graph --------------------------------------------------------------------------

std::shared_ptr<AnimatorController> WalkGraph() {
    // Built on the first call and shared by later ones, so a change to this graph reaches every
    // body that uses it.
    static const std::shared_ptr<AnimatorController> graph = [] {
        auto c = std::make_shared<AnimatorController>("Selfie Body");
        c->AddFloat("walk");
        auto& base = c->AddLayer("Base Layer");
        base.AddState("Idle", Humanoid::Clip("Idle"));
        base.AddState("Walk", Humanoid::Clip("WalkSlow"));
        base.DefaultState("Idle");
        // States are addressed by the order they were added: 0 is Idle and 1 is Walk. The
        // parameter is signed, so walking backwards at -0.5 starts the same clip as 0.5 does.
        base.states[0].AddTransition("Walk").Greater("walk", 0.1f).Duration(0.2f);
        base.states[0].AddTransition("Walk").Less("walk", -0.1f).Duration(0.2f);
        // Both conditions have to hold, which confines the return to the band between -0.1 and
        // 0.1. A value of exactly 0.1 meets neither this test nor the one for walking, so the
        // current state stays.
        base.states[1].AddTransition("Idle").Less("walk", 0.1f).Greater("walk", -0.1f).Duration(0.25f);
        return c;
    }();
    return graph;
}

// Starts the face's microphone while the body shows (the camera app is open) and stops it
// when the body is put away.
class SelfieMicBinding final : public Behaviour {
public:
    // Set by Build to the component on the face; with none set, showing and hiding the body does
    // nothing here.
    Ref<MicInput> mic;
    static void Declare(Declarations<SelfieMicBinding>&) {}

protected:
    void OnEnable() override {
        if (MicInput* m = mic.get()) m->StartMic();
    }
    void OnDisable() override {
        if (MicInput* m = mic.get()) m->StopMicrophone();
    }
};

// The heroes' clothes on the body's four slots, put on each time the body shows: Jack in a
// red jacket and jeans, Richie in an olive jacket and chinos.
class SelfieOutfit final : public Behaviour {
public:
    static void Declare(Declarations<SelfieOutfit>&) {}

protected:
    void OnEnable() override {
        const ProgressManager* pm = ProgressManager::Instance();
        // Hero 1 is Richie. Any other number, or no progress manager at all, falls back to Jack.
        const bool richie = pm && pm->selectedCharacter == 1;
        static const std::array<Color, Humanoid::kSlotCount> kJack = {
            Color(0.93f, 0.74f, 0.60f), Color(0.78f, 0.16f, 0.14f), Color(0.20f, 0.30f, 0.52f), Color(0.16f, 0.15f, 0.15f)};
        static const std::array<Color, Humanoid::kSlotCount> kRichie = {
            Color(0.55f, 0.38f, 0.27f), Color(0.34f, 0.40f, 0.22f), Color(0.72f, 0.64f, 0.48f), Color(0.45f, 0.28f, 0.16f)};
        const auto& colours = richie ? kRichie : kJack;
        // The true asks for inactive children too, so the mesh is found whatever its own state.
        SkinnedMeshRenderer* r = gameObject()->GetComponentInChildren<SkinnedMeshRenderer>(true);
        if (!r) return;
        std::vector<Material*> mats = r->materials();
        // Colours go by slot in the order skin, shirt, trousers, shoes. The loop stops at the
        // shorter of the two lists, so extra or absent materials do no harm.
        for (std::size_t i = 0; i < mats.size() && i < colours.size(); ++i) mats[i]->SetColor(colours[i]);
    }
};

}  // namespace

// Requires a player; selfieCam may be null, in which case both targets stay at the player's origin
// and no depth of field is made. The order matters: the skeleton and its groups come first because
// the components below are given pointers to them.
GameObject* Build(Transform* player, float feet, Transform* selfieCam) {
    Humanoid::Proportions p = Humanoid::Proportions::For(Humanoid::Build::Man);
    p.sleeves = 1.f;
    Humanoid::Clothes clothes;
    // These are Jack's colours from SelfieOutfit, which replaces them according to the hero when
    // the body is shown.
    clothes.skin = Color(0.93f, 0.74f, 0.6f);
    clothes.shirt = Color(0.78f, 0.16f, 0.14f);
    clothes.trousers = Color(0.2f, 0.3f, 0.52f);
    clothes.shoes = Color(0.16f, 0.15f, 0.15f);
    GameObject* body = Humanoid::Create(kName, p, clothes);
    // Switched off before any behaviour is added, so the microphone and outfit wait for the first
    // time the body is shown rather than running in the middle of the build.
    body->SetActive(false);
    body->transform()->SetParent(player, false);
    body->transform()->SetLocalPosition({0.f, feet, 0.f});
    if (Animator* a = body->GetComponent<Animator>()) a->SetRuntimeAnimatorController(WalkGraph());

    auto hair = Colour("Facial Hair", p.hair, 0.05f);
    Transform* head = Humanoid::Find(body, "Head");
    // An extra group between the attachment point and the variants: MicInput gets the group to
    // move while Selfie gets the variants to switch, so neither disturbs the other.
    Transform* lift = Group(Humanoid::Find(body, Humanoid::kMoustache), "Moustache Lift");
    Transform* drop = Group(Humanoid::Find(body, Humanoid::kBeard), "Beard Drop");
    Transform* arm = ArmAim(body);
    Phone(Humanoid::Find(body, Humanoid::kHeldItemRight));

    // The targets live on the player, where the phone's camera is.
    Transform* handTarget = Group(player, "Selfie Hand Target");
    Transform* headTarget = Group(player, "Selfie Head Target");
    if (selfieCam) {
        // World positions, set after parenting, so the targets then follow the player. The hand
        // aims 0.1 below the camera and the head straight at it.
        handTarget->SetPosition(selfieCam->position() + Vector3(0.f, -0.1f, 0.f));
        headTarget->SetPosition(selfieCam->position());
    }

    // The phone's focus button switches it; off until then.
    DepthOfField* dof = nullptr;
    if (selfieCam) {
        dof = selfieCam->gameObject()->AddComponent<DepthOfField>([](DepthOfField& d) {
            d.focalSize = 0.6f;
            d.aperture = 0.7f;
            d.maxBlurSize = 5.f;
        });
        dof->SetEnabled(false);
    }

    Face face = BuildFace(head);
    // The lists are built inside this callback, so Selfie holds its whole wardrobe before
    // RondomiseLook is called at the end.
    auto* selfie = body->AddComponent<Selfie>([&](Selfie& s) {
        s.rightArm = arm;
        s.head = head;
        s.handTarget = handTarget;
        s.headTargetCam = headTarget;
        s.headwear = Headwear(Humanoid::Find(body, Humanoid::kHeadwear));
        s.moustache = Moustaches(lift, hair);
        s.beard = Beards(drop, hair);
        s.eyewear = Eyewear(Humanoid::Find(body, Humanoid::kEyewear));
        s.costumes = Costumes(Humanoid::Find(body, "Chest"));
        s.dof = dof;
    });
    MicInput* mic = face.root->gameObject()->AddComponent<MicInput>([&](MicInput& m) {
        m.mouthSprites = face.mouths;
        m.eyebrows = face.eyebrows;
        m.beard = drop;
        m.moustache = lift;
        m.Eyes = {Ref<Transform>(Humanoid::Find(body, "LeftEye")), Ref<Transform>(Humanoid::Find(body, "RightEye"))};
    });
    body->AddComponent<SelfieOutfit>();
    // The binding sits on the body, whose enabling and disabling it follows, while the microphone
    // component itself is on the face below.
    body->AddComponent<SelfieMicBinding>([&](SelfieMicBinding& b) { b.mic = mic; });
    // Dressed once now; the hero switch dresses it again.
    selfie->RondomiseLook();
    return body;
}

}  // namespace SelfieBody
