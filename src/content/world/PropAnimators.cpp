/*
 * Builds the moving props, paints the pictures and lettering they carry, and hands them to the
 * components that animate them. Each builder makes a group whose origin is the pivot and hangs the
 * parts from it, so turning one transform moves the whole prop. Most pivots are appended to a
 * `spin` list that Build passes to a single ObjectRotater once all builders have run; the
 * turntable deck has its own Rotate, and the billboards go to a BillboardManager. The showroom's
 * disc and the terrain are found by name, so both must exist before Build is called.
 */
#include "content/world/PropAnimators.h"

// Sections: pictures; the turntable and fans; spinning signs; windmills; the Ferris wheel;
// billboards; Build.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "activities/FerrisWheel.h"
#include "activities/ObjectRotater.h"
#include "activities/Rotate.h"
#include "content/art/Painter.h"
#include "content/world/VenueKit.h"
#include "content/world/WorldLayout.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Terrain.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Font.h"
#include "interface/BillboardManager.h"

namespace PropAnimators {
namespace {

using VenueKit::Paint;
using VenueKit::Trim;

// ---- pictures ------------------------------------------------------------------------------------

// Paints `line` centred across the painter with its baseline `y` pixels from the top.
void Letter(Painter& p, const std::string& line, float px, float y, Color c) {
    // Without a font the picture is still made, only with no words on it.
    const auto font = Font::Default(true);
    if (!font) return;
    // Summed with the same advances that move the pen below, so the line comes out centred. A line
    // wider than the picture starts at a negative pen and loses both ends to the bounds test.
    float width = 0.f;
    for (char ch : line) width += font->Advance(static_cast<unsigned char>(ch), px);
    float pen = (p.width() - width) * 0.5f;
    for (char ch : line) {
        // The cast keeps bytes above 127 from turning negative and then into huge codes. Each byte
        // is drawn as one character, so multi-byte text would come out as several.
        const char32_t code = static_cast<unsigned char>(ch);
        const Font::Bitmap b = font->Render(code, px);
        for (int row = 0; row < b.height; ++row) {
            for (int col = 0; col < b.width; ++col) {
                const float cover = b.coverage[static_cast<std::size_t>(row * b.width + col)] / 255.f;
                if (cover <= 0.f) continue;
                const int x = static_cast<int>(pen) + b.left + col;
                // The painter's rows count up from the bottom, while `y` and the bitmap's rows
                // count down from the top. With a height of 256, `y` 110 and `b.top` 40, the
                // bitmap's first row lands on 255 - 70 = 185.
                const int yy = p.height() - 1 - (static_cast<int>(y) - b.top + row);
                if (x >= 0 && x < p.width() && yy >= 0 && yy < p.height()) p.Blend(x, yy, c, cover);
            }
        }
        pen += font->Advance(code, px);
    }
}

// The same 2:1 shape as the quads in Billboard, so nothing is stretched. The pictures below use
// absolute pixels, so a new size would leave the drawings out of place.
constexpr int kPicW = 512, kPicH = 256;  // a 12 m x 6 m board

enum class Picture { Cola, Holiday, Burgers, Cars, FunPark, Golf };

// Overloads the Paint taken from VenueKit: a Picture gives a texture, a Color gives what Trim and
// Solid take. Each picture is layered from back to front, so the order of calls matters. Shapes
// measure y up from the bottom edge, but Letter measures its baseline down from the top.
std::shared_ptr<Texture2D> Paint(Picture what) {
    Painter p(kPicW, kPicH);
    const float W = kPicW, H = kPicH;
    switch (what) {
        case Picture::Cola:
            p.VerticalGradient({{0.f, Color(0.55f, 0.02f, 0.05f)}, {1.f, Color(0.9f, 0.1f, 0.12f)}});
            for (int k = 0; k < 26; ++k) {
                // A repeatable scatter with no random numbers: bubble 3 has x = 40 + 291 mod 200 =
                // 131 and y = 20 + 159 = 179. The bubbles stay between 40 and 240 across, left of
                // the bottle.
                const float x = 40.f + std::fmod(k * 97.f, 200.f), y = 20.f + std::fmod(k * 53.f, 200.f);
                p.FillCircle({x, y}, 3.f + (k % 4) * 2.f, Color(1.f, 1.f, 1.f, 0.35f));
            }
            // A bottle, tilted, with its label.
            p.FillPolygon({{330, 20}, {400, 20}, {410, 150}, {385, 190}, {380, 235}, {350, 235}, {345, 190}, {320, 150}},
                          Color(0.2f, 0.08f, 0.05f));
            p.FillRect(322, 80, 408, 120, Color(0.98f, 0.95f, 0.9f));
            p.FillRect(348, 235, 382, 246, Color(0.9f, 0.75f, 0.2f));
            p.Glow({365, 150}, 120.f, Color(1.f, 0.9f, 0.8f, 0.25f));
            Letter(p, "FIZZ COLA", 60.f, 110.f, Color::white);
            Letter(p, "ICE COLD ENERGY", 24.f, 200.f, Color(1.f, 0.9f, 0.6f));
            break;
        case Picture::Holiday:
            // The stops at 0.35 and 0.36 nearly touch, so the blue changes to orange at once and
            // reads as a horizon instead of a blend.
            p.VerticalGradient({{0.f, Color(0.1f, 0.35f, 0.6f)}, {0.35f, Color(0.2f, 0.55f, 0.8f)},
                                {0.36f, Color(1.f, 0.55f, 0.3f)}, {1.f, Color(0.45f, 0.2f, 0.55f)}});
            p.Glow({360, 100}, 140.f, Color(1.f, 0.8f, 0.4f, 0.7f));
            p.FillCircle({360, 100}, 48.f, Color(1.f, 0.85f, 0.35f));
            // Five bars of the sun's reflection, each 4 pixels tall, stepping down 12 at a time
            // from y 70 to y 22.
            for (int k = 0; k < 5; ++k) p.FillRect(300, 70 - k * 12.f, 420, 74 - k * 12.f, Color(1.f, 0.7f, 0.4f, 0.5f));
            // A palm on the left.
            p.FillCapsule({90, 0}, {120, 170}, 7.f, Color(0.15f, 0.1f, 0.12f));
            for (int k = 0; k < 6; ++k) {
                const float a = k * Mathf::PI / 3.f + 0.3f;
                // The tips lie on a flattened ellipse, 70 by 35, lowered by 15 pixels so that the
                // crown droops.
                p.FillCapsule({120, 170}, {120 + std::cos(a) * 70.f, 170 + std::sin(a) * 35.f - 15.f}, 6.f,
                              Color(0.12f, 0.15f, 0.12f));
            }
            Letter(p, "SUNNY BAY", 58.f, 70.f, Color::white);
            Letter(p, "FLY AWAY THIS SUMMER", 22.f, 112.f, Color(1.f, 0.95f, 0.8f));
            break;
        case Picture::Burgers:
            p.VerticalGradient({{0.f, Color(1.f, 0.7f, 0.1f)}, {1.f, Color(1.f, 0.85f, 0.3f)}});
            // A stacked burger.
            p.FillShape(120, 20, 400, 70, [](float x, float y) { return std::abs(x - 260) < 130 && y < 60 ? 1.f : 0.f; },
                        Color(0.85f, 0.55f, 0.2f));
            p.FillRect(130, 60, 390, 80, Color(0.35f, 0.18f, 0.08f));
            p.FillRect(120, 80, 400, 92, Color(0.3f, 0.75f, 0.2f));
            p.FillRect(126, 92, 394, 104, Color(0.95f, 0.8f, 0.15f));
            p.FillShape(120, 104, 400, 180,
                        [](float x, float y) {
                            // The ellipse is centred on the box's bottom edge, y 104, so only its
                            // upper half is filled: a dome 280 wide and 76 tall that ends at y
                            // 180.
                            const float dx = (x - 260) / 140.f, dy = (y - 104) / 76.f;
                            return dx * dx + dy * dy < 1.f ? 1.f : 0.f;
                        },
                        Color(0.9f, 0.6f, 0.25f));
            // Sesame seeds run from x 160 to 347 in three repeating heights, 150, 158 and 166, all
            // on the bun's dome.
            for (int k = 0; k < 12; ++k) p.FillCircle({160.f + k * 17.f, 150.f + (k % 3) * 8.f}, 2.5f, Color(1.f, 0.95f, 0.8f));
            Letter(p, "STACK BURGERS", 44.f, 48.f, Color(0.6f, 0.1f, 0.05f));
            Letter(p, "TWO FOR $5", 30.f, 250.f, Color(0.6f, 0.1f, 0.05f));
            break;
        case Picture::Cars:
            p.VerticalGradient({{0.f, Color(0.05f, 0.07f, 0.15f)}, {1.f, Color(0.15f, 0.3f, 0.6f)}});
            p.Glow({256, 70}, 240.f, Color(0.3f, 0.6f, 1.f, 0.35f));
            // A sports car's side.
            p.FillPolygon({{80, 60}, {430, 60}, {440, 95}, {380, 110}, {320, 150}, {200, 150}, {150, 110}, {75, 100}},
                          Color(0.9f, 0.15f, 0.1f));
            // Painted after the body so the window lies over it; the wheels follow for the same
            // reason.
            p.FillPolygon({{215, 140}, {310, 140}, {350, 110}, {180, 110}}, Color(0.2f, 0.3f, 0.4f));
            for (float x : {150.f, 360.f}) {
                p.FillCircle({x, 60}, 30.f, Color(0.05f, 0.05f, 0.05f));
                p.FillCircle({x, 60}, 14.f, Color(0.7f, 0.7f, 0.75f));
            }
            Letter(p, "MOTOR CITY CARS", 44.f, 50.f, Color::white);
            Letter(p, "WE BUY ANY CAR", 26.f, 240.f, Color(0.6f, 0.85f, 1.f));
            break;
        case Picture::FunPark:
            p.VerticalGradient({{0.f, Color(0.35f, 0.1f, 0.5f)}, {1.f, Color(0.95f, 0.35f, 0.55f)}});
            // A wheel with spokes and cars.
            for (int k = 0; k < 12; ++k) {
                const float a = k * Mathf::PI / 6.f;
                p.FillCapsule({390, 120}, {390 + std::cos(a) * 90.f, 120 + std::sin(a) * 90.f}, 2.5f, Color(1.f, 1.f, 1.f, 0.9f));
                // Each car's centre is 10 pixels below its point on the rim, so the cars look hung
                // from the wheel at whatever angle.
                p.FillCircle({390 + std::cos(a) * 92.f, 120 + std::sin(a) * 92.f - 10.f}, 10.f,
                             Color::HSVToRGB(k / 12.f, 0.7f, 1.f));
            }
            p.FillShape(290, 20, 490, 215,
                        [](float x, float y) {
                            const float d = std::sqrt((x - 390) * (x - 390) + (y - 120) * (y - 120));
                            // Fills a ring 87 to 93 pixels from the hub. The box given to
                            // FillShape has to enclose it: the ring reaches x 297 to 483 and y 27
                            // to 213.
                            return std::abs(d - 90.f) < 3.f ? 1.f : 0.f;
                        },
                        Color::white);
            p.FillPolygon({{390, 120}, {330, 0}, {345, 0}}, Color::white);
            p.FillPolygon({{390, 120}, {450, 0}, {435, 0}}, Color::white);
            Letter(p, "FUN PARK", 54.f, 100.f, Color(1.f, 0.95f, 0.4f));
            Letter(p, "RIDES ALL DAY", 26.f, 150.f, Color::white);
            break;
        case Picture::Golf:
            p.VerticalGradient({{0.f, Color(0.25f, 0.55f, 0.2f)}, {0.4f, Color(0.45f, 0.75f, 0.35f)},
                                {0.41f, Color(0.6f, 0.8f, 0.95f)}, {1.f, Color(0.3f, 0.55f, 0.9f)}});
            p.FillShape(0, 60, 512, 140,
                        [](float x, float y) { return y < 100 + 30 * std::sin(x * 0.012f) ? 1.f : 0.f; },
                        Color(0.35f, 0.65f, 0.3f));
            p.FillCapsule({400, 80}, {400, 190}, 2.5f, Color::white);
            p.FillPolygon({{402, 190}, {450, 175}, {402, 160}}, Color(0.95f, 0.15f, 0.12f));
            p.FillCircle({330, 70}, 9.f, Color::white);
            Letter(p, "HILLTOP GOLF", 48.f, 70.f, Color::white);
            Letter(p, "TEE OFF ABOVE THE CITY", 22.f, 110.f, Color(1.f, 1.f, 0.85f));
            break;
    }
    // A white frame.
    p.FillRect(0, 0, W, 5, Color::white);
    // The frame comes after the picture because some shapes run to the edges and would cover it.
    p.FillRect(0, H - 5, W, H, Color::white);
    p.FillRect(0, 0, 5, H, Color::white);
    p.FillRect(W - 5, 0, W, H, Color::white);
    auto tex = p.ToTexture();
    tex->filterMode = FilterMode::Trilinear;
    // Clamping keeps filtering at one edge from mixing in colour from the opposite edge.
    tex->wrapMode = TextureWrapMode::Clamp;
    tex->Apply();
    return tex;
}

// A painted panel of lettering on `colour`, drawn as a quad facing the parent's forward
// (+z) at `pos`: painted rather than a world-space label, so the box it sits on hides it
// from behind and the faces round a turning sign never show through one another.
void LetterPanel(Transform* parent, const std::string& name, const std::string& text, Vector3 pos, float width,
                 float height, Color colour) {
    // The width is fixed and the height follows the panel's shape, so letters keep their
    // proportions: 3 by 1.4 gives 256 by 119. Very flat panels still get 32 rows.
    const int w = 256, h = std::max(32, static_cast<int>(std::lround(256.f * height / width)));
    Painter p(w, h);
    p.VerticalGradient({{0.f, Color(colour.r * 0.8f, colour.g * 0.8f, colour.b * 0.8f)}, {1.f, colour}});
    // The smaller of two limits: 72% of the height, or the size at which letters about 0.625 `px`
    // wide fill 90% of the width. "CARS" on a 119-row panel gets min(85.7, 92.2), so the height
    // decides. Counting at least one letter avoids dividing by zero for empty text.
    const float px = std::min(h * 0.72f, 256.f * 0.9f / std::max<std::size_t>(1, text.size()) * 1.6f);
    // The baseline sits 0.36 `px` below the middle, which centres capitals about 0.72 `px` tall.
    Letter(p, text, px, h * 0.5f + px * 0.36f, Color::white);
    auto tex = p.ToTexture();
    tex->filterMode = FilterMode::Trilinear;
    tex->wrapMode = TextureWrapMode::Clamp;
    tex->Apply();
    auto mat = Material::Create("Unlit/Texture");
    mat->SetMainTexture(tex);
    GameObject* face = Primitives::CreatePrimitive(PrimitiveType::Quad, name);
    // The quad is only a surface to look at, so any collider it was created with is removed.
    if (Collider* c = face->GetComponent<Collider>()) Object::Destroy(c);
    face->transform()->SetParent(parent, false);
    face->transform()->SetLocalPosition(pos);
    face->transform()->SetLocalRotation(Quaternion::Euler(0.f, 180.f, 0.f));  // a quad faces -z
    face->transform()->SetLocalScale({width, height, 1.f});
    face->GetComponent<MeshRenderer>()->SetSharedMaterial(mat);
}

// ---- the turntable and fans ----------------------------------------------------------------------

// The showroom's turntable disc gets a deck that turns it, with light strips that show the
// turn; two ceiling fans over the floor.
void Showroom(std::vector<Spinner>& spin) {
    // The disc by its own name: the showroom's name is also an anchor's.
    GameObject* discObj = GameObject::Find("Turntable");
    Transform* disc = discObj ? discObj->transform() : nullptr;
    Transform* hall = disc ? disc->parent() : nullptr;
    // With no turntable in the scene, or one without a parent, neither the deck nor the fans are
    // built.
    if (!hall || !disc) return;
    Transform* deck = VenueKit::Group(hall, "Turntable Deck", disc->localPosition());
    // Passing true keeps the disc where it is in the world. The deck shares its centre, so the
    // disc turns on the spot, and the strips are laid out in the deck's units whatever the disc's
    // own scale.
    disc->SetParent(deck, true);
    // Each strip runs right across the centre, so three at 60 degree steps show as six rays.
    for (float a : {0.f, 60.f, 120.f}) {
        GameObject* strip = Trim(deck, "Deck Strip", {0.f, 0.035f, 0.f}, {6.6f, 0.01f, 0.12f},
                                 Paint(Color(0.75f, 0.8f, 0.9f)));
        strip->transform()->SetLocalEulerAngles({0.f, a, 0.f});
    }
    // The deck turns through its own component and is not added to `spin`; doing both would turn
    // it twice.
    deck->gameObject()->AddComponent<Rotate>();
    for (float x : {-8.f, 8.f}) {
        Transform* fan = VenueKit::Group(hall, "Ceiling Fan", {x, 4.9f, 3.f});
        Trim(fan, "Fan Rod", {0.f, 0.3f, 0.f}, {0.06f, 0.6f, 0.06f}, Paint(Color(0.2f, 0.2f, 0.22f)));
        // A group of its own under the fan, so the rod stays still while the blades turn.
        Transform* blades = VenueKit::Group(fan, "Fan Blades", {});
        Trim(blades, "Fan Hub", {}, {0.3f, 0.12f, 0.3f}, Paint(Color(0.2f, 0.2f, 0.22f)));
        // One bar reaches out on both sides of the hub, so two crossed bars make four blades.
        for (float a : {0.f, 90.f}) {
            GameObject* b = Trim(blades, "Fan Blade", {}, {2.2f, 0.03f, 0.22f}, Paint(Color(0.55f, 0.4f, 0.25f)));
            b->transform()->SetLocalEulerAngles({0.f, a, 0.f});
        }
        spin.push_back({blades, Vector3::up, 220.f});
    }
}

// ---- spinning signs -------------------------------------------------------------------------------

// A pole with a turning four-sided sign box on top.
void SpinningSign(std::vector<Spinner>& spin, Vector3 foot, float height, const std::string& text, Color colour) {
    Transform* sign = VenueKit::Group(nullptr, "Spinning Sign", foot);
    GameObject* pole = VenueKit::Solid(sign, "Sign Pole", {0.f, height / 2, 0.f}, {0.35f, height, 0.35f},
                                       Paint(Color(0.3f, 0.3f, 0.32f)));
    (void)pole;
    // Only this group goes into `spin`. The pole is its sibling, not its child, so it does not
    // turn.
    Transform* box = VenueKit::Group(sign, "Sign Box", {0.f, height + 1.2f, 0.f});
    Trim(box, "Box", {}, {3.2f, 2.2f, 3.2f}, Paint(colour));
    for (int k = 0; k < 4; ++k) {
        Transform* face = VenueKit::Group(box, "Face", {}, 90.f * k);
        // The box's side is 1.6 from its centre; the extra centimetre keeps the lettering from
        // flickering against it. Each face group is turned a further 90 degrees, so one offset
        // serves all four sides.
        LetterPanel(face, "Letters", text, {0.f, 0.f, 1.61f}, 3.f, 1.4f, colour);
    }
    spin.push_back({box, Vector3::up, 45.f});
}

// ---- windmills ------------------------------------------------------------------------------------

float Ground(float x, float z) {
    // The land's terrain, found by name: while the scene is being built it is not yet among
    // the enabled terrains.
    const GameObject* land = GameObject::Find("Terrain");
    // The height is sampled only where the terrain covers the point. A missing terrain or a point
    // outside it gives 0.
    if (const Terrain* t = land ? land->GetComponent<Terrain>() : nullptr; t && t->Covers({x, 0.f, z})) {
        return t->SampleHeight({x, 0.f, z});
    }
    return 0.f;
}

void Windmill(std::vector<Spinner>& spin, float x, float z, float speed) {
    // Sunk half a metre so that the tower's foot stays buried where the ground slopes.
    const float y = Ground(x, z) - 0.5f;
    Transform* mill = VenueKit::Group(nullptr, "Windmill", {x, y, z}, 180.f);  // rotor towards the city
    const auto white = Paint(Color(0.93f, 0.94f, 0.95f));
    for (int k = 0; k < 4; ++k) {
        // A tapering tower of stacked sections.
        const float w = 1.6f - 0.3f * k;
        // Sections 6 m tall, centred at 3, 9, 15 and 21, meet end to end up to 24 m, while the
        // width falls from 1.6 to 0.7. The nacelle's underside, at 23.95, just overlaps the top.
        VenueKit::Solid(mill, "Tower", {0.f, 3.f + 6.f * k, 0.f}, {w, 6.f, w}, white);
    }
    Trim(mill, "Nacelle", {0.f, 24.6f, -0.6f}, {1.4f, 1.3f, 3.2f}, white);
    // The nacelle's front is at z 1.0. The blades, 0.15 deep around z 1.2, therefore turn clear of
    // it and of the tower.
    Transform* rotor = VenueKit::Group(mill, "Rotor", {0.f, 24.6f, 1.2f});
    Trim(rotor, "Hub", {}, {0.9f, 0.9f, 0.9f}, Paint(Color(0.85f, 0.2f, 0.15f)));
    for (int k = 0; k < 3; ++k) {
        Transform* arm = VenueKit::Group(rotor, "Blade Arm", {});
        // The arm's origin is the hub, so a blade built straight up is swung into place by turning
        // the arm. The three are 120 degrees apart.
        arm->SetLocalEulerAngles({0.f, 0.f, 120.f * k});
        Trim(arm, "Blade", {0.f, 5.5f, 0.f}, {0.7f, 10.f, 0.15f}, white);
        // Slightly deeper than the blade, 0.16 against 0.15, so the red shows on both faces where
        // the two overlap.
        Trim(arm, "Blade Tip", {0.f, 10.2f, 0.f}, {0.5f, 0.6f, 0.16f}, Paint(Color(0.85f, 0.2f, 0.15f)));
    }
    spin.push_back({rotor, Vector3::forward, speed});
}

// ---- the Ferris wheel -----------------------------------------------------------------------------

constexpr Vector3 kWheelFoot{40.f, -0.4f, 275.f};  // on the open ground past the north street
// The hub height is measured from the ride's foot, as are the legs and the axle, so these must
// change together with it.
constexpr float kWheelRadius = 14.f, kHubHeight = 17.f;
constexpr int kRimSegments = 28, kSeats = 12;

// The wheel's plane faces the street (its axle runs north-south), so a seat held to the
// world's own axes hangs square between the two rims.
void FerrisWheelRide(std::vector<Spinner>& spin) {
    Transform* ride = VenueKit::Group(nullptr, "Ferris Wheel", kWheelFoot);
    const auto steel = Paint(Color(0.92f, 0.92f, 0.95f));
    const auto red = Paint(Color(0.85f, 0.15f, 0.15f));
    // The ground pad, the ticket booth and the two A-frames.
    VenueKit::Solid(ride, "Pad", {0.f, 0.2f, 0.f}, {36.f, 0.4f, 12.f}, Paint(Color(0.55f, 0.5f, 0.45f)));
    VenueKit::Solid(ride, "Ticket Booth", {-10.f, 1.6f, -4.f}, {2.5f, 2.8f, 2.f}, red);
    // The booth's front is at z -5, so the panel stands 1 cm clear of it. Its centre is 0.3 above
    // the roof at y 3.0, so its lower edge rests on the roof line. The half turn points the
    // letters to the street.
    LetterPanel(VenueKit::Group(ride, "Booth Front", {-10.f, 3.3f, -5.01f}, 180.f), "Letters", "TICKETS", {}, 2.4f,
                0.6f, Color(0.85f, 0.15f, 0.15f));
    for (float z : {-2.4f, 2.4f}) {
        for (float side : {-1.f, 1.f}) {
            // The foot rests on the pad's top, y 0.4, and is splayed outward: 8 m to the side, and
            // 3.84 from the middle in z against 2.4 at the top.
            const Vector3 foot(side * 8.f, 0.4f, z * 1.6f), top(0.f, kHubHeight, z);
            Transform* leg = VenueKit::Group(ride, "Leg", (foot + top) * 0.5f);
            const Vector3 d = top - foot;
            // The group sits halfway along the leg and its up axis is turned onto the line from
            // foot to top. A beam centred there with the full length, about 18.5 m, then reaches
            // both ends.
            leg->SetLocalRotation(Quaternion::FromToRotation(Vector3::up, d.normalized()));
            VenueKit::Solid(leg, "Beam", {}, {0.6f, d.magnitude(), 0.6f}, steel);
        }
    }
    VenueKit::Trim(ride, "Axle", {0.f, kHubHeight, 0.f}, {0.8f, 0.8f, 5.6f}, Paint(Color(0.3f, 0.3f, 0.32f)));

    // Rim, spokes, bulbs and seats are children of this group, so they go round together. The legs
    // and axle belong to the ride and stay still.
    Transform* wheel = VenueKit::Group(ride, "Wheel", {0.f, kHubHeight, 0.f});
    Trim(wheel, "Hub", {}, {2.2f, 2.2f, 3.6f}, red);
    // The chord of one segment, 28 * sin(180/28 degrees) or about 3.13 m, with 0.1 added so that
    // neighbouring pieces overlap and leave no gaps at the joints.
    const float seg = 2.f * kWheelRadius * std::sin(Mathf::PI / kRimSegments) + 0.1f;
    for (int k = 0; k < kRimSegments; ++k) {
        // The half step centres each piece between two joints. Joints fall at multiples of about
        // 12.86 degrees, which is where the bulbs go.
        const float a = (k + 0.5f) * 360.f / kRimSegments;
        for (float z : {-1.5f, 1.5f}) {
            Transform* piece = VenueKit::Group(wheel, "Rim", {});
            piece->SetLocalEulerAngles({0.f, 0.f, a});
            Trim(piece, "Rim Piece", {0.f, kWheelRadius, z}, {seg, 0.35f, 0.35f}, steel);
        }
        // Spokes go to every second piece, 14 on each side, and meet it at its middle because they
        // share its angle.
        if (k % 2 == 0) {
            for (float z : {-1.5f, 1.5f}) {
                Transform* spoke = VenueKit::Group(wheel, "Spoke", {});
                spoke->SetLocalEulerAngles({0.f, 0.f, a});
                // Centred at half the radius with the full radius as its length, so it runs from
                // the hub's centre to the rim.
                Trim(spoke, "Spoke Bar", {0.f, kWheelRadius / 2, z}, {0.15f, kWheelRadius, 0.15f}, steel);
            }
        }
    }
    // Lights round the rim.
    for (int k = 0; k < kRimSegments; ++k) {
        Transform* bulb = VenueKit::Group(wheel, "Rim Light", {});
        bulb->SetLocalEulerAngles({0.f, 0.f, k * 360.f / kRimSegments});
        // On the street side only: the rim's face is at z -1.675 and the bulb spans -1.8 to -1.7,
        // just in front. The colours repeat every four bulbs.
        Trim(bulb, "Bulb", {0.f, kWheelRadius + 0.3f, -1.75f}, {0.25f, 0.25f, 0.1f},
             Paint(Color::HSVToRGB(static_cast<float>(k % 4) / 4.f, 0.6f, 1.f)));
    }
    // The seats: each hangs from a pin between the rims.
    std::vector<Ref<Transform>> seats;
    for (int k = 0; k < kSeats; ++k) {
        const float a = k * Mathf::PI * 2 / kSeats;
        Transform* seat = VenueKit::Group(wheel, "Seat " + std::to_string(k),
                                          {std::sin(a) * kWheelRadius, std::cos(a) * kWheelRadius, 0.f});
        const auto colour = Paint(Color::HSVToRGB(static_cast<float>(k) / kSeats, 0.65f, 0.95f));
        Trim(seat, "Hanger", {0.f, -0.6f, 0.f}, {0.1f, 1.2f, 0.1f}, steel);
        // At 2.6 the canopy is the widest part of the seat, and it just fits between the rims'
        // inner faces, which are 2.65 apart.
        Trim(seat, "Canopy", {0.f, -1.2f, 0.f}, {1.6f, 0.15f, 2.6f}, colour);
        Trim(seat, "Tub", {0.f, -2.35f, 0.f}, {1.5f, 0.9f, 2.4f}, colour);
        Trim(seat, "Seat Back", {0.f, -1.8f, 0.f}, {0.15f, 1.2f, 2.3f}, Paint(Color(0.25f, 0.25f, 0.3f)));
        seats.push_back(seat);
    }
    // This turns the wheel and would tip the seats with it, as they are its children. They are
    // also given to FerrisWheel, the component that has to keep them upright.
    spin.push_back({wheel, Vector3::forward, 6.f});
    // `seats` is captured by reference, so this set-up must run before the method returns.
    ride->gameObject()->AddComponent<FerrisWheel>([&](FerrisWheel& f) { f.seats = seats; });
}

// ---- billboards -----------------------------------------------------------------------------------

struct BoardSpot {
    // The bottom of the post, and the point about which the board turns.
    Vector3 foot;
    float yaw;  // faces this way until the player comes near
    Picture picture;
};

// Along the city's north edge street by the fairground, on the highway and on the road up
// to the golf course.
const BoardSpot kBoards[] = {
    {{18.f, -0.4f, 250.f}, 180.f, Picture::FunPark},
    {{64.f, -0.4f, 250.f}, 180.f, Picture::Cola},
    {{-60.f, -0.4f, 250.f}, 180.f, Picture::Golf},
    {{130.f, -0.4f, 250.f}, 180.f, Picture::Burgers},
    {{-140.f, -0.4f, 252.f}, 180.f, Picture::Holiday},
    {{500.f, 0.f, -205.f}, 0.f, Picture::Holiday},
    {{660.f, 0.f, -145.f}, 180.f, Picture::Cars},
    {{820.f, 0.f, -205.f}, 0.f, Picture::Burgers},
};

// Returns the board's root, which Build lists with the manager. Post, frame and both pictures are
// its children, so turning the root turns the whole board.
GameObject* Billboard(const BoardSpot& spot) {
    Transform* board = VenueKit::Group(nullptr, "Billboard", spot.foot, spot.yaw);
    const auto steel = Paint(Color(0.35f, 0.36f, 0.38f));
    VenueKit::Solid(board, "Post", {0.f, 3.5f, 0.f}, {0.6f, 7.f, 0.6f}, steel);
    // The frame spans y 6.7 to 13.3, so it overlaps the post's top at 7 and leaves a 0.3 border
    // round the 12 by 6 picture.
    Trim(board, "Frame", {0.f, 10.f, -0.1f}, {12.6f, 6.6f, 0.3f}, steel);
    Trim(board, "Walkway", {0.f, 6.7f, 0.4f}, {12.f, 0.1f, 0.8f}, steel);
    auto mat = Material::Create("Unlit/Texture");
    // Painted afresh for each board, even where two show the same picture. Front and back share
    // this one material.
    mat->SetMainTexture(Paint(spot.picture));
    GameObject* face = Primitives::CreatePrimitive(PrimitiveType::Quad, "Picture");
    if (Collider* c = face->GetComponent<Collider>()) Object::Destroy(c);
    face->transform()->SetParent(board, false);
    // A quad faces -z: turned round, it faces the board's forward, which looks at the player.
    face->transform()->SetLocalPosition({0.f, 10.f, 0.07f});
    face->transform()->SetLocalRotation(Quaternion::Euler(0.f, 180.f, 0.f));
    face->transform()->SetLocalScale({12.f, 6.f, 1.f});
    face->GetComponent<MeshRenderer>()->SetSharedMaterial(mat);
    // The same picture on the back, so a board seen from beyond its 50 m (the golf hill, the
    // far side of a street) is an advert too, not a dark slab.
    GameObject* back = Primitives::CreatePrimitive(PrimitiveType::Quad, "Picture Back");
    if (Collider* c = back->GetComponent<Collider>()) Object::Destroy(c);
    back->transform()->SetParent(board, false);
    // The frame runs from z -0.25 to 0.05, so this quad and the front one at 0.07 each stand 2 cm
    // off it and do not flicker. No turn is needed here, as the quad already faces backwards.
    back->transform()->SetLocalPosition({0.f, 10.f, -0.27f});
    back->transform()->SetLocalScale({12.f, 6.f, 1.f});
    back->GetComponent<MeshRenderer>()->SetSharedMaterial(mat);
    return board->gameObject();
}

}  // namespace

// Call once for a scene: every call builds a complete new set of props.
void Build() {
    std::vector<Spinner> spin;
    Showroom(spin);
    SpinningSign(spin, {331.f, WorldLayout::kKerb, -334.f}, 7.f, "CARS", Color(0.1f, 0.35f, 0.8f));
    SpinningSign(spin, {8.f, -0.4f, 268.f}, 6.f, "FUN", Color(0.85f, 0.2f, 0.45f));
    Windmill(spin, -300.f, 560.f, 40.f);
    Windmill(spin, -230.f, 590.f, 34.f);
    Windmill(spin, -160.f, 610.f, 46.f);
    FerrisWheelRide(spin);
    // Comes after the last builder that appends to `spin`; an entry added later would not be
    // handed over here.
    GameObject::Create("Prop Spinners")->AddComponent<ObjectRotater>([&](ObjectRotater& o) { o.objectsToRotate = spin; });

    BillboardManager* boards = GameObject::Create("Billboards")->AddComponent<BillboardManager>();
    // The list is filled before the repeating update is set up below, so its first run finds all
    // the boards.
    for (const BoardSpot& spot : kBoards) boards->billboards.push_back(Billboard(spot));
    // Twenty times a second is smooth enough walking or driving past.
    boards->InvokeRepeating("UpdateBillBoard", 0.5f, 0.05f);
}

}  // namespace PropAnimators
