#pragma once

// The main menu's canvas (1280 x 720 reference, landscape): the main screen with the title,
// the play, online, settings and exit buttons and the six links; the hero choice; the
// settings screen; the consent dialog; the update window; the connection window; and the
// event title that stands in for the usual one while the event is on.
//
// The menu's behaviour goes on the canvas object: its first child is the main screen, whose
// first child is the usual title art (the event hides it and shows its own title instead).
// The animator on the same object shows the settings screen and the consent dialog by the
// paths below.

#include <array>

class Button;
class GameObject;
class RectTransform;
class Slider;
class Text;
class Toggle;

namespace MenuCanvas {

inline constexpr const char* kMainScreen = "Main Screen";
inline constexpr const char* kTitleArt = "Title Art";
inline constexpr const char* kSettings = "Settings";
inline constexpr const char* kSettingsCard = "Settings/Card";
inline constexpr const char* kConsent = "Consent";
inline constexpr const char* kConsentCard = "Consent/Card";

// The quality buttons' anchored x, left to right (qualities 1 to 4), at y kQualityY; the
// highlight is moved onto the chosen one.
inline constexpr std::array<float, 4> kQualityX{-186.f, -34.f, 116.f, 293.f};
inline constexpr float kQualityY = -15.f;

// The sensitivity slider's range; the default sits in the middle.
inline constexpr float kSensitivityMin = 100.f, kSensitivityMax = 1000.f;

struct Built {
    GameObject* root = nullptr;  // the canvas

    // Main screen.
    Button* play = nullptr;      // opens the hero choice
    Button* online = nullptr;    // named "Online"
    Button* settings = nullptr;
    Button* exit = nullptr;
    // Twitter, YouTube, Instagram, community, privacy policy, store page.
    std::array<Button*, 6> links{};
    GameObject* eventTitle = nullptr;  // hidden until the event shows it

    // Hero choice.
    GameObject* characterScreen = nullptr;
    Button* hero0 = nullptr;
    Button* hero1 = nullptr;     // not interactable until the second hero is unlocked
    GameObject* hero1Locked = nullptr;
    GameObject* hero1Unlocked = nullptr;
    Button* joke = nullptr;
    Text* jokeLabel = nullptr;   // reads "BINOD"
    Button* heroBack = nullptr;

    // Settings.
    std::array<Button*, 4> quality{};
    RectTransform* qualityHighlight = nullptr;
    Slider* resolution = nullptr;
    Slider* sensitivity = nullptr;
    Toggle* shadows = nullptr;
    Toggle* fps = nullptr;
    Toggle* slowMoKills = nullptr;
    Toggle* sound = nullptr;
    Toggle* gyro = nullptr;
    Toggle* blood = nullptr;
    Button* settingsClose = nullptr;

    // Dialogs.
    Button* giveConsent = nullptr;
    Button* refuseConsent = nullptr;
    Button* privacyLink = nullptr;     // the consent dialog's own link to the policy
    GameObject* updateWindow = nullptr;
    Button* updateClose = nullptr;
    Button* updateStore = nullptr;     // opens the store page
    GameObject* connectionWindow = nullptr;
    Text* connectingText = nullptr;
};

// Builds the canvas into the scene being loaded; nothing is bound to the menu yet.
Built Build();

}  // namespace MenuCanvas
