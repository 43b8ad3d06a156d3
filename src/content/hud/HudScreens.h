#pragma once

// The HUD's screens and prompts, built under the HUD canvas and wired to its UIManager: the
// mission status and dialogue box, the rider countdown, the mini-game, wanted and sleep
// prompts, the phone holder, the hero picker's backing, and the full screens (tutorial, stunt
// help, pause, game over). Hud::Build places each at its spot in the drawing order.
//
// Sources: HudScreens.cpp (panels and prompts), HudScreensPause.cpp (pause and game over),
// HudScreensTutorial.cpp (tutorial and stunt help), HudScreensKit.* (shared makers and icons).

#include <string>
#include <vector>

class GameObject;
class UIManager;

namespace HudScreens {

// Paths from the canvas the tests and the HUD animator use.
inline constexpr const char* kPhone = "Phone";
inline constexpr const char* kPhoneButton = "Phone Button";
inline constexpr const char* kHeroPicker = "Hero Picker";
inline constexpr const char* kRiderTimer = "Rider Timer";
inline constexpr const char* kTutorialCard = "Tutorial/Page";
// The phone's resting and hidden y (anchored to the bottom edge).
inline constexpr float kPhoneIn = 20.f, kPhoneOut = -560.f;

// The lines the game-over screen picks from, one at random each death.
std::vector<std::string> GameOverLines();
// What each tutorial page teaches, in order: title and one or two lines.
struct TutorialPage {
    const char* title;
    const char* text;
};
const std::vector<TutorialPage>& TutorialPages();

// Top centre: the goal and its timer or counter.
void MissionStatus(GameObject* hud, UIManager& ui);
// Bottom centre: the mini-game's play button, the wanted notice and the sleep button; the
// taxi rider's countdown under the mission status.
void Prompts(GameObject* hud, UIManager& ui);
// The backing that frames the two other heroes while the selection is open.
void HeroPicker(GameObject* hud, UIManager& ui);
// The mission giver's line with its next button, above the bottom edge.
void Dialogue(GameObject* hud, UIManager& ui);
// The phone in its holder at the bottom right, slid up while "ShowMob" holds, and the
// button that takes it out.
void Phone(GameObject* hud, UIManager& ui);

void Tutorial(GameObject* hud, UIManager& ui);
void StuntHelp(GameObject* hud, UIManager& ui);
void Pause(GameObject* hud, UIManager& ui);
void GameOver(GameObject* hud, UIManager& ui);

}  // namespace HudScreens
