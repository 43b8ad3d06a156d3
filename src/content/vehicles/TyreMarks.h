#pragma once

// Skid marks, skid smoke, ground debris, rim sparks and the skid sound of every car: one
// TireMarkCreate per wheel with its materials and particles by ground kind, one TireScreech per
// car. Fit is called by every car builder once the wheels stand.

class GameObject;
class Transform;

namespace TyreMarks {

// Slip above which a tyre marks and screeches.
inline constexpr float kSlipThreshold = 0.5f;

void Fit(GameObject* car);

// The rear wheels' skid smoke, kept inactive under `parent` as the effects manager's skidPs;
// each rear wheel takes a copy.
GameObject* SkidSmoke(Transform* parent);

}  // namespace TyreMarks
