#include "content/hud/Hud.h"

// The HUD layout, phone landscape at 1280 x 720 canvas units (the canvas scales with the
// window). Back to front: the on-foot controls, the crosshairs, the player card, the
// minimap with the wanted stars, the mission line, banner and pop-ups, the context
// buttons and prompts, the vehicle panels, the dialogue box, the notification, the arrest
// ring, then the full screens (tutorial, pause, game over) and the screen effects.
//
// Sections: kit (shared widget makers), the corners, the centre, the screens, Build.

#include <string>
#include <vector>

#include "content/hud/DriveButtonCaption.h"
#include "content/hud/HudAnimator.h"
#include "content/hud/HudArt.h"
#include "content/hud/HudCarPanel.h"
#include "content/hud/HudContextButtons.h"
#include "content/hud/HudHeliPanel.h"
#include "content/hud/HudPlanePanel.h"
#include "content/hud/HudAspect.h"
#include "content/hud/HudKit.h"
#include "content/hud/HudMapPanel.h"
#include "content/hud/HudPhone.h"
#include "content/hud/HudMiniMap.h"
#include "content/hud/HudScreens.h"
#include "content/hud/HudScreensKit.h"
#include "content/hud/HudScreensWidgets.h"
#include "content/hud/MapPicture.h"
#include "director/FxManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "interface/MobileInput.h"
#include "interface/TouchControls.h"
#include "interface/UIManager.h"
#include "platform/joystick/OnScreenButton.h"
#include "platform/joystick/OnScreenControls.h"
#include "platform/joystick/OnScreenStick.h"

namespace Hud {
namespace {

using DC = DefaultControls;

// --- Kit ------------------------------------------------------------------------------------

using namespace HudKit;

constexpr Color kDeepGlass{0.03f, 0.04f, 0.07f, 0.86f};
constexpr Color kCash{0.55f, 0.95f, 0.55f, 1.f};
constexpr Color kFire{0.92f, 0.26f, 0.24f, 0.92f};
constexpr Color kButton{0.10f, 0.13f, 0.19f, 0.78f};
constexpr Color kDim{1.f, 1.f, 1.f, 0.6f};
constexpr float kMapMetresPerTexel = 5.f;  // the map's painted ground under its streets
constexpr Color kLocked{0.42f, 0.44f, 0.5f, 1.f};

// An empty rectangle; `group` adds a canvas group for the animator to fade.
GameObject* Group(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pivot, Vector2 pos,
                  Vector2 size, bool group = false) {
    GameObject* g = DC::CreateUIObject(name, parent);
    DC::Place(g, anchor, pivot, pos, size);
    if (group) g->AddComponent<CanvasGroup>();
    return g;
}

GameObject* FullScreen(GameObject* parent, const std::string& name, bool group) {
    GameObject* g = DC::CreateUIObject(name, parent);
    DC::Fill(g);
    if (group) g->AddComponent<CanvasGroup>();
    return g;
}

// A round button face with a rim, centred `pos` from `anchor`.
Image* RoundFace(GameObject* parent, const std::string& name, Color colour, Vector2 anchor, Vector2 pos,
                 float size, float rimAlpha = 0.55f) {
    Image* face = DC::CreateImage(parent, name, colour);
    face->SetSprite(SpriteFactory::Get().Circle(256));
    DC::Place(face->gameObject(), anchor, kCentre, pos, {size, size});
    Picture(face->gameObject(), "Rim", SpriteFactory::Get().Ring(256, 8), Color(1.f, 1.f, 1.f, rimAlpha), kCentre,
            kCentre, {}, {size, size});
    return face;
}

template <class F>
void OnClick(Button* b, UIManager* ui, F f) {
    b->onClick.AddListener([self = Ref<UIManager>(ui), f] {
        if (UIManager* u = self.get()) f(*u);
    });
}

// --- Corners --------------------------------------------------------------------------------

// The player card: the hero buttons, the balance with its change pop-up, health and clock.
void PlayerCard(GameObject* hud, UIManager& ui) {
    Image* card = DC::CreatePanel(hud, "Player Card", kGlass, 22.f);
    card->SetRaycastTarget(false);
    DC::Place(card->gameObject(), kTopLeft, kTopLeft, {20.f, -20.f}, {344.f, 108.f});
    GameObject* c = card->gameObject();

    ui.moneyText = Label(c, "Money", "0$", 30, TextAnchor::MiddleLeft, kTopLeft, kTopLeft, {118.f, -10.f},
                         {150.f, 36.f}, true, kCash);
    Shade(ui.moneyText.get());
    ui.moneyAddedText = Label(c, "Money Added", "", 20, TextAnchor::MiddleRight, kTopRight, kTopRight,
                              {-16.f, -16.f}, {90.f, 26.f}, true, kGold);
    Shade(ui.moneyAddedText.get());
    Picture(c, "Heart", HudArt::Heart(), Color(1.f, 0.42f, 0.42f, 1.f), kTopLeft, kCentre, {126.f, -62.f},
            {20.f, 20.f});
    ui.healthBarImg = Bar(c, "Health", kHealth, 1.f, kTopLeft, {144.f, -55.f}, {182.f, 14.f});
    Picture(c, "Clock Icon", SpriteFactory::Get().Ring(64, 8), kDim, kTopLeft, kCentre, {126.f, -88.f},
            {14.f, 14.f});
    ui.dateTxt = Label(c, "Clock", "12:00", 17, TextAnchor::MiddleLeft, kTopLeft, kTopLeft, {144.f, -77.f},
                       {80.f, 22.f}, true, kSoftWhite);

    // The three hero buttons share one spot; the played one is drawn last. The other two
    // slide out to the right and below while the selection is open.
    GameObject* heroes = Group(hud, "Heroes", kTopLeft, kCentre, {20.f, -74.f}, {0.f, 0.f});
    const Color rings[3] = {kGold, Color(0.36f, 0.66f, 1.f, 1.f), Color(1.f, 0.42f, 0.36f, 1.f)};
    for (int i = 0; i < 3; ++i) {
        GameObject* slot = Group(heroes, "Hero " + std::to_string(i), kCentre, kCentre, {50.f, 0.f}, {84.f, 84.f});
        Button* face = DC::CreateButton(slot, "Face", "", i == 0 ? Color::white : kLocked, 0.f);
        Image* img = face->GetComponent<Image>();
        img->SetSprite(SpriteFactory::Get().Circle(256));
        DC::Place(face->gameObject(), kCentre, kCentre, {}, {80.f, 80.f});
        Picture(face->gameObject(), "Back", SpriteFactory::Get().Circle(256), Color(0.14f, 0.18f, 0.26f, 1.f),
                kCentre, kCentre, {}, {72.f, 72.f});
        Image* portrait = Picture(face->gameObject(), "Portrait", HudArt::Hero(), Color(0.80f, 0.86f, 0.96f, 1.f),
                                  kCentre, kCentre, {0.f, -4.f}, {54.f, 54.f});
        Image* ring = Picture(face->gameObject(), "Ring", SpriteFactory::Get().Ring(256, 18), rings[i], kCentre,
                              kCentre, {}, {80.f, 80.f});
        face->SetEnabled(i == 0);
        if (i > 0) {
            // A hero not won yet wears a padlock until the story hands him over; it stays within
            // the face, so nothing of it shows behind the played hero's button.
            Image* badge = Picture(face->gameObject(), "Padlock", SpriteFactory::Get().Circle(128),
                                   Color(0.1f, 0.12f, 0.17f, 0.96f), kCentre, kCentre, {21.f, -21.f}, {30.f, 30.f});
            Picture(badge->gameObject(), "Icon", HudScreensKit::LockIcon(), Color::white, kCentre, kCentre,
                    {0.f, 1.f}, {17.f, 17.f});
            face->gameObject()->AddComponent<HeroLock>([&](HeroLock& l) {
                l.button = face;
                l.ring = ring;
                l.portrait = portrait;
                l.padlock = badge->gameObject();
                l.heroRing = rings[i];
            })->Apply();
        }
        OnClick(face, &ui, [i](UIManager& u) { u.SwitchVrel(i); });
        ui.charButtons.push_back(slot->transform());
        if (i == 1) ui.RichieBtn = img;
        // Until the director places the played hero, the first one shows alone.
        slot->SetActive(i == 0);
    }
    ui.charButtons[0]->SetAsLastSibling();

    ui.fps = Label(hud, "FPS", "", 13, TextAnchor::MiddleLeft, kTopLeft, kTopLeft, {24.f, -2.f}, {100.f, 16.f},
                   true, kDim);
}

// The minimap (top right) with the wanted stars, the escape timer and the status line.
void MiniMapCorner(GameObject* hud, UIManager& ui, std::shared_ptr<Texture2D> ground) {
    constexpr float kSize = 200.f;
    Image* frame = DC::CreatePanel(hud, "Minimap", Color(0.10f, 0.23f, 0.33f, 1.f), 18.f);
    frame->SetRaycastTarget(false);
    frame->SetType(Image::Type::Simple);
    frame->SetSprite(SpriteFactory::Get().Circle(256));
    DC::Place(frame->gameObject(), kTopRight, kTopRight, {-20.f, -20.f}, {kSize, kSize});
    GameObject* window = Group(frame->gameObject(), "Window", kCentre, kCentre, {}, {kSize - 8.f, kSize - 8.f});
    window->AddComponent<RectMask2D>()->round = true;
    GameObject* turn = Group(window, "Turn", kCentre, kCentre, {}, {0.f, 0.f});
    GameObject* picture = Group(turn, "Picture", kCentre, kCentre, {}, {0.f, 0.f});
    HudMiniMap::Draw(picture, std::move(ground));
    ui.miniMapRotAnchor = turn->GetComponent<RectTransform>();
    ui.miniMap = picture->GetComponent<RectTransform>();
    // Each officer on foot puts a copy of this icon on the picture (the holder keeps the
    // original out of sight): a blue dot in a red and white ring.
    GameObject* templates = Group(frame->gameObject(), "Map Icons", kCentre, kCentre, {}, {0.f, 0.f});
    templates->SetActive(false);
    Image* officer = Picture(templates, "Police Icon", SpriteFactory::Get().Circle(64), Color(0.9f, 0.12f, 0.12f, 1.f),
                             kCentre, kCentre, {}, {13.f, 13.f});
    Picture(officer->gameObject(), "Ring", SpriteFactory::Get().Circle(64), Color::white, kCentre, kCentre, {},
            {10.f, 10.f});
    Picture(officer->gameObject(), "Dot", SpriteFactory::Get().Circle(64), Color(0.12f, 0.3f, 0.95f, 1.f), kCentre,
            kCentre, {}, {7.f, 7.f});
    ui.policeLocater = officer->gameObject();
    ui.popoCarLocator = HudMiniMap::PoliceCarIcon(templates);
    // North rides the rotating parent, just inside the rim, on a dark disc so it reads over roads.
    Picture(turn, "North Backing", SpriteFactory::Get().Circle(64), Color(0.03f, 0.06f, 0.1f, 0.85f), kCentre, kCentre,
            {0.f, 78.f}, {24.f, 24.f});
    Text* north = Label(turn, "North", "N", 16, TextAnchor::MiddleCenter, kCentre, kCentre, {0.f, 78.f},
                        {22.f, 20.f}, true, kGold);
    Shade(north, 1.f, 0.8f);

    Picture(frame->gameObject(), "Rim", SpriteFactory::Get().Ring(256, 14), Color(1.f, 1.f, 1.f, 0.85f), kCentre,
            kCentre, {}, {kSize, kSize});
    Image* me = Picture(frame->gameObject(), "Player", SpriteFactory::Get().Triangle(64), Color::white, kCentre,
                        kCentre, {}, {16.f, 20.f});
    Shade(me, 1.5f, 0.7f);

    // The island's drawing, placed on the minimap while the island is loaded.
    GameObject* island = HudMiniMap::IslandOverlay(hud);
    island->SetActive(false);
    ui.islandMap = island;

    GameObject* starRow = Group(hud, "Wanted Stars", kTopRight, kTopRight, {-20.f, -228.f}, {kSize, 30.f});
    ui.starSprites = {HudArt::StarOutline(), SpriteFactory::Get().Star(96)};
    for (int i = 0; i < 5; ++i) {
        Image* star = Picture(starRow, "Star " + std::to_string(i), ui.starSprites[0], kGold, kCentre, kCentre,
                              {(i - 2) * 36.f, 0.f}, {30.f, 30.f});
        Shade(star, 1.5f, 0.45f);
        ui.stars.push_back(star);
    }
    Image* escape = Bar(hud, "Escape Timer", Color(0.36f, 0.6f, 1.f, 1.f), 0.f, kTopRight, {-45.f, -264.f},
                        {150.f, 5.f});
    ui.starFill = escape;
    // Phones have no Escape key: the pause button sits beside the map.
    Image* pause = RoundFace(hud, "Pause Button", kGlass, kTopRight, {-252.f, -46.f}, 52.f, 0.4f);
    for (float x : {-6.f, 6.f}) {
        Image* bar = DC::CreatePanel(pause->gameObject(), "Bar", Color::white, 2.f);
        bar->SetRaycastTarget(false);
        DC::Place(bar->gameObject(), kCentre, kCentre, {x, 0.f}, {6.f, 20.f});
    }
    OnClick(pause->gameObject()->AddComponent<Button>(), &ui, [](UIManager& u) { u.PauseGame(); });

    // Centred under the stars; the longest texts ("Police are searching the area") wrap onto a
    // second line and shrink a little rather than run off the screen's edge.
    ui.policeStatusTxt = Label(hud, "Status", "Jack", 18, TextAnchor::UpperCenter, kTopRight, kTopRight,
                               {0.f, -272.f}, {kSize + 40.f, 48.f}, true, kSoftWhite);
    ui.policeStatusTxt->SetHorizontalOverflow(HorizontalWrapMode::Wrap);
    ui.policeStatusTxt->SetResizeTextForBestFit(true);
    ui.policeStatusTxt->SetResizeTextMinSize(15);
    ui.policeStatusTxt->SetResizeTextMaxSize(18);
    Shade(ui.policeStatusTxt.get());
}

// The move stick (bottom left) and the look area behind the right-hand buttons.
void Sticks(GameObject* controls) {
    Image* look = DC::CreateImage(controls, "Look Area", Color(1.f, 1.f, 1.f, 0.f));
    look->rectTransform()->SetAnchors({0.5f, 0.f}, {1.f, 1.f});
    look->rectTransform()->SetOffsetMin({0.f, 0.f});
    look->rectTransform()->SetOffsetMax({0.f, -300.f});
    OnScreenControls::CreateStick(controls, "Move Stick", kBottomLeft, {30.f, 26.f}, {340.f, 320.f}, 210.f,
                                  "Horizontal", "Vertical");
}

// Fire, aim, jump and the weapon switch with its ammunition (bottom right).
void ActionButtons(GameObject* controls, UIManager& ui) {
    Image* fire = RoundFace(controls, "Fire", kFire, kBottomRight, {-150.f, 150.f}, 140.f, 0.7f);
    fire->gameObject()->AddComponent<TouchControls>();
    Image* icon = Picture(fire->gameObject(), "Icon", SpriteFactory::Get().Crosshair(128, 10, 18), Color::white,
                          kCentre, kCentre, {}, {62.f, 62.f});
    Shade(icon, 1.5f, 0.4f);

    Image* aim = RoundFace(controls, "Aim", kButton, kBottomRight, {-300.f, 212.f}, 86.f);
    OnClick(aim->gameObject()->AddComponent<Button>(), &ui, [](UIManager& u) { u.Aim(); });
    Picture(aim->gameObject(), "Icon", HudArt::Scope(), Color::white, kCentre, kCentre, {}, {44.f, 44.f});

    OnScreenButton* jump = OnScreenControls::CreateButton(controls, "Jump", "", "Jump", kBottomRight,
                                                          {-300.f, 84.f}, 90.f, kButton);
    Picture(jump->gameObject(), "Icon", HudArt::Chevron(), Color::white, kCentre, kCentre, {0.f, 2.f},
            {40.f, 40.f});

    Image* weapon = DC::CreatePanel(controls, "Weapon Switch", kGlass, 30.f);
    DC::Place(weapon->gameObject(), kBottomRight, kCentre, {-150.f, 292.f}, {236.f, 60.f});
    GameObject* w = weapon->gameObject();
    for (int side = 0; side < 2; ++side) {
        Button* arrow = DC::CreateButton(w, side == 0 ? "Previous" : "Next", "", Color(1.f, 1.f, 1.f, 0.f), 0.f);
        DC::Place(arrow->gameObject(), side == 0 ? kLeft : kRight, kCentre, {side == 0 ? 26.f : -26.f, 0.f},
                  {44.f, 56.f});
        Image* tri = Picture(arrow->gameObject(), "Arrow", SpriteFactory::Get().Triangle(64), kSoftWhite, kCentre,
                             kCentre, {}, {18.f, 14.f});
        tri->transform()->SetLocalEulerAngles({0.f, 0.f, side == 0 ? 90.f : -90.f});
        OnClick(arrow, &ui, [next = side == 1](UIManager& u) { u.ChangeWeapon(next); });
    }
    // The gun slot holds one picture per rig; the weapons put theirs in and the gun handler
    // shows the one in hand.
    Group(w, "Gun", kCentre, kCentre, {-38.f, 0.f}, {54.f, 38.f});
    // The count sits between the gun and the right arrow; long counts ("over Million", a
    // fortune in the money rig) shrink to fit instead of running under the arrow.
    ui.bulletCountText = Label(w, "Ammo", "12<color=#ffffff88> / 48</color>", 19, TextAnchor::MiddleLeft, kCentre,
                               kLeft, {-4.f, 0.f}, {70.f, 30.f}, true);
    ui.bulletCountText->SetResizeTextForBestFit(true);
    ui.bulletCountText->SetResizeTextMinSize(10);
    ui.bulletCountText->SetResizeTextMaxSize(19);
}

// The hero's power: the first hero's slow motion or the second's freeze on one spot, with
// the shared meter as a ring round it (left side, above the stick).
void PowerButton(GameObject* controls, GameObject* hud, UIManager& ui) {
    constexpr Vector2 kAt{84.f, 420.f};
    constexpr float kSize = 78.f;
    Picture(controls, "Power Track", SpriteFactory::Get().Ring(256, 20), Color(0.f, 0.f, 0.f, 0.35f), kBottomLeft,
            kCentre, kAt, {kSize + 14.f, kSize + 14.f});
    Image* meter = Picture(controls, "Power Meter", SpriteFactory::Get().Ring(256, 20), kGold, kBottomLeft, kCentre, kAt,
                           {kSize + 14.f, kSize + 14.f});
    meter->SetType(Image::Type::Filled);
    meter->SetFillOrigin(static_cast<int>(Image::Origin360::Top));
    meter->SetFillAmount(1.f);
    ui.slowMoSlider = meter;

    struct Power {
        const char* name;
        std::shared_ptr<Sprite> icon;
        void (FxManager::*press)();
    };
    const Power powers[2] = {{"Slow Motion", HudArt::Hourglass(), &FxManager::SloMoButton},
                             {"Freeze", HudArt::Snowflake(), &FxManager::FreezePowButton}};
    for (int i = 0; i < 2; ++i) {
        Image* face = RoundFace(controls, powers[i].name, kButton, kBottomLeft, kAt, kSize);
        Button* b = face->gameObject()->AddComponent<Button>();
        b->onClick.AddListener([press = powers[i].press] {
            if (FxManager* fx = FxManager::Instance()) (fx->*press)();
        });
        Image* icon = Picture(face->gameObject(), "Icon", powers[i].icon, Color::white, kCentre, kCentre, {},
                              {40.f, 40.f});
        (i == 0 ? ui.SlowMoBTN : ui.freezeBtn) = icon;
        ui.powBtns.push_back(face->gameObject());
        face->gameObject()->SetActive(i == 0);
    }

    // The power's name stays up while it runs, also when the controls are hidden.
    Text* label = Label(hud, HudPaths::kPowerLabel, "SLOW MOTION", 22, TextAnchor::MiddleCenter, kTop, kCentre,
                        {0.f, -196.f}, {300.f, 30.f}, true, kGold);
    label->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;  // the game over fades it
    label->gameObject()->AddComponent<Outline>([](Outline& o) {
        o.effectColor = Color(0.f, 0.f, 0.f, 0.55f);
        o.effectDistance = {1.5f, 1.5f};
    });
    label->gameObject()->SetActive(false);
    ui.slowMoTxt = label->gameObject();
}

// --- Centre ---------------------------------------------------------------------------------

void Crosshairs(GameObject* hud, UIManager& ui) {
    GameObject* group = Group(hud, HudPaths::kCrosshairs, kCentre, kCentre, {}, {120.f, 120.f}, true);
    group->GetComponent<CanvasGroup>()->blocksRaycasts = false;
    auto add = [&](const char* name, std::shared_ptr<Sprite> s, float size, bool shown) {
        Image* img = Picture(group, name, std::move(s), Color::white, kCentre, kCentre, {}, {size, size});
        Shade(img, 1.f, 0.5f);
        img->gameObject()->SetActive(shown);
        return img->gameObject();
    };
    ui.ch_dot = add("Dot", SpriteFactory::Get().Circle(64), 8.f, true);
    ui.ch_spread = add("Spread", SpriteFactory::Get().Crosshair(96, 6, 22, false), 46.f, false);
    ui.ch_zoom = add("Zoom", HudArt::Scope(), 70.f, false);
    ui.ch_rocket = add("Rocket", SpriteFactory::Get().Ring(128, 8), 72.f, false);
}

// The zombie mode's count-down under the mission bar: the seconds left, big and red, with
// its caption. Shown only while the mode runs.
void ZombieTimer(GameObject* hud, UIManager& ui) {
    Text* t = Label(hud, "Zombie Timer", "100", 44, TextAnchor::MiddleCenter, kTop, kTop, {0.f, -74.f},
                    {180.f, 54.f}, true, Color(1.f, 0.3f, 0.22f, 1.f));
    t->gameObject()->AddComponent<Outline>([](Outline& o) {
        o.effectColor = Color(0.f, 0.f, 0.f, 0.75f);
        o.effectDistance = {2.f, 2.f};
    });
    Text* caption = Label(t->gameObject(), "Caption", "SURVIVE THE HORDE", 15, TextAnchor::MiddleCenter, kTop,
                          kBottom, {0.f, 4.f}, {260.f, 20.f}, true, kSoftWhite);
    // Outlined like the count, so it reads over pale walls and sky.
    caption->gameObject()->AddComponent<Outline>([](Outline& o) {
        o.effectColor = Color(0.f, 0.f, 0.f, 0.8f);
        o.effectDistance = {1.5f, 1.5f};
    });
    t->gameObject()->SetActive(false);
    ui.zombieTimerTxt = t;
}

void MissionAndMessages(GameObject* hud, UIManager& ui) {
    HudScreens::MissionStatus(hud, ui);

    GameObject* banner = Group(hud, HudPaths::kBanner, kTop, kCentre, {0.f, -130.f}, {900.f, 90.f}, true);
    banner->GetComponent<CanvasGroup>()->alpha = 0.f;
    banner->GetComponent<CanvasGroup>()->blocksRaycasts = false;
    Picture(banner, "Band", SpriteFactory::Get().SoftGlow(256), Color(0.f, 0.f, 0.f, 0.42f), kCentre, kCentre, {},
            {900.f, 66.f});
    Text* msg = Label(banner, "Text", "", 38, TextAnchor::MiddleCenter, kCentre, kCentre, {}, {860.f, 56.f}, true,
                      kGold);
    msg->gameObject()->AddComponent<Outline>([](Outline& o) {
        o.effectColor = Color(0.f, 0.f, 0.f, 0.55f);
        o.effectDistance = {1.5f, 1.5f};
    });
    ui.taskCompleteTxt = msg;

    GameObject* action = Group(hud, HudPaths::kAction, kCentre, kCentre, {0.f, 110.f}, {600.f, 50.f}, true);
    action->GetComponent<CanvasGroup>()->alpha = 0.f;
    action->GetComponent<CanvasGroup>()->blocksRaycasts = false;
    Text* pop = Label(action, "Text", "", 34, TextAnchor::MiddleCenter, kCentre, kCentre, {}, {600.f, 50.f}, true);
    pop->gameObject()->AddComponent<Outline>([](Outline& o) {
        o.effectColor = Color(0.f, 0.f, 0.f, 0.7f);
        o.effectDistance = {2.f, 2.f};
    });
    ui.actionText = pop;
    ZombieTimer(hud, ui);
    ui.actionMsgs = {"Savage!", "Brutal!", "No Mercy!", "Ouch!", "Oops!", "Wrecked!"};
}

// A context button: a pill with the F key's cap and what the tap does. Hidden until the
// probe or the director offers it.
void ContextButtons(GameObject* hud, UIManager& ui) {
    HudContextButtons::Build(hud, ui, {-392.f, 56.f});
    HudScreens::Prompts(hud, ui);
}

// The vehicle panels: the director swaps them with the on-foot controls.
void VehiclePanels(GameObject* hud, UIManager& ui) {
    if (MobileInput* pedals = hud->GetComponent<MobileInput>()) HudCarPanel::Build(hud, ui, *pedals);

    HudHeliPanel::Build(hud, ui);
    HudPlanePanel::Build(hud, ui);
    // The game-over screen fades them out under it.
    for (const char* panel : HudPaths::kVehiclePanels) {
        if (Transform* t = hud->transform()->Find(panel); t && !t->GetComponent<CanvasGroup>()) {
            t->gameObject()->AddComponent<CanvasGroup>();
        }
    }
}

void NotificationCard(GameObject* hud, UIManager& ui) {
    GameObject* card = Group(hud, HudPaths::kNotification, kTopLeft, kTopLeft, {HudPaths::kNotificationOut, -142.f},
                             {300.f, 72.f});
    card->SetActive(false);
    Image* back = DC::CreatePanel(card, "Back", kDeepGlass, 18.f);
    back->SetRaycastTarget(false);
    DC::Fill(back->gameObject());
    for (int i = 0; i < 2; ++i) {
        // Two thumbs overlapping, a little apart; the messages flip them for a failure.
        Image* thumb = Picture(card, "Thumb " + std::to_string(i), HudArt::ThumbUp(), kGold, kLeft, kCentre,
                               {28.f + 30.f * i, 2.f}, {30.f, 30.f});
        ui.thumbs.push_back(thumb->rectTransform());
    }
    Label(card, "Title", "NICE WORK!", 20, TextAnchor::MiddleLeft, kLeft, kLeft, {90.f, 10.f}, {180.f, 26.f}, true,
          kGold);
    Label(card, "Text", "Respect earned", 15, TextAnchor::MiddleLeft, kLeft, kLeft, {90.f, -12.f}, {180.f, 22.f},
          false, kSoftWhite);
    Button* close = DC::CreateButton(card, "Close", "", Color(1.f, 1.f, 1.f, 0.f), 0.f);
    DC::Place(close->gameObject(), kTopRight, kTopRight, {}, {40.f, 40.f});
    Label(close->gameObject(), "X", "x", 18, TextAnchor::MiddleCenter, kCentre, kCentre, {}, {40.f, 40.f}, true,
          kDim);
    OnClick(close, &ui, [](UIManager& u) { u.ShowNotification(false); });
    GameObject* timer = Group(card, "Timer", kBottom, kBottom, {0.f, 4.f}, {272.f, 3.f});
    Image* fill = DC::CreateImage(timer, "Fill", kGold);
    fill->SetRaycastTarget(false);
    DC::Fill(fill->gameObject());
    fill->SetType(Image::Type::Filled);
    fill->SetFillMethod(Image::FillMethod::Horizontal);
}

void ArrestRing(GameObject* hud, UIManager& ui) {
    GameObject* ring = Group(hud, "Busted", kCentre, kCentre, {0.f, -60.f}, {120.f, 120.f});
    Picture(ring, "Track", SpriteFactory::Get().Ring(256, 24), Color(0.f, 0.f, 0.f, 0.4f), kCentre, kCentre, {},
            {120.f, 120.f});
    Image* fill = Picture(ring, "Fill", SpriteFactory::Get().Ring(256, 24), Color(0.36f, 0.6f, 1.f, 1.f), kCentre,
                          kCentre, {}, {120.f, 120.f});
    fill->SetType(Image::Type::Filled);
    fill->SetFillOrigin(static_cast<int>(Image::Origin360::Top));
    fill->SetFillAmount(0.f);
    Image* timer = Picture(ring, "Timer", SpriteFactory::Get().Circle(128), Color(1.f, 0.3f, 0.3f, 0.5f), kCentre,
                           kCentre, {}, {60.f, 60.f});
    timer->SetType(Image::Type::Filled);
    timer->SetFillAmount(0.f);
    ui.bustedFill = fill;
    ui.bustedTimer = timer;
    ring->SetActive(false);
}

// The arrow round the screen's centre toward the officer who last fired; the police manager
// turns the pivot about its z axis and shows it while that officer is known.
void PoliceArrow(GameObject* hud) {
    GameObject* pivot = Group(hud, kPoliceDirection, kCentre, kCentre, {}, {0.f, 0.f});
    Image* glow = Picture(pivot, "Glow", SpriteFactory::Get().SoftGlow(128), Color(1.f, 0.15f, 0.15f, 0.55f), kCentre,
                          kCentre, {0.f, 170.f}, {70.f, 70.f});
    glow->SetRaycastTarget(false);
    Image* head = Picture(pivot, "Head", SpriteFactory::Get().Triangle(64), Color(1.f, 0.22f, 0.2f, 1.f), kCentre,
                          kCentre, {0.f, 172.f}, {40.f, 30.f});
    Shade(head, 1.5f, 0.6f);
    Picture(head->gameObject(), "Core", SpriteFactory::Get().Triangle(64), Color(0.25f, 0.45f, 1.f, 1.f), kCentre,
            kCentre, {0.f, -3.f}, {20.f, 14.f});
    pivot->SetActive(false);
}

// --- Screens (the rest are HudScreens') ---------------------------------------------------

void ScreenEffects(GameObject* hud) {
    GameObject* hurt = FullScreen(hud, HudPaths::kHurt, true);
    hurt->GetComponent<CanvasGroup>()->alpha = 0.f;
    hurt->GetComponent<CanvasGroup>()->blocksRaycasts = false;
    Image* vignette = DC::CreateImage(hurt, "Vignette", Color(0.85f, 0.05f, 0.05f, 0.85f));
    vignette->SetSprite(HudArt::Vignette());
    vignette->SetRaycastTarget(false);
    DC::Fill(vignette->gameObject());

    GameObject* flash = FullScreen(hud, HudPaths::kFlash, true);
    flash->GetComponent<CanvasGroup>()->alpha = 0.f;
    flash->GetComponent<CanvasGroup>()->blocksRaycasts = false;
    Image* white = DC::CreateImage(flash, "White", Color::white);
    white->SetRaycastTarget(false);
    DC::Fill(white->gameObject());
}

}  // namespace

UIManager* Build() {
    GameObject* hud = DC::CreateCanvas("HUD", {1280.f, 720.f});
    hud->AddComponent<CanvasGroup>();
    hud->AddComponent<Animator>([](Animator& a) { a.updateMode = AnimatorUpdateMode::UnscaledTime; });
    // The car panel's pedal values live beside the HUD.
    hud->AddComponent<MobileInput>();

    // Widgets first, wired into the HUD before its Awake; the animator takes its graph once
    // every path it drives exists.
    UIManager* ui = hud->AddComponent<UIManager>([&](UIManager& u) {
        GameObject* controls = FullScreen(hud, HudPaths::kFootControls, true);
        u.FPSControls = controls;
        Sticks(controls);
        ActionButtons(controls, u);
        PowerButton(controls, hud, u);
        Crosshairs(hud, u);
        PlayerCard(hud, u);
        HudScreens::HeroPicker(hud, u);
        // One painted ground for the minimap and the full map.
        auto ground = MapPicture::Paint(MapPicture::Mainland(), MapPicture::kMainlandExtent, kMapMetresPerTexel);
        MiniMapCorner(hud, u, ground);
        HudMapPanel::MapButton(hud, u);
        MissionAndMessages(hud, u);
        ContextButtons(hud, u);
        VehiclePanels(hud, u);
        HudScreens::Dialogue(hud, u);
        HudScreens::Phone(hud, u);
        NotificationCard(hud, u);
        ArrestRing(hud, u);
        PoliceArrow(hud);
        HudScreens::Tutorial(hud, u);
        HudScreens::StuntHelp(hud, u);
        HudScreens::Pause(hud, u);
        HudScreens::GameOver(hud, u);
        HudMapPanel::Build(hud, u, HudMapPanel::City(ground));
        ScreenEffects(hud);
    });
    hud->GetComponent<Animator>()->SetRuntimeAnimatorController(HudAnimator::Create());
    GameObject* foot = ui->FPSControls.get();
    Transform* controls = foot ? foot->transform() : nullptr;
    hud->AddComponent<HudAspect>([&](HudAspect& a) {
        a.canvas = hud->GetComponent<Canvas>();
        Transform* aim = controls ? controls->Find("Aim") : nullptr;
        Transform* jump = controls ? controls->Find("Jump") : nullptr;
        if (aim) a.aim = aim->GetComponent<RectTransform>();
        if (jump) a.jump = jump->GetComponent<RectTransform>();
        if (a.aim) a.aimWide = a.aim->anchoredPosition();
        if (a.jump) a.jumpWide = a.jump->anchoredPosition();
    });
    HudPhone::Build(hud, *ui);
    return ui;
}

}  // namespace Hud
