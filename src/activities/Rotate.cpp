#include "activities/Rotate.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

void Rotate::Awake() { angle = transform()->eulerAngles(); }

void Rotate::Update() {
    // Kept within a turn so a table left spinning for hours keeps its precision; the angle
    // written is the same.
    angle.y = Mathf::Repeat(angle.y + Time::deltaTime() * kDegreesPerSecond, 360.f);
    transform()->SetEulerAngles(angle);
}
