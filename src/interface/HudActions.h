#pragma once

// The steps the city HUD and the match HUD take alike: the context buttons' pick-ups and gun
// counter, the car reset, and where the full map's picture and icons go for a world point.
// Each HUD keeps its own director; these take only what they act on.

#include <functional>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/core/Ref.h"

class GameObject;
class Grabber;
class GunId;
class Image;
class Transform;

namespace HudActions {

inline constexpr int kMoneyPickupMin = 10, kMoneyPickupMax = 35;  // a "Money" pickup's worth, both ends
inline constexpr int kPropPickupWorth = 1;                         // a "Phzx" prop's
inline constexpr float kCarResetLift = 2.5f;  // m
inline constexpr float kCarResetDelay = 3.f;  // s before the reset button comes back
inline constexpr float kFullMapScale = 0.428f;  // full-map units per metre
inline constexpr float kOpeningZoom = 8.f;
inline constexpr float kPoliceIconScale = 0.3f;

void Show(GameObject* g, bool show);
// The gun counter: its first child is the "try" half, offered only while the gun is not on trial.
void ShowWeaponBuy(GameObject* button, bool show, bool tmpUnlock);
// What the probe sees: a "Money" pickup pays 10 to 35 and goes, a "Phzx" prop pays 1 and is
// hidden; anything else is left alone. The bank may be missing (nothing is paid then).
void CollectMoney(const Grabber* probe);
// The gun counter's gun in view of the probe, or null.
GunId* GunInView(const Grabber* probe);
// Lifts the car 2.5 m straight up and levels it, keeping only its heading.
void LiftAndLevel(Transform* car);
// The map picture's anchored position at the opening zoom that puts world point `pos` at the
// panel's centre.
Vector2 MapPictureAt(Vector3 pos);
// A world point's place among the full map's icons.
inline Vector2 OnFullMap(Vector3 p) { return {kFullMapScale * p.x, kFullMapScale * p.z}; }
// The power button's highlight: yellow while on, white off.
void Highlight(Image* btn, bool hl);
// The first of `places` closer than `reach` metres by `distance` (the director's distance
// from the player), or null.
GameObject* FirstWithin(const std::vector<Ref<GameObject>>& places, float reach,
                        const std::function<float(Vector3)>& distance);
// "+ 7" for a gain; a loss or nothing in plain digits ("-5", "0").
std::string EarnedText(int moneyEarned);
// The speedometer's readout: the speed rounded to whole km/h, "87 kmh".
std::string SpeedText(float v);
// What a stunt of `currScore` points pays: a tenth of it, with a random bonus in place of
// anything above 150 (0-99, or 100-199 from 450); halved under the low-gravity cheat; 0 for
// a stunt under 10 points.
int StuntPay(float currScore);

}  // namespace HudActions
