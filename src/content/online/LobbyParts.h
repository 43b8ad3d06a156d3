#pragma once

// The pieces scene 10 is assembled from, each built in its own file: the 3D showroom
// (LobbyStage.cpp), the panels (LobbyPanels.cpp), the loadout panel (LobbyLoadoutPanel.cpp),
// the voice-line panel (LobbyVoicePanel.cpp) and the panels' animator (LobbyAnimator.cpp). LobbyScene.cpp puts them on the menu object
// and wires them to MPMenuUI, TreeOptimizer and RegionManager.

#include <any>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

class AnimatorController;
class Button;
class CharacterCustomiser;
class MPMenuUI;
class GameObject;
class Image;
class InputField;
class MPMenuUI;
class MPWeapon;
class QuoteMaker;
class RectTransform;
class Slider;
class Text;
class Toggle;
class Transform;

namespace LobbyScene {

// ---- names the animator's curves and the scripts reach ----
inline constexpr const char* kMenuObject = "Online Menu";
inline constexpr const char* kMainCanvas = "Lobby";          // the menu's first child
inline constexpr const char* kBasic = "Lobby/Basic";
inline constexpr const char* kPrivateOptions = "Lobby/Basic/Private Options";
inline constexpr const char* kCustomise = "Lobby/Customise Panel";
inline constexpr const char* kLoadoutCanvas = "Loadout Canvas";
inline constexpr const char* kLoadout = "Loadout Canvas/Loadout Panel";
inline constexpr const char* kChestCanvas = "Chest View";
inline constexpr const char* kChest = "Chest View/Chest Panel";
inline constexpr const char* kChestName = "Chest";         // the collider the tap looks for
inline constexpr const char* kCustomiser = "Character Customiser";  // the customisation canvas
inline constexpr int kVrelLayer = 20;                      // the turntable's grip
inline constexpr const char* kVrelLayerName = "Vrel";

// Viewpoints of the menu camera, by index into camtargets.
enum Viewpoint { kMainView = 0, kCustomiseView = 1, kLoadoutView = 2, kPrivateView = 3, kFaceView = 4, kChestView = 5 };
inline constexpr int kViewpoints = 6;

// ---- the palette the panels share ----
inline constexpr Color kGold{1.f, 0.76f, 0.18f, 1.f};
inline constexpr Color kInk{0.09f, 0.07f, 0.04f, 1.f};       // text on gold
inline constexpr Color kCard{0.07f, 0.09f, 0.15f, 0.88f};    // panels and cards
inline constexpr Color kCardLight{0.14f, 0.17f, 0.26f, 0.95f};
inline constexpr Color kCyan{0.25f, 0.86f, 1.f, 1.f};
inline constexpr Color kMagenta{1.f, 0.3f, 0.72f, 1.f};
inline constexpr Color kMuted{0.7f, 0.76f, 0.88f, 1.f};

// ---- the stage ----
struct Stage {
    Transform* camera = nullptr;       // myCamera; its first child carries the Camera
    std::vector<Transform*> viewpoints;  // kViewpoints of them
    Transform* vrel = nullptr;         // the turning character
    GameObject* rig = nullptr;         // the holder of the weapon rig (the character's template)
    Transform* rays = nullptr;
    GameObject* chest = nullptr;
};
Stage BuildStage();

// ---- the panels ----
struct Panels {
    GameObject* canvas = nullptr;  // kMainCanvas
    InputField* name = nullptr;
    InputField* code = nullptr;
    RectTransform* mapRing = nullptr;
    RectTransform* modeFrame = nullptr;
    std::vector<Button*> maps;     // by map id
    Button* ffa = nullptr;
    Button* tdm = nullptr;
    Button* play = nullptr;
    Button* randomMap = nullptr;
    Button* privateMatch = nullptr;
    Toggle* privateSwitch = nullptr;
    Button* createPrivate = nullptr;
    Button* join = nullptr;
    Button* loadout = nullptr;
    Button* customise = nullptr;
    Button* chest = nullptr;
    Button* back = nullptr;
    Button* customiseDone = nullptr;
    std::vector<std::pair<Button*, int>> viewButtons;  // scene buttons and the viewpoint each shows
    GameObject* chestCanvas = nullptr;
    Button* chestBack = nullptr;
};
Panels BuildPanels(GameObject* menu);

// The windows and the top bar above every panel.
struct Windows {
    GameObject* canvas = nullptr;
    GameObject* joinProg = nullptr;
    GameObject* disconnect = nullptr;
    Text* connecting = nullptr;
    Button* reconnect = nullptr;
    GameObject* error = nullptr;
    Button* errorOk = nullptr;
    GameObject* serverBar = nullptr;
    Text* ping = nullptr;
    Button* region = nullptr;
    std::vector<std::string> regionNames;
};
Windows BuildWindows(GameObject* menu);

// ---- the loadout panel ----
struct Loadout {
    GameObject* canvas = nullptr;
    std::vector<Transform*> tiles;    // by weapon id
    std::vector<Button*> tileButtons;
    std::vector<int> tileClass;       // the slot each tile fills: 0, 1, 2, or -1 never shown
    Image* slotPictures[3]{};         // primary, secondary, grenade
    Button* slots[3]{};
    GameObject* details = nullptr;
    Text* select = nullptr;
    Button* selectButton = nullptr;
    std::vector<Text*> texts;         // the details table, six rows
    Transform* gunRing = nullptr;
    Transform* viewRing = nullptr;
    GameObject* label = nullptr;      // the countdown label template
    Button* back = nullptr;
};
Loadout BuildLoadout(GameObject* menu, const std::vector<MPWeapon*>& guns);

// Shows the tiles of slot `slot` only, laid out as a grid.
void ShowSlotTiles(const std::vector<Ref<Transform>>& tiles, const std::vector<int>& tileClass, int slot);

// ---- the voice-line panel ----
struct VoicePanel {
    GameObject* panel = nullptr;     // "Lobby/Voice Panel", off until its door is pressed
    QuoteMaker* maker = nullptr;
    Button* door = nullptr;          // on the basic panel, beside the nickname
    GameObject* wordList = nullptr;
    std::array<Button*, 3> slots{};
    Slider* pitch = nullptr;
    Button* play = nullptr;
    Button* done = nullptr;
};
// Builds the panel on the main canvas and its door on the basic panel, wired to the menu.
VoicePanel BuildVoicePanel(const Panels& p, MPMenuUI* menu);
// The panel open for pictures, with and without its word list.
inline constexpr int kVoicePreviewIndex = 79;
inline constexpr const char* kVoicePreviewName = "LobbyVoicePreview";
inline constexpr int kWordsPreviewIndex = 96;
inline constexpr const char* kWordsPreviewName = "LobbyWordsPreview";
void RegisterVoicePreviews();

// ---- the customisation panel and the chest (LobbyCustomisePanel.cpp, LobbyChestPanel.cpp) ----
// The customisation canvas under the menu object, dressing the stage's character.
CharacterCustomiser* BuildCustomisePanel(GameObject* menu, const Stage& stage, MPMenuUI* menuUI);
// The chest view's open button, prize row and prize panel.
void BuildChestPanel(GameObject* menu, CharacterCustomiser* maker, MPMenuUI* menuUI);
void RegisterChestPreview();  // LobbyChestPanel.cpp

// ---- the panels' animator ----
std::shared_ptr<AnimatorController> PanelAnimator();

// ---- the whole scene ----
struct Built {
    GameObject* menu = nullptr;
    GameObject* countdownTemplate = nullptr;
};
// Builds scene 10 into the current scene (the preview scenes stage it further).
Built BuildLobby();
void RegisterPreviews();  // LobbyPreview.cpp
// The lobby as it stands once connected, for the stagings: no offline window, a ping, a
// region, and the character in a costume a player chose.
void StageOnline(MPMenuUI& m);

// ---- small shared makers ----
Text* Label(GameObject* parent, const char* name, const std::string& text, int size, int align, Vector2 anchor,
            Vector2 pivot, Vector2 pos, Vector2 box, bool bold, Color colour);
Button* MakeButton(GameObject* parent, const char* name, const std::string& label, Vector2 anchor, Vector2 pos,
                   Vector2 size, Color colour, int fontSize = 24, Color textColour = Color::white);
GameObject* OverlayCanvas(GameObject* menu, const char* name, int sortingOrder);
// The dark band behind a left-hand column, fading out at its right edge.
Image* Shade(GameObject* parent, float width, float alpha);

}  // namespace LobbyScene
