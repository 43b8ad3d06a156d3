/*
 * Lays out two developer canvases, both on a 1280 by 720 reference, and paints the art for the
 * plane pad in code. Each builder creates the widgets and stores the live readouts straight in the
 * component that will update them. Button and toggle callbacks capture the VehicleMenu and
 * PerformanceStats by reference, so both must outlive the canvas. What a builder cannot wire by
 * itself, such as the camera button or the speed slider, goes back to the caller in a small
 * struct. The pad pictures are painted on first request and shared from then on.
 */
#include "content/vehicles/VehicleTestHud.h"

// Sections: look and makers, the vehicle menu, the plane pad art, the plane HUD.

#include <cmath>
#include <string>

#include "content/hud/HudKit.h"
#include "content/vehicles/VehicleTestScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "vehicles/PerformanceStats.h"
#include "vehicles/VehicleMenu.h"

namespace VehicleTestHud {
namespace {

using DC = DefaultControls;
using namespace HudKit;

constexpr Color kPanel{0.03f, 0.05f, 0.09f, 0.78f};
constexpr Color kButton{0.12f, 0.16f, 0.24f, 0.92f};
constexpr Color kChase{0.62f, 0.16f, 0.16f, 0.92f};
constexpr Color kDim{1.f, 1.f, 1.f, 0.55f};
constexpr Color kBoost{0.36f, 0.7f, 1.f, 1.f};
constexpr Color kEngine{1.f, 0.55f, 0.2f, 1.f};

// Offsets point inwards from the chosen corner, with y upwards: {16, -16} at the top left and
// {-16, 16} at the bottom right give the same margin of 16.
Image* Panel(GameObject* parent, const char* name, Vector2 anchor, Vector2 pos, Vector2 size) {
    Image* p = DC::CreatePanel(parent, name, kPanel, 18.f);
    // The backing is no raycast target, so it does not take pointer input itself; the buttons on
    // it are separate objects.
    p->SetRaycastTarget(false);
    DC::Place(p->gameObject(), anchor, anchor, pos, size);
    Shade(p, 3.f, 0.35f);
    return p;
}

// A small caps heading with a thin gold rule under it.
void Heading(GameObject* panel, const char* text, float y) {
    Label(panel, std::string(text) + " Heading", text, 15, TextAnchor::MiddleLeft, kTopLeft, kTopLeft, {18, y}, {200, 20},
          true, kDim);
    Image* rule = DC::CreateImage(panel, std::string(text) + " Rule", Color(kGold.r, kGold.g, kGold.b, 0.45f));
    rule->SetRaycastTarget(false);
    // The heading is 20 tall, so 21 below its top leaves a gap of 1. For y = -82 the text ends at
    // -102 and the rule starts at -103.
    DC::Place(rule->gameObject(), kTopLeft, kTopLeft, {18, y - 21}, {36, 2});
}

// Returns the button without a listener; the caller adds the action, which keeps placing and
// wiring apart.
Button* MenuButton(GameObject* panel, const std::string& name, const std::string& label, Color colour, float y) {
    Button* b = DC::CreateButton(panel, name, label, colour, 12.f);
    DC::Place(b->gameObject(), kTopLeft, kTopLeft, {18, y}, {214, 40});
    if (Text* t = b->GetComponentInChildren<Text>()) {
        t->SetFontSize(18);
        t->SetFontStyle(FontStyle::Bold);
    }
    return b;
}

Toggle* MenuToggle(GameObject* panel, const std::string& label, bool on, float y) {
    Toggle* t = DC::CreateToggle(panel, label + " Toggle", label);
    DC::Place(t->gameObject(), kTopLeft, kTopLeft, {18, y}, {214, 34});
    // Shows the starting state without raising the change event, so building the menu does not
    // call back into VehicleMenu's setters.
    t->SetIsOnWithoutNotify(on);
    if (Text* text = t->GetComponentInChildren<Text>()) text->SetFontSize(18);
    return t;
}

}  // namespace

// --- The vehicle menu -----------------------------------------------------------------------

Menu Build(VehicleMenu& menu, PerformanceStats& stats) {
    Menu m;
    m.canvas = DC::CreateCanvas("Vehicle Test Menu", {1280.f, 720.f});

    GameObject* left = Panel(m.canvas, "Menu Panel", kTopLeft, {16, -16}, {250, 640})->gameObject();
    Label(left, "Title", "VEHICLE TEST", 26, TextAnchor::MiddleLeft, kTopLeft, kTopLeft, {18, -14}, {220, 34}, true, kGold);
    Label(left, "Subtitle", "developer tools", 15, TextAnchor::MiddleLeft, kTopLeft, kTopLeft, {18, -46}, {220, 20}, false,
          kDim);
    // A running cursor, negative downwards; each row subtracts its own height plus a gap, as 46
    // for a button 40 tall. With five cars the last toggle ends at 620 of the panel's 640, so a
    // sixth row would need a taller panel.
    float y = -82;
    Heading(left, "CARS", y);
    y -= 32;
    int i = 0;
    for (const VehicleTestScene::MenuCar& car : VehicleTestScene::kCars) {
        Button* b = MenuButton(left, std::string("Spawn ") + car.label, car.label, kButton, y);
        // The index is captured by value, so each button keeps its own number while i moves on. It
        // follows the order of kCars, the same order in which VehicleTestScene::Build fills
        // menu.vehicles; the two must stay in step.
        b->onClick.AddListener([&menu, i] { menu.SpawnVehicle(i); });
        y -= 46;
        ++i;
    }
    y -= 8;
    Heading(left, "CHASE", y);
    y -= 32;
    MenuButton(left, "Chase Car", "Chase Car", kChase, y)->onClick.AddListener([&menu] { menu.SpawnChaseVehicle(); });
    y -= 46;
    MenuButton(left, "Chase Car Dents", "Chase Car (dents)", kChase, y)->onClick.AddListener([&menu] {
        menu.SpawnChaseVehicleDamage();
    });
    y -= 54;
    Heading(left, "DRIVING", y);
    y -= 30;
    // The three toggles take their first state from the menu's fields, so those must hold their
    // starting values before Build is called.
    MenuToggle(left, "Auto Shift", menu.autoShift, y)->onValueChanged.AddListener([&menu](bool on) { menu.SetAutoShift(on); });
    y -= 36;
    MenuToggle(left, "Assists", menu.assist, y)->onValueChanged.AddListener([&menu](bool on) { menu.SetAssist(on); });
    y -= 36;
    MenuToggle(left, "Stunt Mode", menu.stuntMode, y)->onValueChanged.AddListener([&menu](bool on) { menu.SetStuntMode(on); });

    // The readout card, bottom right.
    GameObject* card = Panel(m.canvas, "Readout Card", kBottomRight, {-16, 16}, {300, 206})->gameObject();
    // The readouts are stored in the menu itself; the strings given here are what shows until they
    // are next set.
    menu.speedText = Label(card, "Speed", "0 MPH", 46, TextAnchor::MiddleLeft, kTopLeft, kTopLeft, {18, -10}, {270, 54},
                           true, Color::white);
    Shade(menu.speedText.get(), 2.f, 0.5f);
    menu.gearText = Label(card, "Gear", "Gear: N", 20, TextAnchor::MiddleLeft, kTopLeft, kTopLeft, {20, -66}, {130, 26},
                          true, kGold);
    // Anchored to the card's right edge with right-aligned text, so a growing score spreads to the
    // left and keeps its margin of 18.
    menu.stuntText = Label(card, "Score", "Score: 0", 20, TextAnchor::MiddleRight, kTopRight, kTopRight, {-18, -66},
                           {130, 26}, false, kSoftWhite);
    Label(card, "Engine Caption", "ENGINE", 13, TextAnchor::MiddleLeft, kTopLeft, kTopLeft, {20, -100}, {80, 18}, true, kDim);
    // The bar shares its caption's middle line: the caption runs 18 down from -100 and the bar 10
    // down from -104, both centred on -109. The boost pair below is centred on -133 in the same
    // way.
    menu.rpmMeter = Bar(card, "Engine Bar", kEngine, 0.f, kTopLeft, {92, -104}, {188, 10});
    Label(card, "Boost Caption", "BOOST", 13, TextAnchor::MiddleLeft, kTopLeft, kTopLeft, {20, -124}, {80, 18}, true, kDim);
    menu.boostMeter = Bar(card, "Boost Bar", kBoost, 1.f, kTopLeft, {92, -128}, {188, 10});
    menu.propertySetterText = Label(card, "Steering", "Normal Steering", 18, TextAnchor::MiddleLeft, kTopLeft, kTopLeft,
                                    {20, -150}, {260, 24}, false, kSoftWhite);
    Label(card, "Keys", "F5 upright   F6 back to start", 13, TextAnchor::MiddleLeft, kTopLeft, kTopLeft, {20, -178},
          {260, 18}, false, kDim);

    // Frame counter, restart and camera, top right.
    GameObject* top = Panel(m.canvas, "Stats Panel", kTopRight, {-16, -16}, {330, 56})->gameObject();
    stats.fpsText = Label(top, "FPS", "FPS: --", 20, TextAnchor::MiddleLeft, kLeft, kLeft, {16, 0}, {90, 30}, true,
                          kHealth);
    Button* restart = DC::CreateButton(top, "Restart", "Restart", kButton, 10.f);
    DC::Place(restart->gameObject(), kRight, kRight, {-10, 0}, {90, 38});
    restart->onClick.AddListener([&stats] { stats.Restart(); });
    // Left without a listener here because the camera rigs belong to the scene, which connects the
    // button once its rig switch exists.
    m.camera = DC::CreateButton(top, "Camera", "Chase Cam", kButton, 10.f);
    // Restart covers the 90 units from -100 to -10, so -108 leaves a gap of 8 between the two
    // buttons.
    DC::Place(m.camera->gameObject(), kRight, kRight, {-108, 0}, {120, 38});
    // Handed out so that the rig switch can rename the button; it is null if the button has no
    // text child.
    m.cameraLabel = m.camera->GetComponentInChildren<Text>();
    for (Button* b : {restart, m.camera}) {
        if (Text* t = b->GetComponentInChildren<Text>()) t->SetFontSize(16);
    }

    Label(m.canvas, "Driving Keys", "W/S drive    A/D steer    Shift boost    Space handbrake", 15, TextAnchor::MiddleCenter,
          kTop, kTop, {0, -24}, {640, 22}, false, kSoftWhite);
    return m;
}

// --- The plane pad's art --------------------------------------------------------------------

namespace {

// A sprite painted pixel by pixel from a colour function over -1..1 (y up), 2x2 supersampled.
template <class F>
std::shared_ptr<Sprite> Painted(int size, F colourAt) {
    auto tex = std::make_shared<Texture2D>(size, size);
    // Clamping keeps filtering at one border from blending in texels of the opposite border.
    tex->wrapMode = TextureWrapMode::Clamp;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Color sum(0, 0, 0, 0);
            for (int s = 0; s < 4; ++s) {
                // The four samples sit at the quarter points of the pixel: s % 2 picks 0.25 or
                // 0.75 across, s / 2 the same upwards.
                const float u = (static_cast<float>(x) + 0.25f + 0.5f * static_cast<float>(s % 2)) / static_cast<float>(size);
                const float v = (static_cast<float>(y) + 0.25f + 0.5f * static_cast<float>(s / 2)) / static_cast<float>(size);
                const Color c = colourAt(Vector2(u * 2.f - 1.f, v * 2.f - 1.f));
                // Colours are summed weighted by their alpha, so a clear sample adds no black to
                // the edge of a shape.
                sum = Color(sum.r + c.r * c.a, sum.g + c.g * c.a, sum.b + c.b * c.a, sum.a + c.a);
            }
            const float a = sum.a / 4.f;
            // Dividing by the summed alpha undoes the weighting. Two opaque white samples and two
            // clear ones sum to 2 in colour and alpha, giving pure white at alpha 0.5 instead of
            // grey. A pixel with no coverage skips the division by zero.
            tex->SetPixel(x, y, a > 0.f ? Color(sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, a) : Color(0, 0, 0, 0));
        }
    }
    tex->Apply();
    return Sprite::FromTexture(tex);
}

// Over: `top` laid on `under` by its alpha.
Color Over(Color under, Color top) {
    // Both inputs and the result carry colour that is not multiplied by alpha. The rim at 0.75
    // over glass at 0.5 gives 0.75 + 0.5 * 0.25 = 0.875.
    const float a = top.a + under.a * (1.f - top.a);
    // Two fully clear colours would make mix divide by zero.
    if (a <= 0.f) return Color(0, 0, 0, 0);
    auto mix = [&](float t, float u) { return (t * top.a + u * under.a * (1.f - top.a)) / a; };
    return Color(mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), a);
}

// `dir` must have length 1, since the limits are plain distances along it and across it.
bool InArrow(Vector2 p, Vector2 dir) {
    // A chevron pointing along `dir`, 0.72 out from the centre.
    const Vector2 side(-dir.y, dir.x);
    const float along = Vector2::Dot(p, dir), across = std::fabs(Vector2::Dot(p, side));
    // The back is flat at 0.6 and the tip lies at 0.8 on the axis. At 0.1 to the side the front
    // has drawn back to 0.71, and at 0.16 the shape is cut off.
    return along > 0.6f && along < 0.8f - across * 0.9f && across < 0.16f;
}

}  // namespace

// The first call takes 256 * 256 * 4 samples; later calls return the same sprite, which the static
// pointer keeps alive.
std::shared_ptr<Sprite> PadSprite() {
    static std::shared_ptr<Sprite> made;
    if (made) return made;
    made = Painted(256, [](Vector2 p) {
        const float r = p.magnitude();
        Color c(0, 0, 0, 0);
        // Layers go from back to front, so their order matters. Stopping at 0.98 leaves a clear
        // margin of about 2.5 pixels in which the rim can fade out smoothly.
        if (r <= 0.98f) c = Color(0.04f, 0.06f, 0.10f, 0.5f);                              // glass
        if (r <= 0.98f && r >= 0.9f) c = Over(c, Color(1.f, 1.f, 1.f, 0.75f));            // rim
        if (r <= 0.84f && r >= 0.82f) c = Over(c, Color(1.f, 1.f, 1.f, 0.2f));             // inner line
        // The cross ends at 0.55, short of the arrows that start at 0.6. Its lines are 0.024 wide,
        // about 3 of the 256 pixels.
        if (r < 0.55f && (std::fabs(p.x) < 0.012f || std::fabs(p.y) < 0.012f)) c = Over(c, Color(1, 1, 1, 0.18f));
        for (Vector2 d : {Vector2(1, 0), Vector2(-1, 0), Vector2(0, 1), Vector2(0, -1)}) {
            if (InArrow(p, d)) c = Over(c, Color(1.f, 0.82f, 0.3f, 0.85f));
        }
        return c;
    });
    return made;
}

std::shared_ptr<Sprite> ThumbSprite() {
    static std::shared_ptr<Sprite> made;
    if (made) return made;
    // Unlike the pad, each ring here replaces the colour below it, so the tests must run from the
    // outside in. The closing shade scales red and green from 1 at the top to 0.86 at the bottom
    // but blue only to 0.9, which turns the lower edge slightly cool. Alpha is untouched.
    made = Painted(128, [](Vector2 p) {
        const float r = p.magnitude();
        Color c(0, 0, 0, 0);
        if (r <= 0.97f) c = Color(1.f, 1.f, 1.f, 0.92f);
        if (r <= 0.86f) c = Color(0.95f, 0.97f, 1.f, 0.95f);
        if (r <= 0.6f && r >= 0.5f) c = Color(1.f, 0.78f, 0.22f, 1.f);
        // A soft shade towards the bottom for a little depth.
        if (r <= 0.97f) c = Color(c.r * (0.86f + 0.14f * (p.y + 1.f) * 0.5f), c.g * (0.86f + 0.14f * (p.y + 1.f) * 0.5f),
                                  c.b * (0.9f + 0.1f * (p.y + 1.f) * 0.5f), c.a);
        return c;
    });
    return made;
}

// --- The plane HUD --------------------------------------------------------------------------

PlaneHud BuildPlaneHud(PerformanceStats& stats) {
    PlaneHud h;
    h.canvas = DC::CreateCanvas("Plane Pad Test HUD", {1280.f, 720.f});
    // The pad gets a layer of its own, stretched over the canvas; PlanePad passes it to
    // DrawGamePad each frame.
    h.padLayer = DC::CreateUIObject("Pad Layer", h.canvas);
    DC::Fill(h.padLayer);

    GameObject* title = Panel(h.canvas, "Title Panel", kTopLeft, {16, -16}, {300, 70})->gameObject();
    Label(title, "Title", "PLANE PAD TEST", 24, TextAnchor::MiddleLeft, kTopLeft, kTopLeft, {18, -10}, {270, 30}, true, kGold);
    Label(title, "Hint", "drag the pad to pitch and roll", 15, TextAnchor::MiddleLeft, kTopLeft, kTopLeft, {18, -40}, {270, 20},
          false, kDim);

    GameObject* top = Panel(h.canvas, "Stats Panel", kTopRight, {-16, -16}, {130, 56})->gameObject();
    stats.fpsText = Label(top, "FPS", "FPS: --", 20, TextAnchor::MiddleCenter, kCentre, kCentre, {0, 0}, {110, 30}, true, kHealth);

    GameObject* throttle = Panel(h.canvas, "Speed Panel", kBottomRight, {-16, 16}, {330, 92})->gameObject();
    Label(throttle, "Speed Caption", "SPEED", 15, TextAnchor::MiddleLeft, kTopLeft, kTopLeft, {18, -10}, {120, 20}, true, kDim);
    h.speed = DC::CreateSlider(throttle, "Speed Slider", kGold);
    DC::Place(h.speed->gameObject(), kBottom, kBottom, {0, 22}, {290, 34});
    // Sets the start position silently; the slider is connected to the plane only after this
    // function returns.
    h.speed->SetValueWithoutNotify(0.6f);
    return h;
}

}  // namespace VehicleTestHud
