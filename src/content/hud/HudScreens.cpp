#include "content/hud/HudScreens.h"

// The panels and prompts that frame play: the mission status, the rider countdown, the
// mini-game, wanted and sleep prompts, the hero picker's backing, the dialogue box and the
// phone in its holder.

#include "content/hud/HudAnimator.h"
#include "content/hud/HudArt.h"
#include "content/hud/HudScreensKit.h"
#include "content/hud/HudScreensWidgets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "interface/UIManager.h"

namespace HudScreens {

using namespace HudScreensKit;
using DC = DefaultControls;

std::vector<std::string> GameOverLines() {
    return {"YOU DIED",           "LIGHTS OUT",         "OUT COLD",
            "FLATLINED",          "KNOCKED OUT",        "GAME OVER",
            "THAT HAD TO HURT",   "THE CITY WINS ONE",  "BETTER LUCK NEXT LIFE",
            "DOWN, NOT OUT",      "SEE YOU AT THE ER",  "THE STREETS BIT BACK"};
}

void MissionStatus(GameObject* hud, UIManager& ui) {
    GameObject* mission = Group(hud, HudPaths::kMission, kTop, kTop, {0.f, -18.f}, {548.f, 50.f}, true);
    mission->SetActive(false);
    Image* pill = DC::CreatePanel(mission, "Back", kDeepGlass, 25.f);
    pill->SetRaycastTarget(false);
    DC::Fill(pill->gameObject());
    Shade(pill, 4.f, 0.35f);
    Image* badge = Picture(mission, "Badge", SpriteFactory::Get().Circle(128), kGold, kLeft, kCentre, {27.f, 0.f},
                           {38.f, 38.f});
    Picture(badge->gameObject(), "Flag", FlagIcon(), kInk, kCentre, kCentre, {1.f, 0.f}, {22.f, 22.f});
    ui.missionText = Label(mission, "Goal", "", 19, TextAnchor::MiddleLeft, kLeft, kLeft, {56.f, 0.f}, {320.f, 34.f},
                           true);
    ui.missionText->SetResizeTextForBestFit(true);
    ui.missionText->SetResizeTextMinSize(13);
    ui.missionText->SetResizeTextMaxSize(19);
    ui.missionText->SetHorizontalOverflow(HorizontalWrapMode::Wrap);
    // The counter or the time left sits in a chip of its own at the right end.
    Image* chip = DC::CreatePanel(mission, "Counter", Color(1.f, 1.f, 1.f, 0.1f), 17.f);
    chip->SetRaycastTarget(false);
    chip->SetEnabled(false);  // shown with a count in it (UpdateMissionCounter)
    // Wide enough for "2/3 Collected" at full size; longer texts shrink to fit.
    DC::Place(chip->gameObject(), kRight, kRight, {-8.f, 0.f}, {152.f, 34.f});
    ui.timerTxt = Label(chip->gameObject(), "Timer", "", 20, TextAnchor::MiddleCenter, kCentre, kCentre, {},
                        {144.f, 30.f}, true, kGold);
    ui.timerTxt->SetResizeTextForBestFit(true);
    ui.timerTxt->SetResizeTextMinSize(12);
    ui.timerTxt->SetResizeTextMaxSize(20);
}

void Prompts(GameObject* hud, UIManager& ui) {
    // The rider's seconds under the mission status, in taxi yellow; the taxi job shows it.
    Image* rider = DC::CreatePanel(hud, kRiderTimer, kTaxi, 20.f);
    rider->SetRaycastTarget(false);
    DC::Place(rider->gameObject(), kTop, kTop, {0.f, -78.f}, {132.f, 40.f});
    Shade(rider, 3.f, 0.4f);
    Picture(rider->gameObject(), "Clock", ClockIcon(), kInk, kLeft, kCentre, {24.f, 0.f}, {22.f, 22.f});
    ui.riderTimerTxt = InkOnLight(Label(rider->gameObject(), "Seconds", "30s", 22, TextAnchor::MiddleCenter, kCentre,
                                        kCentre, {14.f, 0.f}, {90.f, 32.f}, true, kInk));
    rider->gameObject()->SetActive(false);

    // Bottom centre, where the thumbs are not: one prompt at a time in practice.
    auto prompt = [&](const std::string& name, const std::string& label, Color colour, Color ink,
                      std::shared_ptr<Sprite> icon, float width) {
        Button* b = Pill(hud, name, label, colour, ink, {width, 60.f}, std::move(icon));
        DC::Place(b->gameObject(), kBottom, kBottom, {0.f, 40.f}, {width, 60.f});
        Shade(b->GetComponent<Image>(), 4.f, 0.4f);
        b->gameObject()->SetActive(false);
        return b;
    };
    Button* play = prompt("Play Mini-game", "PLAY", kGold, kInk, PlayIcon(), 210.f);
    OnClick(play, ui, [](UIManager& u) { u.StartMiniGame(true); });
    ui.PlayMG_Btn = play->gameObject();
    Button* sleep = prompt("Sleep", "SLEEP", Color(0.2f, 0.26f, 0.5f, 0.95f), Color::white, BedIcon(), 210.f);
    OnClick(sleep, ui, [](UIManager& u) { u.GoToSleep(); });
    ui.sleepBtn = sleep->gameObject();
    // The notice is a sign, not a button: nothing to tap until the stars are gone.
    Button* wanted = prompt("Wanted Notice", "LOSE THE COPS FIRST", Color(0.72f, 0.14f, 0.14f, 0.95f), Color::white,
                            WarningIcon(), 340.f);
    wanted->SetEnabled(false);
    ui.wanted_msg = wanted->gameObject();
}

void HeroPicker(GameObject* hud, UIManager& ui) {
    // Behind the hero buttons (which slide out to the right and below the played one), over
    // the player card: the open selection reads as one little menu.
    Transform* heroes = hud->transform()->Find("Heroes");
    Image* back = DC::CreatePanel(hud, kHeroPicker, Color(0.04f, 0.05f, 0.08f, 0.98f), 26.f);
    back->SetRaycastTarget(false);
    DC::Place(back->gameObject(), kTopLeft, kTopLeft, {12.f, -12.f}, {360.f, 216.f});
    Shade(back, 5.f, 0.45f);
    Label(back->gameObject(), "Caption", "SWITCH HERO", 20, TextAnchor::MiddleLeft, kTopLeft, kLeft, {170.f, -150.f},
          {176.f, 24.f}, true, kGold);
    Label(back->gameObject(), "Hint", "Tap a face", 15, TextAnchor::MiddleLeft, kTopLeft, kLeft, {170.f, -174.f},
          {176.f, 20.f}, false, kSoftWhite);
    if (heroes) back->transform()->SetSiblingIndex(heroes->GetSiblingIndex());
    back->gameObject()->SetActive(false);
    hud->AddComponent<HeroPickerBacking>([&](HeroPickerBacking& h) {
        h.ui = &ui;
        h.backing = back->gameObject();
    });
}

void Dialogue(GameObject* hud, UIManager& ui) {
    GameObject* box = Group(hud, HudPaths::kDialogue, kBottom, kBottom, {0.f, 28.f}, {820.f, 150.f}, true);
    box->SetActive(false);
    Image* back = DC::CreatePanel(box, "Back", kDeepGlass, 24.f);
    DC::Fill(back->gameObject());
    Shade(back, 5.f, 0.4f);
    // The speaker's portrait in a gold ring, hanging over the box's top-left edge.
    Image* face = Picture(box, "Speaker", SpriteFactory::Get().Circle(256), Color(0.14f, 0.18f, 0.26f, 1.f), kTopLeft,
                          kCentre, {70.f, -10.f}, {92.f, 92.f});
    Picture(face->gameObject(), "Portrait", HudArt::Hero(), Color(0.86f, 0.9f, 1.f, 1.f), kCentre, kCentre,
            {0.f, -4.f}, {62.f, 62.f});
    Picture(face->gameObject(), "Ring", SpriteFactory::Get().Ring(256, 16), kGold, kCentre, kCentre, {}, {92.f, 92.f});
    ui.dlgText = Label(box, "Line", "", 23, TextAnchor::MiddleLeft, kLeft, kLeft, {130.f, -8.f}, {520.f, 96.f});
    ui.dlgText->SetHorizontalOverflow(HorizontalWrapMode::Wrap);
    ui.dlgText->SetResizeTextForBestFit(true);
    ui.dlgText->SetResizeTextMinSize(16);
    ui.dlgText->SetResizeTextMaxSize(23);
    Button* next = Pill(box, "Next", "NEXT", kGold, kInk, {140.f, 56.f}, PlayIcon());
    DC::Place(next->gameObject(), kRight, kRight, {-22.f, 0.f}, {140.f, 56.f});
    OnClick(next, ui, [](UIManager& u) { u.NextDialouge(); });
}

void Phone(GameObject* hud, UIManager& ui) {
    // The button that takes the phone out sits under the map button.
    Button* open = RoundIcon(hud, kPhoneButton, PhoneIcon(), "", kGlass, kTopRight, {-252.f, -178.f}, 52.f);
    OnClick(open, ui, [](UIManager& u) { u.ShowMobile(true); });

    // The phone slides up from below the screen's edge between the stick and the context
    // buttons, so the fire button and the rest stay free while it is out; its apps come with
    // the phone itself.
    GameObject* holder = Group(hud, kPhone, kBottom, kBottom, {-90.f, kPhoneOut}, {290.f, 540.f}, true);
    holder->SetActive(false);
    Image* body = DC::CreatePanel(holder, "Body", Color(0.06f, 0.07f, 0.09f, 1.f), 40.f);
    DC::Fill(body->gameObject());
    Shade(body, 6.f, 0.5f);
    Image* screen = DC::CreatePanel(body->gameObject(), "Screen", Color(0.16f, 0.3f, 0.52f, 1.f), 28.f);
    DC::Fill(screen->gameObject(), 12.f);
    GameObject* s = screen->gameObject();
    // The wallpaper, then the big clock and the date line.
    Image* wallpaper = Picture(s, "Wallpaper", PhoneWallpaper(), Color::white, kCentre, kCentre, {}, {});
    DC::Fill(wallpaper->gameObject());
    Picture(s, "Notch", SpriteFactory::Get().RoundedRect(10), Color(0.06f, 0.07f, 0.09f, 1.f), kTop, kTop,
            {0.f, -8.f}, {90.f, 20.f});
    Text* clock = Label(s, "Clock", "12:00", 60, TextAnchor::MiddleCenter, kTop, kTop, {0.f, -60.f}, {240.f, 70.f},
                        true);
    Shade(clock, 2.f, 0.4f);
    Label(s, "Day", "KORVATH CITY", 15, TextAnchor::MiddleCenter, kTop, kTop, {0.f, -132.f}, {240.f, 20.f}, true,
          kSoftWhite);
    holder->AddComponent<PhoneClock>([&](PhoneClock& c) {
        c.ui = &ui;
        c.clock = clock;
    });
    Button* close = RoundIcon(s, "Close", ArrowIcon(), "", Color(1.f, 1.f, 1.f, 0.16f), kBottom, {0.f, 46.f}, 54.f);
    close->transform()->Find("Icon")->SetLocalEulerAngles({0.f, 0.f, 90.f});
    OnClick(close, ui, [](UIManager& u) { u.ShowMobile(false); });
}

}  // namespace HudScreens
