#pragma once

// Two thumbs for stills of the on-screen controls: fingers fed through the input layer, as
// the window would feed them, that hold the move and look sticks (drawing slow circles) and
// press the fire button. They go through the event system like a player's, so what the
// picture shows is what the widgets do.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

class RectTransform;

class DemoThumbs final : public Behaviour {
public:
    static constexpr int kLeftFinger = 11;
    static constexpr int kRightFinger = 12;
    static constexpr int kFireFinger = 13;

    Ref<RectTransform> leftStick;   // the sticks' backgrounds
    Ref<RectTransform> rightStick;
    Ref<RectTransform> fireButton;
    float reach = 0.75f;            // share of the stick's radius the thumbs push to

protected:
    void Update() override;
    void OnDisable() override;

private:
    static Vector2 Centre(const RectTransform& r);
    static float Radius(const RectTransform& r);

    bool down_ = false;
};
