/*
 * Builds the match HUD in code: one canvas, its corner panels, cards and banner, and an
 * MPUIManager whose fields are pointed at the pieces that change during play. Build makes the
 * canvas and, while the manager is being added, runs the part builders from here and from
 * MatchHudParts in drawing order; each takes the canvas as parent and the manager to fill in.
 * Pieces without a field have to be reached through the hierarchy, so child order and object names
 * matter as much as the fields do. DisconnectionScreen is separate: it makes a canvas of its own
 * under a camera and needs no manager.
 */
#include "content/online/MatchHud.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/hud/HudArt.h"
#include "content/hud/HudKit.h"
#include "content/online/MatchHudArt.h"
#include "content/online/MatchHudParts.h"
#include "content/online/guns/MatchGunRigs.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "interface/Blinker.h"
#include "online/interface/DisconnectionUI.h"
#include "online/interface/MPUIManager.h"

namespace MatchHud {
namespace {

using DC = DefaultControls;
using HudKit::kCentre, HudKit::kLeft, HudKit::kRight, HudKit::kTop, HudKit::kTopLeft, HudKit::kTopRight;
using HudKit::Label;

// The row size also sets the scoreboard's: the panel is one row wide, and its header strip is one
// row high. Change these and the hint button below the board has to be placed again.
constexpr float kRowWidth = 183.f, kRowHeight = 20.f;
constexpr Color kRowShade{1.f, 1.f, 1.f, 0.07f};
constexpr Color kFire{1.f, 0.45f, 0.1f, 1.f};
constexpr Color kStreakGold{1.f, 0.78f, 0.2f, 1.f};
// Dark lettering for gold fills: the streak count, START and MAIN MENU.
constexpr Color kInk{0.08f, 0.07f, 0.02f, 1.f};

// A bare UI object with no graphic of its own, used where only a frame, a pivot or a parent is
// wanted. The position is measured from the anchor to the pivot, so with a top right anchor
// negative x and y lead into the screen.
GameObject* Group(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pivot, Vector2 pos,
                  Vector2 size) {
    GameObject* go = DC::CreateUIObject(name, parent);
    DC::Place(go, anchor, pivot, pos, size);
    return go;
}

// A coloured backing that lets taps through, since it is no raycast target. Anything that must be
// pressed is made with DC::CreateButton instead.
Image* Panel(GameObject* parent, const std::string& name, Color colour, float radius, Vector2 anchor, Vector2 pivot,
             Vector2 pos, Vector2 size) {
    Image* img = DC::CreatePanel(parent, name, colour, radius);
    img->SetRaycastTarget(false);
    DC::Place(img->gameObject(), anchor, pivot, pos, size);
    return img;
}

// Weapon pictures by gun id, drawn from the guns themselves.
std::vector<std::shared_ptr<Sprite>> GunLogos() { return MatchGunRigs::Icons(); }

// One scoreboard row; children by index as the HUD reads them.
GameObject* RowTemplate(GameObject* parent) {
    // The numbers at the line ends are child places under the row. They follow the order of
    // creation, so a new piece goes after Rank or shifts the ones behind it.
    GameObject* row = Group(parent, "Score Row", kTopLeft, kTopLeft, {}, {kRowWidth, kRowHeight});
    Image* bg = Panel(row, "Background", kRowShade, 5.f, kCentre, kCentre, {}, {kRowWidth - 4.f, kRowHeight - 2.f});  // 0
    // A child of the background, not of the row, so it takes no number among the row's children.
    Panel(bg->gameObject(), "On Fire", kFire, 4.f, kRight, kRight, {-2.f, 0.f}, {4.f, kRowHeight - 6.f})
        ->gameObject()
        ->SetActive(false);
    // A player's name is shown as typed: no markup of his takes effect.
    Label(row, "Name", "", 13, TextAnchor::MiddleLeft, kLeft, kLeft, {26.f, 0.f}, {104.f, kRowHeight})
        ->SetSupportRichText(false);  // 1
    Panel(row, "Rule", Color(1.f, 1.f, 1.f, 0.18f), 0.f, kLeft, kLeft, {22.f, 0.f}, {1.f, 12.f});      // 2
    Label(row, "Kills", "0", 14, TextAnchor::MiddleRight, kRight, kRight, {-10.f, 0.f}, {30.f, kRowHeight}, true);  // 3
    // Laid out from the right edge: the kills box covers 10 to 40 units in, and this badge 44 to
    // 66, which leaves a gap of 4 between them.
    Image* streak = Panel(row, "Streak", kStreakGold, 7.f, kRight, kRight, {-44.f, 0.f}, {22.f, 14.f});  // 4
    MatchHudParts::NoRim(Label(streak->gameObject(), "Count", "3", 11, TextAnchor::MiddleCenter, kCentre, kCentre, {},
                               {22.f, 14.f}, true, kInk));
    streak->gameObject()->SetActive(false);
    Panel(row, "Underline", Color(1.f, 1.f, 1.f, 0.05f), 0.f, {0.5f, 0.f}, {0.5f, 0.f}, {}, {kRowWidth - 12.f, 1.f});  // 5
    Label(row, "Rank", "1", 12, TextAnchor::MiddleCenter, kLeft, kLeft, {2.f, 0.f}, {20.f, kRowHeight}, true,
          HudKit::kSoftWhite);  // 6
    row->SetActive(false);
    return row;
}

// Builds the board as a clipped window: the mask cuts off whatever hangs below the panel, so the
// panel's height decides how many rows show. The starting height of 40 holds the header and one
// row; each further row needs 20 more.
void Scoreboard(GameObject* canvas, MPUIManager& ui) {
    Image* panel = Panel(canvas, "Scoreboard", HudKit::kGlass, 10.f, kTopLeft, kTopLeft, {20.f, -20.f},
                         {kRowWidth, 2 * kRowHeight});
    GameObject* go = panel->gameObject();
    go->AddComponent<RectMask2D>();
    Label(go, "Title", "PLAYERS", 11, TextAnchor::MiddleLeft, kTopLeft, kTopLeft, {10.f, 0.f}, {100.f, kRowHeight},
          true, HudKit::kGold);
    Label(go, "Kills Title", "K", 11, TextAnchor::MiddleRight, kTopRight, kTopRight, {-10.f, 0.f}, {30.f, kRowHeight},
          true, HudKit::kGold);
    GameObject* rows = DC::CreateUIObject("Rows", go);
    RectTransform* rt = DC::Fill(rows);
    // Pulls the top edge of the filled area down by one row, so the list starts under the titles.
    // With the panel at 40 units, 20 are left, exactly one row.
    rt->SetOffsetMax({0.f, -kRowHeight});
    // With expanding and size control both off, the layout only stacks the rows and leaves each at
    // its own 183 by 20.
    rows->AddComponent<VerticalLayoutGroup>([](VerticalLayoutGroup& g) {
        g.childAlignment = TextAnchor::UpperLeft;
        g.childForceExpandWidth = false;
        g.childForceExpandHeight = false;
        g.childControlWidth = false;
        g.childControlHeight = false;
    });
    ui.scoreBoardContainer = rows->transform();
    // The template waits beside the container, off, so the layout never counts it.
    ui.playerScoreBlock = RowTemplate(go);
    // More players than rows: a tap on the hint shows every row for a few seconds.
    Button* hint = DC::CreateButton(canvas, "Tap To Show", "", HudKit::kGlass, 8.f);
    // The board's top is 20 units down, so a header and eight rows (9 x 20 = 180) end at 200, 4
    // above this button. A taller board would run into it.
    DC::Place(hint->gameObject(), kTopLeft, kTopLeft, {20.f, -204.f}, {kRowWidth, 22.f});
    Label(hint->gameObject(), "Label", "TAP FOR ALL PLAYERS", 11, TextAnchor::MiddleCenter, kCentre,
          kCentre, {}, {kRowWidth, 22.f}, true, HudKit::kSoftWhite);
    // Holds a Ref rather than the bare reference, and asks it again at each tap, so a tap does
    // nothing once the manager is gone.
    hint->onClick.AddListener([self = Ref<MPUIManager>(&ui)] {
        if (MPUIManager* u = self.get()) u->ShowAllScoreBoard();
    });
    hint->gameObject()->SetActive(false);
    ui.tapToShow = hint->gameObject();
}

void OwnStanding(GameObject* canvas, MPUIManager& ui) {
    // Two columns of 80 with margins of 10: rank covers 10 to 90, kills 100 to 180, and the rule
    // stands between them at 95. Only the two big numbers go to the manager; the titles never
    // change here.
    Image* card = Panel(canvas, "Standing", HudKit::kGlass, 12.f, kTopRight, kTopRight, {-20.f, -20.f}, {190.f, 64.f});
    GameObject* go = card->gameObject();
    Label(go, "Rank Title", "RANK", 12, TextAnchor::MiddleCenter, kTopLeft, kTopLeft, {10.f, -6.f}, {80.f, 16.f}, true,
          HudKit::kSoftWhite);
    ui.rankTxt = Label(go, "Rank", "-", 30, TextAnchor::MiddleCenter, kTopLeft, kTopLeft, {10.f, -22.f}, {80.f, 36.f},
                       true, HudKit::kGold);
    Panel(go, "Rule", Color(1.f, 1.f, 1.f, 0.2f), 0.f, kCentre, kCentre, {0.f, 0.f}, {1.f, 40.f});
    Label(go, "Kills Title", "KILLS", 12, TextAnchor::MiddleCenter, kTopRight, kTopRight, {-10.f, -6.f}, {80.f, 16.f},
          true, HudKit::kSoftWhite);
    ui.scoreTxt = Label(go, "Kills", "0", 30, TextAnchor::MiddleCenter, kTopRight, kTopRight, {-10.f, -22.f},
                        {80.f, 36.f}, true);
}

// The minimap under the standing card: a round window; inside it the rotation anchor turns
// with the player and carries the map picture (the three maps' pictures and the other
// players' markers); the marker template (a blinking dot, off) waits beside it.
void MiniMap(GameObject* canvas, MPUIManager& ui) {
    // Centred under the standing card: that card spans 20 to 210 units from the right edge and
    // this frame 40 to 190, both with their middle at 115. It ends 250 down, 12 above the ping
    // panel.
    GameObject* frame = Group(canvas, "Mini Map", kTopRight, kTopRight, {-40.f, -100.f}, {150.f, 150.f});
    Image* window = HudKit::Picture(frame, "Window", SpriteFactory::Get().RoundedRect(18), HudKit::kGlass, kCentre,
                                    kCentre, {}, {150.f, 150.f});
    window->SetType(Image::Type::Sliced);
    // The map is 600 units wide and the window 150, so without this clip the rest of the picture
    // would spread over the HUD.
    frame->AddComponent<RectMask2D>([](RectMask2D& m) { m.padding = {3.f, 3.f, 3.f, 3.f}; });
    // Has no size and sits at the window's middle, so turning it swings the map about that point.
    // The map inside is a separate transform: shifting it picks the spot under the middle, turning
    // this one sets the heading, and neither disturbs the other.
    GameObject* turn = Group(frame, "Turn", kCentre, kCentre, {}, {0.f, 0.f});
    ui.miniMapRotAnchor = turn->GetComponent<RectTransform>();
    GameObject* map = Group(turn, "Map", kCentre, kCentre, {}, {600.f, 600.f});
    ui.miniMap = map->GetComponent<RectTransform>();
    // The pictures ride the map as its first child; the other players' markers follow.
    MatchHudParts::MapPictures(Group(map, kMapPictures, kCentre, kCentre, {}, {600.f, 600.f}), ui);
    Image* rim = HudKit::Picture(frame, "Rim", SpriteFactory::Get().RoundedRect(18, 4), Color(1.f, 1.f, 1.f, 0.8f),
                                 kCentre, kCentre, {}, {150.f, 150.f});
    rim->SetType(Image::Type::Sliced);
    // Hangs on the frame, not on the turning anchor, so the arrow stays upright in the middle
    // while the map turns beneath it. It is made after the map to be drawn over it.
    Image* me = HudKit::Picture(frame, "Me", SpriteFactory::Get().Triangle(64), HudKit::kGold, kCentre, kCentre, {},
                                {13.f, 16.f});
    HudKit::Shade(me, 1.f, 0.7f);
    // The template hangs on the frame too, so it neither turns nor moves with the map; a marker
    // has to sit under the map for that.
    Image* dot = HudKit::Picture(frame, "Enemy Marker", SpriteFactory::Get().Circle(64), Color(1.f, 0.2f, 0.2f, 1.f),
                                 kCentre, kCentre, {}, {14.f, 14.f});
    dot->gameObject()->AddComponent<Blinker>();
    dot->gameObject()->SetActive(false);
    ui.enemyLocater = dot->gameObject();
}

// The private room's code and its settings (make public, start), low in the middle above the
// health bar and the weapon bar.
void PrivateRoom(GameObject* canvas, MPUIManager& ui) {
    // Its lower edge is 206 units up and the panel below it reaches 134 + 64 = 198, so the two
    // keep 8 apart.
    ui.roomName = Label(canvas, "Room Code", "", 18, TextAnchor::MiddleCenter, {0.5f, 0.f}, {0.5f, 0.f},
                        {0.f, 206.f}, {400.f, 24.f}, true, HudKit::kGold);
    Image* panel = Panel(canvas, "Private Match", HudKit::kGlass, 12.f, {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 134.f},
                         {360.f, 64.f});
    GameObject* go = panel->gameObject();
    for (int i = 0; i < 2; ++i) {
        // Labels of their own: the stock button caption is too big for "MAKE PUBLIC".
        Button* b = DC::CreateButton(go, i == 0 ? "Make Public" : "Start", "",
                                     i == 0 ? Color(1.f, 1.f, 1.f, 0.16f) : HudKit::kGold, 22.f);
        // Centres 88 to either side and a width of 160 leave 16 between the buttons and 12 to each
        // end of the 360 panel.
        DC::Place(b->gameObject(), kCentre, kCentre, {i == 0 ? -88.f : 88.f, 0.f}, {160.f, 44.f});
        Text* label = Label(b->gameObject(), "Label", i == 0 ? "MAKE PUBLIC" : "START", 17, TextAnchor::MiddleCenter,
                            kCentre, kCentre, {}, {160.f, 44.f}, true, i == 0 ? Color::white : kInk);
        if (i == 1) MatchHudParts::NoRim(label);
        // Their actions (MPGameManager.MakeRoomPublic, StartPrivateMatch) are wired where the director is made.
    }
    // The field holds the whole panel, so one SetActive covers both buttons. It is left on here,
    // and a scene that has no use for it must switch it off, as the blast preview does.
    ui.privateMatchSettings = go;
}

// The match's phase at the top: "Waiting for players" or "Starting in" over the seconds
// (the director turns it red for the countdown); once the round runs it is empty and the
// statistics card under it shows the round clock.
void StatusAndClock(GameObject* canvas, MPUIManager& ui) {
    Text* status = Label(canvas, "Match Status", "", 30, TextAnchor::MiddleCenter, kTop, kTop, {0.f, -24.f},
                         {560.f, 92.f}, true);
    status->SetLineSpacing(1.1f);
    HudKit::Shade(status, 2.f, 0.7f);
    ui.matchStatusTxt = status;

    Image* card = Panel(canvas, "Stats", HudKit::kGlass, 12.f, kTop, kTop, {0.f, -20.f}, {150.f, 58.f});
    GameObject* stats = card->gameObject();
    // As in the score row, the numbers at the line ends are child places and depend on the order
    // of creation.
    Label(stats, "Time Title", "TIME", 11, TextAnchor::MiddleCenter, kTop, kTop, {0.f, -5.f}, {150.f, 14.f}, true,
          HudKit::kGold);                                                                            // 0
    ui.timerTxt = Label(stats, "Timer", "0:00", 28, TextAnchor::MiddleCenter, kTop, kTop, {0.f, -18.f},
                        {150.f, 34.f}, true);                                                         // 1
    Panel(stats, "Rule", Color(1.f, 1.f, 1.f, 0.18f), 0.f, kTop, kTop, {0.f, -17.f}, {100.f, 1.f});  // 2
    // The team scores hang under the clock; a free-for-all HUD removes them.
    Image* teams = Panel(stats, "Team Score", HudKit::kGlass, 10.f, kTop, kTop, {0.f, -64.f}, {150.f, 30.f});  // 3
    ui.localTeamScoreTxt = Label(teams->gameObject(), "Us", "0", 18, TextAnchor::MiddleCenter, kLeft, kLeft,
                                 {8.f, 0.f}, {56.f, 28.f}, true, Color(0.45f, 0.65f, 1.f, 1.f));
    Label(teams->gameObject(), "Colon", ":", 18, TextAnchor::MiddleCenter, kCentre, kCentre, {}, {20.f, 28.f}, true);
    ui.enemyTeamScoreTxt = Label(teams->gameObject(), "Them", "0", 18, TextAnchor::MiddleCenter, kRight, kRight,
                                 {-8.f, 0.f}, {56.f, 28.f}, true, Color(1.f, 0.45f, 0.45f, 1.f));
    // Starts off because it shares its place with the status text: the text box runs from 24 to
    // 116 units down, the card from 20 to 78, so the two would print over each other.
    stats->SetActive(false);
    ui.stats = stats;
}

// The ping panel under the minimap: dot, ping text, and the private room's code line that
// the director shows to the master.
void PingPanel(GameObject* canvas, MPUIManager& ui) {
    Image* card = Panel(canvas, "Ping Panel", HudKit::kGlass, 10.f, kTopRight, kTopRight, {-20.f, -262.f},
                        {190.f, 30.f});
    GameObject* go = card->gameObject();
    // Neither this dot nor the code line below is given to the manager, so they can only be
    // reached as children 0 and 2 of the panel. Keep that order.
    HudKit::Picture(go, "Ping Dot", SpriteFactory::Get().Circle(64), Color(0.f, 1.f, 0.f, 1.f), kLeft, kLeft,
                    {12.f, 0.f}, {10.f, 10.f});                                                          // 0
    ui.pingtxt = Label(go, "Ping", "", 14, TextAnchor::MiddleLeft, kLeft, kLeft, {30.f, 0.f}, {150.f, 26.f}, true);  // 1
    // Anchored to the panel's bottom right corner but pivoted at its own top right, so it hangs 4
    // units below the panel. At 240 wide it reaches 54 past the panel's left edge.
    Text* code = Label(go, "Room Code", "", 14, TextAnchor::MiddleRight, {1.f, 0.f}, {1.f, 1.f}, {-4.f, -4.f},
                       {240.f, 20.f}, true, HudKit::kGold);                                              // 2
    code->gameObject()->SetActive(false);
}

// Switching sides in a private room, low on the left above the room line.
void SwitchButton(GameObject* canvas, MPUIManager& ui) {
    Button* b = DC::CreateButton(canvas, "Switch Team", "SWITCH TEAM");
    DC::Place(b->gameObject(), HudKit::kBottomLeft, HudKit::kBottomLeft, {24.f, 72.f}, {180.f, 48.f});
    // The method is given by name, as text, so renaming it on the manager without changing this
    // string would go unnoticed by the compiler.
    b->onClick.AddPersistentListener(&ui, "Switchteam");
    b->gameObject()->SetActive(false);
    ui.switchBtn = b->gameObject();
}

// On a canvas 720 high the card's middle lies 250 from the top (360 - 110), so its top edge at 226
// just meets the bottom of the tap hint (204 + 22).
void NoticeCard(GameObject* canvas, MPUIManager& ui) {
    Image* card = Panel(canvas, kNotice, HudKit::kGlass, 12.f, kLeft, kLeft, {20.f, 110.f}, {340.f, 48.f});
    GameObject* go = card->gameObject();
    // Hidden by its alpha, not switched off: the object stays active, and raising the alpha is
    // what shows it. Raycasts are let through so that the unseen card cannot swallow taps.
    go->AddComponent<CanvasGroup>([](CanvasGroup& g) {
        g.alpha = 0.f;
        g.blocksRaycasts = false;
    });
    Panel(go, "Accent", HudKit::kGold, 3.f, kLeft, kLeft, {8.f, 0.f}, {5.f, 30.f});
    ui.notifText = Label(go, "Text", "", 18, TextAnchor::MiddleLeft, kLeft, kLeft, {24.f, 0.f}, {310.f, 40.f}, true);
    ui.notifText->SetSupportRichText(false);  // it names players as they typed their names
}

// Hidden by alpha in the same way as the notice card. The text is made last so that it is drawn
// over the band and the two gold lines.
void MessageBanner(GameObject* canvas, MPUIManager& ui) {
    GameObject* go = Group(canvas, kBanner, kTop, kTop, {0.f, -150.f}, {900.f, 70.f});
    go->AddComponent<CanvasGroup>([](CanvasGroup& g) {
        g.alpha = 0.f;
        g.blocksRaycasts = false;
    });
    Panel(go, "Band", Color(0.f, 0.f, 0.f, 0.45f), 0.f, kCentre, kCentre, {}, {900.f, 64.f});
    Panel(go, "Top Line", HudKit::kGold, 0.f, kTop, kTop, {}, {600.f, 2.f});
    Panel(go, "Bottom Line", HudKit::kGold, 0.f, {0.5f, 0.f}, {0.5f, 0.f}, {}, {600.f, 2.f});
    ui.taskCompleteTxt = Label(go, "Text", "", 34, TextAnchor::MiddleCenter, kCentre, kCentre, {}, {880.f, 60.f}, true);
}

}  // namespace

// Makes a new HUD at each call and returns its manager, which lives on the canvas object and goes
// when that is destroyed.
MPUIManager* Build() {
    GameObject* canvas = DC::CreateCanvas("Match HUD", {1280.f, 720.f});
    // A group on the root reaches everything below it, so the whole HUD can be faded or closed to
    // taps in one place.
    canvas->AddComponent<CanvasGroup>();
    // Runs on unscaled time, so the HUD's animations keep their pace when the game's time is
    // slowed or stopped.
    canvas->AddComponent<Animator>([](Animator& a) { a.updateMode = AnimatorUpdateMode::UnscaledTime; });
    // Wired before the HUD wakes, as the editor would have it. Back to front: the controls,
    // the crosshairs and vitals, the corners, the feed, then the full screens.
    MPUIManager* ui = canvas->AddComponent<MPUIManager>([canvas](MPUIManager& u) {
        // Later siblings are drawn over earlier ones, so moving a call in this list changes what
        // covers what.
        MatchHudParts::Controls(canvas, u);
        MatchHudParts::Crosshairs(canvas, u);
        MatchHudParts::Vitals(canvas, u);
        Scoreboard(canvas, u);
        OwnStanding(canvas, u);
        MiniMap(canvas, u);
        PrivateRoom(canvas, u);
        StatusAndClock(canvas, u);
        PingPanel(canvas, u);
        SwitchButton(canvas, u);
        NoticeCard(canvas, u);
        MessageBanner(canvas, u);
        MatchHudParts::VehicleControls(canvas, u);
        MatchHudParts::FullMap(canvas, u);
        MatchHudParts::Feed(canvas, u);
        MatchHudParts::Chat(canvas, u);
        MatchHudParts::Screens(canvas, u);
        u.gunLogos = GunLogos();
    });
    // Given last, when all the parts already stand under the canvas for the animator to find.
    canvas->GetComponent<Animator>()->SetRuntimeAnimatorController(MatchHudParts::Animator());
    return ui;
}

// Does nothing without a camera. The canvas is the camera's child and is not switched off here, so
// it shows whenever the camera object is active and is destroyed along with it.
void DisconnectionScreen(GameObject* camera) {
    if (!camera) return;
    GameObject* canvas = DC::CreateCanvas("Disconnected", {1280.f, 720.f});
    canvas->transform()->SetParent(camera->transform(), false);
    Image* dim = DC::CreateImage(canvas, "Dim", Color(0.01f, 0.02f, 0.05f, 0.55f));
    DC::Fill(dim->gameObject());
    Image* card = DC::CreatePanel(canvas, "Card", Color(0.03f, 0.04f, 0.07f, 0.9f), 26.f);
    DC::Place(card->gameObject(), kCentre, kCentre, {}, {520.f, 250.f});
    Label(card->gameObject(), "Title", "CONNECTION LOST", 34, TextAnchor::MiddleCenter, kTop, kTop, {0.f, -30.f},
          {480.f, 44.f}, true, HudKit::kGold);
    Label(card->gameObject(), "Text", "You were cut off from the match", 18, TextAnchor::MiddleCenter, kTop, kTop,
          {0.f, -84.f}, {480.f, 26.f}, false, HudKit::kSoftWhite);
    Button* b = DC::CreateButton(card->gameObject(), "Main Menu", "", HudKit::kGold, 30.f);
    DC::Place(b->gameObject(), {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 30.f}, {260.f, 60.f});
    MatchHudParts::NoRim(Label(b->gameObject(), "Label", "MAIN MENU", 22, TextAnchor::MiddleCenter, kCentre, kCentre,
                               {}, {260.f, 60.f}, true, kInk));
    // The component sits on the button itself and must exist before the next line, which names it
    // as the target of the click.
    DisconnectionUI* ui = b->gameObject()->AddComponent<DisconnectionUI>();
    b->onClick.AddPersistentListener(ui, "GotoMenu");
}

}  // namespace MatchHud
