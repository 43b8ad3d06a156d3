/*
 * UpdateGamePad turns the screen shares into pixels and remembers which finger took hold of the
 * pad. The stick vector and the drawing both read that stored state, so they lag or show nothing
 * unless it runs first. Touch, mouse and pad positions are compared in top-left coordinates, and
 * drawing converts them back for the canvas.
 */
#include "vehicles/MobileInputPlanes.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

// Phones report real touches; on a desktop the mouse is the pointer.
bool Mobile() { return Input::touchSupported(); }

}  // namespace

MobileInputPlanes::MobileInputPlanes(float x, float y, float size, float sens, std::shared_ptr<Sprite> gamepad,
                                     std::shared_ptr<Sprite> thumb)
    : gamePadSize(size),
      gamePadPosition(x, y),
      gamePadThumbSize(kDefaultThumbSize),
      gamePadTexture(std::move(gamepad)),
      gamePadThumbTexture(std::move(thumb)),
      sensitivityFactor(sens) {}

Vector2 MobileInputPlanes::ToPad(Vector2 screen) {
    return {screen.x, static_cast<float>(Screen::height()) - screen.y};
}

void MobileInputPlanes::UpdateGamePad() {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // The side follows the height alone, which keeps the pad square on any screen. On 1920 x 1080,
    // size 0.3 gives 324 pixels and position (0.05, 0.6) gives (96, 648).
    actualGamePadSize = gamePadSize * h;
    actualGamePadPosition = {gamePadPosition.x * w, gamePadPosition.y * h};
    const Rect pad = padRect();
    if (GetTouchDown(pad)) {
        // The finger that came down last is the one on the pad.
        const int count = Input::touchCount();
        if (count > 0) fingerId = Input::GetTouch(count - 1).fingerId;
        isMovingGamepad = true;
    } else if (!GetTouch(pad)) {
        // Lifting the finger or sliding it off the pad lets go. Sliding back on does not take hold
        // again; that needs a new touch inside the pad.
        isMovingGamepad = false;
    }
}

Vector2 MobileInputPlanes::GetGamepadVector() const {
    // A pad that has not been sized yet has side 0, and this keeps it out of the divisions below.
    if (!isMovingGamepad || actualGamePadSize <= 0.f) return Vector2::zero;
    // Offsets are measured from the centre in half sides: on a 324-pixel pad a finger 162 pixels
    // to the right gives x = 1 before the sensitivity.
    const Vector2 centre = actualGamePadPosition + Vector2(actualGamePadSize, actualGamePadSize) * 0.5f;
    Vector2 v;
    if (Mobile()) {
        for (const Touch& t : Input::touches()) {
            if (t.fingerId == fingerId) v = (ToPad(t.position) - centre) * (2.f / actualGamePadSize);
        }
    } else {
        v = (GetMousePosition() - centre) * (2.f / actualGamePadSize);
    }
    return v * sensitivityFactor;
}

Vector2 MobileInputPlanes::GetMousePosition() {
    if (Mobile()) return Input::touchCount() > 0 ? ToPad(Input::GetTouch(0).position) : Vector2::zero;
    const Vector3 m = Input::mousePosition();
    return ToPad({m.x, m.y});
}

bool MobileInputPlanes::GetTouchDown(Rect rect) const {
    for (const Touch& t : Input::touches()) {
        if (t.phase == TouchPhase::Began && rect.Contains(ToPad(t.position))) return true;
    }
    return false;
}

bool MobileInputPlanes::GetTouch(Rect rect) const {
    for (const Touch& t : Input::touches()) {
        if (t.fingerId == fingerId && rect.Contains(ToPad(t.position))) return true;
    }
    return false;
}

void MobileInputPlanes::DrawGamePad(GameObject* layer) {
    if (!layer) return;
    if (!pad_) {
        pad_ = DefaultControls::CreateImage(layer, "Game Pad");
        thumb_ = DefaultControls::CreateImage(layer, "Game Pad Thumb");
        // Neither image takes UI pointer hits, so they do not block controls beneath them.
        pad_->SetRaycastTarget(false);
        thumb_->SetRaycastTarget(false);
    }
    Image* pad = pad_.get();
    Image* thumb = thumb_.get();
    if (!pad || !thumb) return;
    // Pad pixels from the top-left become canvas units from the bottom-left.
    const Canvas* canvas = layer->transform()->GetComponentInParent<Canvas>();
    // A missing canvas or a scale of 0 falls back to 1, as the scale is a divisor below.
    const float scale = canvas && canvas->effectiveScale() > 0.f ? canvas->effectiveScale() : 1.f;
    const float h = static_cast<float>(Screen::height());
    // The corner is the top one, so the side is subtracted as well to reach the bottom edge. On a
    // screen 1080 high, corner y 648 and side 324 give 108 pixels, or 54 units at scale 2.
    auto place = [&](Image* img, Vector2 corner, float side) {
        DefaultControls::Place(img->gameObject(), {0.f, 0.f}, {0.f, 0.f},
                               Vector2(corner.x, h - corner.y - side) / scale, Vector2(side, side) / scale);
    };
    pad->SetSprite(gamePadTexture);
    place(pad, actualGamePadPosition, actualGamePadSize);
    thumb->SetSprite(gamePadThumbTexture);
    thumb->gameObject()->SetActive(isMovingGamepad);
    if (isMovingGamepad) {
        const float side = actualGamePadSize * gamePadThumbSize;
        place(thumb, GetMousePosition() - Vector2(side, side) * 0.5f, side);
    }
}
