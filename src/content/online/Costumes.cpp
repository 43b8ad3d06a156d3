/*
 * Builds the costume catalogue out of coloured primitives. Build makes a root with four groups and
 * hands each group a list of maker functions; Items runs them in order, so a maker's place in its
 * list becomes the item's id and picks its name. Each finished model gets its picture and is then
 * switched off, and the groups are recorded on the root's VrelTemplate along with the shared body
 * textures. SceneCatalogue reuses the catalogue it finds in the scene and calls Build otherwise.
 */
#include "content/online/Costumes.h"

// Sections: names; the item models (hats, glasses, facial hair, beards); the catalogue.
// Item parts are posed in the attachment point's space: the hat point sits on the crown of
// the head, the eyewear point at the eyes' height in front of the face, the moustache point
// on the upper lip, the beard point on the chin; +z is the way the face looks.

#include <cmath>
#include <functional>

#include "content/weapons/WeaponParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "shared/MorviItem.h"
#include "shared/VrelTemplate.h"

namespace Costumes {

// The position in each of these arrays is the item's id, and Items pairs names with makers by
// position alone. A new entry therefore needs the same place here and in the maker list in Build:
// "Beanie" is entry 3 in both.
const std::array<const char*, kHats> kHatNames = {"No Hat",     "Ball Cap",  "Jester Hat", "Beanie",
                                                  "Cowboy Hat", "Top Hat",   "Crown",      "Army Helmet"};
const std::array<const char*, kGlasses> kGlassesNames = {"No Glasses", "Aviators", "Round Specs", "Party Shades",
                                                         "Ski Goggles"};
const std::array<const char*, kMoustaches> kMoustacheNames = {"Clean Shaven", "Chevron", "Handlebar",
                                                              "Pencil",       "Walrus",  "Horseshoe"};
const std::array<const char*, kBeards> kBeardNames = {"No Beard", "Goatee", "Full Beard"};

namespace {

using P = PrimitiveType;
using WeaponParts::Paint;

struct Palette {
    Color red{0.82f, 0.14f, 0.13f}, white{0.95f, 0.95f, 0.93f}, navy{0.1f, 0.14f, 0.32f};
    Color gold{0.95f, 0.74f, 0.2f}, black{0.07f, 0.07f, 0.08f}, leather{0.45f, 0.28f, 0.14f};
    Color darkLeather{0.24f, 0.14f, 0.07f}, green{0.16f, 0.52f, 0.3f}, darkGreen{0.1f, 0.34f, 0.2f};
    Color purple{0.46f, 0.16f, 0.62f}, lime{0.52f, 0.8f, 0.16f}, olive{0.32f, 0.36f, 0.2f};
    Color ruby{0.75f, 0.05f, 0.2f}, sapphire{0.1f, 0.3f, 0.9f}, lens{0.08f, 0.16f, 0.12f};
    Color pink{0.98f, 0.28f, 0.62f}, orange{1.f, 0.52f, 0.08f}, hair{0.16f, 0.1f, 0.06f};
    Color ginger{0.72f, 0.34f, 0.12f}, silver{0.78f, 0.8f, 0.84f};
};
const Palette kC;

// Position, scale and rotation are in the item's own space. DrawPicture looks at an item's direct
// children only and paints them by rising z, keeping creation order where z is equal, so of two
// overlapping pieces at the same depth the one made later shows in the picture.
GameObject* Piece(Transform* item, P type, Vector3 pos, Vector3 scale, Color c, Vector3 euler = Vector3::zero) {
    return WeaponParts::Part(type, "Part", item, pos, scale, euler, Paint(c));
}

// ---- hats -------------------------------------------------------------------------------------

void BallCap(Transform* t) {
    Piece(t, P::Sphere, {0.f, -0.035f, 0.f}, {0.19f, 0.12f, 0.215f}, kC.red);
    Piece(t, P::Cube, {0.f, -0.058f, 0.13f}, {0.165f, 0.014f, 0.11f}, kC.red, {-10.f, 0.f, 0.f});
    Piece(t, P::Cube, {0.f, -0.05f, 0.1f}, {0.1f, 0.04f, 0.005f}, kC.white, {-20.f, 0.f, 0.f});  // badge
    Piece(t, P::Sphere, {0.f, 0.024f, 0.f}, {0.025f, 0.014f, 0.025f}, kC.white);
}

void JesterHat(Transform* t) {
    Piece(t, P::Cylinder, {0.f, -0.055f, 0.f}, {0.2f, 0.022f, 0.225f}, kC.gold);
    const Color points[3] = {kC.purple, kC.lime, kC.red};
    // Degrees about z: a negative lean tips the point toward +x, a positive one toward -x. At -55
    // the bell, 0.215 along the axis, ends up near x 0.176, y 0.123.
    const float lean[3] = {-55.f, 0.f, 55.f};
    for (int i = 0; i < 3; ++i) {
        // Each point leans out from the crown; its bell hangs at the tip.
        const Vector3 axis = Quaternion::Euler(0.f, 0.f, lean[i]) * Vector3::up;
        const Vector3 base{0.f, 0.f, 0.f};
        // The same lean turns the cone and gives the axis it is moved along, so cone and bell stay
        // in line.
        Piece(t, P::Cone, base + axis * 0.1f, {0.1f, 0.22f, 0.1f}, points[i], {0.f, 0.f, lean[i]});
        Piece(t, P::Sphere, base + axis * 0.215f, {0.04f, 0.04f, 0.04f}, kC.gold);
    }
    // Covers the place where the three cones meet. It is made last because all the pieces have z
    // 0, and in the picture it must paint over the cones' lower ends.
    Piece(t, P::Sphere, {0.f, 0.f, 0.f}, {0.17f, 0.1f, 0.19f}, kC.purple);
}

void Beanie(Transform* t) {
    Piece(t, P::Sphere, {0.f, -0.03f, -0.005f}, {0.195f, 0.16f, 0.22f}, kC.green);
    Piece(t, P::Cylinder, {0.f, -0.075f, -0.005f}, {0.2f, 0.025f, 0.225f}, kC.darkGreen);
    Piece(t, P::Sphere, {0.f, 0.055f, -0.005f}, {0.065f, 0.06f, 0.065f}, kC.white);
}

void CowboyHat(Transform* t) {
    Piece(t, P::Cylinder, {0.f, -0.048f, 0.f}, {0.38f, 0.008f, 0.42f}, kC.leather);
    Piece(t, P::Cylinder, {0.f, 0.01f, 0.f}, {0.175f, 0.06f, 0.2f}, kC.leather);
    Piece(t, P::Sphere, {0.f, 0.068f, 0.f}, {0.17f, 0.04f, 0.195f}, kC.leather);
    Piece(t, P::Cylinder, {0.f, -0.03f, 0.f}, {0.18f, 0.014f, 0.205f}, kC.darkLeather);
    // Side flaps curling upward: the sign of the turn follows the side, so both outer edges rise,
    // to about y -0.017, while the inner edges stay near the brim at about -0.043.
    for (float x : {-0.16f, 0.16f}) Piece(t, P::Cube, {x, -0.03f, 0.f}, {0.06f, 0.008f, 0.3f}, kC.leather, {0.f, 0.f, x > 0 ? 25.f : -25.f});
}

void TopHat(Transform* t) {
    Piece(t, P::Cylinder, {0.f, -0.045f, 0.f}, {0.29f, 0.008f, 0.31f}, kC.black);
    Piece(t, P::Cylinder, {0.f, 0.065f, 0.f}, {0.17f, 0.11f, 0.18f}, kC.black);
    // Slightly wider than the body (0.175 by 0.185 against 0.17 by 0.18), so the band stands out
    // from it instead of sharing its surface.
    Piece(t, P::Cylinder, {0.f, -0.018f, 0.f}, {0.175f, 0.018f, 0.185f}, kC.red);
}

void Crown(Transform* t) {
    Piece(t, P::Cylinder, {0.f, -0.02f, 0.f}, {0.19f, 0.035f, 0.21f}, kC.gold);
    for (int i = 0; i < 8; ++i) {
        // 0.785 is about a quarter of pi, so eight steps go once round. Step 0 sits at the front
        // (z 0.1) and step 2 at the side (x 0.09); the two radii differ to follow the oval band.
        const float a = static_cast<float>(i) * 0.785f;
        const Vector3 at{std::sin(a) * 0.09f, 0.045f, std::cos(a) * 0.1f};
        Piece(t, P::Cone, at, {0.04f, 0.06f, 0.04f}, kC.gold);
        Piece(t, P::Sphere, {at.x, 0.08f, at.z}, {0.018f, 0.018f, 0.018f}, kC.white);
    }
    Piece(t, P::Sphere, {0.f, -0.018f, 0.105f}, {0.035f, 0.035f, 0.02f}, kC.ruby);
    // At x 0.07 the band's oval surface lies at about z 0.071, so 0.08 sets these stones just
    // outside it.
    for (float x : {-0.07f, 0.07f}) Piece(t, P::Sphere, {x, -0.018f, 0.08f}, {0.025f, 0.025f, 0.018f}, kC.sapphire);
}

void ArmyHelmet(Transform* t) {
    Piece(t, P::Sphere, {0.f, -0.02f, -0.005f}, {0.23f, 0.17f, 0.26f}, kC.olive);
    Piece(t, P::Cylinder, {0.f, -0.065f, -0.005f}, {0.25f, 0.01f, 0.28f}, kC.olive);
    Piece(t, P::Cylinder, {0.f, -0.045f, -0.005f}, {0.232f, 0.012f, 0.262f}, kC.darkLeather);
    Piece(t, P::Cube, {0.f, -0.035f, 0.125f}, {0.035f, 0.03f, 0.01f}, kC.black);
}

// ---- glasses ------------------------------------------------------------------------------------

void Temples(Transform* t, Color c) {
    // Each arm is 0.12 long and centred at z -0.055, so it runs from z 0.005 at the frame back to
    // -0.115 beside the head.
    for (float x : {-0.072f, 0.072f}) Piece(t, P::Cube, {x, 0.003f, -0.055f}, {0.006f, 0.006f, 0.12f}, c);
}

void Aviators(Transform* t) {
    for (float x : {-0.034f, 0.034f}) {
        Piece(t, P::Sphere, {x, -0.004f, 0.012f}, {0.054f, 0.044f, 0.01f}, kC.gold);
        // Smaller than the gold disc and a little further forward, which leaves a rim of about 3.5
        // mm showing round the lens.
        Piece(t, P::Sphere, {x, -0.004f, 0.016f}, {0.047f, 0.038f, 0.008f}, kC.lens);
    }
    Piece(t, P::Cube, {0.f, 0.012f, 0.014f}, {0.03f, 0.004f, 0.004f}, kC.gold);
    Temples(t, kC.gold);
}

void RoundSpecs(Transform* t) {
    for (float x : {-0.033f, 0.033f}) {
        // Turned 90 degrees about x so the flat face looks along z and the y scale becomes the
        // thickness. DrawPicture also relies on this turn: it draws a cylinder as an ellipse only
        // when its axis points mostly along z.
        Piece(t, P::Cylinder, {x, 0.f, 0.012f}, {0.046f, 0.003f, 0.046f}, kC.black, {90.f, 0.f, 0.f});
        Piece(t, P::Cylinder, {x, 0.f, 0.0135f}, {0.038f, 0.002f, 0.038f}, Color(0.72f, 0.82f, 0.86f), {90.f, 0.f, 0.f});
    }
    Piece(t, P::Cube, {0.f, 0.004f, 0.013f}, {0.022f, 0.005f, 0.004f}, kC.black);
    Temples(t, kC.black);
}

void PartyShades(Transform* t) {
    Piece(t, P::Cube, {0.f, 0.002f, 0.012f}, {0.15f, 0.05f, 0.01f}, kC.pink);
    for (float x : {-0.036f, 0.036f}) Piece(t, P::Cube, {x, 0.f, 0.018f}, {0.055f, 0.034f, 0.004f}, kC.black);
    for (float x : {-0.072f, 0.072f}) Piece(t, P::Sphere, {x, 0.026f, 0.014f}, {0.022f, 0.022f, 0.01f}, kC.gold);
    Temples(t, kC.pink);
}

void SkiGoggles(Transform* t) {
    Piece(t, P::Cube, {0.f, 0.004f, 0.012f}, {0.16f, 0.065f, 0.03f}, kC.black);
    // Its back, at z 0.026, sits 1 mm inside the frame's front at 0.027, so no gap shows between
    // them.
    Piece(t, P::Cube, {0.f, 0.004f, 0.029f}, {0.145f, 0.05f, 0.006f}, kC.orange);
    // The strap circles the head in place of temples; with half its depth at 0.11 it reaches
    // forward to z 0.02, inside the frame.
    Piece(t, P::Cylinder, {0.f, 0.004f, -0.09f}, {0.2f, 0.018f, 0.22f}, kC.sapphire);
}

// ---- facial hair --------------------------------------------------------------------------------

void Chevron(Transform* t) {
    Piece(t, P::Cube, {0.f, 0.f, 0.006f}, {0.075f, 0.022f, 0.02f}, kC.hair);
}

void Handlebar(Transform* t) {
    Piece(t, P::Cube, {0.f, 0.f, 0.007f}, {0.06f, 0.016f, 0.018f}, kC.hair);
    for (float s : {-1.f, 1.f}) {
        // The sign of s mirrors the tilt, so both outer ends turn up. On the +x side the bar ends
        // near (0.059, 0.018), where the bead closes it.
        Piece(t, P::Cube, {s * 0.045f, 0.008f, 0.002f}, {0.035f, 0.01f, 0.012f}, kC.hair, {0.f, 0.f, s * 35.f});
        Piece(t, P::Sphere, {s * 0.062f, 0.02f, 0.f}, {0.016f, 0.016f, 0.012f}, kC.hair);
    }
}

void Pencil(Transform* t) {
    Piece(t, P::Cube, {0.f, 0.002f, 0.006f}, {0.062f, 0.006f, 0.01f}, kC.black);
}

// A bushy bar whose ends droop past the corners of the mouth.
void Walrus(Transform* t) {
    Piece(t, P::Sphere, {0.f, -0.006f, 0.008f}, {0.09f, 0.032f, 0.035f}, kC.silver);
    for (float s : {-1.f, 1.f}) {
        // The mirrored tilt swings the lower ends outward, away from the middle of the lip.
        Piece(t, P::Sphere, {s * 0.04f, -0.026f, 0.004f}, {0.03f, 0.05f, 0.028f}, kC.silver, {0.f, 0.f, s * 18.f});
    }
}

void Horseshoe(Transform* t) {
    Piece(t, P::Cube, {0.f, 0.f, 0.006f}, {0.07f, 0.018f, 0.018f}, kC.ginger);
    // Each bar spans y 0 down to -0.06, so its top is buried in the lip bar and the two read as
    // one piece.
    for (float x : {-0.034f, 0.034f}) Piece(t, P::Cube, {x, -0.03f, 0.002f}, {0.014f, 0.06f, 0.016f}, kC.ginger);
}

// ---- beards -------------------------------------------------------------------------------------

void Goatee(Transform* t) {
    Piece(t, P::Cube, {0.f, -0.01f, 0.01f}, {0.035f, 0.045f, 0.022f}, kC.hair);
}

void FullBeard(Transform* t) {
    // Centred slightly behind the chin point, so most of its depth lies back along the jaw.
    Piece(t, P::Sphere, {0.f, 0.0f, -0.01f}, {0.14f, 0.09f, 0.11f}, kC.hair);
}

using Maker = std::function<void(Transform*)>;

// The item models under `parent`, switched off, each with its picture.
void Items(Transform* parent, const char* const* names, std::initializer_list<Maker> makers) {
    // Counts along both lists at once; `names` carries no length, so it must hold at least as many
    // entries as there are makers.
    int i = 0;
    for (const Maker& make : makers) {
        GameObject* item = GameObject::Create(names[i]);
        item->transform()->SetParent(parent, false);
        // An empty maker, the nullptr that opens each list, leaves an item without parts. It still
        // takes id 0, and DrawPicture gives it the crossed ring.
        if (make) make(item->transform());
        MorviItem* tag = item->AddComponent<MorviItem>();
        // The picture is drawn from the parts, so this has to follow the maker. If no picture
        // comes back, uiSprite is left as it was.
        if (auto picture = DrawPicture(item)) tag->uiSprite = Sprite::FromTexture(picture);
        item->SetActive(false);
        ++i;
    }
}

Transform* Group(GameObject* catalogue, const char* name) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetParent(catalogue->transform(), false);
    return g->transform();
}

}  // namespace

// ---- the catalogue ------------------------------------------------------------------------------

GameObject* Build() {
    GameObject* root = GameObject::Create(kCatalogueName);
    Transform* hats = Group(root, "HeadWears");
    Transform* glasses = Group(root, "Glasses");
    Transform* moustaches = Group(root, "Moustaches");
    Transform* beards = Group(root, "Beards");
    Items(hats, kHatNames.data(), {nullptr, BallCap, JesterHat, Beanie, CowboyHat, TopHat, Crown, ArmyHelmet});
    Items(glasses, kGlassesNames.data(), {nullptr, Aviators, RoundSpecs, PartyShades, SkiGoggles});
    Items(moustaches, kMoustacheNames.data(), {nullptr, Chevron, Handlebar, Pencil, Walrus, Horseshoe});
    Items(beards, kBeardNames.data(), {nullptr, Goatee, FullBeard});
    // The lambda holds the group pointers by reference, so it must run before Build returns. The
    // textures come from static lists, so a second catalogue shares them, while item pictures are
    // drawn again on each Build.
    root->AddComponent<VrelTemplate>([&](VrelTemplate& v) {
        v.HeadWears = hats;
        v.Glasses = glasses;
        v.Moustaches = moustaches;
        v.Beards = beards;
        v.skins = SkinTextures();
        v.clothes = ClothTextures();
    });
    return root;
}

VrelTemplate* SceneCatalogue() {
    // Nothing is cached here: each call searches by name again, so no pointer is kept from an
    // earlier scene. An object with the right name but no VrelTemplate does not count, and a new
    // catalogue is built.
    if (GameObject* found = GameObject::Find(kCatalogueName)) {
        if (VrelTemplate* v = found->GetComponent<VrelTemplate>()) return v;
    }
    return Build()->GetComponent<VrelTemplate>();
}

}  // namespace Costumes
