/*
 * Builds the helicopter's flight panel and keeps it running while it is active. Sticks and keys
 * meet in the same VirtualInput axes, while each weapon button is merged with its key into one
 * held state that goes to the HUD when it changes. In the other direction, HeliReadout pulls
 * height, speed and engine force from the helicopter the director names. Build ties these
 * together: it creates the widgets, hands the weapon buttons to HeliPanelInput and the texts and
 * bar to HeliReadout, and leaves the panel hidden.
 */
#include "content/hud/HudHeliPanel.h"

// Sections: the input bridge, the readout, icons, widget makers, Build.

#include <cmath>
#include <memory>
#include <string>

#include "content/hud/DriveButtonCaption.h"
#include "content/hud/HudKit.h"
#include "content/hud/PedalButton.h"
#include "director/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "content/hud/EitherHud.h"
#include "online/interface/MPUIManager.h"
#include "platform/joystick/OnScreenControls.h"
#include "platform/joystick/OnScreenStick.h"
#include "vehicles/HeliController.h"

// --- The input bridge --------------------------------------------------------------------------

namespace {

// Gives 1, -1 or 0. Both keys held cancel out to 0, which WriteKeyAxis treats like a release.
float KeyPair(KeyCode plus, KeyCode minus) {
    return (Input::GetKey(plus) ? 1.f : 0.f) - (Input::GetKey(minus) ? 1.f : 0.f);
}

}  // namespace

// The keys write the sticks' axes only while held and once more on release, so a stick
// under a finger keeps its own value.
void HeliPanelInput::WriteKeyAxis(const char* axis, float value, bool& wrote) {
    // `wrote` is the caller's flag for this one axis, so each axis needs its own. Holding W writes
    // 1 on every Update, over whatever the stick wrote before it.
    if (value != 0.f) {
        VirtualInput::SetAxis(axis, value);
        wrote = true;
    } else if (wrote) {
        // Without this one zero the axis would stay at the last key value, such as 1 after W is
        // let go. Clearing the flag then stops further writes.
        VirtualInput::SetAxis(axis, 0.f);
        wrote = false;
    }
}

// Each weapon counts as held while its button or its key is down, and the HUD hears only of
// changes. With a finger on FIRE, pressing Space and then lifting the finger sends nothing new;
// the false goes out when Space is released too. An empty button ref simply leaves the key in
// charge.
void HeliPanelInput::Update() {
    WriteKeyAxis("Vertical2", KeyPair(KeyCode::W, KeyCode::S), liftKeys_);
    WriteKeyAxis("Horizontal2", KeyPair(KeyCode::D, KeyCode::A), turnKeys_);
    WriteKeyAxis("Horizontal3", KeyPair(KeyCode::RightArrow, KeyCode::LeftArrow), rollKeys_);
    WriteKeyAxis("Vertical3", KeyPair(KeyCode::UpArrow, KeyCode::DownArrow), pitchKeys_);

    const PedalButton* f = fire.get();
    const bool fireNow = (f && f->held()) || Input::GetKey(KeyCode::Space);
    if (fireNow != fireHeld_) {
        fireHeld_ = fireNow;
        // The lambda is generic because the HUD it is given may be of either class.
        EitherHud::OnHud([fireNow](auto& ui) { ui.ShootFromHelicopter(fireNow); });
    }
    const PedalButton* g = gun.get();
    const bool gunNow = (g && g->held()) || Input::GetKey(KeyCode::G);
    if (gunNow != gunHeld_) {
        gunHeld_ = gunNow;
        EitherHud::OnHud([gunNow](auto& ui) { ui.SetShootBulletsH(gunNow); });
    }
    const PedalButton* r = rockets.get();
    const bool rocketsNow = (r && r->held()) || Input::GetKey(KeyCode::R);
    if (rocketsNow != rocketsHeld_) {
        rocketsHeld_ = rocketsNow;
        EitherHud::OnHud([rocketsNow](auto& ui) { ui.SetShootRockets(rocketsNow); });
    }
}

// The panel goes as the player leaves: nothing stays held.
void HeliPanelInput::OnDisable() {
    // Update stops with the component, so a last value, such as 1 on Vertical2, would otherwise
    // stay on the axis. All four are zeroed whether a key or a stick wrote them.
    for (const char* axis : {"Vertical2", "Horizontal2", "Horizontal3", "Vertical3"}) VirtualInput::SetAxis(axis, 0.f);
    // With these flags cleared, the first Update after the panel returns does not write a late
    // zero over a stick already in use.
    liftKeys_ = turnKeys_ = rollKeys_ = pitchKeys_ = false;
    fireHeld_ = gunHeld_ = rocketsHeld_ = false;
}

// --- The readout -------------------------------------------------------------------------------

void HeliReadout::Update() {
    const HeliController* heli = nullptr;
    // The helicopter is looked up afresh on each Update and the pointer is not kept. It is null
    // when the director has InTheCar false or no heliToDrive, and then the readout keeps its last
    // figures.
    EitherHud::OnDirector([&heli](const auto& gm) { heli = gm.InTheCar ? gm.heliToDrive.get() : nullptr; });
    if (!heli) return;
    const Rigidbody* rb = heli->_rigidbody.get();
    // This is the world y, not the height above the ground below, rounded to the nearest metre:
    // 12.6 reads "13 m".
    if (Text* t = altitude.get())
        t->SetText(std::to_string(static_cast<int>(std::lround(heli->transform()->position().y))) +
                   " m");
    if (Text* t = speed.get()) {
        // The length of the whole velocity vector, so climbing counts as speed too. The factor
        // turns metres per second into km/h: 50 m/s reads "180 kmh". Without a rigidbody it reads
        // 0.
        const float kmh = rb ? rb->velocity().magnitude() * 3.6f : 0.f;
        t->SetText(std::to_string(static_cast<int>(std::lround(kmh))) + " kmh");
    }
    if (Image* bar = engine.get()) bar->SetFillAmount(Mathf::Clamp01(heli->GetEngineForceValue()));
}

namespace HudHeliPanel {
namespace {

using DC = DefaultControls;
using namespace HudKit;

constexpr Color kButton{0.10f, 0.13f, 0.19f, 0.78f};
constexpr Color kDeepGlass{0.03f, 0.04f, 0.07f, 0.86f};
constexpr Color kFireRed{0.72f, 0.16f, 0.13f, 0.9f};
constexpr Color kEngine{0.36f, 0.86f, 0.7f, 1.f};

// --- Icons (coverage over -1..1, y up) -------------------------------------------------------

bool InBox(Vector2 p, Vector2 c, Vector2 h) { return std::fabs(p.x - c.x) <= h.x && std::fabs(p.y - c.y) <= h.y; }
// Compares squares, which spares a square root for every sampled point.
bool InDisc(Vector2 p, Vector2 c, float r) { return (p - c).sqrMagnitude() <= r * r; }
// The sign of each cross product tells on which side of an edge p lies; p is inside when the signs
// do not mix. Corners may therefore be given in either winding, which the mirrored fins in
// RocketPair rely on, and a point exactly on an edge counts as inside.
bool InTri(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    auto side = [](Vector2 u, Vector2 v, Vector2 w) { return (v.x - u.x) * (w.y - u.y) - (v.y - u.y) * (w.x - u.x); };
    const float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
    return !((d1 < 0 || d2 < 0 || d3 < 0) && (d1 > 0 || d2 > 0 || d3 > 0));
}

// Two rockets side by side, noses up.
std::shared_ptr<Sprite> RocketPair() {
    return SpriteFactory::Get().FromCoverage("heli rockets", 96, 96, [](Vector2 p) {
        for (float x : {-0.35f, 0.35f}) {
            // Moves the point into the rocket's own frame, so one shape serves both. The inner fin
            // tips end at x -0.05 and 0.05, leaving a narrow gap between the rockets.
            const Vector2 q{p.x - x, p.y};
            if (InBox(q, {0.f, -0.05f}, {0.13f, 0.5f}) || InTri(q, {-0.13f, 0.45f}, {0.13f, 0.45f}, {0.f, 0.85f}) ||
                InTri(q, {-0.13f, -0.3f}, {-0.13f, -0.7f}, {-0.3f, -0.75f}) ||
                InTri(q, {0.13f, -0.3f}, {0.13f, -0.7f}, {0.3f, -0.75f})) {
                return true;
            }
        }
        return false;
    });
}

// Three rounds of ammunition.
std::shared_ptr<Sprite> Rounds() {
    return SpriteFactory::Get().FromCoverage("heli rounds", 96, 96, [](Vector2 p) {
        for (float x : {-0.5f, 0.f, 0.5f}) {
            const Vector2 q{p.x - x, p.y};
            if (InBox(q, {0.f, -0.2f}, {0.14f, 0.5f}) || InDisc(q, {0.f, 0.3f}, 0.14f) ||
                InTri(q, {-0.14f, 0.3f}, {0.14f, 0.3f}, {0.f, 0.65f})) {
                // Cuts a groove from y -0.56 to -0.48, which sets the rim apart from the case. The
                // cut is a little wider than the round (0.16 against 0.14), so no sliver is left
                // at the sides. Rounds stand 0.5 apart and do not overlap, so the first hit can
                // decide.
                return !InBox(q, {0.f, -0.52f}, {0.16f, 0.04f});
            }
        }
        return false;
    });
}

// Up-down and turn arrows for the lift stick's face, four-way arrows for the tilt stick's.
std::shared_ptr<Sprite> StickHint(bool tilt) {
    return SpriteFactory::Get().FromCoverage(tilt ? "heli tilt hint" : "heli lift hint", 128, 128, [tilt](Vector2 p) {
        const bool up = InTri(p, {-0.16f, 0.7f}, {0.16f, 0.7f}, {0.f, 0.95f});
        const bool down = InTri(p, {-0.16f, -0.7f}, {0.16f, -0.7f}, {0.f, -0.95f});
        if (tilt) {
            const bool left = InTri(p, {-0.7f, -0.16f}, {-0.7f, 0.16f}, {-0.95f, 0.f});
            const bool right = InTri(p, {0.7f, -0.16f}, {0.7f, 0.16f}, {0.95f, 0.f});
            return up || down || left || right;
        }
        // Turning: curved arrows to the sides.
        const float r = p.magnitude();
        const float a = std::atan2(p.y, p.x);
        // A thin ring kept only where it lies within about 20 degrees of the horizontal, on both
        // sides, since |sin a| < 0.35. It ends near y 0.29, inside the arrowheads, whose bases
        // start at y 0.22.
        const bool arcs = r > 0.78f && r < 0.86f && std::fabs(std::sin(a)) < 0.35f;
        const bool heads = InTri(p, {0.7f, 0.22f}, {0.95f, 0.22f}, {0.82f, 0.42f}) ||
                           InTri(p, {-0.7f, 0.22f}, {-0.95f, 0.22f}, {-0.82f, 0.42f});
        return up || down || arcs || heads;
    });
}

// --- Widget makers -----------------------------------------------------------------------------

Image* Round(GameObject* parent, const std::string& name, Color colour, Vector2 pos, float size,
             std::shared_ptr<Sprite> icon, const std::string& caption) {
    // Everything on the face scales with `size`: at 112 the icon is about 49 wide and the
    // caption's font 19, at 84 about 37 and 14. The icon sits above the centre to make room for
    // the caption.
    Image* face = DC::CreateImage(parent, name, colour);
    face->SetSprite(SpriteFactory::Get().Circle(256));
    DC::Place(face->gameObject(), kBottomRight, kCentre, pos, {size, size});
    Picture(face->gameObject(), "Rim", SpriteFactory::Get().Ring(256, 8), Color(1.f, 1.f, 1.f, 0.55f), kCentre, kCentre,
            {}, {size, size});
    Image* pic = Picture(face->gameObject(), "Icon", std::move(icon), Color::white, kCentre, kCentre, {0.f, size * 0.08f},
                         {size * 0.44f, size * 0.44f});
    Shade(pic, 1.f, 0.4f);
    Label(face->gameObject(), "Caption", caption, static_cast<int>(size * 0.17f), TextAnchor::MiddleCenter, kCentre,
          kCentre, {0.f, -size * 0.28f}, {size, size * 0.22f}, true, kSoftWhite);
    return face;
}

// A stick with a caption under its base and a faint hint of its directions on the base.
void Stick(GameObject* panel, const char* name, const char* caption, Vector2 anchor, const char* h, const char* v,
           bool tilt) {
    // The axis names `h` and `v` must be the ones HeliPanelInput writes and clears, or the keys
    // and the stick would drive different axes.
    OnScreenStick* stick = OnScreenControls::CreateStick(panel, name, anchor, {30.f, 26.f}, {340.f, 320.f}, 210.f, h, v);
    if (RectTransform* base = stick->background.get()) {
        Picture(base->gameObject(), "Hint", StickHint(tilt), Color(1.f, 1.f, 1.f, 0.35f), kCentre, kCentre, {},
                {180.f, 180.f});
        // The hint has just been added as the last child; moving it to the front puts it behind
        // whatever the stick already has on its base.
        base->transform()->GetChild(base->transform()->childCount() - 1)->SetSiblingIndex(0);
    }
    // The caption is offset inward from its corner: to the right for a left-hand anchor, to the
    // left otherwise.
    const float x = anchor.x < 0.5f ? 200.f : -200.f;
    Text* t = Label(panel, std::string(name) + " Caption", caption, 15, TextAnchor::MiddleCenter, anchor, kCentre,
                    {x, 30.f}, {200.f, 20.f}, true, kSoftWhite);
    Shade(t, 1.f, 0.6f);
}

void Readout(GameObject* panel) {
    Image* card = DC::CreatePanel(panel, "Flight Readout", kDeepGlass, 18.f);
    // The card is display only, so it leaves touches to whatever lies beneath.
    card->SetRaycastTarget(false);
    DC::Place(card->gameObject(), kBottom, kBottom, {0.f, 22.f}, {276.f, 74.f});
    GameObject* c = card->gameObject();
    Label(c, "Alt Caption", "ALT", 12, TextAnchor::MiddleLeft, kTopLeft, kTopLeft, {16.f, -8.f}, {60.f, 16.f}, true, kGold);
    Label(c, "Speed Caption", "SPEED", 12, TextAnchor::MiddleLeft, kTopLeft, kTopLeft, {134.f, -8.f}, {60.f, 16.f}, true,
          kGold);
    Text* alt = Label(c, "Altitude", "0 m", 24, TextAnchor::MiddleLeft, kTopLeft, kTopLeft, {16.f, -24.f}, {110.f, 30.f},
                      true);
    Text* spd = Label(c, "Speed", "0 kmh", 24, TextAnchor::MiddleLeft, kTopLeft, kTopLeft, {134.f, -24.f}, {128.f, 30.f},
                      true);
    // The bar leaves the same margin on both sides: 16 + 244 + 16 = 276, the card's width. It
    // starts empty, and HeliReadout fills it.
    Image* bar = Bar(c, "Engine", kEngine, 0.f, kBottomLeft, {16.f, 10.f}, {244.f, 6.f});
    c->AddComponent<HeliReadout>([&](HeliReadout& r) {
        r.altitude = alt;
        r.speed = spd;
        r.engine = bar;
    });
}

}  // namespace

// Expects `hud` to carry its DriveButtonDock already if the exit button is to dock here, because
// the dock is looked up once, during this call.
template <class Hud>
void Build(GameObject* hud, Hud& ui) {
    GameObject* panel = DC::CreateUIObject("Heli Controls", hud);
    DC::Fill(panel);
    ui.HeliControls = panel;
    // The first child holds the flight controls: the director shows it with the panel.
    GameObject* flight = DC::CreateUIObject("Flight", panel);
    DC::Fill(flight);

    Stick(flight, "Lift Stick", "LIFT  /  TURN", kBottomLeft, "Horizontal2", "Vertical2", false);
    Stick(flight, "Tilt Stick", "TILT", kBottomRight, "Horizontal3", "Vertical3", true);

    // Sits on the flight object so that hiding the panel disables it too, which runs OnDisable and
    // lets go of the axes.
    HeliPanelInput* input = flight->AddComponent<HeliPanelInput>();
    // The weapon buttons hug the tilt stick's touch area (340 × 320 from the corner), under
    // the right thumb and out of the middle of the view.
    Image* fire = Round(flight, "Heli Fire", kFireRed, {-402.f, 120.f}, 112.f, SpriteFactory::Get().Crosshair(128, 10, 18),
                        "FIRE");
    // The face itself becomes the hold button, and HeliPanelInput polls its held() instead of
    // listening for a click. That lets a weapon run for as long as the finger stays down.
    input->fire = fire->gameObject()->AddComponent<PedalButton>();
    // Positions are centres measured from the bottom right corner. The fire button's edge lies 402
    // - 56 = 346 from the right and the gun's 392 - 42 = 350, both just past the stick's 340. The
    // faces stay about 40 units apart, so a larger size or a shifted centre needs these sums
    // redone.
    Image* gun = Round(flight, "Heli Gun", kButton, {-392.f, 262.f}, 84.f, Rounds(), "GUN");
    input->gun = gun->gameObject()->AddComponent<PedalButton>();
    Image* rockets = Round(flight, "Heli Rockets", kButton, {-516.f, 196.f}, 84.f, RocketPair(), "ROCKETS");
    input->rockets = rockets->gameObject()->AddComponent<PedalButton>();

    Readout(flight);

    // The drive button, reading EXIT, docks here in flight, as in the car panel.
    GameObject* slot = DC::CreateUIObject("Exit Slot", flight);
    // Same size as the drive button in the context column. Its centre is at x 112, so the left
    // edge sits 20 from the screen's side.
    DC::Place(slot, kTopLeft, kCentre, {112.f, -162.f}, {184.f, 52.f});
    // Without a dock on the HUD object the slot just stays empty.
    if (DriveButtonDock* dock = hud->GetComponent<DriveButtonDock>()) dock->heliSlot = slot->transform();

    // Hidden only after everything is wired.
    panel->SetActive(false);
}

// One line per HUD class, since Build's body is visible in this file alone.
template void Build(GameObject*, UIManager&);
template void Build(GameObject*, MPUIManager&);

}  // namespace HudHeliPanel
