// The match HUD's feed and screens: kill feed, badges, action text, eliminated banner,
// damage labels and attacker arrows; the respawn panel, pause screen with the look
// sliders, final scores, notification and the screen effects; the minimap's pictures.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <tuple>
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
// The result table: a row's width, and the card's height before any row (header, column
// line, divider, the button); each row adds 32.
constexpr float kResultWidth = 560.f;
constexpr float kResultsBase = 226.f;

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

// The feed row (its own image the back): 0 killer, 1 weapon icon, 2 victim, 3 the skull
// mark. Shown, it pops in, stays a few seconds, fades and hides itself (HideMe).
constexpr float kFeedRowSeconds = 6.f;
GameObject* FeedRow(GameObject* parent) {
    Image* back = DC::CreatePanel(parent, "Feed Row", Color(0.02f, 0.03f, 0.06f, 0.72f), 8.f);
    back->SetRaycastTarget(false);
    GameObject* row = back->gameObject();
    DC::Place(row, kTopRight, kTopRight, {}, {330.f, 26.f});
    row->AddComponent<CanvasGroup>([](CanvasGroup& g) { g.blocksRaycasts = false; });
    // Players' names are shown as typed: no markup of theirs takes effect.
    Label(row, "Killer", "", 14, TextAnchor::MiddleRight, kLeft, kLeft, {6.f, 0.f}, {118.f, 24.f}, true)
        ->SetSupportRichText(false);  // 0
    Picture(row, "Gun", HudArt::Weapon(HudArt::WeaponIcon::Rifle), Color::white, kCentre, kCentre, {-4.f, 0.f},
            {56.f, 22.f})
        ->SetPreserveAspect(true);  // 1
    Label(row, "Victim", "", 14, TextAnchor::MiddleLeft, kRight, kRight, {-26.f, 0.f}, {118.f, 24.f}, true,
          kHurtRed)
        ->SetSupportRichText(false);  // 2
    Picture(row, "Skull", MatchHudArt::Skull(), Color(1.f, 1.f, 1.f, 0.8f), kRight, kCentre, {-13.f, 0.f},
            {14.f, 14.f});  // 3
    row->AddComponent<HideFeedBlock>();
    auto show = AnimationClip::Create("Feed Row Show", kFeedRowSeconds, false);
    show->AddCurve<CanvasGroup>("", "alpha", Keys({{0, 0}, {0.15f, 1}, {kFeedRowSeconds - 0.6f, 1}, {kFeedRowSeconds, 0}}));
    show->AddCurve<Transform>("", "localScale.x", Keys({{0, 1.12f}, {0.18f, 1}, {kFeedRowSeconds, 1}}));
    show->AddCurve<Transform>("", "localScale.y", Keys({{0, 1.12f}, {0.18f, 1}, {kFeedRowSeconds, 1}}));
    show->AddEvent(1.f, "HideMe");
    row->AddComponent<Animation>([show](Animation& a) {
        a.clip = show;
        a.AddClip(show);
        a.playAutomatically = false;
    });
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

// A text cell of the result table.
Text* Cell(GameObject* row, const char* name, TextAnchor align, float x, float width, int size, Color colour) {
    return Label(row, name, "", size, align, kLeft, kLeft, {x, 0.f}, {width, 30.f}, true, colour);
}

// The result row: its own image the back (tinted by team), 0 position, 1 name, 2 kills,
// 3 deaths, 4 kills per death.
GameObject* ResultRowTemplate(GameObject* parent) {
    Image* back = DC::CreateImage(parent, "Result Row", Color(1.f, 1.f, 1.f, 0.35f));
    back->SetSprite(MatchHudArt::ResultRow());
    back->SetRaycastTarget(false);
    GameObject* row = back->gameObject();
    DC::Place(row, kTop, kTop, {}, {kResultWidth, 30.f});
    Cell(row, "Position", TextAnchor::MiddleCenter, 10.f, 40.f, 18, kGold);
    Cell(row, "Name", TextAnchor::MiddleLeft, 62.f, 260.f, 18, Color::white)->SetSupportRichText(false);
    Cell(row, "Kills", TextAnchor::MiddleCenter, 330.f, 60.f, 18, Color::white);
    Cell(row, "Deaths", TextAnchor::MiddleCenter, 400.f, 60.f, 18, Color::white);
    Cell(row, "Ratio", TextAnchor::MiddleCenter, 470.f, 80.f, 18, kSoftWhite);
    row->SetActive(false);
    return row;
}

// The result table under the final scoreboard screen ("MatchOver" shows it): a card whose
// height grows with every row the HUD adds. Its children: 0 the gold rim, 1 the header (0
// title, 1 own team's score, 2 the other team's), 2 the rows (a column line and a divider
// come first; the team headers go round the divider), 3 the way out.
void Results(GameObject* canvas, MPUIManager& ui) {
    GameObject* final = FullScreen(canvas, kFinalScores);
    final->SetActive(false);
    Image* dim = DC::CreateImage(final, "Dim", Color(0.01f, 0.02f, 0.05f, 0.66f));
    DC::Fill(dim->gameObject());
    Image* card = DC::CreatePanel(final, "Results", kDeepGlass, 24.f);
    DC::Place(card->gameObject(), kCentre, kCentre, {}, {kResultWidth + 40.f, kResultsBase});
    GameObject* c = card->gameObject();
    Image* rim = DC::CreatePanel(c, "Rim", kGold, 2.f);  // 0
    rim->SetRaycastTarget(false);
    DC::Place(rim->gameObject(), kTop, kTop, {0.f, -8.f}, {kResultWidth - 120.f, 3.f});

    GameObject* header = Group(c, "Header", kTop, kTop, {0.f, -14.f}, {kResultWidth, 86.f});  // 1
    Text* title = Label(header, "Title", "", 26, TextAnchor::MiddleCenter, kTop, kTop, {0.f, 0.f}, {kResultWidth, 36.f},
                        true, kGold);  // 0
    Shade(title, 1.5f, 0.7f);
    // The two scores carry their captions (and ours the "VS"), so a free-for-all, which
    // hides the scores, shows the title alone.
    const Color ourBlue{0.45f, 0.6f, 1.f, 1.f}, theirRed{1.f, 0.45f, 0.45f, 1.f};
    Text* ours = Label(header, "Ours", "0", 34, TextAnchor::MiddleRight, kTop, kTop, {-84.f, -36.f}, {100.f, 44.f},
                       true, ourBlue);  // 1
    Text* theirs = Label(header, "Theirs", "0", 34, TextAnchor::MiddleLeft, kTop, kTop, {84.f, -36.f},
                         {100.f, 44.f}, true, theirRed);  // 2
    Label(ours->gameObject(), "Versus", "VS", 16, TextAnchor::MiddleCenter, kRight, kCentre, {34.f, 0.f},
          {60.f, 44.f}, true, kSoftWhite);
    Label(ours->gameObject(), "Caption", "YOUR TEAM", 13, TextAnchor::MiddleRight, kLeft, kRight, {-16.f, 0.f},
          {120.f, 44.f}, true, ourBlue);
    Label(theirs->gameObject(), "Caption", "ENEMY TEAM", 13, TextAnchor::MiddleLeft, kRight, kLeft, {16.f, 0.f},
          {120.f, 44.f}, true, theirRed);

    GameObject* rows = DC::CreateUIObject("Rows", c);  // 2
    RectTransform* rt = DC::Fill(rows);
    rt->SetOffsetMax({-20.f, -104.f});
    rt->SetOffsetMin({20.f, 78.f});
    rows->AddComponent<VerticalLayoutGroup>([](VerticalLayoutGroup& g) {
        g.childAlignment = TextAnchor::UpperCenter;
        g.spacing = 2.f;
        g.childForceExpandWidth = false;
        g.childForceExpandHeight = false;
        g.childControlWidth = false;
        g.childControlHeight = false;
    });
    GameObject* columns = Group(rows, "Columns", kTop, kTop, {}, {kResultWidth, 24.f});
    for (auto [name, x, w] : {std::tuple{"#", 10.f, 40.f}, {"PLAYER", 62.f, 260.f}, {"K", 330.f, 60.f},
                              {"D", 400.f, 60.f}, {"K/D", 470.f, 80.f}}) {
        Label(columns, name, name, 13, name[0] == 'P' ? TextAnchor::MiddleLeft : TextAnchor::MiddleCenter, kLeft,
              kLeft, {x, 0.f}, {w, 24.f}, true, kSoftWhite);
    }
    GameObject* divider = Group(rows, "Divider", kTop, kTop, {}, {kResultWidth, 8.f});
    Image* line = DC::CreateImage(divider, "Line", Color(1.f, 1.f, 1.f, 0.16f));
    line->SetRaycastTarget(false);
    DC::Place(line->gameObject(), kCentre, kCentre, {}, {kResultWidth - 20.f, 1.f});
    ui.matchResultContainer = rows->transform();

    Button* leave = Pill(c, "Continue", "CONTINUE", kGold, kInk, kBottom, {0.f, 18.f}, {240.f, 50.f});  // 3
    NoRim(leave->transform()->Find("Label")->GetComponent<Text>());
    OnClick(leave, ui, [](MPUIManager& u) { u.GoToMenu(); });

    GameObject* templates = Group(canvas, "Result Templates", kCentre, kCentre, {}, {0.f, 0.f});
    templates->SetActive(false);
    ui.resultScoreBlock = ResultRowTemplate(templates);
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

    // The kill badges over the crosshair, one shown at a time: badge n is child n, its
    // medal at child 0; the streak badge (7) writes the streak into its window (child 1).
    GameObject* badges = Group(canvas, kBadges, kCentre, kCentre, {0.f, 150.f}, {150.f, 150.f}, true);
    ui.badgeSprites = MatchHudArt::KillBadges();
    for (std::size_t i = 0; i < ui.badgeSprites.size(); ++i) {
        GameObject* b = Group(badges, "Badge " + std::to_string(i), kCentre, kCentre, {}, {150.f, 150.f});
        Picture(b, "Medal", ui.badgeSprites[i], Color::white, kCentre, kCentre, {}, {150.f, 150.f});
        if (i == 7) {
            Text* n = Label(b, "Streak", "3", 38, TextAnchor::MiddleCenter, kCentre, kCentre, {0.f, 4.f},
                            {60.f, 48.f}, true, kGold);
            Shade(n, 1.5f, 0.8f);
        }
        b->SetActive(false);
    }
    ui.KillBadges = badges->transform();

    // The action pop-up and the eliminated banner.
    GameObject* action = Group(canvas, kAction, kCentre, kCentre, {0.f, 90.f}, {600.f, 40.f}, true);
    ui.actionText = Label(action, "Text", "", 26, TextAnchor::MiddleCenter, kCentre, kCentre, {}, {600.f, 40.f}, true);
    ui.actionMsgs = {"NICE SHOT!", "BOOM!", "GOT HIM!", "OUCH!"};
    GameObject* elim = Group(canvas, kEliminated, kCentre, kCentre, {0.f, -110.f}, {420.f, 44.f}, true);
    Image* band = DC::CreatePanel(elim, "Band", Color(0.f, 0.f, 0.f, 0.5f), 10.f);
    band->SetRaycastTarget(false);
    DC::Fill(band->gameObject());
    Label(elim, "Caption", "ELIMINATED", 14, TextAnchor::MiddleRight, kCentre, kCentre, {-104.f, 0.f}, {180.f, 40.f},
          true, kGold);
    ui.eliminatedTxt = Label(elim, "Text", "", 24, TextAnchor::MiddleLeft, kCentre, kCentre, {104.f, 0.f},
                             {180.f, 40.f}, true, kHurtRed);
    ui.eliminatedTxt->SetSupportRichText(false);
    Picture(elim, "Skull", MatchHudArt::Skull(), Color::white, kCentre, kCentre, {}, {22.f, 22.f});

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
    tint->SetRaycastTarget(false);
    DC::Fill(tint->gameObject());
    Image* card = DC::CreatePanel(dead, "Card", kDeepGlass, 20.f);
    card->SetRaycastTarget(false);
    DC::Place(card->gameObject(), kCentre, kCentre, {0.f, 150.f}, {420.f, 96.f});
    Label(card->gameObject(), "Title", "ELIMINATED BY", 14, TextAnchor::MiddleCenter, kTop, kTop, {0.f, -10.f},
          {400.f, 18.f}, true, kSoftWhite);
    ui.killerText = Label(card->gameObject(), "Killer", "", 28, TextAnchor::MiddleCenter, kTop, kTop, {-40.f, -34.f},
                          {300.f, 36.f}, true, kHurtRed);
    ui.killerText->SetSupportRichText(false);
    ui.killerGun = Picture(card->gameObject(), "Gun", HudArt::Weapon(HudArt::WeaponIcon::Rifle), Color::white, kTopRight,
                           kTopRight, {-20.f, -34.f}, {80.f, 40.f});
    ui.killerGun->SetPreserveAspect(true);

    MatchHudRespawn::Build(canvas, ui);

    Results(canvas, ui);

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
    nb->SetRaycastTarget(false);
    DC::Fill(nb->gameObject());
    Label(note, "Text", "WELL DONE!", 20, TextAnchor::MiddleCenter, kCentre, kCentre, {}, {200.f, 56.f}, true, kGold);
    // The thumbs either side: up for a finished task, turned over for a failed one.
    for (float side : {-1.f, 1.f}) {
        Image* thumb = Picture(note, side < 0.f ? "Thumb Left" : "Thumb Right", MatchHudArt::Thumb(), Color::white,
                               kCentre, kCentre, {side * 124.f, 0.f}, {40.f, 40.f});
        ui.thumbs.emplace_back(thumb->rectTransform());
    }

    GameObject* hurt = FullScreen(canvas, kHurt);
    hurt->GetComponent<CanvasGroup>()->alpha = 0.f;
    hurt->GetComponent<CanvasGroup>()->blocksRaycasts = false;
    Image* vignette = DC::CreateImage(hurt, "Vignette", Color(0.85f, 0.05f, 0.05f, 0.85f));
    vignette->SetSprite(HudArt::Vignette());
    vignette->SetRaycastTarget(false);
    DC::Fill(vignette->gameObject());
    GameObject* flash = FullScreen(canvas, kFlash);
    flash->GetComponent<CanvasGroup>()->alpha = 0.f;
    flash->GetComponent<CanvasGroup>()->blocksRaycasts = false;
    Image* white = DC::CreateImage(flash, "White", Color::white);
    white->SetRaycastTarget(false);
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
        ground->SetRaycastTarget(false);
        DC::Place(ground->gameObject(), kCentre, kCentre, {}, {600.f, 600.f});
        GameObject* g = ground->gameObject();
        if (auto picture = MapPictures::For(mapId++)) {
            // The map's own top-down picture, at the minimap's scale.
            ground->SetSprite(picture);
            ground->SetColor(Color::white);
            g->SetActive(false);
            ui.*l.field = g;
            continue;
        }
        for (int i = -2; i <= 2; ++i) {
            for (bool vertical : {false, true}) {
                Image* road = DC::CreateImage(g, "Road", l.road);
                road->SetRaycastTarget(false);
                const Vector2 at = vertical ? Vector2{i * 120.f, 0.f} : Vector2{0.f, i * 120.f};
                DC::Place(road->gameObject(), kCentre, kCentre, at, vertical ? Vector2{10.f, 600.f} : Vector2{600.f, 10.f});
            }
        }
        for (int x = -2; x < 2; ++x) {
            for (int y = -2; y < 2; ++y) {
                if ((x * 7 + y * 3) % 3 == 0) continue;
                Image* block = DC::CreatePanel(g, "Block", l.block, 4.f);
                block->SetRaycastTarget(false);
                DC::Place(block->gameObject(), kCentre, kCentre, {x * 120.f + 60.f, y * 120.f + 60.f}, {84.f, 84.f});
            }
        }
        g->SetActive(false);
        ui.*l.field = g;
    }
}

}  // namespace MatchHudParts
