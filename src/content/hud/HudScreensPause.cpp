#include "content/hud/HudScreens.h"

// The screens that stop play: the pause card with its exits, and the game-over screen with
// the revive offer and the way back into the world.

#include "content/hud/HudAnimator.h"
#include "content/hud/HudScreensKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "interface/UIManager.h"

namespace HudScreens {

using namespace HudScreensKit;
using DC = DefaultControls;

void Pause(GameObject* hud, UIManager& ui) {
    GameObject* screen = FullScreen(hud, HudPaths::kPause, true);
    screen->SetActive(false);
    Dimmer(screen, Color(0.01f, 0.02f, 0.05f, 0.72f));
    Image* card = Card(screen, "Card", kModalCard, 28.f, kCentre, kCentre, {}, {560.f, 470.f});
    GameObject* c = card->gameObject();
    Text* title = Label(c, "Title", "PAUSED", 48, TextAnchor::MiddleCenter, kTop, kTop, {0.f, -26.f}, {480.f, 60.f},
                        true, kGold);
    Shade(title, 2.f);

    Image* newsBack = DC::CreatePanel(c, "News", Color(1.f, 1.f, 1.f, 0.06f), 16.f);
    newsBack->SetRaycastTarget(false);
    DC::Place(newsBack->gameObject(), kTop, kTop, {0.f, -100.f}, {500.f, 100.f});
    Label(newsBack->gameObject(), "Heading", "NEWS", 14, TextAnchor::MiddleLeft, kTopLeft, kTopLeft, {18.f, -10.f},
          {100.f, 18.f}, true, kDim);
    ui.newsText = Label(newsBack->gameObject(), "Text", "", 17, TextAnchor::UpperLeft, kTopLeft, kTopLeft,
                        {18.f, -32.f}, {464.f, 62.f}, false, kSoftWhite);
    ui.newsText->SetHorizontalOverflow(HorizontalWrapMode::Wrap);

    Button* resume = Pill(c, "Resume", "RESUME", kGold, kInk, {300.f, 68.f}, PlayIcon());
    DC::Place(resume->gameObject(), kTop, kTop, {0.f, -222.f}, {300.f, 68.f});
    Shade(resume->GetComponent<Image>(), 3.f, 0.4f);
    OnClick(resume, ui, [](UIManager& u) { u.ResumeGame(); });

    // The three other ways out, as round buttons with their names under them.
    struct Exit {
        const char* name;
        const char* caption;
        std::shared_ptr<Sprite> icon;
        void (*act)(UIManager&);
    };
    const Exit exits[3] = {
        {"Restart", "RESTART", RestartIcon(), [](UIManager& u) { u.Restart(); }},
        {"Save", "SAVE", SaveIcon(), [](UIManager& u) { u.SaveGame(); }},
        {"Menu", "MENU", HomeIcon(), [](UIManager& u) { u.GoToMenu(); }},
    };
    for (int i = 0; i < 3; ++i) {
        Button* b = RoundIcon(c, exits[i].name, exits[i].icon, exits[i].caption, kButton, kBottom,
                              {(i - 1) * 130.f, 92.f}, 76.f);
        OnClick(b, ui, exits[i].act);
    }
}

void GameOver(GameObject* hud, UIManager& ui) {
    // Full screen and touch-blocking: the play controls under it are faded out and take no
    // touches while it shows (the HUD animator's "GameOver" state); restart is the way on.
    GameObject* screen = FullScreen(hud, HudPaths::kGameOver, true);
    screen->SetActive(false);
    Dimmer(screen, Color(0.28f, 0.02f, 0.03f, 0.6f));
    // A dark band behind the line that fades out above and below it (the glow fades along
    // its width, so it lies turned a quarter).
    Image* band = Picture(screen, "Band", SpriteFactory::Get().SoftGlow(256), Color(0.f, 0.f, 0.f, 0.78f), kCentre,
                          kCentre, {0.f, 52.f}, {330.f, 2400.f});
    band->transform()->SetLocalEulerAngles({0.f, 0.f, 90.f});
    Image* skull = Picture(screen, "Skull", SkullIcon(), Color(1.f, 1.f, 1.f, 0.9f), kCentre, kCentre, {0.f, 150.f},
                           {76.f, 76.f});
    Shade(skull, 2.f, 0.6f);
    Text* line = Label(screen, "Line", "", 66, TextAnchor::MiddleCenter, kCentre, kCentre, {0.f, 52.f},
                       {1100.f, 96.f}, true, Color(1.f, 0.36f, 0.3f, 1.f));
    line->SetResizeTextForBestFit(true);
    line->SetResizeTextMinSize(40);
    line->SetResizeTextMaxSize(66);
    Outlined(line, 2.5f, 0.75f);
    ui.gameOverTxt = line;
    ui.gameOverMsgs = GameOverLines();

    Button* revive = Pill(screen, "Revive", "REVIVE", kGold, kInk, {250.f, 70.f}, ReviveIcon());
    DC::Place(revive->gameObject(), kCentre, kCentre, {-140.f, -90.f}, {250.f, 70.f});
    Shade(revive->GetComponent<Image>(), 4.f, 0.45f);
    OnClick(revive, ui, [](UIManager& u) { u.TryRevive(); });
    Label(revive->gameObject(), "Offer", "WATCH A VIDEO", 14, TextAnchor::UpperCenter, kBottom, kTop, {0.f, -8.f},
          {250.f, 18.f}, true, kSoftWhite);

    Button* restart = Pill(screen, "Restart", "RESTART", Color(1.f, 1.f, 1.f, 0.95f), kInk, {250.f, 70.f},
                           RestartIcon());
    DC::Place(restart->gameObject(), kCentre, kCentre, {140.f, -90.f}, {250.f, 70.f});
    Shade(restart->GetComponent<Image>(), 4.f, 0.45f);
    OnClick(restart, ui, [](UIManager& u) { u.Restart(); });
    Label(restart->gameObject(), "Offer", "BACK TO THE STREETS", 14, TextAnchor::UpperCenter, kBottom, kTop,
          {0.f, -8.f}, {250.f, 18.f}, true, kSoftWhite);
}

}  // namespace HudScreens
