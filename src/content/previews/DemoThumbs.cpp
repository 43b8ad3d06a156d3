/*
 * Feeds three made-up fingers into the input layer to hold both sticks and the fire button. The
 * first usable Update presses them down, later ones move the two stick fingers, and down_ records
 * that there are presses for OnDisable to cancel.
 */
#include "content/previews/DemoThumbs.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/InputFeed.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

Vector2 DemoThumbs::Centre(const RectTransform& r) {
    const auto c = r.GetWorldCorners();
    return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
}

float DemoThumbs::Radius(const RectTransform& r) {
    const auto c = r.GetWorldCorners();
    return (c[2].x - c[0].x) * 0.5f;
}

void DemoThumbs::Update() {
    // The first frame lays the canvas out; the thumbs land on the second.
    if (Time::frameCount() < 2 || !leftStick || !rightStick) return;
    const float t = Time::unscaledTime();
    // Starts at 40 degrees and turns 50 a second: at 1 s it is 90, and the left thumb sits
    // straight along +y at reach times the radius.
    const float a = (40.f + t * 50.f) * Mathf::Deg2Rad;
    const Vector2 left = Centre(*leftStick) +
                         Vector2(std::cos(a), std::sin(a)) * (Radius(*leftStick) * reach);
    const Vector2 right = Centre(*rightStick) +
                          Vector2(-std::sin(a * 0.7f), -std::cos(a * 0.7f) * 0.6f) *
                              (Radius(*rightStick) * reach);
    if (!down_) {
        InputFeed::PointerDown(kLeftFinger, left);
        InputFeed::PointerDown(kRightFinger, right);
        if (fireButton) InputFeed::PointerDown(kFireFinger, Centre(*fireButton));
        down_ = true;
        return;
    }
    InputFeed::PointerMove(kLeftFinger, left);
    InputFeed::PointerMove(kRightFinger, right);
}

void DemoThumbs::OnDisable() {
    if (!down_) return;
    InputFeed::PointerCancel(kLeftFinger);
    InputFeed::PointerCancel(kRightFinger);
    if (fireButton) InputFeed::PointerCancel(kFireFinger);
    // Lets the next Update press afresh if the component is enabled again.
    down_ = false;
}
