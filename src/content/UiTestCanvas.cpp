/*
 * Lays a full sample HUD over the demo field, to exercise the UI widgets together: panels, bars,
 * filled and rotated images, a layout group, markup text, a world-space canvas, an animator and a
 * slider. Build makes the demo scene first, then the name tag, then one HUD canvas that each
 * helper fills with its own group of widgets. The readings shown are fixed sample values. Once
 * built, the moving parts are the message, driven by the animator, and the zoom text, which
 * follows the slider through a listener.
 */
#include "content/UiTestCanvas.h"

#include <cmath>
#include <memory>
#include <string>

#include "content/DemoScene.h"
#include "content/hud/HudKit.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"

namespace UiTestCanvas {
namespace {

using DC = DefaultControls;

using namespace HudKit;

constexpr Color kArmour{0.33f, 0.66f, 1.f, 1.f};
// Plain white at 22% opacity, used for the stars that are not lit.
constexpr Color kDimStar{1.f, 1.f, 1.f, 0.22f};
constexpr Color kFire{0.93f, 0.27f, 0.24f, 0.9f};

std::shared_ptr<::Sprite> PersonIcon() {
    // A head and shoulders in a -1..1 box.
    return SpriteFactory::Get().FromCoverage("person", 96, 96, [](Vector2 p) {
        // The head is a circle of radius 0.30 centred at height 0.32, so its lowest point is at
        // 0.02.
        const float hx = p.x, hy = p.y - 0.32f;
        if (hx * hx + hy * hy < 0.30f * 0.30f) return true;
        // The shoulders are an ellipse centred at height -0.78, with half-axes 0.72 and 0.62. Its
        // top is at -0.16, which leaves a gap under the head, and its lower part runs past -1, so
        // the edge of the box cuts the figure off flat.
        const float sx = p.x / 0.72f, sy = (p.y + 0.78f) / 0.62f;
        return p.y < -0.08f && sx * sx + sy * sy < 1.f;
    });
}

void PlayerCard(GameObject* hud) {
    Image* card = DC::CreatePanel(hud, "Player Card", kGlass, 18.f);
    // Offsets are measured from the anchor with y pointing up, so a negative y moves down from the
    // top edge. This puts the card 20 in and 20 down from the corner.
    DC::Place(card->gameObject(), kTopLeft, kTopLeft, {20.f, -20.f}, {372.f, 104.f});
    GameObject* c = card->gameObject();

    Picture(c, "Avatar Back", SpriteFactory::Get().Circle(128), Color(0.16f, 0.2f, 0.28f, 1.f),
           kLeft, kLeft, {14.f, 0.f}, {76.f, 76.f});
    // Placed by its centre while the disc is placed by its left edge: 14 plus half of 76 is 52, so
    // the two line up. Resizing the disc means working this offset out again.
    Picture(c, "Avatar", PersonIcon(), Color(0.78f, 0.84f, 0.95f, 1.f), kLeft, kCentre,
           {52.f, -4.f}, {52.f, 52.f});
    Picture(c, "Avatar Ring", SpriteFactory::Get().Ring(128, 9), kGold, kLeft, kLeft,
           {14.f, 0.f}, {76.f, 76.f});

    Text* name = Label(c, "Name", "VREL", 20, TextAnchor::MiddleLeft, kTopLeft, kTopLeft,
                       {104.f, -12.f}, {140.f, 26.f}, true);
    Shade(name);
    // The box overlaps the name's box (216 to 356 against 104 to 244), but the two texts hug
    // opposite ends. A much longer name or sum would make them meet.
    Text* money = Label(c, "Money", "$12,450", 22, TextAnchor::MiddleRight, kTopRight, kTopRight,
                        {-16.f, -12.f}, {140.f, 26.f}, true, Color(0.55f, 0.95f, 0.55f, 1.f));
    Shade(money);

    // The bar ends at 104 + 252 = 356, which leaves the same 16 at the right of the 372-wide card
    // as the money text does. The fill fractions here are separate from the "72 HP" and "ARMOUR
    // 45" texts below, so a changed value has to be edited in both places.
    Bar(c, "Health", kHealth, 0.72f, kTopLeft, {104.f, -46.f}, {252.f, 14.f});
    Bar(c, "Armour", kArmour, 0.45f, kTopLeft, {104.f, -70.f}, {252.f, 10.f});
    Label(c, "Health Value", "72 HP", 13, TextAnchor::MiddleRight, kTopRight, kTopRight,
          {-16.f, -86.f}, {60.f, 16.f}, false, kSoftWhite);
    Label(c, "Armour Label", "ARMOUR 45", 13, TextAnchor::MiddleLeft, kTopLeft, kTopLeft,
          {104.f, -86.f}, {120.f, 16.f}, false, Color(1.f, 1.f, 1.f, 0.6f));
}

void WantedAndMap(GameObject* hud) {
    // The minimap: a dark disc with a rim, blips and the player's arrow in the middle.
    GameObject* map = DC::CreateUIObject("Minimap", hud);
    DC::Place(map, kTopRight, kTopRight, {-24.f, -20.f}, {176.f, 176.f});
    Picture(map, "Disc", SpriteFactory::Get().Circle(256), Color(0.08f, 0.12f, 0.12f, 0.72f),
           kCentre, kCentre, {}, {176.f, 176.f});
    // Two plain strips stand in for streets: the first upright and 12 wide, the second 9 wide and
    // turned by 62 degrees.
    for (int i = 0; i < 2; ++i) {
        Image* road = DC::CreateImage(map, "Road", Color(1.f, 1.f, 1.f, 0.12f));
        DC::Place(road->gameObject(), kCentre, kCentre, {i == 0 ? -22.f : 30.f, 0.f},
                  {i == 0 ? 12.f : 9.f, 150.f});
        road->gameObject()->transform()->SetLocalEulerAngles({0.f, 0.f, i == 0 ? 0.f : 62.f});
        // Lets pointer hits pass through the strip, which is decoration only.
        road->SetRaycastTarget(false);
    }
    Picture(map, "Rim", SpriteFactory::Get().Ring(256, 8), Color(1.f, 1.f, 1.f, 0.85f), kCentre,
           kCentre, {}, {176.f, 176.f});
    Picture(map, "Mission Blip", SpriteFactory::Get().Circle(64), kGold, kCentre, kCentre,
           {44.f, 38.f}, {14.f, 14.f});
    Picture(map, "Police Blip", SpriteFactory::Get().Circle(64), Color(0.35f, 0.6f, 1.f, 1.f),
           kCentre, kCentre, {-48.f, -30.f}, {11.f, 11.f});
    Picture(map, "Player", SpriteFactory::Get().Triangle(64), Color::white, kCentre, kCentre, {},
           {18.f, 22.f});
    // Anchored to the map's top edge but placed by its own centre, so the letter's middle sits 14
    // below the rim.
    Text* north = Label(map, "North", "N", 15, TextAnchor::MiddleCenter, kTop, kCentre,
                        {0.f, -14.f}, {20.f, 18.f}, true);
    Shade(north, 1.f);

    // Wanted stars under the map, three of five lit.
    GameObject* stars = DC::CreateUIObject("Wanted Stars", hud);
    // The map ends 20 + 176 = 196 below the top of the screen, so 206 leaves a gap of 10. The same
    // 176 width keeps the stars centred under the map.
    DC::Place(stars, kTopRight, kTopRight, {-24.f, -206.f}, {176.f, 30.f});
    // The group only positions the stars. With control and expansion turned off they keep the 30
    // by 30 given to them below, and the row takes 5 * 30 + 4 * 4 = 166 of the 176 available.
    stars->AddComponent<HorizontalLayoutGroup>([](HorizontalLayoutGroup& g) {
        g.spacing = 4.f;
        g.childAlignment = TextAnchor::MiddleCenter;
        g.childForceExpandWidth = false;
        g.childForceExpandHeight = false;
        g.childControlWidth = false;
        g.childControlHeight = false;
    });
    for (int i = 0; i < 5; ++i) {
        // The empty position is only a placeholder, as the layout group decides where each star
        // goes.
        Image* star = Picture(stars, "Star", SpriteFactory::Get().Star(96), i < 3 ? kGold : kDimStar,
                             kCentre, kCentre, {}, {30.f, 30.f});
        // A drop shadow goes under the lit stars only; the others are faint enough that it would
        // show through them.
        if (i < 3) {
            star->gameObject()->AddComponent<Shadow>([](Shadow& s) {
                s.effectColor = Color(0.f, 0.f, 0.f, 0.35f);
                s.effectDistance = {1.5f, -1.5f};
            });
        }
    }
    // The star row ends at 206 + 30 = 236, so the clock starts 4 below it. Moving the map or the
    // stars means moving this offset too.
    Text* clock = Label(hud, "Clock", "13:30", 20, TextAnchor::MiddleRight, kTopRight, kTopRight,
                        {-24.f, -240.f}, {176.f, 24.f}, true, kSoftWhite);
    Shade(clock);
}

void MissionBanner(GameObject* hud) {
    Image* pill = DC::CreatePanel(hud, "Mission", kGlass, 22.f);
    DC::Place(pill->gameObject(), kTop, kTop, {0.f, -20.f}, {420.f, 44.f});
    Picture(pill->gameObject(), "Mission Dot", SpriteFactory::Get().Circle(64), kGold, kLeft,
           kCentre, {24.f, 0.f}, {12.f, 12.f});
    Label(pill->gameObject(), "Goal", "Deliver the car to the docks", 18, TextAnchor::MiddleLeft,
          kLeft, kLeft, {40.f, 0.f}, {290.f, 30.f});
    Text* timer = Label(pill->gameObject(), "Timer", "02:45", 20, TextAnchor::MiddleRight,
                        kRight, kRight, {-18.f, 0.f}, {80.f, 30.f}, true, kGold);
    (void)timer;

    // The message banner under the top row: markup colours part of the line, over a soft
    // dark band that fades out to both sides. It slides in and fades up through the HUD's
    // animator (see MessageAnimator).
    GameObject* group = DC::CreateUIObject("Message", hud);
    // The group fills the HUD, so the kTop anchors of its children refer to the top of the screen,
    // and animating the group's position moves the band and both lines as one.
    DC::Fill(group);
    group->AddComponent<CanvasGroup>([](CanvasGroup& g) {
        // Starts invisible, so the message cannot flash up before the animator has set its first
        // value. It is the clip in MessageAnimator that brings it to full opacity.
        g.alpha = 0.f;
        // Keeps the band and the texts from catching touches meant for what lies beneath, even
        // while they cannot be seen.
        g.blocksRaycasts = false;
    });
    // The band covers 134 to 218 below the top edge, which holds both lines: the large one runs
    // from 146 to 194 and the small one from 192 to 216.
    Picture(group, "Band", SpriteFactory::Get().SoftGlow(256), Color(0.f, 0.f, 0.f, 0.42f), kTop,
           kTop, {0.f, -134.f}, {820.f, 84.f});
    Text* message = Label(group, "Line",
                          "MISSION <color=#ffd54a>COMPLETE</color>   <color=#7dff8a>+$500</color>",
                          34, TextAnchor::MiddleCenter, kTop, kTop, {0.f, -146.f}, {700.f, 48.f},
                          true);
    message->gameObject()->AddComponent<Outline>([](Outline& o) {
        o.effectColor = Color(0.f, 0.f, 0.f, 0.45f);
        o.effectDistance = {1.5f, 1.5f};
    });
    Text* sub = Label(group, "Sub Line", "Respect gained with the harbour crew", 17,
                      TextAnchor::MiddleCenter, kTop, kTop, {0.f, -192.f}, {700.f, 24.f}, false,
                      kSoftWhite);
    Shade(sub);
}

// The HUD's animator: the message drops in from above and fades up over a third of a
// second, on unscaled time like every HUD animator.
void MessageAnimator(GameObject* hud) {
    auto in = AnimationClip::Create("MessageIn", 0.35f);
    // "Message" is the name of the child object made in MissionBanner, seen from the HUD that
    // carries the Animator. Renaming that object, or taking its CanvasGroup away, would leave this
    // curve with nothing to drive.
    in->AddCurve<CanvasGroup>("Message", "alpha", AnimationCurve::Linear(0.f, 0.f, 0.35f, 1.f));
    // Starts 28 units above the resting place and ends at 0 together with the fade: halfway, at
    // 0.175 seconds, the message is 14 units up and half opaque.
    in->AddCurve<RectTransform>("Message", "anchoredPosition.y",
                                AnimationCurve::Linear(0.f, 28.f, 0.35f, 0.f));
    auto controller = std::make_shared<AnimatorController>("HUD");
    controller->AddLayer("Base Layer").AddState("Message In", in);
    // The lambda captures the local controller by reference, so it has to run before this function
    // returns.
    hud->AddComponent<Animator>([&](Animator& a) {
        a.updateMode = AnimatorUpdateMode::UnscaledTime;
        a.SetRuntimeAnimatorController(controller);
    });
}

// A name tag over the capsule: a world-space canvas turned to face the camera.
void NameTag() {
    GameObject* tag = GameObject::Create("Name Tag");
    auto* canvas = tag->AddComponent<Canvas>([](Canvas& c) {
        c.renderMode = Canvas::RenderMode::WorldSpace;
    });
    // Shares x and z with the Yellow Capsule in DemoScene. If the capsule moves, this position has
    // to follow by hand.
    const Vector3 pos{3.4f, 2.3f, 3.4f};
    tag->transform()->SetPosition(pos);
    if (const GameObject* cam = GameObject::FindWithTag("MainCamera")) {
        // The direction runs from the camera to the tag, so the canvas faces the same way as the
        // view and its text reads the right way round; the opposite difference would show it
        // mirrored. It is worked out once, so the tag does not follow a camera that moves later.
        // Without a tagged camera the tag keeps its default rotation.
        tag->transform()->SetRotation(Quaternion::LookRotation(pos - cam->transform()->position()));
    }
    // Canvas units become centimetres, so the 170 by 44 panel is 1.7 m wide and 0.44 m high in the
    // world.
    tag->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    canvas->rectTransform()->SetSizeDelta({170.f, 44.f});
    Image* pill = DC::CreatePanel(tag, "Back", kGlass, 22.f);
    DC::Fill(pill->gameObject());
    Picture(pill->gameObject(), "Marker", SpriteFactory::Get().Circle(64), kGold, kLeft, kCentre,
           {22.f, 0.f}, {12.f, 12.f});
    Label(pill->gameObject(), "Name", "BIG TONY", 20, TextAnchor::MiddleLeft, kLeft, kLeft,
          {38.f, 0.f}, {124.f, 30.f}, true);
}

void Crosshair(GameObject* hud) {
    Image* ch = Picture(hud, "Crosshair", SpriteFactory::Get().Crosshair(96, 6, 14), kSoftWhite,
                       kCentre, kCentre, {}, {44.f, 44.f});
    ch->gameObject()->AddComponent<Shadow>([](Shadow& s) {
        s.effectColor = Color(0.f, 0.f, 0.f, 0.4f);
        s.effectDistance = {1.f, -1.f};
    });
}

void Stick(GameObject* hud) {
    GameObject* stick = DC::CreateUIObject("Stick", hud);
    DC::Place(stick, kBottomLeft, kBottomLeft, {56.f, 48.f}, {190.f, 190.f});
    Picture(stick, "Base", SpriteFactory::Get().Circle(256), Color(0.f, 0.f, 0.f, 0.25f), kCentre,
           kCentre, {}, {190.f, 190.f});
    Picture(stick, "Rim", SpriteFactory::Get().Ring(256, 6), Color(1.f, 1.f, 1.f, 0.45f), kCentre,
           kCentre, {}, {190.f, 190.f});
    // Drawn as if pushed up and to the right. The offset is about 32 long and the knob's radius is
    // 39, so it stays inside the base's radius of 95.
    Picture(stick, "Knob", SpriteFactory::Get().Circle(128), Color(1.f, 1.f, 1.f, 0.75f), kCentre,
           kCentre, {18.f, 26.f}, {78.f, 78.f});
}

// The position goes from the screen's bottom right corner to the button's centre, so a button can
// change size without drifting. Fire, at -120 and 128 wide, ends 56 from the right edge. The
// button is returned so that the caller can add an icon or a label as its child.
Button* RoundButton(GameObject* hud, const std::string& name, Color colour, Vector2 pos,
                    float size) {
    Button* b = DC::CreateButton(hud, name, "", colour, 0.f);
    // Relies on CreateButton putting the Image on the button's own object. Swapping the sprite
    // there makes the background round.
    Image* bg = b->GetComponent<Image>();
    bg->SetSprite(SpriteFactory::Get().Circle(256));
    DC::Place(b->gameObject(), kBottomRight, kCentre, pos, {size, size});
    Picture(b->gameObject(), "Rim", SpriteFactory::Get().Ring(256, 7), Color(1.f, 1.f, 1.f, 0.55f),
           kCentre, kCentre, {}, {size, size});
    return b;
}

void Actions(GameObject* hud) {
    Button* fire = RoundButton(hud, "Fire", kFire, {-120.f, 130.f}, 128.f);
    Picture(fire->gameObject(), "Icon", SpriteFactory::Get().Crosshair(128, 10, 16), Color::white,
           kCentre, kCentre, {}, {58.f, 58.f});
    // The weapon's cooldown as a ring filling clockwise from the top.
    Image* cooldown = Picture(fire->gameObject(), "Cooldown", SpriteFactory::Get().Ring(256, 14),
                             kGold, kCentre, kCentre, {}, {146.f, 146.f});
    // The fill settings apply to an image of the Filled type. The origin is a bare int whose
    // meaning depends on the fill method, so the method is chosen first and the value comes from
    // the matching Origin360 list.
    cooldown->SetType(Image::Type::Filled);
    cooldown->SetFillMethod(Image::FillMethod::Radial360);
    cooldown->SetFillOrigin(static_cast<int>(Image::Origin360::Top));
    // 0.68 of a full turn is about 245 degrees. The ring is 146 wide round a button of 128, so it
    // stands 9 outside it on each side.
    cooldown->SetFillAmount(0.68f);

    Button* jump = RoundButton(hud, "Jump", Color(0.16f, 0.2f, 0.28f, 0.8f), {-258.f, 72.f}, 84.f);
    Picture(jump->gameObject(), "Icon", SpriteFactory::Get().Triangle(96), Color::white, kCentre,
           kCentre, {0.f, 3.f}, {34.f, 28.f});
    Button* enter = RoundButton(hud, "Enter", Color(0.16f, 0.2f, 0.28f, 0.8f), {-252.f, 190.f},
                                84.f);
    Text* e = Label(enter->gameObject(), "Label", "ENTER", 16, TextAnchor::MiddleCenter, kCentre,
                    kCentre, {}, {84.f, 24.f}, true);
    (void)e;

    // Ammunition readout above the fire button.
    Image* ammo = DC::CreatePanel(hud, "Ammo", kGlass, 14.f);
    // Lines up with the fire button: both end 56 from the right edge and are 128 wide. The
    // cooldown ring reaches up to 130 + 73 = 203, so a bottom edge at 236 clears it.
    DC::Place(ammo->gameObject(), kBottomRight, kBottomRight, {-56.f, 236.f}, {128.f, 40.f});
    // The last two digits of the eight-digit colour are its opacity: hex 88 is 136 of 255, so the
    // reserve count shows at a little over half strength.
    Label(ammo->gameObject(), "Count", "24<color=#ffffff88> / 120</color>", 20,
          TextAnchor::MiddleCenter, kCentre, kCentre, {}, {128.f, 30.f}, true);
}

void ZoomSlider(GameObject* hud) {
    Image* panel = DC::CreatePanel(hud, "Zoom Panel", kGlass, 18.f);
    DC::Place(panel->gameObject(), kBottom, kBottom, {0.f, 24.f}, {420.f, 72.f});
    GameObject* p = panel->gameObject();
    Label(p, "Title", "MAP ZOOM", 14, TextAnchor::MiddleLeft, kTopLeft, kTopLeft, {20.f, -8.f},
          {200.f, 20.f}, true, Color(1.f, 1.f, 1.f, 0.65f));
    Text* value = Label(p, "Value", "1.6x", 16, TextAnchor::MiddleRight, kTopRight, kTopRight,
                        {-20.f, -8.f}, {80.f, 20.f}, true, kGold);
    Slider* slider = DC::CreateSlider(p, "Zoom");
    DC::Place(slider->gameObject(), kBottom, kBottom, {0.f, 8.f}, {380.f, 34.f});
    // The range is set before the value, so that 1.6 is measured against 1 to 3 and not against
    // whatever range the slider was created with.
    slider->minValue = 1.f;
    slider->maxValue = 3.f;
    // Sets the handle without raising onValueChanged, which is why the text above is created with
    // "1.6x" already in it. The two have to agree.
    slider->SetValueWithoutNotify(1.6f);
    // Holds the text through a Ref and not a raw pointer, and tests it on each change, so a slider
    // that outlives its label does nothing.
    slider->onValueChanged.AddListener([value = Ref<Text>(value)](float v) {
        if (Text* t = value.get()) {
            // Rounds to whole tenths before splitting, so a carry reaches the units: 1.96 becomes
            // 20 and shows as "2.0x", and 2.34 becomes 23 and shows as "2.3x". The split needs a
            // value that is not negative, which the slider's minimum of 1 provides.
            const int tenths = static_cast<int>(std::lround(v * 10.f));
            t->SetText(std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "x");
        }
    });
}

}  // namespace

void Build() {
    // Has to come before NameTag, which looks up the camera this creates.
    DemoScene::Build();
    NameTag();
    // The offsets and sizes in the HUD helpers are in units of this 1280 by 720 layout.
    GameObject* hud = DC::CreateCanvas("HUD", {1280.f, 720.f});
    hud->AddComponent<CanvasGroup>();
    PlayerCard(hud);
    WantedAndMap(hud);
    MissionBanner(hud);
    Crosshair(hud);
    Stick(hud);
    Actions(hud);
    ZoomSlider(hud);
    // Comes after MissionBanner, so the "Message" object its curves refer to already exists when
    // the Animator is added.
    MessageAnimator(hud);
}

void Register() { SceneManager::RegisterScene(kBuildIndex, kName, &Build); }

}  // namespace UiTestCanvas
