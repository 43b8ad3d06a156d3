// The pitch's own canvas, shown with the mini-game (the HUD is faded out meanwhile): the score
// at the top, the stick under the left thumb, the kick button under the right, a hint that a
// drag turns the footballer, and the exit back to the world in the corner.

#include "activities/FootBallManager.h"
#include "content/hud/HudScreensKit.h"
#include "content/minigames/Football.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "interface/UIManager.h"
#include "platform/joystick/OnScreenControls.h"

namespace Football {
namespace {

using namespace HudScreensKit;
using DC = DefaultControls;

constexpr Color kRedChip{0.86f, 0.14f, 0.14f, 1.f};
constexpr Color kBlueChip{0.16f, 0.4f, 0.92f, 1.f};

void Score(GameObject* canvas, FootBallManager& pitch) {
    Image* card = Card(canvas, "Score Card", kDeepGlass, 26.f, kTop, kTop, {0.f, -14.f}, {430.f, 58.f});
    for (float side : {-1.f, 1.f}) {
        Picture(card->gameObject(), side < 0 ? "Red Chip" : "Blue Chip", SpriteFactory::Get().Circle(64),
                side < 0 ? kRedChip : kBlueChip, kCentre, kCentre, {side * 186.f, 0.f}, {26.f, 26.f});
    }
    Text* t = Label(card->gameObject(), "Score", pitch.ScoreLine(), 30, TextAnchor::MiddleCenter, kCentre, kCentre,
                    {0.f, 0.f}, {340.f, 50.f}, true);
    Shade(t);
    pitch.scoreTxt = t;
}

// A gold disc with a ball on it and "KICK" under it.
void KickButton(GameObject* canvas, FootBallManager& pitch) {
    constexpr float kSize = 150.f;
    Button* b = DC::CreateButton(canvas, "Kick Button", "", kGold, 0.f);
    b->GetComponent<Image>()->SetSprite(SpriteFactory::Get().Circle(256));
    DC::Place(b->gameObject(), kBottomRight, kCentre, {-140.f, 140.f}, {kSize, kSize});
    Shade(b->GetComponent<Image>(), 4.f, 0.45f);
    Picture(b->gameObject(), "Rim", SpriteFactory::Get().Ring(256, 10), Color(1.f, 1.f, 1.f, 0.55f), kCentre, kCentre, {},
            {kSize, kSize});
    Picture(b->gameObject(), "Ball", SpriteFactory::Get().Circle(128), Color::white, kCentre, kCentre, {0.f, 10.f},
            {66.f, 66.f});
    const Vector2 spots[] = {{0.f, 10.f}, {-20.f, 24.f}, {20.f, 24.f}, {-20.f, -4.f}, {20.f, -4.f}};
    for (Vector2 s : spots) {
        Picture(b->gameObject(), "Patch", SpriteFactory::Get().Circle(64), Color(0.1f, 0.1f, 0.12f, 1.f), kCentre, kCentre,
                s, s == spots[0] ? Vector2(22.f, 22.f) : Vector2(14.f, 14.f));
    }
    Text* label = Label(b->gameObject(), "Caption", "KICK", 26, TextAnchor::MiddleCenter, kCentre, kCentre, {0.f, -42.f},
                        {kSize, 34.f}, true, kInk);
    InkOnLight(label);
    b->onClick.AddListener([self = Ref<FootBallManager>(&pitch)] {
        if (FootBallManager* m = self.get()) m->PlayerKick();
    });
}

void Exit(GameObject* canvas) {
    Button* b = RoundIcon(canvas, "Exit Button", CloseIcon(), "EXIT", kDanger, kTopLeft, {62.f, -58.f}, 64.f);
    b->onClick.AddListener([] {
        if (UIManager* ui = UIManager::Instance()) ui->StartMiniGame(false);
    });
}

void Hint(GameObject* canvas) {
    Image* chip = Card(canvas, "Turn Hint", Color(0.03f, 0.04f, 0.07f, 0.5f), 18.f, kBottom, kBottom, {60.f, 22.f},
                       {300.f, 38.f});
    Picture(chip->gameObject(), "Hand", HandIcon(), kSoftWhite, kLeft, kLeft, {14.f, 0.f}, {26.f, 26.f});
    Label(chip->gameObject(), "Text", "Drag here to turn", 18, TextAnchor::MiddleLeft, kLeft, kLeft, {50.f, 0.f},
          {240.f, 30.f}, false, kSoftWhite);
}

}  // namespace

GameObject* BuildCanvas(GameObject* miniGame, FootBallManager& pitch) {
    GameObject* canvas = DC::CreateCanvas(kCanvas, {1280.f, 720.f});
    // A root of its own (an overlay canvas under a placed object lays out off the screen);
    // the mini-game's camera shows and hides it with the match.
    (void)miniGame;
    canvas->SetActive(false);
    canvas->GetComponent<Canvas>()->sortingOrder = 20;  // over the faded HUD
    Score(canvas, pitch);
    OnScreenControls::CreateStick(canvas, "Move Stick", kBottomLeft, {30.f, 26.f}, {340.f, 320.f}, 210.f, "Horizontal",
                                  "Vertical");
    KickButton(canvas, pitch);
    Hint(canvas);
    Exit(canvas);
    return canvas;
}

}  // namespace Football
