/*
 * Builds the driving controls under the HUD as one tree, Car Controls, and hands its parts to the
 * UI manager's fields and to CarPedals. Controls that are held, such as the pedals and steering,
 * become PedalButtons kept in CarPedals; those that are tapped call the manager through OnClick.
 * Build makes CarPedals first, lets the cluster functions add their widgets, and switches the tree
 * off at the end. The functions that take the manager are templates, since UIManager and
 * MPUIManager both use them. Icons are point tests passed to SpriteFactory.
 */
#include "content/hud/HudCarPanel.h"

// Sections: icons, widget makers, the clusters (steering, pedals, dial, side column), Build.

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "content/hud/CarPedals.h"
#include "content/hud/DriveButtonCaption.h"
#include "content/hud/HudKit.h"
#include "content/hud/PedalButton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "interface/MobileInput.h"
#include "interface/UIManager.h"
#include "online/interface/MPUIManager.h"

namespace HudCarPanel {
namespace {

using DC = DefaultControls;
using namespace HudKit;

constexpr Color kButton{0.10f, 0.13f, 0.19f, 0.78f};
constexpr Color kDeepGlass{0.03f, 0.04f, 0.07f, 0.86f};
constexpr Color kGas{0.30f, 0.78f, 0.38f, 0.92f};
constexpr Color kBrake{0.86f, 0.26f, 0.24f, 0.92f};
constexpr Color kNitro{0.36f, 0.7f, 1.f, 1.f};
constexpr Color kDim{1.f, 1.f, 1.f, 0.6f};
constexpr float kPi = std::numbers::pi_v<float>;
// The lever spans y 207 to 357 and its case 195 to 401, which clears the brake pedal, whose top is
// at 177.
constexpr Vector2 kHoverLeverAt{-226.f, 282.f};  // from the bottom right corner
constexpr Vector2 kHoverLeverSize{44.f, 150.f};

// --- Icons (coverage over -1..1, y up) ------------------------------------------------------

bool InBox(Vector2 p, Vector2 c, Vector2 h) { return std::fabs(p.x - c.x) <= h.x && std::fabs(p.y - c.y) <= h.y; }
bool InDisc(Vector2 p, Vector2 c, float r) { return (p - c).sqrMagnitude() <= r * r; }
// w is measured inwards from r: 0.7 and 0.2 give a ring from 0.5 to 0.7. The ring is centred on 0,
// so callers subtract their centre first.
bool InRing(Vector2 p, float r, float w) {
    const float d = p.magnitude();
    return d <= r && d >= r - w;
}
// Inside the triangle a, b, c (either winding).
bool InTri(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    auto side = [](Vector2 u, Vector2 v, Vector2 w) { return (v.x - u.x) * (w.y - u.y) - (v.y - u.y) * (w.x - u.x); };
    const float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
    const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    // Each sign tells on which side of an edge the point lies. Inside, the signs agree, positive
    // or negative by the winding. A zero counts as neither, so points on an edge are inside.
    return !(neg && pos);
}
float AngleOf(Vector2 p) { return std::atan2(p.y, p.x); }  // radians, 0 along +x

// A pedal's ribbed plate.
std::shared_ptr<Sprite> PedalRibs() {
    return SpriteFactory::Get().FromCoverage("car pedal ribs", 96, 128, [](Vector2 p) {
        if (std::fabs(p.x) > 0.62f || std::fabs(p.y) > 0.8f) return false;
        // The 2 keeps the value positive for fmod, as p.y goes down to -0.8. Each step of 0.32 has
        // a rib of 0.14, and the plate holds five of them.
        return std::fmod(p.y + 2.f, 0.32f) < 0.14f;
    });
}

// The nitro's flame.
std::shared_ptr<Sprite> Flame() {
    return SpriteFactory::Get().FromCoverage("car flame", 96, 96, [](Vector2 p) {
        const bool outer = InDisc(p, {0.f, -0.3f}, 0.52f) || InTri(p, {-0.5f, -0.25f}, {0.5f, -0.25f}, {0.08f, 0.95f});
        const bool inner = InDisc(p, {0.f, -0.42f}, 0.26f) || InTri(p, {-0.24f, -0.4f}, {0.24f, -0.4f}, {0.f, 0.2f});
        return outer && !inner;
    });
}

// The camera button: a camera body with its lens.
std::shared_ptr<Sprite> CameraIcon() {
    return SpriteFactory::Get().FromCoverage("car camera", 96, 96, [](Vector2 p) {
        const bool body = InBox(p, {0.f, -0.1f}, {0.8f, 0.5f}) || InBox(p, {-0.2f, 0.48f}, {0.3f, 0.12f});
        const bool lens = InRing(p - Vector2(0.f, -0.1f), 0.36f, 0.14f) || InDisc(p, {0.f, -0.1f}, 0.12f);
        // Within 0.36 of the lens centre the lens alone decides, and the body elsewhere. The lens
        // ring covers 0.22 to 0.36 and the dot up to 0.12, so a clear ring stays between them.
        return body && !InDisc(p, {0.f, -0.1f}, 0.36f) ? true : lens;
    });
}

// Look back: a U-turn arrow.
std::shared_ptr<Sprite> UTurn() {
    return SpriteFactory::Get().FromCoverage("car u-turn", 96, 96, [](Vector2 p) {
        const Vector2 c{0.f, 0.15f};
        const bool arc = InRing(p - c, 0.6f, 0.2f) && p.y >= c.y;
        const bool left = InBox(p, {-0.5f, -0.2f}, {0.1f, 0.35f});
        const bool right = InBox(p, {0.5f, -0.05f}, {0.1f, 0.2f});
        const bool head = InTri(p, {0.2f, -0.2f}, {0.8f, -0.2f}, {0.5f, -0.75f});
        return arc || left || right || head;
    });
}

// Reset: a circular arrow.
std::shared_ptr<Sprite> Reset() {
    return SpriteFactory::Get().FromCoverage("car reset", 96, 96, [](Vector2 p) {
        const float a = AngleOf(p);
        // The gap runs from 0.2 to 1.2 radians, about 11° to 69°, where the arrowhead sits. It
        // lies away from ±π, where atan2 jumps.
        const bool arc = InRing(p, 0.7f, 0.2f) && !(a > 0.2f && a < 1.2f);
        const bool head = InTri(p, {0.25f, 0.75f}, {0.85f, 0.85f}, {0.62f, 0.25f});
        return arc || head;
    });
}

// Jump out: an arrow leaving a door.
std::shared_ptr<Sprite> Bail() {
    return SpriteFactory::Get().FromCoverage("car bail", 96, 96, [](Vector2 p) {
        const bool frame = InBox(p, {-0.35f, 0.f}, {0.45f, 0.8f}) && !InBox(p, {-0.35f, 0.f}, {0.27f, 0.62f});
        const bool shaft = InBox(p, {0.18f, 0.f}, {0.42f, 0.1f});
        const bool head = InTri(p, {0.5f, 0.35f}, {0.5f, -0.35f}, {0.95f, 0.f});
        return frame || shaft || head;
    });
}

// Stunt mode: a loop with an arrow.
std::shared_ptr<Sprite> Loop(bool on) {
    // The two states draw differently, so each has a name of its own. The slash, where x + y is
    // near 0, runs from top left to bottom right and ends at radius 0.9.
    return SpriteFactory::Get().FromCoverage(on ? "car loop on" : "car loop off", 96, 96, [on](Vector2 p) {
        const bool loop = InRing(p - Vector2(0.f, 0.12f), 0.58f, 0.18f);
        const bool road = InBox(p, {0.f, -0.62f}, {0.9f, 0.08f});
        const bool head = InTri(p, {0.35f, 0.45f}, {0.75f, 0.2f}, {0.7f, 0.7f});
        // Off: the loop is crossed out.
        const bool slash = !on && std::fabs(p.x + p.y) < 0.12f && p.magnitude() < 0.9f;
        return loop || road || head || slash;
    });
}

// The hop: an arrow up from a bar.
std::shared_ptr<Sprite> Hop() {
    return SpriteFactory::Get().FromCoverage("car hop", 96, 96, [](Vector2 p) {
        return InBox(p, {0.f, -0.7f}, {0.7f, 0.1f}) || InBox(p, {0.f, -0.1f}, {0.12f, 0.4f}) ||
               InTri(p, {-0.45f, 0.25f}, {0.45f, 0.25f}, {0.f, 0.85f});
    });
}

// The rocket.
std::shared_ptr<Sprite> Rocket() {
    return SpriteFactory::Get().FromCoverage("car rocket", 96, 96, [](Vector2 p) {
        // Along the diagonal up and to the right.
        const Vector2 q{(p.x + p.y) * 0.7071f, (p.y - p.x) * 0.7071f};
        // q.x runs along the diagonal and q.y across it; 0.7071 is 1/√2 and keeps lengths
        // unchanged. The nose tip at q (0.8, 0) lands at about (0.57, 0.57).
        const bool body = InBox(q, {-0.05f, 0.f}, {0.45f, 0.16f});
        const bool nose = InTri(q, {0.4f, 0.16f}, {0.4f, -0.16f}, {0.8f, 0.f});
        const bool fins = InTri(q, {-0.5f, 0.f}, {-0.2f, 0.16f}, {-0.6f, 0.42f}) ||
                          InTri(q, {-0.5f, 0.f}, {-0.2f, -0.16f}, {-0.6f, -0.42f});
        return body || nose || fins;
    });
}

// The handbrake: a lever with its grip.
std::shared_ptr<Sprite> Handbrake() {
    return SpriteFactory::Get().FromCoverage("car handbrake", 96, 96, [](Vector2 p) {
        // Here q.y runs along the diagonal up to the right and q.x across it. The wider box covers
        // the upper part from 0.15 to 0.75, while the disc at the lower end is placed in unturned
        // coordinates.
        const Vector2 q{(p.x - p.y) * 0.7071f, (p.x + p.y) * 0.7071f};
        return InBox(q, {0.f, 0.f}, {0.12f, 0.75f}) || InDisc(p, {-0.55f, -0.55f}, 0.22f) ||
               InBox(q, {0.f, 0.45f}, {0.2f, 0.3f});
    });
}

// --- Widget makers ----------------------------------------------------------------------------

Image* Round(GameObject* parent, const std::string& name, Color colour, Vector2 anchor, Vector2 pos, float size,
             std::shared_ptr<Sprite> icon, const std::string& caption = {}) {
    // The face is returned for the caller to add the behaviour: a Button for a tap or a
    // PedalButton for a hold. SideColumn also finds the picture by its child name, Icon.
    Image* face = DC::CreateImage(parent, name, colour);
    face->SetSprite(SpriteFactory::Get().Circle(256));
    DC::Place(face->gameObject(), anchor, kCentre, pos, {size, size});
    Picture(face->gameObject(), "Rim", SpriteFactory::Get().Ring(256, 8), Color(1.f, 1.f, 1.f, 0.55f), kCentre, kCentre,
            {}, {size, size});
    // A caption makes the icon smaller and raises it. At size 96 the icon is 40 wide and 8 up, and
    // the caption, in font size 16, sits 27 below the middle.
    const float iconSize = caption.empty() ? size * 0.5f : size * 0.42f;
    Image* pic = Picture(face->gameObject(), "Icon", std::move(icon), Color::white, kCentre, kCentre,
                         {0.f, caption.empty() ? 0.f : size * 0.08f}, {iconSize, iconSize});
    Shade(pic, 1.f, 0.4f);
    if (!caption.empty()) {
        Label(face->gameObject(), "Caption", caption, static_cast<int>(size * 0.17f), TextAnchor::MiddleCenter, kCentre,
              kCentre, {0.f, -size * 0.28f}, {size, size * 0.22f}, true, kSoftWhite);
    }
    return face;
}

// The listener keeps a Ref to the manager and skips the call when it yields null. f is copied into
// the listener, so it must not hold references to locals of the building function.
template <class Hud, class F>
void OnClick(GameObject* go, Hud& ui, F f) {
    go->AddComponent<Button>()->onClick.AddListener([self = Ref<Hud>(&ui), f] {
        if (auto* u = self.get()) f(*u);
    });
}

// A held round button.
PedalButton* HoldRound(GameObject* parent, const std::string& name, Color colour, Vector2 pos, float size,
                       std::shared_ptr<Sprite> icon, const std::string& caption) {
    Image* face = Round(parent, name, colour, kBottomRight, pos, size, std::move(icon), caption);
    return face->gameObject()->AddComponent<PedalButton>();
}

// A pedal: a tall rounded plate with ribs, its name under them.
PedalButton* Pedal(GameObject* parent, const std::string& name, const std::string& caption, Color colour, Vector2 pos,
                   Vector2 size) {
    Image* plate = DC::CreatePanel(parent, name, kDeepGlass, 22.f);
    DC::Place(plate->gameObject(), kBottomRight, kCentre, pos, size);
    Image* top = DC::CreatePanel(plate->gameObject(), "Plate", colour, 18.f);
    // The coloured plate ignores touches so that they reach the panel behind it, which carries the
    // PedalButton.
    top->SetRaycastTarget(false);
    DC::Fill(top->gameObject(), 5.f);
    // The ribs sit 12 above the middle to leave room for the caption, which takes y 10 to 34. On
    // the brake, 134 high, they begin at about 35.
    Image* ribs = Picture(plate->gameObject(), "Ribs", PedalRibs(), Color(0.f, 0.f, 0.f, 0.28f), kCentre, kCentre,
                          {0.f, 12.f}, {size.x * 0.8f, size.y * 0.66f});
    (void)ribs;
    Text* label = Label(plate->gameObject(), "Caption", caption, 18, TextAnchor::MiddleCenter, kBottom, kBottom,
                        {0.f, 10.f}, {size.x, 24.f}, true);
    Shade(label, 1.f, 0.6f);
    return plate->gameObject()->AddComponent<PedalButton>();
}

// A steering button: a rounded square with a big arrow.
PedalButton* SteerButton(GameObject* parent, const std::string& name, bool right, Vector2 pos) {
    Image* face = DC::CreatePanel(parent, name, kButton, 30.f);
    DC::Place(face->gameObject(), kBottomLeft, kCentre, pos, {136.f, 136.f});
    Image* rim = Picture(face->gameObject(), "Rim", SpriteFactory::Get().RoundedRect(30, 4), Color(1.f, 1.f, 1.f, 0.45f),
                         kCentre, kCentre, {}, {136.f, 136.f});
    rim->SetType(Image::Type::Sliced);
    Image* arrow = Picture(face->gameObject(), "Arrow", SpriteFactory::Get().Triangle(128), Color::white, kCentre, kCentre,
                           {}, {60.f, 52.f});
    // The triangle points up when not turned, and a positive z angle turns anticlockwise, so -90
    // points it right.
    arrow->transform()->SetLocalEulerAngles({0.f, 0.f, right ? -90.f : 90.f});
    Shade(arrow, 1.5f, 0.45f);
    return face->gameObject()->AddComponent<PedalButton>();
}

// --- Clusters -----------------------------------------------------------------------------------

// The hover height, for hover cars: an upright lever in a dark case above the brake, where
// the drift button sits on a car with wheels (a hover car has none), clear of the car in the
// middle of the chase view. Up floats higher.
template <class Hud>
void HoverLever(GameObject* car, Hud& ui) {
    Slider* height = DC::CreateSlider(car, "Hover Height", kGold);
    DC::Place(height->gameObject(), kBottomRight, kCentre, kHoverLeverAt, kHoverLeverSize);
    // The direction alone is not enough for an upright lever: the track, fill and handle
    // rectangles are anchored anew below.
    height->direction = Slider::Direction::BottomToTop;
    Transform* t = height->transform();
    // Gives null when the slider has no such child, so each use below is checked and a missing
    // part is left out.
    auto rect = [t](const char* path) {
        Transform* c = t->Find(path);
        return c ? c->gameObject()->GetComponent<RectTransform>() : nullptr;
    };
    if (RectTransform* track = rect("Background")) {
        // Both x anchors at 0.5 make the x size an absolute width of 14, while the y anchors at 0
        // and 1 stretch the track over the full height and make the y size a difference from it.
        track->SetAnchors({0.5f, 0.f}, {0.5f, 1.f});
        track->SetSizeDelta({14.f, 0.f});
    }
    if (RectTransform* area = rect("Fill Area")) {
        area->SetAnchors({0.5f, 0.f}, {0.5f, 1.f});
        area->SetSizeDelta({14.f, -14.f});
    }
    if (RectTransform* fill = height->fillRect.get()) {
        fill->SetAnchors({0.f, 0.f}, {1.f, 0.f});
        fill->SetSizeDelta({0.f, 14.f});
    }
    if (RectTransform* area = rect("Handle Slide Area")) {
        area->SetAnchors({0.f, 0.f}, {1.f, 1.f});
        // The travel is 26 shorter than the lever, the handle's height, so the handle does not
        // stick out at the ends.
        area->SetSizeDelta({0.f, -26.f});
    }
    if (RectTransform* handle = height->handleRect.get()) {
        handle->SetAnchors({0.f, 0.f}, {1.f, 0.f});
        handle->SetSizeDelta({0.f, 26.f});
        if (Image* grip = handle->GetComponent<Image>()) {
            grip->SetSprite(SpriteFactory::Get().RoundedRect(10));
            grip->SetType(Image::Type::Sliced);
        }
    }
    // The case behind the track, and the caption with up and down marks over it; all children
    // of the slider so they come and go with it.
    Image* back = DC::CreatePanel(height->gameObject(), "Case", kDeepGlass, 18.f);
    back->SetRaycastTarget(false);
    // Raised by 16 and 56 taller than the lever, the case extends 12 below it and 44 above, where
    // the mark and the caption, which ends at 36, find room.
    DC::Place(back->gameObject(), kCentre, kCentre, {0.f, 16.f}, kHoverLeverSize + Vector2(24.f, 56.f));
    // Children draw in order, so the case, created after the slider's parts, must become the first
    // or it would cover the track and handle.
    back->transform()->SetAsFirstSibling();
    Image* up = Picture(height->gameObject(), "Up", SpriteFactory::Get().Triangle(64), kSoftWhite, kTop, kCentre,
                        {0.f, 12.f}, {14.f, 10.f});
    up->SetRaycastTarget(false);
    Label(height->gameObject(), "Caption", "HOVER", 13, TextAnchor::MiddleCenter, kTop, kBottom, {0.f, 20.f},
          {80.f, 16.f}, true, kSoftWhite);
    height->onValueChanged.AddListener([self = Ref<Hud>(&ui)](float) {
        if (auto* u = self.get()) u->OnHoverChanged();
    });
    height->gameObject()->SetActive(false);
    ui.heightSlider = height->gameObject();
    ui.hoverSlider = height;
}

// The speedometer: a dark dial with ticks every 20 km/h over 240°, numbers every 40, the red
// band above 200, the needle from the lower left, and the speed text.
template <class Hud>
void Speedometer(GameObject* car, Hud& ui) {
    constexpr float kSize = 156.f;
    // One km/h is one degree: 0 sits at 120°, lower left, 120 straight up and 240 at -120°, lower
    // right.
    constexpr float kZero = 120.f;  // the needle's rest, degrees anticlockwise from straight up
    Image* dial = DC::CreatePanel(car, "Speedometer", kDeepGlass, 0.f);
    dial->SetSprite(SpriteFactory::Get().Circle(256));
    dial->SetType(Image::Type::Simple);
    dial->SetRaycastTarget(false);
    // Beside the steering buttons, clear of the car the chase view keeps in the middle.
    constexpr Vector2 kAt{436.f, 104.f};
    // The dial's left edge is at 436 - 78 = 358, and the right steering button ends at 324.
    DC::Place(dial->gameObject(), kBottomLeft, kCentre, kAt, {kSize, kSize});
    GameObject* d = dial->gameObject();
    Picture(d, "Rim", SpriteFactory::Get().Ring(256, 8), Color(1.f, 1.f, 1.f, 0.7f), kCentre, kCentre, {},
            {kSize, kSize});
    for (int v = 0; v <= static_cast<int>(kDialTop); v += 20) {
        const float a = (kZero - static_cast<float>(v)) * kPi / 180.f;
        const Vector2 dir{-std::sin(a), std::cos(a)};
        const bool major = v % 40 == 0;
        // 200 itself is still white, and the first red tick is 220.
        const Color c = v > 200 ? Color(1.f, 0.35f, 0.3f, 1.f) : (major ? Color::white : kDim);
        Image* tick = DC::CreateImage(d, "Tick " + std::to_string(v), c);
        tick->SetRaycastTarget(false);
        // The differing offsets line up the outer ends: a long tick is centred at 62 and a short
        // one at 65, and both end at 70.
        DC::Place(tick->gameObject(), kCentre, kCentre, dir * (kSize * 0.5f - (major ? 16.f : 13.f)),
                  {major ? 4.f : 3.f, major ? 16.f : 10.f});
        tick->transform()->SetLocalEulerAngles({0.f, 0.f, kZero - static_cast<float>(v)});
        if (major) {
            Label(d, "Mark " + std::to_string(v), std::to_string(v), 11, TextAnchor::MiddleCenter, kCentre, kCentre,
                  dir * (kSize * 0.5f - 32.f), {34.f, 16.f}, true, kSoftWhite);
        }
    }
    GameObject* zero = DC::CreateUIObject("Needle Zero", d);
    DC::Place(zero, kCentre, kCentre, {}, {0.f, 0.f});
    // This parent holds the dial's zero, so the needle's own angle of 0 points at 0 km/h and
    // speedNeedle can be turned without adding the offset.
    zero->transform()->SetLocalEulerAngles({0.f, 0.f, kZero});
    Image* needle = DC::CreatePanel(zero, "Needle", Color(1.f, 0.32f, 0.24f, 1.f), 2.f);
    needle->SetRaycastTarget(false);
    DC::Place(needle->gameObject(), kCentre, {0.5f, 0.f}, {0.f, -10.f}, {5.f, kSize * 0.5f - 14.f});
    Shade(needle, 1.5f, 0.5f);
    ui.speedNeedle = needle->rectTransform();
    Picture(d, "Hub", SpriteFactory::Get().Circle(64), Color(0.9f, 0.9f, 0.92f, 1.f), kCentre, kCentre, {}, {18.f, 18.f});
    Text* speed = Label(d, "Speed", "0 kmh", 18, TextAnchor::MiddleCenter, kCentre, kCentre, {0.f, -40.f}, {120.f, 24.f},
                        true);
    Shade(speed, 1.5f, 0.6f);
    ui.speedTxt = speed;

    // The nitro bar under the dial.
    Picture(car, "Nitro Icon", Flame(), kNitro, kBottomLeft, kCentre, {kAt.x - 70.f, 14.f}, {18.f, 18.f});
    Slider* nos = DC::CreateSlider(car, "Nitro", kNitro);
    DC::Place(nos->gameObject(), kBottomLeft, kCentre, {kAt.x + 10.f, 14.f}, {136.f, 10.f});
    // The bar only shows a level: it takes no input and its handle is hidden.
    nos->interactable = false;
    if (Transform* handle = nos->transform()->Find("Handle Slide Area")) handle->gameObject()->SetActive(false);
    ui.nosSlider = nos;

    HoverLever(car, ui);
}

// The left column: camera angle, look back, stunt mode, car reset and jump out.
template <class Hud>
void SideColumn(GameObject* car, Hud& ui, CarPedals& pedals) {
    // Clear of the steering buttons below and the exit slot above.
    constexpr float kSize = 62.f;
    // Buttons of 62 at a step of 68 leave 6 between them. The lowest begins at 183, above the
    // steering buttons' top at 172.
    auto at = [](int row) { return Vector2(56.f, 214.f + 68.f * row); };
    Image* cam = Round(car, "Camera Angle", kButton, kBottomLeft, at(0), kSize, CameraIcon());
    OnClick(cam->gameObject(), ui, [](auto& u) { u.ChangeCamAngle(); });

    Image* back = Round(car, "Look Back", kButton, kBottomLeft, at(1), kSize, UTurn());
    // Held: the view turns round until the finger lifts.
    pedals.lookBack = back->gameObject()->AddComponent<PedalButton>();
    // Only a manager type that has backViewCamBtn gets it. The check is made at compile time, so a
    // type without the field still compiles.
    if constexpr (requires { ui.backViewCamBtn; }) ui.backViewCamBtn = back->gameObject();

    // Both pictures are kept in the manager so that it can swap them in stuntImg; the button
    // starts with the off one.
    ui.stuntOn = Loop(true);
    ui.stuntOff = Loop(false);
    Image* stunt = Round(car, "Stunt Mode", kButton, kBottomLeft, at(2), kSize, ui.stuntOff);
    // The name must match the child that Round creates, as the result of Find is used unchecked.
    ui.stuntImg = stunt->transform()->Find("Icon")->GetComponent<Image>();
    OnClick(stunt->gameObject(), ui, [](auto& u) { u.ActivateStuntMode(); });

    Image* reset = Round(car, "Car Reset", kButton, kBottomLeft, at(3), kSize, Reset());
    OnClick(reset->gameObject(), ui, [](auto& u) { u.ResetCar(); });
    reset->gameObject()->SetActive(false);
    ui.carResetBtn = reset->gameObject();

    Image* bail = Round(car, "Jump Out", Color(0.55f, 0.16f, 0.14f, 0.85f), kBottomLeft, at(4), kSize, Bail());
    OnClick(bail->gameObject(), ui, [](auto& u) { u.JumpFromCar(); });
    ui.jumpOutCarBtn = bail->gameObject();
}

// The stunt name and score (top centre).
template <class Hud>
void StuntTexts(GameObject* car, GameObject* hud, Hud& ui) {
    Text* name = Label(car, "Stunt Name", "", 30, TextAnchor::MiddleCenter, kTop, kCentre, {0.f, -96.f}, {600.f, 40.f},
                       true, kGold);
    name->gameObject()->AddComponent<Outline>([](Outline& o) {
        o.effectColor = Color(0.f, 0.f, 0.f, 0.6f);
        o.effectDistance = {1.5f, 1.5f};
    });
    ui.stuntTxt = name;
    Text* score = Label(car, "Stunt Score", "", 20, TextAnchor::MiddleCenter, kTop, kCentre, {0.f, -130.f},
                        {300.f, 28.f}, true, kSoftWhite);
    Shade(score, 1.5f, 0.6f);
    ui.stuntScoreText = score;

    // The first-time stunt help is one of the HUD screens (HudScreens::StuntHelp).
    (void)hud;
}

}  // namespace

template <class Hud>
void Build(GameObject* hud, Hud& ui, MobileInput& input) {
    GameObject* car = DC::CreateUIObject("Car Controls", hud);
    DC::Fill(car);
    ui.CarControls = car;

    // CarPedals is created before the clusters because SideColumn still has to fill its lookBack.
    CarPedals* pedals = car->AddComponent<CarPedals>();
    pedals->input = &input;
    // Both buttons are 136 wide, so they cover x 32 to 168 and 188 to 324 and leave 20 between
    // them.
    pedals->left = SteerButton(car, "Steer Left", false, {100.f, 104.f});
    pedals->right = SteerButton(car, "Steer Right", true, {256.f, 104.f});
    // The heights differ but both pedals stand on the same line: 150 - 107 and 110 - 67 are both
    // 43. Between them 17 units stay clear.
    pedals->gas = Pedal(car, "Gas Pedal", "GAS", kGas, {-86.f, 150.f}, {118.f, 214.f});
    pedals->brake = Pedal(car, "Brake Pedal", "BRAKE", kBrake, {-226.f, 110.f}, {128.f, 134.f});

    PedalButton* nitro = HoldRound(car, "Nitro Button", Color(0.12f, 0.3f, 0.55f, 0.9f), {-86.f, 330.f}, 96.f, Flame(),
                                   "NITRO");
    pedals->nitro = nitro;
    ui.nosButton = nitro->gameObject();
    // Switched off on its own besides the whole panel, so showing the panel does not show it;
    // nosButton gives the manager the object to turn on. The hop, rocket and reset buttons and the
    // hover lever are set up the same way.
    nitro->gameObject()->SetActive(false);
    PedalButton* drift = HoldRound(car, "Drift", kButton, {-226.f, 250.f}, 88.f, Handbrake(), "DRIFT");
    pedals->handbrake = drift;
    ui.driftBtn = drift->gameObject();

    Image* hop = Round(car, "Car Jump", kButton, kBottomRight, {-336.f, 218.f}, 78.f, Hop(), "HOP");
    OnClick(hop->gameObject(), ui, [](auto& u) { u.MakeCarJump(); });
    hop->gameObject()->SetActive(false);
    ui.carJumpBtn = hop->gameObject();
    Image* rocket = Round(car, "Car Rocket", Color(0.55f, 0.16f, 0.14f, 0.85f), kBottomRight, {-226.f, 360.f}, 78.f,
                          Rocket(), "FIRE");
    OnClick(rocket->gameObject(), ui, [](auto& u) { u.CarShoot(); });
    rocket->gameObject()->SetActive(false);
    ui.carShootBtn = rocket->gameObject();

    Speedometer(car, ui);
    SideColumn(car, ui, *pedals);

    // The drive button, reading EXIT, sits here while driving: under the status panel, above
    // the jump out, instead of in the middle of the chase view.
    GameObject* slot = DC::CreateUIObject("Exit Slot", car);
    DC::Place(slot, kTopLeft, kCentre, {112.f, -162.f}, {184.f, 52.f});
    // The dock goes on the HUD rather than on the car panel, so switching that panel off does not
    // switch the dock off too.
    hud->AddComponent<DriveButtonDock>()->slot = slot->transform();
    StuntTexts(car, hud, ui);

    // Switched off last, when the tree is complete; CarControls gives the manager the object to
    // show.
    car->SetActive(false);
}

// The template's body is in this source file, so each manager type needs its own line here;
// without one, a call to Build for that type would not link.
template void Build(GameObject*, UIManager&, MobileInput&);
template void Build(GameObject*, MPUIManager&, MobileInput&);

}  // namespace HudCarPanel
