/*
 * Carries its object round a circle while it bobs: Update advances the angle by elapsed time and
 * Place turns the angle into a position.
 */
#include "content/DemoOrbit.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

void DemoOrbit::Update() {
    angle = Mathf::Repeat(angle + degreesPerSecond * Time::deltaTime(), 360.f);
    Place();
}

void DemoOrbit::Place() {
    const float a = angle * Mathf::Deg2Rad;
    // At angle 0 the object stands radius along +z; the doubled angle puts the bob's first peak at
    // 45 degrees.
    transform()->SetPosition(centre + Vector3(std::sin(a) * radius, std::sin(a * 2.f) * bobHeight,
                                              std::cos(a) * radius));
}
