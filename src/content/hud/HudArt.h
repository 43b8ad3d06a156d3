#pragma once

// The HUD's own icons, drawn from shapes like the engine's stock sprites (white, tinted by
// the image colour) and made once per engine context.

#include <memory>

class Sprite;

namespace HudArt {
std::shared_ptr<Sprite> Hero();          // head and shoulders for the hero buttons
std::shared_ptr<Sprite> ThumbUp();
std::shared_ptr<Sprite> Pistol();
std::shared_ptr<Sprite> Heart();
std::shared_ptr<Sprite> StarOutline();   // the empty wanted star
std::shared_ptr<Sprite> Scope();         // the aim button's sight
std::shared_ptr<Sprite> Chevron();       // the jump button's arrow
std::shared_ptr<Sprite> Hourglass();     // the slow-motion power
std::shared_ptr<Sprite> Snowflake();     // the freeze power
// The weapon panel's pictures, one per kind of rig (160 x 112, the panel's gun slot shape).
enum class WeaponIcon { Slap, Pistol, Revolver, Rifle, Smg, Shotgun, Sniper, Minigun, HeavyMg, Launcher, Grenade, Boogie, Money };
std::shared_ptr<Sprite> Weapon(WeaponIcon icon);
// A frame fading from the screen's edges inwards (a fresh texture each call).
std::shared_ptr<Sprite> Vignette();
}  // namespace HudArt
