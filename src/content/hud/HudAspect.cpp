/*
 * Fits the HUD to the screen: Start fits it once, LateUpdate again when the size differs from the
 * last one seen, and Fit sets the canvas's match side and the aim and jump buttons' places and
 * scale.
 */
#include "content/hud/HudAspect.h"

#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

void HudAspect::Start() { Fit(Screen::width(), Screen::height()); }

void HudAspect::LateUpdate() {
    if (Screen::width() != width_ || Screen::height() != height_) Fit(Screen::width(), Screen::height());
}

void HudAspect::Fit(int width, int height) {
    width_ = width;
    height_ = height;
    // The size is already stored, so an empty one is not retried each frame; returning here also
    // avoids dividing by a zero height.
    if (width <= 0 || height <= 0) return;
    // 1 matches the height: the shorter side of a landscape screen; a portrait one matches its width.
    if (Canvas* c = canvas.get()) c->matchWidthOrHeight = width >= height ? 1.f : 0.f;
    narrow_ = static_cast<float>(width) / static_cast<float>(height) < narrowBelow;
    const Vector3 scale = Vector3::one * (narrow_ ? narrowScale : 1.f);
    if (RectTransform* a = aim.get()) {
        a->SetAnchoredPosition(narrow_ ? aimNarrow : aimWide);
        a->transform()->SetLocalScale(scale);
    }
    if (RectTransform* j = jump.get()) {
        j->SetAnchoredPosition(narrow_ ? jumpNarrow : jumpWide);
        j->transform()->SetLocalScale(scale);
    }
}
