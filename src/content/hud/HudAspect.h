#pragma once

// Keeps the HUD's layout right on any screen shape. The HUD scales with the screen's shorter
// side, so its corners stay anchored to the screen's corners at the same size on 4:3, 16:9
// and 21:9 alike. On screens narrower than 16:10 the first-person gun comes closer to the
// right-hand buttons: the aim and jump buttons then move up above the weapon switch, clear of
// the gun, and go back when the screen widens again.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

class Canvas;
class RectTransform;

class HudAspect final : public Behaviour {
public:
    Ref<Canvas> canvas;
    Ref<RectTransform> aim, jump;
    Vector2 aimWide{-300.f, 212.f}, jumpWide{-300.f, 84.f};      // from the bottom-right corner
    // Between the status line under the minimap and the weapon switch, a little smaller.
    Vector2 aimNarrow{-78.f, 360.f}, jumpNarrow{-182.f, 360.f};
    float narrowScale = 0.85f;
    float narrowBelow = 1.6f;  // width over height

    // Lays the HUD out for a screen of this size (done each frame the size changes).
    void Fit(int width, int height);
    bool narrow() const { return narrow_; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    int width_ = 0, height_ = 0;
    bool narrow_ = false;
};
