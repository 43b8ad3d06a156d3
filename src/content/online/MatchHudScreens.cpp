// The match HUD's feed and screens: kill feed, badges, action text, eliminated banner,
// damage labels and attacker arrows; the respawn panel, pause screen with the look
// sliders, final scores, notification and the screen effects; the minimap's pictures.

#include <initializer_list>
#include <string>
#include <utility>

#include "content/hud/HudArt.h"
#include "content/hud/HudKit.h"
#include "content/online/MatchHudArt.h"
#include "content/online/MatchHudParts.h"
#include "content/online/MatchHudRespawn.h"
#include "content/online/maps/MapPictures.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "online/interface/HideFeedBlock.h"
#include "online/interface/IgnoreUiRaycastWhenInactive.h"
#include "online/interface/MPUIManager.h"
#include "online/interface/UI_DamageIndicator.h"
#include "online/interface/UI_EnemyDirection.h"

namespace MatchHudParts {
namespace {

using DC = DefaultControls;
using namespace HudKit;

constexpr Color kDeepGlass{0.03f, 0.04f, 0.07f, 0.88f};
constexpr Color kInk{0.1f, 0.08f, 0.02f, 1.f};
constexpr Color kHurtRed{1.f, 0.25f, 0.25f, 1.f};

template <class F>
void OnClick(Button* b, MPUIManager& ui, F f) {
    b->onClick.AddListener([self = Ref<MPUIManager>(&ui), f] {
        if (MPUIManager* u = self.get()) f(*u);
    });
}

GameObject* Group(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pivot, Vector2 pos,
                  Vector2 size, bool group = false) {
    GameObject* g = DC::CreateUIObject(name, parent);
    DC::Place(g, anchor, pivot, pos, size);
    if (group) {
        g->AddComponent<CanvasGroup>([](CanvasGroup& c) {
            c.alpha = 0.f;
            c.blocksRaycasts = false;
        });
    }
    return g;
}

GameObject* FullScreen(GameObject* parent, const std::string& name) {
    GameObject* g = DC::CreateUIObject(name, parent);
    DC::Fill(g);
    g->AddComponent<CanvasGroup>();
    return g;
}

AnimationCurve Keys(std::initializer_list<std::pair<float, float>> keys) {
    AnimationCurve c;
    for (auto [t, v] : keys) c.AddKey(t, v);
    return c;
}

Button* Pill(GameObject* parent, const std::string& name, const std::string& label, Color colour, Color ink,
             Vector2 anchor, Vector2 pos, Vector2 size) {
    Button* b = DC::CreateButton(parent, name, "", colour, size.y * 0.5f);
    DC::Place(b->gameObject(), anchor, anchor, pos, size);
    Label(b->gameObject(), "Label", label, static_cast<int>(size.y * 0.36f), TextAnchor::MiddleCenter, kCentre,
          kCentre, {}, size, true, ink);
    return b;
}

// The feed row: 0 killer, 1 weapon icon, 2 victim, 3 the skull mark.
GameObject* FeedRow(GameObject* parent) {
    GameObject* row = DC::CreateUIObject("Feed Row", parent);
    DC::Place(row, kTopRight, kTopRight, {}, {330.f, 26.f});
    Image* back = DC::CreatePanel(row, "Back", Color(0.f, 0.f, 0.f, 0.45f), 8.f);
    back->raycastTarget = false;
    DC::Fill(back->gameObject());
    Label(row, "Killer", "", 14, TextAnchor::MiddleRight, kLeft, kLeft, {6.f, 0.f}, {118.f, 24.f}, true,
          Color(0.5f, 0.7f, 1.f, 1.f));
    Picture(row, "Gun", HudArt::Weapon(HudArt::WeaponIcon::Rifle), Color::white, kCentre, kCentre, {0.f, 0.f},
            {52.f, 22.f})
        ->preserveAspect = true;
    Label(row, "Victim", "", 14, TextAnchor::MiddleLeft, kRight, kRight, {-26.f, 0.f}, {118.f, 24.f}, true, kHurtRed);
    Picture(row, "Skull", MatchHudArt::Skull(), Color(1.f, 1.f, 1.f, 0.8f), kRight, kCentre, {-13.f, 0.f},
            {14.f, 14.f});
    row->AddComponent<HideFeedBlock>();
    row->SetActive(false);
    return row;
}

// A damage label: the rectangle (anchored at the canvas's lower left, so a screen point is
// its anchored position) with its animation; child 0 the body, its child 0 the number.
Animation* DamageLabel(GameObject* parent, int i) {
    GameObject* label = Group(parent, "Damage " + std::to_string(i), {0.f, 0.f}, kCentre, {-200.f, -200.f},
                              {90.f, 30.f});
    GameObject* body = Group(label, "Body", kCentre, kCentre, {}, {90.f, 30.f}, true);
    Text* t = Label(body, "Amount", "-0", 22, TextAnchor::MiddleCenter, kCentre, kCentre, {}, {90.f, 30.f}, true,
                    Color(1.f, 0.85f, 0.3f, 1.f));
    Shade(t, 1.5f, 0.7f);
    auto clip = AnimationClip::Create("Damage Rise", 0.8f, false);
    clip->AddCurve<CanvasGroup>("Body", "alpha", Keys({{0, 1}, {0.5f, 1}, {0.8f, 0}}));
    clip->AddCurve<RectTransform>("Body", "anchoredPosition.y", Keys({{0, 0}, {0.8f, 46.f}}));
    clip->AddCurve<Transform>("Body", "localScale.x", Keys({{0, 1.4f}, {0.12f, 1.f}, {0.8f, 1.f}}));
    clip->AddCurve<Transform>("Body", "localScale.y", Keys({{0, 1.4f}, {0.12f, 1.f}, {0.8f, 1.f}}));
    return label->AddComponent<Animation>([clip](Animation& a) {
        a.clip = clip;
        a.playAutomatically = false;
    });
}

}  // namespace

void Feed(GameObject* canvas, MPUIManager& ui) {
    // The kill feed, right, under the pause and map buttons and beside the minimap (higher up
    // it ran over the standing card and the pause button): six copies of the row template.
    GameObject* feed = Group(canvas, "Kill Feed", kTopRight, kTopRight, {-200.f, -146.f}, {330.f, 6 * 28.f});
    feed->AddComponent<VerticalLayoutGroup>([](VerticalLayoutGroup& g) {
        g.childAlignment = TextAnchor::UpperRight;
        g.spacing = 2.f;
        g.childForceExpandWidth = false;
        g.childForceExpandHeight = false;
        g.childControlWidth = false;
        g.childControlHeight = false;
    });
    ui.killFeedContainer = feed->transform();
    GameObject* templates = Group(canvas, "Templates", kCentre, kCentre, {}, {0.f, 0.f});
    templates->SetActive(false);
    ui.killFeedBlock = FeedRow(templates);  // off: its copies wait hidden until a kill

    // The kill badges over the crosshair, one shown at a time.
    GameObject* badges = Group(canvas, kBadges, kCentre, kCentre, {0.f, 120.f}, {260.f, 110.f}, true);
    const char* names[] = {"KILL", "DOUBLE KILL", "TRIPLE KILL", "HEADSHOT", "FIRST BLOOD", "RAMPAGE"};
    for (int i = 0; i < 6; ++i) {
        GameObject* b = Group(badges, names[i], kCentre, kCentre, {}, {260.f, 110.f});
        Picture(b, "Glow", SpriteFactory::Get().SoftGlow(128), Color(1.f, 0.3f, 0.2f, 0.55f), kTop, kTop, {},
                {110.f, 80.f});
        Picture(b, "Skull", MatchHudArt::Skull(), Color::white, kTop, kTop, {0.f, -8.f}, {56.f, 56.f});
        Text* t = Label(b, "Name", names[i], 20, TextAnchor::MiddleCenter, kBottom, kBottom, {}, {260.f, 30.f}, true,
                        kGold);
        Shade(t, 1.5f, 0.7f);
        b->SetActive(false);
    }
    ui.KillBadges = badges->transform();

    // The action pop-up and the eliminated banner.
    GameObject* action = Group(canvas, kAction, kCentre, kCentre, {0.f, 90.f}, {600.f, 40.f}, true);
    ui.actionText = Label(action, "Text", "", 26, TextAnchor::MiddleCenter, kCentre, kCentre, {}, {600.f, 40.f}, true);
    ui.actionMsgs = {"NICE SHOT!", "BOOM!", "GOT HIM!", "OUCH!"};
    GameObject* elim = Group(canvas, kEliminated, kCentre, kCentre, {0.f, -110.f}, {520.f, 44.f}, true);
    Image* band = DC::CreatePanel(elim, "Band", Color(0.f, 0.f, 0.f, 0.5f), 10.f);
    band->raycastTarget = false;
    DC::Fill(band->gameObject());
    ui.eliminatedTxt = Label(elim, "Text", "", 22, TextAnchor::MiddleCenter, kCentre, kCentre, {}, {500.f, 40.f},
                             true, kHurtRed);

    // Damage labels where the own shots land, and the arrows toward whoever hit us.
    GameObject* labels = DC::CreateUIObject("Damage Labels", canvas);
    DC::Fill(labels);
    UI_DamageIndicator* damage = labels->AddComponent<UI_DamageIndicator>([](UI_DamageIndicator& d) {
        for (int i = 0; i < 3; ++i) d.damageText.emplace_back(DamageLabel(d.gameObject(), i));
    });
    ui.damageUI = damage;
    GameObject* ring = Group(canvas, "Enemy Arrows", kCentre, kCentre, {}, {0.f, 0.f});
    for (int i = 0; i < 3; ++i) {
        GameObject* pivot = Group(ring, "Arrow " + std::to_string(i), kCentre, kCentre, {}, {0.f, 0.f});
        Image* wedge = Picture(pivot, "Wedge", MatchHudArt::Arrow(), Color(1.f, 0.2f, 0.15f, 0.85f), kCentre, kCentre,
                               {0.f, 150.f}, {46.f, 40.f});
        Shade(wedge, 1.f, 0.5f);
        pivot->SetActive(false);
        ui.enemyDirMarkers.emplace_back(pivot->AddComponent<UI_EnemyDirection>());
    }
}

void Screens(GameObject* canvas, MPUIManager& ui) {
    // Dead: the killer, his weapon and the respawn countdown.
    GameObject* dead = FullScreen(canvas, kDead);
    dead->GetComponent<CanvasGroup>()->alpha = 0.f;
    dead->GetComponent<CanvasGroup>()->blocksRaycasts = false;
    Image* tint = DC::CreateImage(dead, "Tint", Color(0.3f, 0.f, 0.f, 0.35f));
    tint->raycastTarget = false;
    DC::Fill(tint->gameObject());
    Image* card = DC::CreatePanel(dead, "Card", kDeepGlass, 20.f);
    card->raycastTarget = false;
    DC::Place(card->gameObject(), kCentre, kCentre, {0.f, 150.f}, {420.f, 96.f});
    Label(card->gameObject(), "Title", "ELIMINATED BY", 14, TextAnchor::MiddleCenter, kTop, kTop, {0.f, -10.f},
          {400.f, 18.f}, true, kSoftWhite);
    ui.killerText = Label(card->gameObject(), "Killer", "", 28, TextAnchor::MiddleCenter, kTop, kTop, {-40.f, -34.f},
                          {300.f, 36.f}, true, kHurtRed);
    ui.killerGun = Picture(card->gameObject(), "Gun", HudArt::Weapon(HudArt::WeaponIcon::Rifle), Color::white, kTopRight,
                           kTopRight, {-20.f, -34.f}, {80.f, 40.f});
    ui.killerGun->preserveAspect = true;

    MatchHudRespawn::Build(canvas, ui);

    // The final scoreboard shown at the match's end.
    GameObject* final = FullScreen(canvas, kFinalScores);
    final->SetActive(false);
    Image* fcard = DC::CreatePanel(final, "Card", kDeepGlass, 24.f);
    DC::Place(fcard->gameObject(), kCentre, kCentre, {}, {640.f, 460.f});
    Label(fcard->gameObject(), "Title", "MATCH RESULTS", 34, TextAnchor::MiddleCenter, kTop, kTop, {0.f, -20.f},
          {600.f, 44.f}, true, kGold);
    GameObject* results = DC::CreateUIObject("Results", fcard->gameObject());
    DC::Place(results, kTop, kTop, {0.f, -80.f}, {580.f, 360.f});
    results->AddComponent<VerticalLayoutGroup>();
    ui.matchResultContainer = results->transform();

    // Pause: the look sliders, controls layout, resume and the ways out.
    GameObject* pause = FullScreen(canvas, kPause);
    pause->SetActive(false);
    Image* dim = DC::CreateImage(pause, "Dim", Color(0.01f, 0.02f, 0.05f, 0.72f));
    DC::Fill(dim->gameObject());
    Image* pc = DC::CreatePanel(pause, "Card", kDeepGlass, 26.f);
    DC::Place(pc->gameObject(), kCentre, kCentre, {}, {600.f, 440.f});
    GameObject* c = pc->gameObject();
    Text* title = Label(c, "Title", "PAUSED", 44, TextAnchor::MiddleCenter, kTop, kTop, {0.f, -22.f}, {560.f, 56.f},
                        true, kGold);
    Shade(title, 2.f);
    Label(c, "Note", "The match goes on while you are here", 15, TextAnchor::MiddleCenter, kTop, kTop, {0.f, -76.f},
          {560.f, 20.f}, false, Color(1.f, 1.f, 1.f, 0.55f));
    struct SliderRow {
        const char* name;
        const char* label;
        float min, max, y;
        Ref<Slider> MPUIManager::*field;
    };
    const SliderRow rows[] = {{"Touch", "LOOK SENSITIVITY", 100.f, 1000.f, -126.f, &MPUIManager::touchS},
                              {"Gyro", "GYROSCOPE", 0.f, 2.f, -186.f, &MPUIManager::gyroS}};
    for (const SliderRow& r : rows) {
        Label(c, std::string(r.name) + " Label", r.label, 15, TextAnchor::MiddleLeft, kTopLeft, kTopLeft,
              {44.f, r.y}, {200.f, 40.f}, true, kSoftWhite);
        Slider* s = DC::CreateSlider(c, std::string(r.name) + " Slider", kGold);
        DC::Place(s->gameObject(), kTopRight, kTopRight, {-44.f, r.y - 6.f}, {300.f, 28.f});
        s->minValue = r.min;
        s->maxValue = r.max;
        ui.*r.field = s;
    }
    Button* apply = Pill(c, "Apply", "APPLY", Color(1.f, 1.f, 1.f, 0.14f), Color::white, kTop, {0.f, -234.f},
                         {200.f, 40.f});
    OnClick(apply, ui, [](MPUIManager& u) { u.ApplySensitivity(); });
    Button* resume = Pill(c, "Resume", "RESUME", kGold, kInk, kBottom, {0.f, 86.f}, {260.f, 60.f});
    NoRim(resume->transform()->Find("Label")->GetComponent<Text>());
    OnClick(resume, ui, [](MPUIManager& u) { u.ResumeGame(); });
    Button* layout = Pill(c, "Controls", "CONTROLS", Color(1.f, 1.f, 1.f, 0.14f), Color::white, kBottomLeft,
                          {36.f, 28.f}, {160.f, 46.f});
    OnClick(layout, ui, [](MPUIManager& u) { u.EnableControlCustomisation(true); });
    Button* leave = Pill(c, "Leave", "LEAVE MATCH", Color(0.8f, 0.22f, 0.2f, 0.9f), Color::white, kBottomRight,
                         {-36.f, 28.f}, {200.f, 46.f});
    OnClick(leave, ui, [](MPUIManager& u) { u.GoToMenu(); });
    // Touches go through the hidden pause screen's buttons never, even mid-fade.
    pc->gameObject()->AddComponent<IgnoreUiRaycastWhenInactive>();

    // The notification card (layer 11 ends it) and the screen effects.
    GameObject* note = Group(canvas, kNotification, kTopLeft, kTopLeft, {20.f, -240.f}, {320.f, 64.f}, true);
    Image* nb = DC::CreatePanel(note, "Back", kDeepGlass, 14.f);
    nb->raycastTarget = false;
    DC::Fill(nb->gameObject());
    Label(note, "Text", "", 16, TextAnchor::MiddleLeft, kLeft, kLeft, {16.f, 0.f}, {290.f, 56.f}, false);

    GameObject* hurt = FullScreen(canvas, kHurt);
    hurt->GetComponent<CanvasGroup>()->alpha = 0.f;
    hurt->GetComponent<CanvasGroup>()->blocksRaycasts = false;
    Image* vignette = DC::CreateImage(hurt, "Vignette", Color(0.85f, 0.05f, 0.05f, 0.85f));
    vignette->sprite = HudArt::Vignette();
    vignette->raycastTarget = false;
    DC::Fill(vignette->gameObject());
    GameObject* flash = FullScreen(canvas, kFlash);
    flash->GetComponent<CanvasGroup>()->alpha = 0.f;
    flash->GetComponent<CanvasGroup>()->blocksRaycasts = false;
    Image* white = DC::CreateImage(flash, "White", Color::white);
    white->raycastTarget = false;
    DC::Fill(white->gameObject());
}

void MapPictures(GameObject* map, MPUIManager& ui) {
    // The towns' own pictures; a map without one gets a placeholder (the ground, a road grid
    // and blocks) until its map dresses it.
    struct Look {
        const char* name;
        Color ground, road, block;
        Ref<GameObject> MPUIManager::*field;
    };
    const Look looks[] = {
        {"Noob Town Picture", Color(0.28f, 0.42f, 0.26f, 1.f), Color(0.75f, 0.72f, 0.62f, 1.f),
         Color(0.55f, 0.36f, 0.28f, 1.f), &MPUIManager::noobTownMap},
        {"Jack's Street Picture", Color(0.24f, 0.26f, 0.3f, 1.f), Color(0.62f, 0.64f, 0.68f, 1.f),
         Color(0.42f, 0.46f, 0.56f, 1.f), &MPUIManager::JackStreetMap},
        {"Parkour Playground Picture", Color(0.32f, 0.3f, 0.22f, 1.f), Color(0.85f, 0.62f, 0.24f, 1.f),
         Color(0.5f, 0.5f, 0.45f, 1.f), &MPUIManager::ppGroundMap},
    };
    int mapId = 0;
    for (const Look& l : looks) {
        Image* ground = DC::CreateImage(map, l.name, l.ground);
        ground->raycastTarget = false;
        DC::Place(ground->gameObject(), kCentre, kCentre, {}, {600.f, 600.f});
        GameObject* g = ground->gameObject();
        if (auto picture = MapPictures::For(mapId++)) {
            // The map's own top-down picture, at the minimap's scale.
            ground->sprite = picture;
            ground->color = Color::white;
            g->SetActive(false);
            ui.*l.field = g;
            continue;
        }
        for (int i = -2; i <= 2; ++i) {
            for (bool vertical : {false, true}) {
                Image* road = DC::CreateImage(g, "Road", l.road);
                road->raycastTarget = false;
                const Vector2 at = vertical ? Vector2{i * 120.f, 0.f} : Vector2{0.f, i * 120.f};
                DC::Place(road->gameObject(), kCentre, kCentre, at, vertical ? Vector2{10.f, 600.f} : Vector2{600.f, 10.f});
            }
        }
        for (int x = -2; x < 2; ++x) {
            for (int y = -2; y < 2; ++y) {
                if ((x * 7 + y * 3) % 3 == 0) continue;
                Image* block = DC::CreatePanel(g, "Block", l.block, 4.f);
                block->raycastTarget = false;
                DC::Place(block->gameObject(), kCentre, kCentre, {x * 120.f + 60.f, y * 120.f + 60.f}, {84.f, 84.f});
            }
        }
        g->SetActive(false);
        ui.*l.field = g;
    }
}

}  // namespace MatchHudParts
