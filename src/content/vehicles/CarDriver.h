#pragma once

// The driver seated in every drivable car: the game's humanoid, dressed at random from a
// small wardrobe, hidden until the player gets in. Its animator takes "speed" (the throttle),
// "steer" (-1..1: the hands turn the wheel left or right) and "Boost" (the pushed-back pose
// of nitro and of flying through the air).

#include <memory>

#include "engine/math/Vector3.h"

class AnimatorController;
class GameObject;
class Transform;

namespace CarDriver {

// The driving graph: "Sit" by default, "SteerLeft" below steer −0.35 and "SteerRight" above
// 0.35 (back to "Sit" inside ±0.25), and "Boost" from any of them while the bool is set. The
// seated states play faster with "speed". Shared by every driver.
std::shared_ptr<AnimatorController> Controller();

// Seats a driver with its hips at `hips` (the car's root space) under `parent`, facing the
// car's forward; `straddle` sits astride a saddle instead of on a seat. Returns the driver,
// inactive.
GameObject* Seat(Transform* parent, Vector3 hips, bool straddle, int look);

// The first-person camera mount for a driver seated at `hips` (same space): at the eyes of
// the seated pose, a hand's breadth ahead of the face, so the view looks out over the
// dashboard and never sees the inside of the driver's own head.
Vector3 Mount(Vector3 hips, bool straddle);

}  // namespace CarDriver
