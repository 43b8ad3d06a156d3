#pragma once

// What the HUD's screens are made of: rectangles, pill and round buttons in the HUD's glass
// and gold, the screens' own icons (drawn from shapes, white, tinted by the image colour),
// and the binding of a button to a UIManager handler.

#include <memory>
#include <string>

#include "content/hud/HudKit.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Button.h"
#include "interface/UIManager.h"

class GameObject;
class Image;
class Sprite;
class Text;

namespace HudScreensKit {

using namespace HudKit;

inline constexpr Color kDeepGlass{0.03f, 0.04f, 0.07f, 0.88f};
// The cards of the screens that hold play: dense enough that the HUD under them never ghosts through.
inline constexpr Color kModalCard{0.03f, 0.04f, 0.07f, 0.97f};
inline constexpr Color kButton{0.12f, 0.15f, 0.22f, 0.95f};
inline constexpr Color kInk{0.1f, 0.08f, 0.02f, 1.f};  // text on gold
inline constexpr Color kDim{1.f, 1.f, 1.f, 0.6f};
inline constexpr Color kDanger{0.86f, 0.2f, 0.18f, 1.f};
inline constexpr Color kTaxi{1.f, 0.78f, 0.12f, 1.f};

// An empty rectangle; `group` adds a canvas group for the animator to fade.
GameObject* Group(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pivot, Vector2 pos,
                  Vector2 size, bool group = false);
GameObject* FullScreen(GameObject* parent, const std::string& name, bool group);
// A rounded card with a soft drop shadow under it.
Image* Card(GameObject* parent, const std::string& name, Color colour, float radius, Vector2 anchor, Vector2 pivot,
            Vector2 pos, Vector2 size);
// A pill button with a bold label, optionally an icon before it; placed by the caller.
Button* Pill(GameObject* parent, const std::string& name, const std::string& label, Color colour, Color ink,
             Vector2 size, std::shared_ptr<Sprite> icon = nullptr);
// A round button with an icon and a caption under it.
Button* RoundIcon(GameObject* parent, const std::string& name, std::shared_ptr<Sprite> icon, const std::string& caption,
                  Color colour, Vector2 anchor, Vector2 pos, float size);
// Dark text on a light face keeps no dark rim (the small labels' rim smears it).
Text* InkOnLight(Text* t);
// A touch-blocking shade over the whole screen.
Image* Dimmer(GameObject* screen, Color colour);
// A label with a dark outline, for text over the world.
Text* Outlined(Text* t, float distance = 1.5f, float alpha = 0.7f);

template <class F>
void OnClick(Button* b, UIManager& ui, F f) {
    b->onClick.AddListener([self = Ref<UIManager>(&ui), f] {
        if (UIManager* u = self.get()) f(*u);
    });
}

// The screens' icons.
// Shape tests the drawn icons are made of, in the icon's own units.
bool InBox(Vector2 p, Vector2 c, Vector2 h, float r = 0.f);  // a box of half size `h`, corners rounded by `r`
bool InDisc(Vector2 p, Vector2 c, float r);
bool InRing(Vector2 p, Vector2 c, float r, float w);         // within `w` inside the circle of radius `r`
bool InTri(Vector2 p, Vector2 a, Vector2 b, Vector2 c);      // either winding

std::shared_ptr<Sprite> PlayIcon();     // a right-pointing triangle
std::shared_ptr<Sprite> RestartIcon();  // a circular arrow
std::shared_ptr<Sprite> SaveIcon();     // a disk
std::shared_ptr<Sprite> HomeIcon();     // a house
std::shared_ptr<Sprite> ReviveIcon();   // a heart with a plus
std::shared_ptr<Sprite> SkullIcon();
std::shared_ptr<Sprite> ChatIcon();     // a speech bubble
std::shared_ptr<Sprite> LockIcon();     // a padlock
std::shared_ptr<Sprite> PhoneWallpaper();  // the phone's home screen, its corners rounded
std::shared_ptr<Sprite> FlagIcon();     // the goal's flag
std::shared_ptr<Sprite> ClockIcon();
std::shared_ptr<Sprite> BedIcon();
std::shared_ptr<Sprite> PhoneIcon();
std::shared_ptr<Sprite> MapIcon();
std::shared_ptr<Sprite> CarIcon();
std::shared_ptr<Sprite> HandIcon();     // a finger dragging
std::shared_ptr<Sprite> CloseIcon();    // an x
std::shared_ptr<Sprite> ArrowIcon();    // a left-pointing chevron (flip for right)
std::shared_ptr<Sprite> WarningIcon();  // a triangle with a bang

}  // namespace HudScreensKit
