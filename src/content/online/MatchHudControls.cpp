// The match HUD's controls at 1280 x 720 canvas units (the canvas scales with the window):
// the move stick and look area, the right-hand fight buttons, the stance and action
// buttons, the weapon bar, the health bar, the crosshairs and the layout editor's panel.

#include <string>

#include "content/hud/HudArt.h"
#include "content/hud/HudKit.h"
#include "content/online/MatchHudArt.h"
#include "content/online/MatchHudParts.h"
#include "content/online/guns/MatchGunRigs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "interface/TouchControls.h"
#include "online/interface/MPUIManager.h"
#include "online/interface/MoveRect.h"
#include "platform/joystick/OnScreenButton.h"
#include "platform/joystick/OnScreenControls.h"

namespace MatchHudParts {
namespace {

using DC = DefaultControls;
using namespace HudKit;

constexpr Color kFireRed{0.92f, 0.26f, 0.24f, 0.92f};
constexpr Color kButton{0.10f, 0.13f, 0.19f, 0.78f};
constexpr Color kSlot{0.06f, 0.08f, 0.12f, 0.72f};
constexpr Color kInk{0.1f, 0.08f, 0.02f, 1.f};

template <class F>
void OnClick(Button* b, MPUIManager& ui, F f) {
    b->onClick.AddListener([self = Ref<MPUIManager>(&ui), f] {
        if (MPUIManager* u = self.get()) f(*u);
    });
}

GameObject* Group(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pivot, Vector2 pos,
                  Vector2 size) {
    GameObject* g = DC::CreateUIObject(name, parent);
    DC::Place(g, anchor, pivot, pos, size);
    return g;
}

// A round button face with a rim and an icon, centred `pos` from `anchor`.
Image* RoundButton(GameObject* parent, const std::string& name, Color colour, Vector2 anchor, Vector2 pos,
                   float size, std::shared_ptr<Sprite> icon, float iconShare = 0.5f) {
    Image* face = DC::CreateImage(parent, name, colour);
    face->SetSprite(SpriteFactory::Get().Circle(256));
    DC::Place(face->gameObject(), anchor, kCentre, pos, {size, size});
    Picture(face->gameObject(), "Rim", SpriteFactory::Get().Ring(256, 8), Color(1.f, 1.f, 1.f, 0.5f), kCentre,
            kCentre, {}, {size, size});
    if (icon) {
        Image* i = Picture(face->gameObject(), "Icon", std::move(icon), Color::white, kCentre, kCentre, {},
                           {size * iconShare, size * iconShare});
        Shade(i, 1.f, 0.35f);
    }
    return face;
}

template <class F>
Image* ActionButton(GameObject* parent, MPUIManager& ui, const std::string& name, Vector2 anchor, Vector2 pos,
                    float size, std::shared_ptr<Sprite> icon, F f) {
    Image* face = RoundButton(parent, name, kButton, anchor, pos, size, std::move(icon));
    OnClick(face->gameObject()->AddComponent<Button>(), ui, f);
    return face;
}

// The layout editor's bar: what to do, and save, saved layout, defaults and done.
void EditorPanel(GameObject* editor, MPUIManager& ui) {
    Image* panel = DC::CreatePanel(editor, "Layout Editor", Color(0.03f, 0.04f, 0.07f, 0.88f), 18.f);
    // Just above the crosshair: at the top it ran over the kill feed beside the minimap.
    DC::Place(panel->gameObject(), kCentre, kCentre, {0.f, 96.f}, {700.f, 118.f});
    GameObject* p = panel->gameObject();
    Label(p, "Title", "CUSTOMISE CONTROLS", 22, TextAnchor::MiddleCenter, kTop, kTop, {0.f, -10.f}, {660.f, 28.f},
          true, kGold);
    Label(p, "Hint", "Drag a button to move it", 15, TextAnchor::MiddleCenter, kTop, kTop, {0.f, -38.f},
          {660.f, 20.f}, false, kSoftWhite);
    struct Row {
        const char* name;
        const char* label;
        bool primary;
        void (*act)(MPUIManager&);
    };
    const Row rows[] = {
        {"Save", "SAVE", true, [](MPUIManager& u) { u.SaveControlsLayout(); }},
        {"Reset", "UNDO", false, [](MPUIManager& u) { u.ResetControls(); }},
        {"Default", "DEFAULT", false, [](MPUIManager& u) { u.LoadDefaultLayout(); }},
        {"Done", "DONE", false, [](MPUIManager& u) { u.EnableControlCustomisation(false); }},
    };
    for (int i = 0; i < 4; ++i) {
        Button* b = DC::CreateButton(p, rows[i].name, "", rows[i].primary ? kGold : Color(1.f, 1.f, 1.f, 0.14f), 20.f);
        DC::Place(b->gameObject(), {0.5f, 0.f}, {0.5f, 0.f}, {-246.f + 164.f * i, 12.f}, {150.f, 42.f});
        Text* label = Label(b->gameObject(), "Label", rows[i].label, 17, TextAnchor::MiddleCenter, kCentre, kCentre,
                            {}, {150.f, 42.f}, true, rows[i].primary ? kInk : Color::white);
        if (rows[i].primary) NoRim(label);
        OnClick(b, ui, rows[i].act);
    }
    editor->transform()->GetChild(0)->gameObject()->SetActive(false);
}

// One slot of the weapon bar: 0 the highlight, 1 the icon, 2 the ammunition.
GameObject* WeaponSlot(GameObject* bar, MPUIManager& ui, int slot, std::shared_ptr<Sprite> icon, const char* ammo) {
    constexpr float kW = 112.f, kH = 64.f;
    Button* b = DC::CreateButton(bar, "Slot " + std::to_string(slot), "", kSlot, 12.f);
    DC::Place(b->gameObject(), kLeft, kLeft, {slot * (kW + 8.f), 0.f}, {kW, kH});
    GameObject* s = b->gameObject();
    Image* hl = DC::CreatePanel(s, "Highlight", Color(1.f, 0.8f, 0.25f, 0.22f), 12.f);
    hl->SetRaycastTarget(false);
    DC::Fill(hl->gameObject());
    Picture(hl->gameObject(), "Edge", SpriteFactory::Get().RoundedRect(12, 3), kGold, kCentre, kCentre, {}, {kW, kH})
        ->SetType(Image::Type::Sliced);
    hl->gameObject()->SetActive(slot == 1);
    Image* pic = Picture(s, "Icon", std::move(icon), Color::white, kCentre, kCentre, {0.f, 6.f}, {72.f, 46.f});
    pic->SetPreserveAspect(true);
    Shade(pic, 1.f, 0.4f);
    if (ammo) {
        Label(s, "Ammo", ammo, 13, TextAnchor::LowerRight, {1.f, 0.f}, {1.f, 0.f}, {-8.f, 3.f}, {90.f, 18.f}, true,
              kSoftWhite);
    }
    Text* key = Label(s, "Key", std::to_string(slot + 1), 11, TextAnchor::UpperLeft, kTopLeft, kTopLeft, {7.f, -4.f},
                      {20.f, 14.f}, true, Color(1.f, 1.f, 1.f, 0.45f));
    (void)key;
    OnClick(b, ui, [slot](MPUIManager& u) { u.SelectWeapon(slot); });
    return s;
}

void WeaponBar(GameObject* controls, MPUIManager& ui) {
    GameObject* bar = Group(controls, "Weapon Bar", kBottom, kBottom, {0.f, 14.f}, {4 * 112.f + 3 * 8.f, 64.f});
    // The default loadout's pictures until the shooter fills the bar: slap, 1, 6 and 2.
    const auto guns = MatchGunRigs::Icons();
    WeaponSlot(bar, ui, 0, guns[0], nullptr);
    WeaponSlot(bar, ui, 1, guns[1], "30/90");
    WeaponSlot(bar, ui, 2, guns[6], "12/36");
    WeaponSlot(bar, ui, 3, guns[2], "2");
    ui.InventoryBar = bar->transform();
}

}  // namespace

void NoRim(Text* t) {
    if (!t) return;
    if (Outline* o = t->gameObject()->GetComponent<Outline>()) o->SetEnabled(false);
}

void Controls(GameObject* canvas, MPUIManager& ui) {
    GameObject* controls = DC::CreateUIObject(kFootControls, canvas);
    DC::Fill(controls);
    controls->AddComponent<CanvasGroup>();
    ui.FPSControls = controls;

    // 0: the look area behind the right-hand buttons.
    // The look reads the raw touches; the area only marks the place and lets touches
    // through, so a double tap there is not "over the HUD".
    Image* look = DC::CreateImage(controls, "Look Area", Color(1.f, 1.f, 1.f, 0.f));
    look->SetRaycastTarget(false);
    look->rectTransform()->SetAnchors({0.5f, 0.f}, {1.f, 1.f});
    look->rectTransform()->SetOffsetMin({0.f, 0.f});
    look->rectTransform()->SetOffsetMax({0.f, -300.f});
    // 1: the layout editor (its child 0 the panel), shown while it is open.
    GameObject* editor = DC::CreateUIObject("Editor", controls);
    DC::Fill(editor);
    EditorPanel(editor, ui);

    OnScreenControls::CreateStick(controls, "Move Stick", kBottomLeft, {30.f, 26.f}, {340.f, 320.f}, 210.f,
                                  "Horizontal", "Vertical");

    // The movable six, in the editor's order: fire, aim, jump, crouch, prone, reload.
    Image* fire = RoundButton(controls, "Fire", kFireRed, kBottomRight, {-150.f, 150.f}, 140.f,
                              SpriteFactory::Get().Crosshair(128, 10, 18), 0.45f);
    ui.fireButton = fire->gameObject()->AddComponent<TouchControls>();
    Image* aim = ActionButton(controls, ui, "Aim", kBottomRight, {-306.f, 226.f}, 84.f, HudArt::Scope(),
                              [](MPUIManager& u) { u.Aim(); });
    OnScreenButton* jump = OnScreenControls::CreateButton(controls, "Jump", "", "Jump", kBottomRight,
                                                          {-300.f, 96.f}, 84.f, kButton);
    Picture(jump->gameObject(), "Icon", HudArt::Chevron(), Color::white, kCentre, kCentre, {0.f, 2.f}, {38.f, 38.f});
    // The stance buttons are light faces with dark figures: the HUD paints them opaque white
    // when off and opaque green when on.
    Image* crouch = ActionButton(controls, ui, "Crouch", kBottomRight, {-62.f, 300.f}, 70.f, MatchHudArt::Crouch(),
                                 [](MPUIManager& u) { u.Crouch(); });
    Image* prone = ActionButton(controls, ui, "Prone", kBottomRight, {-150.f, 318.f}, 70.f, MatchHudArt::Prone(),
                                [](MPUIManager& u) { u.GoProne(); });
    for (Image* b : {crouch, prone}) {
        b->SetColor(Color::white);
        Transform* icon = b->transform()->Find("Icon");
        if (Image* i = icon ? icon->GetComponent<Image>() : nullptr) i->SetColor(Color(0.12f, 0.15f, 0.22f, 1.f));
        Transform* rim = b->transform()->Find("Rim");
        if (Image* r = rim ? rim->GetComponent<Image>() : nullptr) r->SetColor(Color(0.f, 0.f, 0.f, 0.25f));
    }
    Image* reload = ActionButton(controls, ui, "Reload", kBottomRight, {-240.f, 330.f}, 64.f, MatchHudArt::Reload(),
                                 [](MPUIManager& u) { u.ReloadGun(); });
    for (GameObject* g : {fire->gameObject(), aim->gameObject(), jump->gameObject(), crouch->gameObject(),
                          prone->gameObject(), reload->gameObject()}) {
        // The editor's mark: a dashed gold ring just outside the control, shown while it can move.
        const Vector2 size = g->GetComponent<RectTransform>()->sizeDelta();
        Image* ring = Picture(g, "Movable Mark", MatchHudArt::DashedRing(), Color(1.f, 0.8f, 0.25f, 0.95f), kCentre,
                              kCentre, {}, size * 1.22f);
        Shade(ring, 1.f, 0.5f);
        ring->gameObject()->SetActive(false);
        g->AddComponent<MoveRect>([ring](MoveRect& m) {
            m.mark = ring->gameObject();
            m.SetEnabled(false);
        });
        RectTransform* rt = g->GetComponent<RectTransform>();
        ui.movableControls.emplace_back(rt);
        ui.controlsDefaultPositions.push_back(rt->anchoredPosition());
    }
    // The stance buttons start standing: white, a little smaller.
    for (Image* b : {crouch, prone}) b->transform()->SetLocalScale({0.9f, 0.9f, 0.9f});

    // Speak, dance and chat above the stick.
    ActionButton(controls, ui, "Speak", kBottomLeft, {62.f, 392.f}, 58.f, MatchHudArt::Speak(),
                 [](MPUIManager& u) { u.SpeakMyQuote(); });
    ActionButton(controls, ui, "Dance", kBottomLeft, {132.f, 392.f}, 58.f, MatchHudArt::Dance(),
                 [](MPUIManager& u) { u.Dance(); });
    // The chat panel and the button's unread mark (its child 0) are made with the chat.
    ActionButton(controls, ui, "Chat", kBottomLeft, {202.f, 392.f}, 58.f, MatchHudArt::Chat(),
                 [](MPUIManager& u) { u.ShowChat(); });
    WeaponBar(controls, ui);

    // Map and pause beside the standing card (phones have no Escape key).
    Image* map = RoundButton(canvas, "Map Button", kGlass, kTopRight, {-246.f, -106.f}, 52.f, MatchHudArt::MapIcon(), 0.55f);
    OnClick(map->gameObject()->AddComponent<Button>(), ui, [](MPUIManager& u) { u.OpenMap(true); });
    Image* pause = RoundButton(canvas, "Pause Button", kGlass, kTopRight, {-246.f, -46.f}, 52.f,
                               MatchHudArt::Pause(), 0.42f);
    OnClick(pause->gameObject()->AddComponent<Button>(), ui, [](MPUIManager& u) { u.PauseGame(); });
}

void Crosshairs(GameObject* canvas, MPUIManager& ui) {
    GameObject* group = Group(canvas, kCrosshairs, kCentre, kCentre, {}, {160.f, 160.f});
    group->AddComponent<CanvasGroup>([](CanvasGroup& g) { g.blocksRaycasts = false; });
    auto add = [&](const char* name, std::shared_ptr<Sprite> s, Vector2 size, bool shown) {
        Image* img = Picture(group, name, std::move(s), Color::white, kCentre, kCentre, {}, size);
        Shade(img, 1.f, 0.5f);
        img->gameObject()->SetActive(shown);
        return img;
    };
    ui.ch_dot = add("Dot", SpriteFactory::Get().Circle(64), {11.f, 11.f}, true)->gameObject();
    // The spread crosshair: four bars that open with the gun's spread.
    Image* spread = add("Spread", SpriteFactory::Get().Circle(16), {0.f, 0.f}, true);
    ui.ch_spread = spread->gameObject();
    const Vector2 offsets[4] = {{0.f, 22.5f}, {0.f, -22.5f}, {22.5f, 0.f}, {-22.5f, 0.f}};
    const char* names[4] = {"Up", "Down", "Right", "Left"};
    for (int i = 0; i < 4; ++i) {
        const bool vertical = i < 2;
        Image* bar = DC::CreatePanel(spread->gameObject(), names[i], Color::white, 1.5f);
        bar->SetRaycastTarget(false);
        DC::Place(bar->gameObject(), kCentre, kCentre, offsets[i], vertical ? Vector2{3.f, 14.f} : Vector2{14.f, 3.f});
        Shade(bar, 1.f, 0.5f);
        ui.crosshairBars.emplace_back(bar);
    }
    ui.ch_zoom = add("Zoom", HudArt::Scope(), {74.f, 74.f}, false)->gameObject();
    ui.ch_rocket = add("Rocket", SpriteFactory::Get().Ring(128, 8), {78.f, 78.f}, false)->gameObject();
    Image* red = add("Hit Dot", SpriteFactory::Get().Circle(64), {12.f, 12.f}, false);
    red->SetColor(Color(1.f, 0.2f, 0.2f, 1.f));
    ui.redDOtCross = red;
}

void Vitals(GameObject* canvas, MPUIManager& ui) {
    Image* card = DC::CreatePanel(canvas, "Health", kGlass, 14.f);
    card->SetRaycastTarget(false);
    DC::Place(card->gameObject(), kBottom, kBottom, {0.f, 88.f}, {300.f, 30.f});
    GameObject* c = card->gameObject();
    Picture(c, "Heart", HudArt::Heart(), Color(1.f, 0.42f, 0.42f, 1.f), kLeft, kCentre, {18.f, 0.f}, {18.f, 18.f});
    ui.healthBarImg = Bar(c, "Bar", MPUIManager::kHealthGreen, 1.f, kLeft, {34.f, 0.f}, {252.f, 10.f});
    // The frame-rate readout over the scoreboard, shown when the settings ask for it.
    ui.fps = Label(canvas, "FPS", "", 12, TextAnchor::MiddleLeft, kTopLeft, kTopLeft, {24.f, -3.f}, {100.f, 15.f}, true,
                   Color(1.f, 1.f, 1.f, 0.6f));
    ui.fps->gameObject()->SetActive(false);
}

}  // namespace MatchHudParts
