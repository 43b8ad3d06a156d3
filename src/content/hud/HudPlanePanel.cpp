/*
 * Builds the plane's flight controls as one panel under the HUD and ties them to the UI manager it
 * is given. Build creates the panel, then each helper adds one piece, placed against an edge or
 * corner of that panel. Data leaves by two paths: the sliders and the panel are stored as pointers
 * on the manager, while the buttons and the rudder's press and release call its methods through a
 * Ref that is tested at each call. The helpers are templates, so the single-player and multiplayer
 * managers share one layout.
 */
#include "content/hud/HudPlanePanel.h"

// Sections: icons, widgets (fire, throttle, rudder, health, side buttons), Build.

#include <cmath>
#include <memory>
#include <string>

#include "content/hud/DriveButtonCaption.h"
#include "content/hud/HudKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "interface/UIManager.h"
#include "online/interface/MPUIManager.h"
#include "platform/joystick/OnScreenControls.h"
#include "platform/joystick/OnScreenStick.h"

namespace HudPlanePanel {
namespace {

using DC = DefaultControls;
using namespace HudKit;
using Trigger = EventTrigger::EventTriggerType;

// The fourth number is opacity: button and case colours let the scene show through, while the two
// slider fill colours are solid.
constexpr Color kButton{0.10f, 0.13f, 0.19f, 0.78f};
constexpr Color kDeepGlass{0.03f, 0.04f, 0.07f, 0.86f};
constexpr Color kFire{0.72f, 0.16f, 0.14f, 0.9f};
constexpr Color kThrottle{0.30f, 0.78f, 0.38f, 1.f};
constexpr Color kRudder{0.36f, 0.7f, 1.f, 1.f};

// --- Icons (coverage over -1..1, y up) ------------------------------------------------------

bool InBox(Vector2 p, Vector2 c, Vector2 h) { return std::fabs(p.x - c.x) <= h.x && std::fabs(p.y - c.y) <= h.y; }
bool InTri(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    // The cross product's sign tells on which side of edge u-v the point w lies. A point is
    // outside only when the three signs are mixed, so corners may be given in either winding and a
    // point on an edge, with a zero, counts as inside. For the rocket's nose and p = (0, 0.6) the
    // values are 0.048, 0.04 and 0.04: no negative, so inside.
    auto side = [](Vector2 u, Vector2 v, Vector2 w) { return (v.x - u.x) * (w.y - u.y) - (v.y - u.y) * (w.x - u.x); };
    const float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
    const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

// A rocket pointing up.
std::shared_ptr<Sprite> RocketIcon() {
    return SpriteFactory::Get().FromCoverage("plane rocket", 96, 96, [](Vector2 p) {
        // The body box spans y -0.55 to 0.45 and x -0.16 to 0.16; the nose starts on its top edge
        // and the fins on its sides, so moving the body means moving the triangles too.
        return InBox(p, {0.f, -0.05f}, {0.16f, 0.5f}) || InTri(p, {-0.16f, 0.45f}, {0.16f, 0.45f}, {0.f, 0.85f}) ||
               InTri(p, {-0.16f, -0.25f}, {-0.16f, -0.55f}, {-0.45f, -0.65f}) ||
               InTri(p, {0.16f, -0.25f}, {0.16f, -0.55f}, {0.45f, -0.65f});
    });
}

// A small aeroplane seen from above, nose up.
std::shared_ptr<Sprite> PlaneIcon() {
    return SpriteFactory::Get().FromCoverage("plane top", 96, 96, [](Vector2 p) {
        return InBox(p, {0.f, 0.f}, {0.1f, 0.8f}) || InBox(p, {0.f, 0.2f}, {0.85f, 0.11f}) ||
               InBox(p, {0.f, -0.65f}, {0.35f, 0.08f});
    });
}

// Jump out: an arrow leaving a door.
std::shared_ptr<Sprite> Bail() {
    return SpriteFactory::Get().FromCoverage("plane bail", 96, 96, [](Vector2 p) {
        // The smaller box cut from the larger leaves a door frame 0.18 thick on every side. The
        // shaft starts inside the opening at x -0.24 and crosses the right post, and the head
        // overlaps its end by 0.1 so no gap shows.
        const bool frame = InBox(p, {-0.35f, 0.f}, {0.45f, 0.8f}) && !InBox(p, {-0.35f, 0.f}, {0.27f, 0.62f});
        const bool shaft = InBox(p, {0.18f, 0.f}, {0.42f, 0.1f});
        const bool head = InTri(p, {0.5f, 0.35f}, {0.5f, -0.35f}, {0.95f, 0.f});
        return frame || shaft || head;
    });
}

// --- Widgets --------------------------------------------------------------------------------

Image* Round(GameObject* parent, const std::string& name, Color colour, Vector2 anchor, Vector2 pos, float size,
             std::shared_ptr<Sprite> icon, const std::string& caption) {
    // The circular face is the parent of rim, icon and caption, so they move and hide with it. All
    // inner sizes are fractions of the diameter: at 150 the icon is 63 square and raised by 12,
    // and the caption is 24 high text centred 42 below the middle. Without a caption the icon sits
    // in the exact centre.
    Image* face = DC::CreateImage(parent, name, colour);
    face->SetSprite(SpriteFactory::Get().Circle(256));
    DC::Place(face->gameObject(), anchor, kCentre, pos, {size, size});
    Picture(face->gameObject(), "Rim", SpriteFactory::Get().Ring(256, 8), Color(1.f, 1.f, 1.f, 0.55f), kCentre, kCentre,
            {}, {size, size});
    Image* pic = Picture(face->gameObject(), "Icon", std::move(icon), Color::white, kCentre, kCentre,
                         {0.f, caption.empty() ? 0.f : size * 0.08f}, {size * 0.42f, size * 0.42f});
    Shade(pic, 1.f, 0.4f);
    if (!caption.empty()) {
        Label(face->gameObject(), "Caption", caption, static_cast<int>(size * 0.16f), TextAnchor::MiddleCenter, kCentre,
              kCentre, {0.f, -size * 0.28f}, {size, size * 0.22f}, true, kSoftWhite);
    }
    return face;
}

template <class Hud, class F>
void On(EventTrigger* t, Trigger type, Hud& ui, F f) {
    // The listener keeps a Ref instead of the plain reference, because it can outlive this call;
    // when the Ref yields null the event is dropped. The action is copied in, and takes auto& so
    // that it fits both manager types.
    t->AddListener(type, [self = Ref<Hud>(&ui), f](BaseEventData*) {
        if (auto* u = self.get()) f(*u);
    });
}

// The fire button: held, it fires at once and then at the plane's rate of fire.
template <class Hud>
void FireButton(GameObject* panel, Hud& ui) {
    // Holding needs both the press and the release, which a Button's click alone does not give,
    // hence the event trigger on the face.
    Image* fire = Round(panel, "Plane Fire", kFire, kBottomRight, {-120.f, 124.f}, 150.f, RocketIcon(), "FIRE");
    EventTrigger* t = fire->gameObject()->AddComponent<EventTrigger>();
    On(t, Trigger::PointerDown, ui, [](auto& u) { u.ShootFromPlane(true); });
    On(t, Trigger::PointerUp, ui, [](auto& u) { u.ShootFromPlane(false); });
}

// Lays a default (horizontal) slider's track, fill and handle along its height instead: a
// lever with a wide grip.
void MakeVertical(Slider* s) {
    // Direction decides which way the value grows, but the parts are still laid out for a
    // horizontal bar, so each is re-anchored below. A part that is not found is skipped.
    s->direction = Slider::Direction::BottomToTop;
    Transform* t = s->transform();
    auto rect = [&](const char* path) {
        Transform* c = t->Find(path);
        return c ? c->gameObject()->GetComponent<RectTransform>() : nullptr;
    };
    if (RectTransform* track = rect("Background")) {
        track->SetAnchors({0.5f, 0.f}, {0.5f, 1.f});
        track->SetSizeDelta({16.f, 0.f});
    }
    if (RectTransform* area = rect("Fill Area")) {
        area->SetAnchors({0.5f, 0.f}, {0.5f, 1.f});
        // The area is 16 shorter than the lever and the fill below adds 16 of its own, so on a 220
        // high lever 204 + 16 reaches the full height.
        area->SetSizeDelta({16.f, -16.f});
    }
    if (RectTransform* fill = s->fillRect.get()) {
        fill->SetAnchors({0.f, 0.f}, {1.f, 0.f});
        fill->SetSizeDelta({0.f, 16.f});
    }
    if (RectTransform* area = rect("Handle Slide Area")) {
        area->SetAnchors({0.f, 0.f}, {1.f, 1.f});
        // Shortened by the handle's own height of 30, which leaves 190 of a 220 lever for travel
        // and keeps the grip within the ends. Change both 30s together.
        area->SetSizeDelta({0.f, -30.f});
    }
    if (RectTransform* handle = s->handleRect.get()) {
        handle->SetAnchors({0.f, 0.f}, {1.f, 0.f});
        handle->SetSizeDelta({4.f, 30.f});
        if (Image* grip = handle->GetComponent<Image>()) {
            grip->SetSprite(SpriteFactory::Get().RoundedRect(10));
            // Sliced drawing keeps the rounded corners in shape when the grip is stretched wider
            // than it is tall.
            grip->SetType(Image::Type::Sliced);
        }
    }
}

// A slider in a dark rounded case with a caption.
Slider* CasedSlider(GameObject* panel, const std::string& name, const std::string& caption, Color fill, Vector2 anchor,
                    Vector2 pos, Vector2 size, bool vertical) {
    // Created before the slider so it is drawn behind it, and closed to raycasts so it takes no
    // touches. Case, slider and caption are siblings under the panel: hiding the slider object
    // alone leaves the other two visible.
    Image* back = DC::CreatePanel(panel, name + " Case", kDeepGlass, 18.f);
    back->SetRaycastTarget(false);
    DC::Place(back->gameObject(), anchor, kCentre, pos, size + Vector2(24.f, 24.f));
    Slider* s = DC::CreateSlider(panel, name, fill);
    DC::Place(s->gameObject(), anchor, kCentre, pos, size);
    if (vertical) MakeVertical(s);
    // The upright caption is measured from the slider's top: the throttle gives 150 + 110 + 30 =
    // 290, clear of the case top at 272. The horizontal offset is a fixed 36, which suits a slider
    // about 30 high.
    const Vector2 captionAt = vertical ? Vector2(pos.x, pos.y + size.y * 0.5f + 30.f) : Vector2(pos.x, pos.y + 36.f);
    Text* label = Label(panel, name + " Caption", caption, 15, TextAnchor::MiddleCenter, anchor, kCentre, captionAt,
                        {160.f, 20.f}, true, kSoftWhite);
    Shade(label, 1.f, 0.6f);
    return s;
}

template <class Hud>
void Throttle(GameObject* panel, Hud& ui) {
    // Beside the fire button, under the right thumb.
    Slider* s = CasedSlider(panel, "Throttle", "THROTTLE", kThrottle, kBottomRight, {-262.f, 150.f}, {50.f, 220.f}, true);
    // The range is set before the value, so the value is judged against the right limits, and
    // setting it without notice runs no listeners during the build.
    s->minValue = 0.f;
    s->maxValue = 1.f;
    s->SetValueWithoutNotify(0.f);
    ui.planeSpeed = s;
}

template <class Hud>
void Rudder(GameObject* panel, Hud& ui) {
    // The range runs to both sides of zero, so the middle of the bar means straight ahead.
    Slider* s = CasedSlider(panel, "Rudder", "RUDDER", kRudder, kBottom, {0.f, 46.f}, {320.f, 30.f}, false);
    s->minValue = -1.f;
    s->maxValue = 1.f;
    s->SetValueWithoutNotify(0.f);
    // While a finger holds it the rudder stays where it is put; let go, it springs back.
    EventTrigger* t = s->gameObject()->AddComponent<EventTrigger>();
    On(t, Trigger::PointerDown, ui, [](auto& u) { u.SetPlaneTurnerState(true); });
    On(t, Trigger::PointerUp, ui, [](auto& u) { u.SetPlaneTurnerState(false); });
    // Centred: no fill from one end, only the handle and the centre mark.
    if (Transform* fill = s->transform()->Find("Fill Area")) fill->gameObject()->SetActive(false);
    // The centre mark.
    Image* mark = DC::CreateImage(s->gameObject(), "Centre", Color(1.f, 1.f, 1.f, 0.7f));
    // The mark lies over the slider's centre, where the handle rests, so it must let touches
    // through. At 38 high it stands out 4 above and below the 30 high bar.
    mark->SetRaycastTarget(false);
    DC::Place(mark->gameObject(), kCentre, kCentre, {}, {3.f, 38.f});
    ui.planeTurn = s;
}

template <class Hud>
void Health(GameObject* panel, Hud& ui) {
    Image* back = DC::CreatePanel(panel, "Plane Health Case", kDeepGlass, 14.f);
    back->SetRaycastTarget(false);
    DC::Place(back->gameObject(), kTop, kCentre, {0.f, -34.f}, {300.f, 40.f});
    Picture(back->gameObject(), "Icon", PlaneIcon(), Color::white, kLeft, kCentre, {24.f, 0.f}, {26.f, 26.f});
    Slider* s = DC::CreateSlider(back->gameObject(), "Plane Health", kHealth);
    DC::Place(s->gameObject(), kLeft, kLeft, {46.f, 0.f}, {236.f, 12.f});
    // A read-out only: it takes no input and its handle is hidden. It starts full at 100.
    s->interactable = false;
    if (Transform* handle = s->transform()->Find("Handle Slide Area")) handle->gameObject()->SetActive(false);
    s->minValue = 0.f;
    s->maxValue = 100.f;
    s->SetValueWithoutNotify(100.f);
    // Checked at compile time for each manager type: one without a planeHealth member still builds
    // and shows the bar, but receives no pointer to it.
    if constexpr (requires { ui.planeHealth; }) ui.planeHealth = s;
}

template <class Hud, class F>
void OnClick(GameObject* go, Hud& ui, F f) {
    // Adds the Button that Round's plain image lacks; the same Ref test as in On guards the call.
    go->AddComponent<Button>()->onClick.AddListener([self = Ref<Hud>(&ui), f] {
        if (auto* u = self.get()) f(*u);
    });
}

template <class Hud>
void SideButtons(GameObject* panel, Hud& ui) {
    // Under the status panel, where the car panel keeps its exit.
    Button* exit = DC::CreateButton(panel, "Plane Exit", "", kButton, 26.f);
    DC::Place(exit->gameObject(), kTopLeft, kCentre, {112.f, -162.f}, {184.f, 52.f});
    Label(exit->gameObject(), "Label", "EXIT", 21, TextAnchor::MiddleCenter, kCentre, kCentre, {}, {184.f, 52.f}, true);
    exit->onClick.AddListener([self = Ref<Hud>(&ui)] {
        if (auto* u = self.get()) u->EnterExitCar();
    });
    // The drive button, reading EXIT, docks over this one while it is offered.
    if (DriveButtonDock* dock = panel->transform()->parent()->GetComponent<DriveButtonDock>()) {
        // The dock is looked up on the panel's parent, the HUD object, so it must already be there
        // when Build runs; otherwise no slot is set.
        dock->planeSlot = exit->transform();
    }
    Image* bail = Round(panel, "Plane Jump Out", Color(0.55f, 0.16f, 0.14f, 0.85f), kTopLeft, {56.f, -240.f}, 62.f,
                        Bail(), "");
    OnClick(bail->gameObject(), ui, [](auto& u) { u.JumpFromCar(); });
}

}  // namespace

template <class Hud>
void Build(GameObject* hud, Hud& ui) {
    // The panel is parented to the HUD from the start, which SideButtons relies on, and filled to
    // its size so that corner anchors mean the HUD's corners.
    GameObject* panel = DC::CreateUIObject("Plane Controls", hud);
    DC::Fill(panel);
    FireButton(panel, ui);  // first: the plane shows it only when it is armed
    Throttle(panel, ui);
    Rudder(panel, ui);
    Health(panel, ui);
    SideButtons(panel, ui);
    // The stick flies the plane: push to dive, pull to climb, sideways to roll.
    OnScreenControls::CreateStick(panel, "Flight Stick", kBottomLeft, {30.f, 26.f}, {340.f, 320.f}, 210.f, "Horizontal",
                                  "Vertical");
    // Hidden once everything is in place; whoever holds planeControls switches the whole set on
    // and off through this one object.
    panel->SetActive(false);
    ui.planeControls = panel;
}

// The template bodies live here, so only these two types can be linked from elsewhere. Another
// manager needs its own line, the planeSpeed, planeTurn and planeControls members, and the methods
// called above.
template void Build(GameObject*, UIManager&);
template void Build(GameObject*, MPUIManager&);

}  // namespace HudPlanePanel
