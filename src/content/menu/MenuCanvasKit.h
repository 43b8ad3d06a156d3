#pragma once

// What the menu's screens are built from: the menu's icons (drawn from shapes, white, tinted
// by the image colour), a switch-style toggle, a titled modal card, and the builders of each
// screen, which fill their part of MenuCanvas::Built.

#include <memory>
#include <string>

#include "content/hud/HudScreensKit.h"
#include "content/menu/MenuCanvas.h"

class Sprite;

namespace MenuCanvasKit {

using namespace HudScreensKit;

// The menu's palette over the dusk set: deep blue glass and the game's gold.
inline constexpr Color kMenuGlass{0.04f, 0.06f, 0.12f, 0.78f};
inline constexpr Color kMenuCard{0.05f, 0.07f, 0.13f, 0.97f};
inline constexpr Color kRow{1.f, 1.f, 1.f, 0.05f};
inline constexpr Color kSoftGold{1.f, 0.8f, 0.25f, 0.18f};

// Icons.
std::shared_ptr<Sprite> GlobeIcon();
std::shared_ptr<Sprite> GearIcon();
std::shared_ptr<Sprite> PowerIcon();
std::shared_ptr<Sprite> BirdIcon();      // the short-message network
std::shared_ptr<Sprite> VideoIcon();     // the video channel
std::shared_ptr<Sprite> CameraIcon();    // the photo network
std::shared_ptr<Sprite> CommunityIcon(); // the community's chat server
std::shared_ptr<Sprite> ShieldIcon();    // the privacy policy
std::shared_ptr<Sprite> StoreIcon();     // the store page (a shopping bag)
std::shared_ptr<Sprite> WifiIcon();      // the connection window

// A full-screen modal: a touch-blocking shade and a card titled `title` in its top edge;
// returns the card. The screen gets a canvas group for the animator when `group`.
GameObject* Modal(GameObject* parent, const std::string& name, const std::string& title, Vector2 size, bool group,
                  GameObject** screenOut = nullptr);
// A row of the settings list: a faint strip with the caption on the left; returns the row.
GameObject* SettingRow(GameObject* parent, const std::string& name, const std::string& caption, Vector2 anchor,
                       Vector2 pos, Vector2 size);
// A phone-style switch: a grey track with the knob on the left, covered by the gold track
// with the knob on the right while it is on. Its caption is drawn to the left by the row.
Toggle* Switch(GameObject* row, const std::string& name);

// The screens.
void BuildMainScreen(GameObject* canvas, MenuCanvas::Built& b);
void BuildHeroScreen(GameObject* canvas, MenuCanvas::Built& b);
void BuildSettings(GameObject* canvas, MenuCanvas::Built& b);
void BuildDialogs(GameObject* canvas, MenuCanvas::Built& b);

}  // namespace MenuCanvasKit
